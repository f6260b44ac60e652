/*
 * Supplies the pixmaps for the tray's image lists and for the signal and supply icons, each at a
 * requested square size. Every public call first asks SkinImage for a picture from the lists that
 * UseSkin copied out of the skin. Only when that yields a null pixmap does it draw a default with
 * QPainter on a 32 by 32 grid that Canvas scales to the size. ListImage wraps the index into the
 * list before either step, so the skin and the drawing see the same index. The skin lists live in
 * one function-local hash, and UseSkin replaces it as a whole, so UseSkin must run before the
 * images are wanted.
 */
#include "app/tray/TrayImages.h"

#include "platform/FaceManager.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace trayimages {
namespace {

// The drawn look: one blue for "working", green for "good", amber for "attention", red for
// "blocked", slate for "off". Everything is drawn on a 32 by 32 grid and scaled.
const QColor kBlue{0x1f, 0x6f, 0xeb};
const QColor kGreen{0x1f, 0xa8, 0x5a};
const QColor kAmber{0xf0, 0x9a, 0x1a};
const QColor kRed{0xe0, 0x3e, 0x3e};
const QColor kSlate{0x8a, 0x96, 0xa6};
const QColor kSlateLight{0xc9, 0xd1, 0xdb};
const QColor kWhite{0xff, 0xff, 0xff};

// Leaves p begun on the new transparent pixmap, with antialiasing and the grid scale set, so the
// caller draws in 32-unit coordinates and must call p.end() before the pixmap is used. For
// example, size 20 gives a scale of 0.625, so grid point 32 lands on pixel 20.
QPixmap Canvas(int size, QPainter& p)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    p.begin(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    return pixmap;
}

// A USB stick: body and plug, in colour.
void DrawStick(QPainter& p, const QColor& body)
{
    p.setPen(Qt::NoPen);
    p.setBrush(body.darker(125));
    // The plug sits above the body in a darker shade of the body colour; it is drawn first so the
    // body, which starts at y 7, covers its lower two units.
    p.drawRoundedRect(QRectF(11, 2, 10, 7), 1.5, 1.5);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 7, 16, 23), 4, 4);
    p.setBrush(kWhite);
    p.drawRoundedRect(QRectF(13, 4, 2, 2.5), 0.5, 0.5);
    p.drawRoundedRect(QRectF(17, 4, 2, 2.5), 0.5, 0.5);
    // A small antenna wave on the body.
    p.setPen(QPen(kWhite, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the inner wave spans 40° to 140° and the outer
    // 45° to 135°, both centred at (16, 18).
    p.drawArc(QRectF(12, 14, 8, 8), 40 * 16, 100 * 16);
    p.drawArc(QRectF(9.5, 11.5, 13, 13), 45 * 16, 90 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(16, 21), 1.6, 1.6);
}

// A small round badge at the bottom right.
void DrawBadge(QPainter& p, const QColor& fill)
{
    // The white outline separates the badge from the picture it covers; every badge helper draws
    // this disc of radius 6.5 around (24.5, 24.5) first and then its white sign inside it.
    p.setPen(QPen(kWhite, 1.6));
    p.setBrush(fill);
    p.drawEllipse(QPointF(24.5, 24.5), 6.5, 6.5);
}

void DrawBadgeCross(QPainter& p, const QColor& fill)
{
    DrawBadge(p, fill);
    p.setPen(QPen(kWhite, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 22), QPointF(27, 27));
    p.drawLine(QPointF(27, 22), QPointF(22, 27));
}

void DrawBadgeCheck(QPainter& p, const QColor& fill)
{
    DrawBadge(p, fill);
    p.setPen(QPen(kWhite, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(21.5, 24.8), QPointF(23.8, 27), QPointF(27.6, 22.4)}));
}

void DrawBadgeMark(QPainter& p, const QColor& fill)
{
    DrawBadge(p, fill);
    p.setPen(QPen(kWhite, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24.5, 21.3), QPointF(24.5, 25));
    p.drawPoint(QPointF(24.5, 27.6));
}

