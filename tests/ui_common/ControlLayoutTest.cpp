/*
 * Tests `ApplyControlLayout` and `SaveControlLayout`, which read and write each control's
 * geometry, visibility, colour and font in an INI file with one section per window name. Each case
 * builds a fresh `LayoutWindow` holding a label, an image button, a plain button and a label
 * subclass. It compares snapshots of what is drawn: an applied window against a reference window
 * changed by hand the way the file should change it. Applying acts only when `LOADINFO_FROM_INI`
 * is exactly `TRUE`, and only on the window's own section. Saving is checked by applying the file
 * back and by the order of keys written per class.
 */
#include "ui_common/ControlLayout.h"

#include "controls/TImButton.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// A label subclass with its own meta-object. The cases show that it gets none of the label's
// colour or font keys, only geometry, visibility and enabled state.
class DerivedLabel : public QLabel {
    Q_OBJECT
};

// A small window with one control of each kind of class rule.
struct LayoutWindow {
    LayoutWindow()
    {
        // The window's object name selects the INI section; each control's object name prefixes
        // its keys, as in `Label_Caption.Left`.
        window.setObjectName("Mainform");
        window.resize(300, 200);
        label = new QLabel("caption", &window);
        label->setObjectName("Label_Caption");
        label->setGeometry(10, 20, 100, 16);
        button = new controls::TImButton(&window);
        button->setObjectName("ImButton_OK");
        button->setGeometry(10, 60, 72, 26);
        plainButton = new QPushButton(&window);
        plainButton->setObjectName("Button_Plain");
        plainButton->setGeometry(100, 60, 72, 26);
        derived = new DerivedLabel;
        derived->setParent(&window);
        derived->setObjectName("Label_Sub");
        derived->setGeometry(10, 100, 100, 16);
    }

    // The font is taken through `QFontInfo`, so a font setting counts only if it changes the font
    // actually drawn.
    struct Snapshot {
        QRect geometry;
        bool hidden;
        bool enabled;
        QString family; // the font as drawn
        int pixelSize;
        int style;
        QPalette palette;
        QVariant hotTextColor;
        bool operator==(const Snapshot&) const = default;
    };
    std::vector<Snapshot> Snap() const
    {
        std::vector<Snapshot> all;
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(plainButton), static_cast<QWidget*>(derived)})
        {
            const QFontInfo font(w->font());
            // Packs the font flags as italic 1, bold 2, underline 4, strike-out 8. For example 13
            // = 1+4+8 means italic, underline and strike-out, the same bits the `Font.Style` case
            // sets.
            const int style = font.italic() | font.bold() << 1 | font.underline() << 2 | font.strikeOut() << 3;
            all.push_back({w->geometry(), w->isHidden(), w->isEnabled(), font.family(), font.pixelSize(), style,
                           w->palette(), w->property("hotTextColor")});
        }
        return all;
    }

    QWidget window;
    QLabel* label;
    controls::TImButton* button;
    QPushButton* plainButton;
    DerivedLabel* derived;
};

