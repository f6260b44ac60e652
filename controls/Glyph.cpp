/*
 * Draws small line icons by name into a box. DrawGlyph fits a square of the box's shorter side at
 * its centre, scales it to a 24 by 24 grid and hands the painter to DrawOnGrid, whose switch draws
 * the chosen shape with a round-capped pen of width 1.8 in the given colour. The level argument
 * matters only for Signal and Battery. The painter's state is saved and restored around the
 * drawing, so the caller's pen, brush and transform are unchanged afterwards.
 */
#include "controls/Glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace controls {
namespace {

// Every glyph is drawn on a 24 by 24 grid, scaled into the box.
void DrawOnGrid(QPainter& p, Glyph glyph, const QColor& c, int level)
{
    QPen pen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Close:
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(17, 7), QPointF(7, 17));
        break;
    case Glyph::Minimise:
        p.drawLine(QPointF(7, 15), QPointF(17, 15));
        break;
    case Glyph::Logo: {
        p.drawLine(QPointF(12, 11), QPointF(12, 21));
        // The brush takes the colour only for the dot and is reset before the arcs, which must
        // stay unfilled.
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 9.5), 1.8, 1.8);
        p.setBrush(Qt::NoBrush);
        // These arcs are centred on the dot: an inner and an outer one above it (30° to 150° and
        // 35° to 145°) and an inner one below it (210° to 330°), with angles given in sixteenths
        // of a degree.
        p.drawArc(QRectF(7, 4.5, 10, 10), 30 * 16, 120 * 16);
        p.drawArc(QRectF(3.5, 1, 17, 17), 35 * 16, 110 * 16);
        p.drawArc(QRectF(7, 4.5, 10, 10), 210 * 16, 120 * 16);
        break;
    }
    case Glyph::Globe:
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
        p.drawLine(QPointF(5, 7.5), QPointF(19, 7.5));
        p.drawLine(QPointF(5, 16.5), QPointF(19, 16.5));
        break;
    case Glyph::Account:
        p.drawRoundedRect(QRectF(3, 6, 18, 13), 2.5, 2.5);
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(6.5, 15), QPointF(10.5, 15));
        p.drawLine(QPointF(15, 15), QPointF(17.5, 15));
        break;
    case Glyph::Message:
        p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(12, 13), QPointF(20.5, 7)}));
        break;
    case Glyph::Contacts:
        p.drawEllipse(QRectF(8, 3.5, 8, 8));
        p.drawArc(QRectF(4, 13, 16, 14), 0, 180 * 16);
        break;
    case Glyph::Statistics:
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        p.drawLine(QPointF(7, 19), QPointF(7, 13));
        p.drawLine(QPointF(12, 19), QPointF(12, 6));
        p.drawLine(QPointF(17, 19), QPointF(17, 10));
        break;
    case Glyph::Settings: {
        QPainterPath gear;
        const QPointF centre(12, 12);
        const int teeth = 8;
        // Sixteen outline points alternate between radius 9 (tooth tips) and 7 (gaps) every 22.5°.
        // Each point becomes two corners 0.18 rad either side, so tips and gaps are flat rather
        // than pointed, giving eight teeth.
        for (int i = 0; i < teeth * 2; ++i) {
            const qreal angle = M_PI * i / teeth;
            const qreal r = (i % 2 == 0) ? 9.0 : 7.0;
            const QPointF a = centre + QPointF(r * qCos(angle - 0.18), r * qSin(angle - 0.18));
            const QPointF b = centre + QPointF(r * qCos(angle + 0.18), r * qSin(angle + 0.18));
            if (i == 0)
                gear.moveTo(a);
            else
                gear.lineTo(a);
            gear.lineTo(b);
        }
        gear.closeSubpath();
        p.drawPath(gear);
        p.drawEllipse(centre, 3, 3);
        break;
    }
    case Glyph::Help: {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        QPainterPath hook;
        hook.moveTo(9.2, 9.5);
        hook.cubicTo(9.2, 6.2, 14.8, 6.2, 14.8, 9.5);
        hook.cubicTo(14.8, 11.6, 12, 11.8, 12, 14);
        p.drawPath(hook);
        p.setBrush(c);
        // NoPen keeps the dot to the filled disc of radius 1.2, without the 1.8 stroke widening
        // it.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 17.2), 1.2, 1.2);
        break;
    }
    case Glyph::Signal: {
        p.setPen(Qt::NoPen);
        for (int bar = 0; bar < 5; ++bar) {
            // Heights run 4, 7.5, 11, 14.5 and 18 with feet at y 21. Bars at or past level keep
            // the colour at 25% opacity, so level 2 shows two solid bars and three faint ones.
            const qreal height = 4 + bar * 3.5;
            QColor fill = c;
            if (bar >= level)
                fill.setAlphaF(0.25);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(2.5 + bar * 4, 21 - height, 3, height), 1, 1);
        }
        break;
    }
    case Glyph::Battery: {
        p.drawRoundedRect(QRectF(2, 7, 18, 10), 2, 2);
        p.setBrush(c);
        p.drawRect(QRectF(20.5, 10, 1.5, 4));
        p.setPen(Qt::NoPen);
        // Up to four segments, 3.6 apart, go inside the outline; level is clamped, so 6 shows four
        // segments and a negative level shows none.
        for (int segment = 0; segment < std::clamp(level, 0, 4); ++segment)
            p.drawRect(QRectF(4 + segment * 3.6, 9, 2.8, 6));
        break;
    }
    case Glyph::Card:
        p.drawRoundedRect(QRectF(3, 8, 15, 8), 1.5, 1.5);
        p.drawRect(QRectF(18, 9.5, 3, 5));
        p.drawLine(QPointF(6, 12), QPointF(10, 12));
        break;
    case Glyph::Sim: {
        QPainterPath sim;
        sim.moveTo(6, 3);
        sim.lineTo(14, 3);
        sim.lineTo(19, 8);
        sim.lineTo(19, 21);
        sim.lineTo(6, 21);
        sim.closeSubpath();
        p.drawPath(sim);
        p.drawRoundedRect(QRectF(9, 11, 7, 7), 1, 1);
        break;
    }
    case Glyph::Phone: {
        QPainterPath handset;
        handset.moveTo(6, 3.5);
        handset.lineTo(9.5, 3.5);
        handset.lineTo(11, 8);
        handset.lineTo(8.8, 9.6);
        handset.cubicTo(10, 12.2, 11.8, 14, 14.4, 15.2);
        handset.lineTo(16, 13);
        handset.lineTo(20.5, 14.5);
        handset.lineTo(20.5, 18);
        handset.cubicTo(20.5, 19.5, 19.2, 20.5, 17.8, 20.4);
        handset.cubicTo(10, 19.6, 4.4, 14, 3.6, 6.2);
        handset.cubicTo(3.5, 4.8, 4.5, 3.5, 6, 3.5);
        p.drawPath(handset);
        break;
    }
    }
}

} // namespace

void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour, int level)
{
    const qreal side = std::min(box.width(), box.height());
    // A zero or negative side (an empty box) or Glyph::None draws nothing and leaves the painter
    // untouched.
    if (side <= 0 || glyph == Glyph::None)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, a 40 by 24 box at (0, 0) gives side 24, so the grid's origin goes to (8, 0) and
    // the scale is 1.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    DrawOnGrid(painter, glyph, colour, level);
    painter.restore();
}

} // namespace controls
