#pragma once

#include <QColor>
#include <QFont>

namespace controls {

// The one palette and type scale of the unskinned look: flat surfaces, one accent colour,
// rounded buttons. Every control draws from here so the program looks the same throughout.
namespace theme {

inline const QColor accent{0x1f, 0x6f, 0xeb};
inline const QColor accentHover{0x3b, 0x82, 0xf6};
inline const QColor accentPressed{0x17, 0x5a, 0xc4};
inline const QColor accentSoft{0xe8, 0xf0, 0xfd};
inline const QColor titleBar{0x15, 0x3e, 0x75};
inline const QColor titleText{0xff, 0xff, 0xff};
inline const QColor window{0xf4, 0xf6, 0xf9};
inline const QColor surface{0xff, 0xff, 0xff};
inline const QColor border{0xd6, 0xdb, 0xe3};
inline const QColor divider{0xe6, 0xe9, 0xee};
inline const QColor text{0x1c, 0x24, 0x30};
inline const QColor textMuted{0x5f, 0x6b, 0x7a};
inline const QColor disabled{0xb4, 0xbc, 0xc7};
inline const QColor danger{0xe0, 0x3e, 0x3e};
inline const QColor secondaryHover{0xee, 0xf1, 0xf5};
inline const QColor secondaryPressed{0xdf, 0xe4, 0xea};

constexpr int cornerRadius = 6;

// The interface font at a point size; bold when asked.
QFont font(qreal pointSize, bool bold = false);

} // namespace theme
} // namespace controls
