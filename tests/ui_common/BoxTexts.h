#pragma once

#include "ui_common/TResStringManager.h"

// Installs texts "m<number>" for the numbers the boxes use, so a test sees which number a
// caption came from.
class BoxTexts {
public:
    BoxTexts()
        : m_manager(Table())
    {
        SetResStringManager(&m_manager);
    }
    ~BoxTexts() { SetResStringManager(nullptr); }

    static QString Text(int number) { return QStringLiteral("m%1").arg(number); }

private:
    static StringTable Table()
    {
        StringTable table;
        for (int number : {6, 7, 13, 14, 16, 23, 1185, 9027})
            table.insert(number, Text(number));
        return table;
    }

    TResStringManager m_manager;
};
