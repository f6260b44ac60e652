/*
 * Paints a plain surface: either a stretched skin image, or a rounded fill and outline, each
 * skipped when its colour is invalid. The caption text is drawn over either. Caption dragging is
 * opt-in and created at most once.
 */
#include "controls/TImPanel.h"

#include "controls/CaptionDrag.h"
#include "controls/Theme.h"

#include <QPainter>

namespace controls {

TImPanel::TImPanel(QWidget* parent)
    : QWidget(parent)
    , m_fill(theme::surface)
{
    setFont(theme::font(9, true));
}

void TImPanel::SetFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

void TImPanel::SetOutline(const QColor& outline)
{
    m_outline = outline;
    update();
}

void TImPanel::SetCornerRadius(int radius)
{
    m_cornerRadius = radius;
    update();
}

void TImPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TImPanel::SetSkinImage(const QPixmap& image)
{
    m_skin = image;
    update();
}

void TImPanel::EnableCaptionDrag()
{
    if (!m_drag)
        m_drag = new CaptionDrag(this);
}

void TImPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_skin.isNull()) {
        painter.drawPixmap(rect(), m_skin);
    } else {
        painter.setPen(m_outline.isValid() ? QPen(m_outline, 1) : QPen(Qt::NoPen));
        painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
        // The half-pixel inset keeps a 1 px outline on pixel centres inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, m_cornerRadius, m_cornerRadius);
    }
    if (!m_caption.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        // The caption sits 12 px in from each side, centred vertically, in the WindowText colour
        // and the bold font set in the constructor.
        painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    }
}

} // namespace controls
