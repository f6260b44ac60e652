/*
 * Paints a push button one of two ways, chosen by whether skin frames were given: a stretched
 * pixmap picked by the button's state, or a flat rounded rectangle whose fill follows the look and
 * state, with an optional centred glyph. Text is drawn last over either, so skinned and flat
 * buttons share one text path. Every setter stores its value and calls update(), so a change shows
 * on the next paint.
 */
#include "controls/TImButton.h"

#include "controls/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace controls {

TImButton::TImButton(QWidget* parent, Look look)
    : QAbstractButton(parent)
    , m_look(look)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(9));
    // Run through SetLook so the text colour and bold weight match the look from the start.
    SetLook(look);
}

void TImButton::SetLook(Look look)
{
    m_look = look;
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, look == Look::Primary ? theme::titleText : theme::text);
    setPalette(pal);
    QFont f = font();
    // Only Primary is bold. Setting it on the current font keeps the theme family and size chosen
    // above.
    f.setBold(look == Look::Primary);
    setFont(f);
    update();
}

void TImButton::SetGlyph(Glyph glyph)
{
    m_glyph = glyph;
    update();
}

void TImButton::SetSkinFrames(const QList<QPixmap>& frames)
{
    m_frames = frames;
    update();
}

void TImButton::SetHotTextColor(const QColor& colour)
{
    m_hotTextColor = colour;
    update();
}

QSize TImButton::sizeHint() const
{
    // A skin fixes the size to its first frame. Tiles have a fixed size, and text buttons grow
    // with their text: text 60 px wide gives 88x26, while text 30 px wide is held at the 72 px
    // minimum.
    if (!m_frames.isEmpty())
        return m_frames.first().size();
    if (m_look == Look::Tile)
        return {56, 44};
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {qMax(72, textWidth + 28), 26};
}

TImButton::State TImButton::CurrentState() const
{
    // The order sets precedence: disabled beats pressed, and pressed beats hover. The enum's order
    // is also the skin frame index.
    if (!isEnabled())
        return State::Disabled;
    if (isDown())
        return State::Pressed;
    if (testAttribute(Qt::WA_UnderMouse))
        return State::Hot;
    return State::Normal;
}

void TImButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const State state = CurrentState();
    if (m_frames.isEmpty())
        PaintFlat(painter, state);
    else
        PaintSkin(painter, state);

    if (text().isEmpty())
        return;
    QColor textColour = palette().color(QPalette::ButtonText);
    if (state == State::Hot && m_hotTextColor.isValid())
        textColour = m_hotTextColor;
    // Disabled overrides any hot colour. On a Primary button the fill becomes the disabled colour,
    // so the text takes the surface colour instead.
    if (state == State::Disabled)
        textColour = m_look == Look::Primary ? theme::surface : theme::disabled;
    painter.setPen(textColour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void TImButton::PaintSkin(QPainter& painter, State state)
{
    const int frame = static_cast<int>(state);
    // A skin with fewer than four frames shows frame 0 for the missing states: with two frames,
    // Normal and Hot have their own, and Pressed falls back to the first.
    const QPixmap& pixmap = frame < m_frames.size() ? m_frames.at(frame) : m_frames.first();
    painter.drawPixmap(rect(), pixmap);
}

void TImButton::PaintFlat(QPainter& painter, State state)
{
    // Inset by half a pixel so a 1 px outline lands on pixel centres and is not clipped at the
    // edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill;
    QColor outline = Qt::transparent;
    switch (m_look) {
    case Look::Primary:
        fill = state == State::Pressed ? theme::accentPressed
            : state == State::Hot      ? theme::accentHover
            : state == State::Disabled ? theme::disabled
                                       : theme::accent;
        break;
    case Look::Secondary:
        fill = state == State::Pressed ? theme::secondaryPressed
            : state == State::Hot      ? theme::secondaryHover
                                       : theme::surface;
        outline = theme::border;
        break;
    case Look::Tile:
        // A checked tile keeps its soft fill whatever the mouse does.
        fill = isChecked()             ? theme::accentSoft
            : state == State::Pressed ? theme::secondaryPressed
            : state == State::Hot     ? theme::secondaryHover
                                      : QColor(Qt::transparent);
        break;
    }
    painter.setPen(outline == Qt::transparent ? QPen(Qt::NoPen) : QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, theme::cornerRadius, theme::cornerRadius);

    if (m_glyph != Glyph::None) {
        const QColor glyphColour = state == State::Disabled ? theme::disabled
            : (m_look == Look::Primary)                     ? theme::titleText
                                                            : theme::accent;
        // The glyph square is 60% of the shorter side, centred: a 56x44 tile gives a 26.4 px
        // square.
        const qreal side = qMin(width(), height()) * 0.6;
        const QRectF glyphBox(QPointF(0, 0), QSizeF(side, side));
        DrawGlyph(painter, m_glyph, glyphBox.translated(rect().center() - glyphBox.center()), glyphColour);
    }
}

} // namespace controls
