#pragma once

#include "controls/Glyph.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPixmap>

namespace controls {

// Owns the look of one push button: the skin's frames when the skin has them (0 normal, 1 hot,
// 2 pressed, 3 disabled), otherwise a flat rounded button in one of three looks.
class TImButton : public QAbstractButton {
    Q_OBJECT
    Q_CLASSINFO("ControlClass", "TImButton")
    Q_PROPERTY(QColor hotTextColor READ HotTextColor WRITE SetHotTextColor)

public:
    enum class Look {
        Primary,   // filled with the accent colour: the answer the box expects
        Secondary, // outlined: the other answers
        Tile,      // a glyph on a soft tile: the navigation row
    };

    explicit TImButton(QWidget* parent = nullptr, Look look = Look::Secondary);

    void SetLook(Look look);
    Look GetLook() const { return m_look; }
    void SetGlyph(Glyph glyph);
    void SetSkinFrames(const QList<QPixmap>& frames);
    bool HasSkin() const { return !m_frames.isEmpty(); }

    // Text colour while the mouse is over the button; invalid means the ordinary text colour.
    QColor HotTextColor() const { return m_hotTextColor; }
    void SetHotTextColor(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class State { Normal, Hot, Pressed, Disabled };
    State CurrentState() const;
    void PaintSkin(QPainter& painter, State state);
    void PaintFlat(QPainter& painter, State state);

    Look m_look;
    Glyph m_glyph = Glyph::None;
    QList<QPixmap> m_frames;
    QColor m_hotTextColor;
};

} // namespace controls
