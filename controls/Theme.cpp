/*
 * Builds the interface font. Qt uses the first family in the list that is installed, so missing
 * fonts fall back in order.
 */
#include "controls/Theme.h"

#include <QStringList>

namespace controls::theme {

QFont font(qreal pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Inter"), QStringLiteral("Noto Sans"), QStringLiteral("Cantarell"),
                   QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace controls::theme
