/*
 * Shows a frameless, fixed-size dialog with a tip label over a 0 to 100 progress bar. The setters
 * update the widgets and then pump events, so the dialog redraws while a long run keeps the UI
 * thread busy.
 */
#include "phonebook/Ui_pb_copyprogress.h"

#include "controls/Theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFrmCopyTips::TFrmCopyTips(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TFrmCopyTips"));
    setFixedSize(280, 96);
    // The selector matches the dialog's own class, so only its frame takes the theme's surface and
    // border colours, not the child widgets.
    setStyleSheet(QStringLiteral("TFrmCopyTips { background:%1; border:1px solid %2; }")
                      .arg(controls::theme::surface.name(), controls::theme::border.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    Label_Tips = new QLabel(this);
    Label_Tips->setObjectName(QStringLiteral("Label_Tips"));
    Label_Tips->setFont(controls::theme::font(10));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(Label_Tips);
    layout->addWidget(ProgressBar1);
}

void TFrmCopyTips::SetText(const QString& text)
{
    Label_Tips->setText(text);
    // processEvents lets the label repaint between store calls without returning to the event
    // loop.
    QCoreApplication::processEvents();
}

void TFrmCopyTips::SetProgress(int percent)
{
    // Out-of-range values are clamped, so 120 shows as 100 and -5 as 0.
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    QCoreApplication::processEvents();
}

QString TFrmCopyTips::MessageText() const
{
    return Label_Tips->text();
}

int TFrmCopyTips::Progress() const
{
    return ProgressBar1->value();
}