// Writes `content` to `FmCntlInfoCfg.ini` in `dir` and returns that path; the result of `open` is
// not checked.
QString WriteIni(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath("FmCntlInfoCfg.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// Turns loading on and opens the test window's section; cases append their keys to it.
const QByteArray kOn = "[SYSTEM CONFIG]\nLOADINFO_FROM_INI=TRUE\n[Mainform]\n";

struct ApplyCase {
    const char* name;
    QByteArray ini;
    // Changes the reference window the way the file is expected to change the applied one.
    std::function<void(LayoutWindow&)> expectedChange;
};

void PrintTo(const ApplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ApplyLayoutTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyLayoutTest, ChangesExactlyWhatTheFileSays)
{
    QTemporaryDir dir;
    LayoutWindow applied;
    LayoutWindow reference;
    // Only the reference is changed by hand; only the applied window sees the file.
    GetParam().expectedChange(reference);

    // Apply returns 1 for any window it is given, even when the switch is off or the file changes
    // nothing.
    EXPECT_EQ(ApplyControlLayout(&applied.window, WriteIni(dir, GetParam().ini)), 1);
    EXPECT_TRUE(applied.Snap() == reference.Snap());
}

void Unchanged(LayoutWindow&) {}

QFont WithPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// Sets the background-role colour in both the active and inactive groups, which is how an applied
// `Color` key is expected to show.
void SetBackground(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Active, w->backgroundRole(), colour);
    palette.setColor(QPalette::Inactive, w->backgroundRole(), colour);
    w->setPalette(palette);
}

// Key names match regardless of case and allow blanks around '=' (see `Geometry`). Colours are
// read as blue-green-red, so `$0000FF` is red and 65280 (0x00FF00) is green. `Font.Height` -30
// gives a pixel size of 30 and overrides `Font.Size`.
INSTANTIATE_TEST_SUITE_P(
    Files, ApplyLayoutTest,
    testing::Values(
        ApplyCase{"SwitchOff", "[SYSTEM CONFIG]\nLOADINFO_FROM_INI=FALSE\n[Mainform]\nLabel_Caption.Left=99\n",
                  Unchanged},
        ApplyCase{"SwitchNotExactlyTrue", "[SYSTEM CONFIG]\nLOADINFO_FROM_INI=true\n[Mainform]\nLabel_Caption.Left=99\n",
                  Unchanged},
        ApplyCase{"OtherWindowsSection", "[SYSTEM CONFIG]\nLOADINFO_FROM_INI=TRUE\n[Other]\nLabel_Caption.Left=99\n",
                  Unchanged},
        ApplyCase{"Geometry", kOn + "Label_Caption.Top=7\nlabel_caption.LEFT = 99\nLabel_Caption.Width=50\nLabel_Caption.Height=12\n",
                  [](LayoutWindow& w) { w.label->setGeometry(99, 7, 50, 12); }},
        ApplyCase{"ValuesThatAreNotNumbersKeepTheCurrentValue",
                  kOn + "Label_Caption.Left=abc\nLabel_Caption.Top=12px\nLabel_Caption.Width=\nLabel_Caption.Visible=yes\n",
                  Unchanged},
        ApplyCase{"VisibleAndEnabled", kOn + "Label_Caption.Visible=0\nImButton_OK.Enabled=0\n",
                  [](LayoutWindow& w) {
                      w.label->hide();
                      w.button->setEnabled(false);
                  }},
        ApplyCase{"ColourIsBlueGreenRed", kOn + "Label_Caption.Color=$0000FF\n",
                  [](LayoutWindow& w) {
                      SetBackground(w.label, Qt::red);
                      // A colour also turns on background filling, otherwise the palette change
                      // would not be drawn.
                      w.label->setAutoFillBackground(true);
                  }},
        ApplyCase{"ButtonsTakeNoColour", kOn + "Button_Plain.Color=255\nImButton_OK.Color=255\n", Unchanged},
        ApplyCase{"ImageButtonTakesHotTextColour", kOn + "ImButton_OK.HotTextColor=65280\n",
                  [](LayoutWindow& w) { w.button->SetHotTextColor(Qt::green); }},
        ApplyCase{"StoredHeightWinsOverSize", kOn + "Label_Caption.Font.Height=-30\nLabel_Caption.Font.Size=20\n",
                  [](LayoutWindow& w) { w.label->setFont(WithPixelSize(w.label->font(), 30)); }},
        ApplyCase{"FontStyleBits", kOn + "Button_Plain.Font.Style=13\n",
                  [](LayoutWindow& w) {
                      QFont f = w.plainButton->font();
                      f.setItalic(true);
                      f.setUnderline(true);
                      f.setStrikeOut(true);
                      w.plainButton->setFont(f);
                  }},
        ApplyCase{"SubclassTakesGeometryOnly", kOn + "Label_Sub.Left=5\nLabel_Sub.Font.Style=2\nLabel_Sub.Color=255\n",
                  [](LayoutWindow& w) { w.derived->move(5, w.derived->y()); }}),
    [](const testing::TestParamInfo<ApplyCase>& test) { return std::string(test.param.name); });

// A missing file leaves the window unchanged but still returns 1; only a null window returns 0.
TEST(ControlLayoutTest, MissingFileOrWindow)
{
    QTemporaryDir dir;
    LayoutWindow applied;
    const auto before = applied.Snap();
    EXPECT_EQ(ApplyControlLayout(&applied.window, dir.filePath("FmCntlInfoCfg.ini")), 1);
    EXPECT_TRUE(applied.Snap() == before);
    EXPECT_EQ(ApplyControlLayout(nullptr, dir.filePath("FmCntlInfoCfg.ini")), 0);
}

TEST(ControlLayoutTest, SaveWithZeroFlagWritesNothing)
{
    QTemporaryDir dir;
    LayoutWindow window;
    // Flag 0 reports success without creating the file.
    EXPECT_TRUE(SaveControlLayout(&window.window, 0, dir.filePath("FmCntlInfoCfg.ini")));
    EXPECT_FALSE(QFile::exists(dir.filePath("FmCntlInfoCfg.ini")));
}

TEST(ControlLayoutTest, SavedLayoutAppliesBackAndKeepsOtherSections)
{
    QTemporaryDir dir;
    // A foreign section already in the file must survive the save.
    const QString path = WriteIni(dir, "[Other]\nKeep=1\n");
    LayoutWindow saved;
    saved.label->setGeometry(33, 44, 55, 17);
    saved.label->setFont(WithPixelSize(saved.label->font(), 19));
    QFont bold = saved.button->font();
    bold.setBold(true);
    bold.setUnderline(true);
    saved.button->setFont(bold);
    saved.button->SetHotTextColor(QColor(1, 2, 3));
    SetBackground(saved.label, QColor(10, 20, 30));
    saved.label->setAutoFillBackground(true);
    saved.plainButton->hide();
    ASSERT_TRUE(SaveControlLayout(&saved.window, 1, path));

    LayoutWindow applied;
    ApplyControlLayout(&applied.window, path);
    // A round trip: every property set on `saved` comes back equal, as drawn, on a fresh window.
    EXPECT_TRUE(applied.Snap() == saved.Snap());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("Keep=1"));
    // Saving also writes the switch, which is why the file applies back at all.
    EXPECT_TRUE(text.contains("LOADINFO_FROM_INI=TRUE"));
}

