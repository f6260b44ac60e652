/*
 * Checks that ControlClassName names a widget only when its exact class is known. Qt labels, push
 * buttons and check boxes, and the controls' own widgets, get names. A plain QWidget and any
 * subclass without a declaration of its own get an empty string. Each case builds a fresh widget
 * through its factory and owns it with a unique_ptr.
 */
#include "controls/ControlClass.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImMemo.h"
#include "controls/TImPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Subclasses that declare nothing stand for no class of their own.
class DerivedLabel : public QLabel {
    Q_OBJECT
};
// Q_OBJECT gives each subclass its own meta-object with its own class name; the moc output is
// included at the end of the file.
class DerivedImButton : public controls::TImButton {
    Q_OBJECT
};

struct ClassCase {
    const char* name;
    std::function<QWidget*()> make;
    const char* expected;
};

// Prints only the case name, so failures show that name instead of the struct's raw bytes.
void PrintTo(const ClassCase& c, std::ostream* out)
{
    *out << c.name;
}

class ControlClassTest : public testing::TestWithParam<ClassCase> {};

TEST_P(ControlClassTest, NamesTheExactClassOnly)
{
    std::unique_ptr<QWidget> widget(GetParam().make());
    EXPECT_EQ(controls::ControlClassName(widget.get()).toStdString(), GetParam().expected);
}

// The last argument names each instance after the case's name field, so every name has to be a
// valid test name.
INSTANTIATE_TEST_SUITE_P(
    Widgets, ControlClassTest,
    testing::Values(ClassCase{"QtLabel", [] { return new QLabel; }, "TLabel"},
                    ClassCase{"QtPushButton", [] { return new QPushButton; }, "TButton"},
                    ClassCase{"QtCheckBox", [] { return new QCheckBox; }, "TCheckBox"},
                    ClassCase{"PlainWidget", [] { return new QWidget; }, ""},
                    ClassCase{"SubclassOfQtLabel", [] { return new DerivedLabel; }, ""},
                    ClassCase{"ImButton", [] { return new controls::TImButton; }, "TImButton"},
                    ClassCase{"SubclassOfImButton", [] { return new DerivedImButton; }, ""},
                    ClassCase{"ImPanel", [] { return new controls::TImPanel; }, "TImPanel"},
                    ClassCase{"ImImage", [] { return new controls::TImImage; }, "TImImage"},
                    ClassCase{"MessageMemo", [] { return new controls::TImMemo; }, "TMemo"}),
    [](const testing::TestParamInfo<ClassCase>& test) { return std::string(test.param.name); });

} // namespace

#include "ControlClassTest.moc"
