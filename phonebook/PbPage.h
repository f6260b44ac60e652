#pragma once

#include "ui_common/MsgId.h"

#include <QString>

class QWidget;

// What the phonebook windows share: their texts (an empty text is shown as one blank) and the
// page look of the windows docked in the content panel.
QString PbText(MsgId id);
// Names page, fills the content panel with it on the window's background, hidden.
void DockPage(QWidget* page, QWidget* contentPanel, const QString& windowClass);
