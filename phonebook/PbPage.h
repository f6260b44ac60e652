#pragma once

#include "ui_common/MsgId.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstring>

class QWidget;

// What the phonebook windows share: their texts (an empty text is shown as one blank) and the
// page look of the windows docked in the content panel.
QString PbText(MsgId id);
// Names page, fills the content panel with it on the window's background, hidden.
void DockPage(QWidget* page, QWidget* contentPanel, const QString& windowClass);

// Copies text into a zero-filled fixed field as UTF-8, whole characters only; false when it was
// cut.
template <std::size_t N>
bool PutField(char (&field)[N], const QString& text)
{
    std::memset(field, 0, N);
    const QByteArray bytes = text.toUtf8();
    qsizetype n = std::min<qsizetype>(bytes.size(), static_cast<qsizetype>(N - 1));
    while (n > 0 && n < bytes.size() && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(n));
    return n == bytes.size();
}
