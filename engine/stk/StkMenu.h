#pragma once

#include <QString>

#include <vector>

struct StkRecord;

// One menu the SIM offers: its title and items, in the SIM's order.
struct StkMenu {
    struct Item {
        int id = 0;
        QString text;
        bool operator==(const Item&) const = default;
    };
    QString title;
    std::vector<Item> items;

    bool operator==(const StkMenu&) const = default;
};

// The menu a record carries, as far as it can be read: a count below zero is no item, one above
// the record's room is its room, and a text without terminator ends at its field's end.
StkMenu ReadStkMenu(const StkRecord& record);
