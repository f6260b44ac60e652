#pragma once

#include <QString>

#include <optional>
#include <variant>
#include <vector>

class QColor;
class QWidget;

// A layout value as the file holds it: an integer (numbers, booleans, colours) or a text.
using LayoutValue = std::variant<int, QString>;

// One key of the layout file for a control: its suffix, and how the control's current value is
// read and a new one applied.
struct LayoutKey {
    const char* suffix;
    bool isBoolean;
    LayoutValue (*read)(const QWidget&);
    void (*apply)(QWidget&, const LayoutValue&);
};

// The keys of a control of the given class, in the order they are read and written: position,
// size, visibility, enabling, the colour keys of its class, the font keys of the font classes.
std::vector<LayoutKey> LayoutKeysFor(const QString& controlClass);

// Colours as the file writes them: 0x00BBGGRR, or a system colour (0x80000000 | index).
int ToLayoutColour(const QColor& colour);
std::optional<QColor> FromLayoutColour(int value);