// The keys written for each class, in their order.
struct KeyOrderCase {
    const char* control;
    const char* expectedSuffixes;
};

void PrintTo(const KeyOrderCase& c, std::ostream* out)
{
    *out << c.control;
}

class SavedKeyOrderTest : public testing::TestWithParam<KeyOrderCase> {};

TEST_P(SavedKeyOrderTest, WritesTheKeysOfTheClassInOrder)
{
    QTemporaryDir dir;
    LayoutWindow window;
    ASSERT_TRUE(SaveControlLayout(&window.window, 1, dir.filePath("FmCntlInfoCfg.ini")));
    QFile file(dir.filePath("FmCntlInfoCfg.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList suffixes;
    // Collects, in file order, the part of each of this control's keys between `<control>.` and
    // `=`.
    const QString prefix = QString::fromLatin1(GetParam().control) + ".";
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith(prefix))
            suffixes << line.mid(prefix.size()).section('=', 0, 0);
    }
    EXPECT_EQ(suffixes.join(' ').toStdString(), GetParam().expectedSuffixes);
}

// Only the label writes `Color`, only the image button writes `HotTextColor`, and the plain button
// writes font keys but no colour. The subclass writes no font or colour keys.
INSTANTIATE_TEST_SUITE_P(
    Classes, SavedKeyOrderTest,
    testing::Values(
        KeyOrderCase{"Label_Caption", "Top Left Width Height Visible Enabled Color Font.Color Font.Charset "
                                      "Font.Pitch Font.Name Font.Size Font.Height Font.Style"},
        KeyOrderCase{"ImButton_OK", "Top Left Width Height Visible Enabled HotTextColor Font.Color Font.Charset "
                                    "Font.Pitch Font.Name Font.Size Font.Height Font.Style"},
        KeyOrderCase{"Button_Plain", "Top Left Width Height Visible Enabled Font.Color Font.Charset "
                                     "Font.Pitch Font.Name Font.Size Font.Height Font.Style"},
        KeyOrderCase{"Label_Sub", "Top Left Width Height Visible Enabled"}),
    [](const testing::TestParamInfo<KeyOrderCase>& test) { return std::string(test.param.control); });

} // namespace

#include "ControlLayoutTest.moc"
