#pragma once

#include "controls/Glyph.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace controls {

// Owns one picture: the skin's image when given, otherwise a drawn glyph. Clickable (the close
// and minimise images of a caption); with a hover fill it lights up under the mouse.
class TImImage : public QAbstractButton {
    Q_OBJECT
    Q_CLASSINFO("ControlClass", "TImImage")

public:
    explicit TImImage(QWidget* parent = nullptr, Glyph glyph = Glyph::None);

    void SetGlyph(Glyph glyph);
    Glyph GetGlyph() const { return m_glyph; }
    void SetGlyphColour(const QColor& colour);
    // Level of a Signal or Battery glyph.
    void SetLevel(int level);
    int Level() const { return m_level; }
    // Background under the mouse (and the glyph turns white on it); invalid: no hover look.
    void SetHoverFill(const QColor& fill);
    void SetSkinImage(const QPixmap& image);
    bool HasSkin() const { return !m_skin.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
    QColor m_glyphColour;
    QColor m_hoverFill;
    QPixmap m_skin;
    int m_level = 0;
};

} // namespace controls
