#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of long copy, cut and delete runs over contacts: a text and a bar from
// 0 to 100. Each change lets pending events run so the window is drawn while the run goes on.
class TFrmCopyTips : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ MessageText)

public:
    explicit TFrmCopyTips(QWidget* owner);

    void SetText(const QString& text);
    void SetProgress(int percent);
    QString MessageText() const;
    int Progress() const;

    QLabel* Label_Tips = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
