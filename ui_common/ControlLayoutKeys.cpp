/*
 * Defines which layout keys each control class has and how each key reads its value from a widget
 * and applies a stored value back. Geometry and state keys come for every class; background
 * colour, link text colours and the font keys come only for the classes named in the sets below.
 * Colours cross the file as integers through ToLayoutColour and FromLayoutColour, where a high
 * byte of 0x80 selects a colour from the application palette by index.
 */
#include "ui_common/ControlLayoutKeys.h"

#include <QApplication>
#include <QColor>
#include <QFontInfo>
#include <QPalette>
#include <QSet>
#include <QWidget>

#include <cmath>

namespace {

// Classes whose background colour is kept under .Color.
const QSet<QString> kColourClasses = {
    "TLabel",      "TEdit",      "TMemo",         "TCheckBox",      "TGroupBox",
    "TPanel",      "TRadioGroup", "TTreeView",    "TListBox",       "TComboBox",
    "TLumoUrlLabel", "TValidateEdit", "TLumoRichEdit", "TRadioButton",
};

// Classes whose .Font.* keys are kept; a class in neither set has only the geometry and state
// keys.
const QSet<QString> kFontClasses = {
    "TLabel",    "TEdit",         "TMemo",     "TButton",       "TCheckBox",     "TGroupBox",
    "TPanel",    "TRadioGroup",   "TTreeView", "TListBox",      "TComboBox",     "TBitBtn",
    "TLumoUrlLabel", "TKestroPanel", "TValidateEdit", "TImPanel", "TLumoRichEdit", "TImButton",
    "TRadioButton",
};

constexpr int kDefaultCharset = 1;
constexpr int kPitchDefault = 0;
constexpr int kPitchFixed = 2;
// Bits of .Font.Style, combined: bold and underline give 2 | 4 = 6.
constexpr int kStyleItalic = 1;
constexpr int kStyleBold = 2;
constexpr int kStyleUnderline = 4;
constexpr int kStyleStrikeOut = 8;

int AsInt(const LayoutValue& value)
{
    return std::get<int>(value);
}

// Windows system colour indexes and the palette roles that play their part here.
QPalette::ColorRole SystemColourRole(int index)
{
    switch (index) {
    case 1: case 4: return QPalette::Window;
    case 2: case 13: return QPalette::Highlight;
    case 5: return QPalette::Base;
    case 7: return QPalette::WindowText;
    case 8: return QPalette::Text;
    case 9: case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;
    case 16: return QPalette::Dark;
    case 17: return QPalette::PlaceholderText;
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    // Any other index gives NoRole, and FromLayoutColour then yields no colour.
    default: return QPalette::NoRole;
    }
}

QColor PaletteColour(const QWidget& w, QPalette::ColorRole role)
{
    return w.palette().color(QPalette::Active, role);
}

void SetPaletteColour(QWidget& w, QPalette::ColorRole role, int layoutColour)
{
    const std::optional<QColor> colour = FromLayoutColour(layoutColour);
    if (!colour)
        return;
    QPalette palette = w.palette();
    // Both the active and inactive groups change, so the colour holds whether or not the window is
    // active; the disabled group keeps its own colour.
    palette.setColor(QPalette::Active, role, *colour);
    palette.setColor(QPalette::Inactive, role, *colour);
    w.setPalette(palette);
}

int ColourProperty(const QWidget& w, const char* name)
{
    const QVariant value = w.property(name);
    // A widget without the property, or with an invalid colour in it, is written as 0.
    return value.canConvert<QColor>() && value.value<QColor>().isValid() ? ToLayoutColour(value.value<QColor>())
                                                                          : 0;
}

void SetColourProperty(QWidget& w, const char* name, int layoutColour)
{
    if (const std::optional<QColor> colour = FromLayoutColour(layoutColour))
        w.setProperty(name, *colour);
}

int FontHeight(const QWidget& w)
{
    const QFont& f = w.font();
    // A negative height counts pixels. A point-sized font is converted: 9 pt at 96 dpi gives
    // lround(9 * 96 / 72) = 12, stored as -12.
    if (f.pixelSize() > 0)
        return -f.pixelSize();
    return -static_cast<int>(std::lround(f.pointSizeF() * w.logicalDpiY() / 72.0));
}

int FontSize(const QWidget& w)
{
    const QFont& f = w.font();
    if (f.pointSizeF() > 0)
        return static_cast<int>(std::lround(f.pointSizeF()));
    // The reverse for a pixel-sized font: 12 px at 96 dpi gives lround(12 * 72 / 96) = 9.
    return static_cast<int>(std::lround(f.pixelSize() * 72.0 / w.logicalDpiY()));
}

int FontStyle(const QFont& f)
{
    return (f.italic() ? kStyleItalic : 0) | (f.bold() ? kStyleBold : 0)
        | (f.underline() ? kStyleUnderline : 0) | (f.strikeOut() ? kStyleStrikeOut : 0);
}

template <typename Change>
void ChangeFont(QWidget& w, Change change)
{
    // Changes a copy and sets it back, since QWidget::font returns a const reference.
    QFont f = w.font();
    change(f);
    w.setFont(f);
}

// Keys every control has. .Visible reads isHidden, the widget's own hidden state, rather than
// isVisible, which also depends on its ancestors being shown. .Enabled reads WA_ForceDisabled,
// which is set only by disabling the widget itself, so disabling a parent does not change it.
// Width and height below 0 are applied as 0.
const LayoutKey kGeometryKeys[] = {
    {".Top", false, [](const QWidget& w) -> LayoutValue { return w.y(); },
     [](QWidget& w, const LayoutValue& v) { w.move(w.x(), AsInt(v)); }},
    {".Left", false, [](const QWidget& w) -> LayoutValue { return w.x(); },
     [](QWidget& w, const LayoutValue& v) { w.move(AsInt(v), w.y()); }},
    {".Width", false, [](const QWidget& w) -> LayoutValue { return w.width(); },
     [](QWidget& w, const LayoutValue& v) { w.resize(std::max(0, AsInt(v)), w.height()); }},
    {".Height", false, [](const QWidget& w) -> LayoutValue { return w.height(); },
     [](QWidget& w, const LayoutValue& v) { w.resize(w.width(), std::max(0, AsInt(v))); }},
    {".Visible", true, [](const QWidget& w) -> LayoutValue { return w.isHidden() ? 0 : 1; },
     [](QWidget& w, const LayoutValue& v) { w.setVisible(AsInt(v) != 0); }},
    {".Enabled", true,
     [](const QWidget& w) -> LayoutValue { return w.testAttribute(Qt::WA_ForceDisabled) ? 0 : 1; },
     [](QWidget& w, const LayoutValue& v) { w.setEnabled(AsInt(v) != 0); }},
};

const LayoutKey kColourKey = {
    ".Color", false,
    [](const QWidget& w) -> LayoutValue { return ToLayoutColour(PaletteColour(w, w.backgroundRole())); },
    [](QWidget& w, const LayoutValue& v) {
        SetPaletteColour(w, w.backgroundRole(), AsInt(v));
        // Without auto-fill the widget may not paint its background, and the new colour would not
        // show.
        w.setAutoFillBackground(true);
    }};

// Read and written through a named property. A widget that lacks the property saves 0, and
// applying a stored colour creates the property on it.
const LayoutKey kTextColourKey = {
    ".TextColor", false, [](const QWidget& w) -> LayoutValue { return ColourProperty(w, "textColor"); },
    [](QWidget& w, const LayoutValue& v) { SetColourProperty(w, "textColor", AsInt(v)); }};

const LayoutKey kHotTextColourKey = {
    ".HotTextColor", false, [](const QWidget& w) -> LayoutValue { return ColourProperty(w, "hotTextColor"); },
    [](QWidget& w, const LayoutValue& v) { SetColourProperty(w, "hotTextColor", AsInt(v)); }};

// The font keys, in apply order. .Font.Height follows .Font.Size, so when both change, the pixel
// size is what the font keeps. A size of 0 or less, a height of 0 and an empty name are ignored,
// and a negative height is applied as its magnitude.
const LayoutKey kFontKeys[] = {
    {".Font.Color", false,
     [](const QWidget& w) -> LayoutValue { return ToLayoutColour(PaletteColour(w, w.foregroundRole())); },
     [](QWidget& w, const LayoutValue& v) { SetPaletteColour(w, w.foregroundRole(), AsInt(v)); }},
    // Fonts here have no character set of their own; the value is kept for the file's sake.
    {".Font.Charset", false, [](const QWidget&) -> LayoutValue { return kDefaultCharset; },
     [](QWidget&, const LayoutValue&) {}},
    {".Font.Pitch", false,
     [](const QWidget& w) -> LayoutValue { return w.font().fixedPitch() ? kPitchFixed : kPitchDefault; },
     [](QWidget& w, const LayoutValue& v) {
         ChangeFont(w, [&](QFont& f) { f.setFixedPitch(AsInt(v) == kPitchFixed); });
     }},
    // The family actually drawn, not the first wish of a fallback list.
    {".Font.Name", false, [](const QWidget& w) -> LayoutValue { return QFontInfo(w.font()).family(); },
     [](QWidget& w, const LayoutValue& v) {
         const QString name = std::get<QString>(v);
         if (!name.isEmpty())
             ChangeFont(w, [&](QFont& f) { f.setFamily(name); });
     }},
    {".Font.Size", false, [](const QWidget& w) -> LayoutValue { return FontSize(w); },
     [](QWidget& w, const LayoutValue& v) {
         if (AsInt(v) > 0)
             ChangeFont(w, [&](QFont& f) { f.setPointSize(AsInt(v)); });
     }},
    {".Font.Height", false, [](const QWidget& w) -> LayoutValue { return FontHeight(w); },
     [](QWidget& w, const LayoutValue& v) {
         if (AsInt(v) != 0)
             ChangeFont(w, [&](QFont& f) { f.setPixelSize(std::abs(AsInt(v))); });
     }},
    {".Font.Style", false, [](const QWidget& w) -> LayoutValue { return FontStyle(w.font()); },
     [](QWidget& w, const LayoutValue& v) {
         const int style = AsInt(v);
         ChangeFont(w, [&](QFont& f) {
             f.setItalic(style & kStyleItalic);
             f.setBold(style & kStyleBold);
             f.setUnderline(style & kStyleUnderline);
             f.setStrikeOut(style & kStyleStrikeOut);
         });
     }},
};

} // namespace

