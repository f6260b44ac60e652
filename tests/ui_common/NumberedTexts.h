#pragma once

#include "ui_common/StringTable.h"
#include "ui_common/TResStringManager.h"

// Installs texts that name their own number ("#1082") for its lifetime, so a test sees which
// message number a text came from.
class NumberedTexts {
public:
    NumberedTexts()
        : m_manager(Table())
    {
        SetResStringManager(&m_manager);
    }
    ~NumberedTexts() { SetResStringManager(nullptr); }
    NumberedTexts(const NumberedTexts&) = delete;
    NumberedTexts& operator=(const NumberedTexts&) = delete;

    static QString Text(int number) { return QStringLiteral("#%1").arg(number); }

private:
    static StringTable Table()
    {
        StringTable table;
        for (int number = 1; number < 10000; ++number)
            table.insert(number, Text(number));
        return table;
    }

    TResStringManager m_manager;
};