void DrawBadgePower(QPainter& p, const QColor& fill)
{
    DrawBadge(p, fill);
    p.setPen(QPen(kWhite, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(21.2, 21.6, 6.6, 6.6), 125 * 16, -250 * 16);
    p.drawLine(QPointF(24.5, 20.6), QPointF(24.5, 24.2));
}

void DrawBadgeLock(QPainter& p, const QColor& fill)
{
    DrawBadge(p, fill);
    p.setPen(QPen(kWhite, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(22.3, 20.5, 4.4, 5), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRoundedRect(QRectF(21.5, 23.3, 6, 4.6), 1, 1);
}

void DrawBadgeDots(QPainter& p, const QColor& fill)
{
    DrawBadge(p, fill);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    for (qreal x : {21.8, 24.5, 27.2})
        p.drawEllipse(QPointF(x, 24.5), 1.1, 1.1);
}

// A SIM card with a cut corner and its contact plate.
void DrawSim(QPainter& p, const QColor& body)
{
    // The outline starts after the cut top-left corner and runs round three rounded corners;
    // closing the path from (5, 10) back to (12, 3) makes the diagonal cut.
    QPainterPath card;
    card.moveTo(12, 3);
    card.lineTo(24, 3);
    card.quadTo(27, 3, 27, 6);
    card.lineTo(27, 27);
    card.quadTo(27, 30, 24, 30);
    card.lineTo(8, 30);
    card.quadTo(5, 30, 5, 27);
    card.lineTo(5, 10);
    card.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(card);
    // The contact plate; the two lines drawn next in a darker body colour divide it into four.
    p.setBrush(QColor(0xf6, 0xd3, 0x6b));
    p.drawRoundedRect(QRectF(9.5, 13, 13, 11), 2, 2);
    p.setPen(QPen(body.darker(115), 1));
    p.drawLine(QPointF(9.5, 18.5), QPointF(22.5, 18.5));
    p.drawLine(QPointF(16, 13), QPointF(16, 24));
}

// Signal bars: level filled bars of five, drawn in colour, the rest light.
void DrawBars(QPainter& p, int level, const QColor& on, const QColor& off)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // Bar i is 6 + 5.5·i units tall with its foot at y 29, spaced 5.6 apart from x 3, so the
        // heights run 6, 11.5, 17, 22.5 and 28. Level 3 fills bars 0 to 2 with on and leaves bars
        // 3 and 4 in off; a level of 0 or below shows all bars off, and 5 or above shows all on.
        const qreal height = 6 + i * 5.5;
        p.setBrush(i < level ? on : off);
        p.drawRoundedRect(QRectF(3 + i * 5.6, 29 - height, 4, height), 1.2, 1.2);
    }
}

void DrawGlobe(QPainter& p, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.drawEllipse(QRectF(10.5, 4, 11, 24));
    p.drawLine(QPointF(4.5, 16), QPointF(27.5, 16));
    p.drawLine(QPointF(6.5, 10), QPointF(25.5, 10));
    p.drawLine(QPointF(6.5, 22), QPointF(25.5, 22));
}

void DrawEnvelope(QPainter& p, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3, 7, 26, 19), 3, 3);
    p.setPen(QPen(kWhite, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6, 11), QPointF(16, 18), QPointF(26, 11)}));
}

