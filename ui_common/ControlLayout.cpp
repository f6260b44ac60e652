/*
 * Reads and writes an INI file holding the geometry, visibility, colours and fonts of a window's
 * named controls. Both directions walk the same control list from ControlsOf and the same
 * per-class keys from LayoutKeysFor, so a saved file lines up with what Apply reads back. Apply
 * changes nothing unless the switch key reads exactly TRUE. Save rebuilds the file from its old
 * text through IniDocument, sets that switch, and replaces the file in one atomic write.
 */
#include "ui_common/ControlLayout.h"

#include "controls/ControlClass.h"
#include "platform/core/AppDirectory.h"
#include "platform/core/IniDocument.h"
#include "platform/core/ProfileIni.h"
#include "platform/core/RecordFile.h"
#include "ui_common/ControlLayoutKeys.h"
#include "ui_common/Int32Text.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

constexpr char kSwitchSection[] = "SYSTEM CONFIG";
constexpr char kSwitchKey[] = "LOADINFO_FROM_INI";
constexpr std::size_t kValueBufferSize = 256;
constexpr std::size_t kMaxLayoutFileBytes = 4 * 1024 * 1024;

// The controls of a window in creation order: every named descendant widget, parents before
// their children. Qt's own inner widgets (named "qt_...") and what they hold are not controls.
void CollectControls(QWidget* parent, std::vector<QWidget*>& controls)
{
    // Depth first, so a control is pushed before anything it contains. An unnamed widget is
    // skipped but its children are still searched, while a separate window is skipped with
    // everything inside it.
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!widget->objectName().isEmpty())
            controls.push_back(widget);
        CollectControls(widget, controls);
    }
}

std::vector<QWidget*> ControlsOf(QWidget* window)
{
    std::vector<QWidget*> controls;
    CollectControls(window, controls);
    return controls;
}

std::string ToStd(const QString& text)
{
    return text.toStdString();
}

QString ReadText(const std::string& section, const std::string& key, const std::string& path)
{
    return QString::fromStdString(platform::GetPrivateProfileString(section, key, "", kValueBufferSize, path));
}

// The file's value for key, or nullopt when it is missing or unreadable (the current value stays).
std::optional<LayoutValue> ReadValue(const LayoutKey& key, const LayoutValue& current, const std::string& section,
                                     const std::string& name, const std::string& path)
{
    const QString text = ReadText(section, name, path);
    // An absent key comes back as the empty default, so empty text means no stored value.
    if (text.isEmpty())
        return std::nullopt;
    if (std::holds_alternative<QString>(current))
        return LayoutValue(text);
    // Numeric keys take the trimmed text as a 32-bit integer, so " 12 " gives 12, and text that
    // does not parse keeps the control as it is. Boolean keys fold any non-zero number to 1, so
    // "5" for .Visible reads as 1.
    const std::optional<int> number = ParseInt32Text(QStringView(text).trimmed());
    if (!number)
        return std::nullopt;
    return LayoutValue(key.isBoolean ? int(*number != 0) : *number);
}

std::string FormatValue(const LayoutValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return ToStd(*text);
    return std::to_string(std::get<int>(value));
}

} // namespace

QString ControlLayoutPath()
{
    return QString::fromStdString(platform::appFile("FmCntlInfoCfg.ini").string());
}

int ApplyControlLayout(QWidget* window, const QString& iniPath)
{
    if (!window)
        return 0;
    const std::string path = ToStd(iniPath);
    // Any value but exactly TRUE, including a missing key or file, leaves the window untouched yet
    // still reports 1.
    if (platform::GetPrivateProfileString(kSwitchSection, kSwitchKey, "FALSE", kValueBufferSize, path) != "TRUE")
        return 1;

    const std::string section = ToStd(window->objectName());
    for (QWidget* control : ControlsOf(window)) {
        const std::string prefix = ToStd(control->objectName());
        for (const LayoutKey& key : LayoutKeysFor(controls::ControlClassName(control))) {
            // Read inside the loop, after earlier keys of this control were applied, and compared
            // so that an unchanged value causes no move, resize or font change.
            const LayoutValue current = key.read(*control);
            const std::optional<LayoutValue> stored = ReadValue(key, current, section, prefix + key.suffix, path);
            if (stored && *stored != current)
                key.apply(*control, *stored);
        }
    }
    return 1;
}

bool SaveControlLayout(QWidget* window, int flag, const QString& iniPath)
{
    // Flag 0 succeeds with nothing written; a non-zero flag without a window fails.
    if (flag == 0 || !window)
        return flag == 0;
    const std::filesystem::path path = ToStd(iniPath);
    std::string content;
    if (std::filesystem::exists(path)) {
        const std::optional<platform::Bytes> bytes = platform::readWholeFile(path, kMaxLayoutFileBytes);
        if (!bytes)
            return false; // never replace a file we could not read
        content.assign(bytes->begin(), bytes->end());
    }

    platform::IniDocument document(content);
    bool complete = document.setValue(kSwitchSection, kSwitchKey, "TRUE");
    const std::string section = ToStd(window->objectName());
    for (QWidget* control : ControlsOf(window)) {
        const std::string prefix = ToStd(control->objectName());
        for (const LayoutKey& key : LayoutKeysFor(controls::ControlClassName(control)))
            complete = document.setValue(section, prefix + key.suffix, FormatValue(key.read(*control))) && complete;
    }
    const std::string text = document.text();
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    // The file is written even when some key failed, and the result is then false.
    return platform::writeFileAtomically(path, platform::ByteView(data, text.size())) && complete;
}
