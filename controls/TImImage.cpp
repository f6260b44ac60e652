/*
 * Shows one picture on a clickable button that takes no focus. When a skin pixmap is set, it is
 * stretched over the widget; otherwise a glyph is drawn square and centred, with an optional hover
 * background. The skin setter compares pixels first, so pollers that hand over the same picture
 * each tick cause no repaint.
 */
#include "controls/TImImage.h"

#include "controls/Theme.h"

#include <QPainter>

namespace controls {

namespace {

// Pollers hand over a freshly drawn picture each time: one that shows the same pixels as before
// needs no repaint.
bool SamePicture(const QPixmap& a, const QPixmap& b)
{
    if (a.cacheKey() == b.cacheKey())
        return true;
    if (a.isNull() || b.isNull() || a.size() != b.size() || a.devicePixelRatio() != b.devicePixelRatio())
        return false;
    // The size and pixel ratio match but the pixmaps differ, so compare pixel by pixel.
    return a.toImage() == b.toImage();
}

} // namespace

TImImage::TImImage(QWidget* parent, Glyph glyph)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_glyphColour(theme::textMuted)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void TImImage::SetGlyph(Glyph glyph)
{
    m_glyph = glyph;
    update();
}

void TImImage::SetGlyphColour(const QColor& colour)
{
    m_glyphColour = colour;
    update();
}

void TImImage::SetLevel(int level)
{
    m_level = level;
    update();
}

void TImImage::SetHoverFill(const QColor& fill)
{
    m_hoverFill = fill;
    // The hand cursor shows only when a hover fill makes the image look clickable.
    setCursor(fill.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TImImage::SetSkinImage(const QPixmap& image)
{
    if (SamePicture(m_skin, image))
        return;
    m_skin = image;
    update();
}

void TImImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A skin replaces the whole drawn look, including the hover and disabled styling.
    if (!m_skin.isNull()) {
        painter.drawPixmap(rect(), m_skin);
        return;
    }
    const bool hot = m_hoverFill.isValid() && isEnabled() && testAttribute(Qt::WA_UnderMouse);
    if (hot) {
        QColor fill = m_hoverFill;
        if (isDown())
            fill = fill.darker(115);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), theme::cornerRadius - 2, theme::cornerRadius - 2);
    }
    QColor colour = hot ? theme::titleText : m_glyphColour;
    if (!isEnabled())
        colour.setAlphaF(0.4);
    const qreal side = qMin(width(), height());
    const QRectF box(QPointF(0, 0), QSizeF(side, side));
    DrawGlyph(painter, m_glyph, box.translated(QRectF(rect()).center() - box.center()), colour, m_level);
}

} // namespace controls