void DrawHandset(QPainter& p, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(7, 5);
    path.cubicTo(4, 6, 3.5, 9.5, 5, 13);
    path.cubicTo(8, 20, 12, 24, 19, 27);
    path.cubicTo(22.5, 28.5, 26, 28, 27, 25);
    path.lineTo(27.5, 23.5);
    path.lineTo(22, 19.5);
    path.lineTo(19.5, 22);
    path.cubicTo(15.5, 20, 12, 16.5, 10, 12.5);
    path.lineTo(12.5, 10);
    path.lineTo(8.5, 4.5);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

QPixmap MainImage(int index, int size)
{
    QPainter p;
    QPixmap pixmap = Canvas(size, p);
    // An index outside 0 to 9 matches no case and leaves the pixmap transparent.
    switch (index) {
    case 0: // no card
        DrawStick(p, kSlateLight);
        DrawBadgeCross(p, kSlate);
        break;
    case 1: // card online
        DrawStick(p, kBlue);
        break;
    case 2: // no signal
        DrawBars(p, 0, kBlue, kSlateLight);
        DrawBadgeCross(p, kSlate);
        break;
    case 3: // in service
        DrawBars(p, 5, kBlue, kSlateLight);
        break;
    case 4: // SIM problem
        DrawSim(p, kSlate);
        DrawBadgeMark(p, kAmber);
        break;
    case 5: // SIM ready
        DrawSim(p, kBlue);
        DrawBadgeCheck(p, kGreen);
        break;
    case 6: // internet off
        DrawGlobe(p, kSlate, 2);
        break;
    case 7: // card off or starting
        DrawStick(p, kSlate);
        DrawBadgePower(p, kAmber);
        break;
    case 8: // SIM accepted, registering
        DrawSim(p, kBlue);
        DrawBadgeDots(p, kAmber);
        break;
    case 9: // SIM blocked
        DrawSim(p, kSlate);
        DrawBadgeLock(p, kRed);
        break;
    }
    p.end();
    return pixmap;
}

// Four frames: the envelope, then a badge that pulses.
QPixmap NewSmsImage(int frame, int size)
{
    QPainter p;
    QPixmap pixmap = Canvas(size, p);
    // Even frames use the base blue and odd frames a lighter blue, so the envelope blinks while
    // the badge radius grows 4, 5, 6 over frames 0 to 2. Frame 3 leaves the badge out, which
    // completes the pulse.
    DrawEnvelope(p, frame % 2 == 0 ? kBlue : kBlue.lighter(135));
    if (frame != 3) {
        p.setPen(QPen(kWhite, 1.6));
        p.setBrush(kRed);
        const qreal radius = 4 + frame;
        p.drawEllipse(QPointF(26, 7), radius, radius);
    }
    p.end();
    return pixmap;
}

// Four frames: the handset with zero to three waves.
QPixmap IncomingCallImage(int frame, int size)
{
    QPainter p;
    QPixmap pixmap = Canvas(size, p);
    DrawHandset(p, kGreen);
    p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Frame n draws n quarter arcs (0° to 90°, up and to the right) around (20, 12) with radii 5,
    // 9 and 13, so frame 0 is the bare handset and frame 3 shows all three waves.
    for (int wave = 0; wave < frame; ++wave) {
        const qreal r = 5 + wave * 4;
        p.drawArc(QRectF(20 - r, 12 - r, 2 * r, 2 * r), 0, 90 * 16);
    }
    p.end();
    return pixmap;
}

// Three frames: the globe with the up, the down or both arrows of its badge lit.
QPixmap InternetImage(int frame, int size)
{
    QPainter p;
    QPixmap pixmap = Canvas(size, p);
    // The globe is shrunk to 85% and moved one unit up and left inside save/restore, so it clears
    // the badge, while the badge and arrows below are drawn on the unscaled grid.
    p.save();
    p.translate(-1, -1);
    p.scale(0.85, 0.85);
    DrawGlobe(p, kBlue, 2.2);
    p.restore();
    DrawBadge(p, kGreen);
    const QColor lit = kWhite;
    const QColor unlit(0xff, 0xff, 0xff, 90);
    p.setPen(Qt::NoPen);
    // Frame 0 lights only the up arrow, frame 1 only the down arrow, and frame 2 both; an unlit
    // arrow stays faintly visible as translucent white.
    p.setBrush(frame != 1 ? lit : unlit);
    p.drawPolygon(QPolygonF({QPointF(20.8, 24.2), QPointF(23.2, 20.6), QPointF(25.6, 24.2)}));
    p.setBrush(frame != 0 ? lit : unlit);
    p.drawPolygon(QPolygonF({QPointF(23.4, 24.8), QPointF(28.2, 24.8), QPointF(25.8, 28.4)}));
    p.end();
    return pixmap;
}

// These are the keys UseSkin copies out of the skin. ListImage reaches the first four through
// SkinKey, and SignalImage and SupplyImage use the last two by name.
const char* const kSkinKeys[] = {"MAIN.TRAYIMAGES", "MAIN.TRAYSMS", "MAIN.TRAYCALL",
                                 "MAIN.TRAYINTERNET", "MAIN.SIGNAL", "MAIN.POWER"};

// The skin's lists by key, kept from the skin manager; UI thread only.
QHash<QString, QList<QPixmap>>& SkinLists()
{
    static QHash<QString, QList<QPixmap>> lists;
    return lists;
}

// The skin's image index of the list under key, scaled to size; null when the skin lacks it.
QPixmap SkinImage(const char* key, int index, int size)
{
    // Takes the stored list, which is empty when the key was never stored, so an unknown key or an
    // index outside the list yields a null pixmap and the caller draws instead.
    const QList<QPixmap> images = SkinLists().value(QLatin1String(key));
    if (index < 0 || index >= images.size())
        return {};
    const QPixmap& image = images[index];
    if (image.width() == size && image.height() == size)
        return image;
    // With KeepAspectRatio a non-square skin image comes back no larger than size on either side:
    // for example, 40 by 20 at size 32 gives 32 by 16.
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

const char* SkinKey(ImageList list)
{
    switch (list) {
    case ImageList::Main:
        return "MAIN.TRAYIMAGES";
    case ImageList::NewSms:
        return "MAIN.TRAYSMS";
    case ImageList::IncomingCall:
        return "MAIN.TRAYCALL";
    case ImageList::Internet:
        return "MAIN.TRAYINTERNET";
    }
    return "";
}

} // namespace

void UseSkin(const FaceManager* skin)
{
    // Cleared before anything else, so a null skin, or a skin lacking a key, falls back to the
    // drawn images rather than keeping an earlier skin's pictures.
    SkinLists().clear();
    if (!skin)
        return;
    for (const char* key : kSkinKeys) {
        const QList<QPixmap> images = skin->ImageList(QLatin1String(key));
        // An empty list is not stored, so that key stays on the drawn default.
        if (!images.isEmpty())
            SkinLists().insert(QLatin1String(key), images);
    }
}

QPixmap ListImage(ImageList list, int index, int size)
{
    const int count = ImageCount(list);
    // Wraps index into 0 to count − 1, negatives included: with count 4, index 5 gives 1 and index
    // −1 gives (−1 + 4) % 4 = 3.
    const int i = ((index % count) + count) % count;
    if (QPixmap skinned = SkinImage(SkinKey(list), i, size); !skinned.isNull())
        return skinned;
    switch (list) {
    case ImageList::Main:
        return MainImage(i, size);
    case ImageList::NewSms:
        return NewSmsImage(i, size);
    case ImageList::IncomingCall:
        return IncomingCallImage(i, size);
    case ImageList::Internet:
        return InternetImage(i, size);
    }
    return {};
}

QPixmap SignalImage(int level, int size)
{
    // The skin is asked with the raw level, while the drawing clamps it to 0 to 5. Level 7 with no
    // skin entry draws five full bars; level 1 draws one bar in amber, and levels 2 and up draw in
    // blue.
    if (QPixmap skinned = SkinImage("MAIN.SIGNAL", level, size); !skinned.isNull())
        return skinned;
    QPainter p;
    QPixmap pixmap = Canvas(size, p);
    const int clamped = std::clamp(level, 0, 5);
    const QColor on = clamped <= 1 ? kAmber : kBlue;
    DrawBars(p, clamped, on, kSlateLight);
    p.end();
    return pixmap;
}

QPixmap SupplyImage(int index, int size)
{
    if (QPixmap skinned = SkinImage("MAIN.POWER", index, size); !skinned.isNull())
        return skinned;
    QPainter p;
    QPixmap pixmap = Canvas(size, p);
    // The index clamps to 0 to 4; 0 and 1 fill red, 2 amber, 3 and 4 green. The segment loop draws
    // at least one segment, so index 0 and index 1 both show a single red segment, and index 4
    // shows four green ones.
    const int level = std::clamp(index, 0, 4);
    const QColor fill = level <= 1 ? kRed : level == 2 ? kAmber : kGreen;
    p.setPen(QPen(kSlate, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 9, 25, 14), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kSlate);
    p.drawRoundedRect(QRectF(27.5, 13, 3, 6), 1, 1);
    p.setBrush(fill);
    for (int i = 0; i < std::max(level, 1); ++i)
        p.drawRoundedRect(QRectF(4.5 + i * 5.5, 11.5, 4.3, 9), 1, 1);
    p.end();
    return pixmap;
}

} // namespace trayimages
