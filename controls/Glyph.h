#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace controls {

// Line icons drawn when the skin has no image for a control.
enum class Glyph {
    None,
    Close,
    Minimise,
    Logo,
    Globe,
    Account,
    Message,
    Contacts,
    Statistics,
    Settings,
    Help,
    Signal,  // level 0..5 bars
    Battery, // level 0..4 segments
    Card,
    Sim,
    Phone,
};

// Draws glyph centred in box with the given colour; level selects the fill of Signal and Battery.
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& colour, int level = 0);

} // namespace controls
