/*
 * Finds the original control class a widget stands for: first from a class info entry that the
 * widget's own class declares, then from a table of exact Qt classes.
 */
#include "controls/ControlClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMetaClassInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

namespace controls {
namespace {

struct QtCounterpart {
    const QMetaObject* meta;
    const char* className;
};

const QtCounterpart kQtCounterparts[] = {
    {&QLabel::staticMetaObject, "TLabel"},
    {&QLineEdit::staticMetaObject, "TEdit"},
    {&QTextEdit::staticMetaObject, "TMemo"},
    {&QPlainTextEdit::staticMetaObject, "TMemo"},
    {&QPushButton::staticMetaObject, "TButton"},
    {&QCheckBox::staticMetaObject, "TCheckBox"},
    {&QRadioButton::staticMetaObject, "TRadioButton"},
    {&QGroupBox::staticMetaObject, "TGroupBox"},
    {&QFrame::staticMetaObject, "TPanel"},
    {&QTreeView::staticMetaObject, "TTreeView"},
    {&QTreeWidget::staticMetaObject, "TTreeView"},
    {&QListView::staticMetaObject, "TListBox"},
    {&QListWidget::staticMetaObject, "TListBox"},
    {&QComboBox::staticMetaObject, "TComboBox"},
};

} // namespace

QString ControlClassName(const QWidget* widget)
{
    if (!widget)
        return {};
    const QMetaObject* meta = widget->metaObject();
    const int index = meta->indexOfClassInfo(kControlClassInfo);
    // indexOfClassInfo also searches base classes, and classInfoOffset is where this class's own
    // entries begin, so only an index at or past it counts as declared by the widget's class
    // itself.
    if (index >= meta->classInfoOffset())
        return QString::fromLatin1(meta->classInfo(index).value());
    if (index >= 0)
        return {}; // declared by a base class only: a subclass does not count
    for (const QtCounterpart& counterpart : kQtCounterparts) {
        // Compares meta-object pointers, so only the exact class matches. A subclass of QLabel
        // without its own entry gets an empty text, and a QFrame subclass not listed here is not a
        // TPanel.
        if (counterpart.meta == meta)
            return QString::fromLatin1(counterpart.className);
    }
    return {};
}

} // namespace controls
