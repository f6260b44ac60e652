#pragma once

#include "controls/Theme.h"

#include <QLabel>
#include <QString>

// A label of the Calls page, named for the skin.
inline QLabel* CallPageLabel(QWidget* page, const char* name, QRect geometry, qreal size, bool bold = false)
{
    auto* label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(controls::theme::font(size, bold));
    return label;
}