std::vector<LayoutKey> LayoutKeysFor(const QString& controlClass)
{
    // The keys are copied into the returned vector in this order: geometry, .Color, .TextColor,
    // .HotTextColor, then the font keys. TLumoUrlLabel gets both text colours, TImButton only the
    // hot one.
    std::vector<LayoutKey> keys(std::begin(kGeometryKeys), std::end(kGeometryKeys));
    if (kColourClasses.contains(controlClass))
        keys.push_back(kColourKey);
    if (controlClass == QLatin1String("TLumoUrlLabel"))
        keys.push_back(kTextColourKey);
    if (controlClass == QLatin1String("TLumoUrlLabel") || controlClass == QLatin1String("TImButton"))
        keys.push_back(kHotTextColourKey);
    if (kFontClasses.contains(controlClass))
        keys.insert(keys.end(), std::begin(kFontKeys), std::end(kFontKeys));
    return keys;
}

int ToLayoutColour(const QColor& colour)
{
    // Red goes in the low byte: QColor(255, 128, 0) gives 0xFF | 0x80 << 8 = 0x0080FF.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

std::optional<QColor> FromLayoutColour(int value)
{
    const auto bits = static_cast<quint32>(value);
    // A high byte of 0 is a plain RGB colour, and 0x80 picks a colour of the application palette
    // by the low byte. Any other high byte gives nullopt, and the setters then leave the widget as
    // it is.
    if ((bits >> 24) == 0)
        return QColor(bits & 0xff, (bits >> 8) & 0xff, (bits >> 16) & 0xff);
    if ((bits >> 24) == 0x80) {
        const QPalette::ColorRole role = SystemColourRole(static_cast<int>(bits & 0xff));
        if (role != QPalette::NoRole)
            return QApplication::palette().color(QPalette::Active, role);
    }
    return std::nullopt;
}
