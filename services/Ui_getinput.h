#pragma once

#include "engine/stk/StkInput.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QListWidget;

namespace controls {
class TImButton;
}

// Owns the dialog that answers an input request of the SIM: the SIM's prompt, the text field
// that keeps only what the request's rules allow (a yes/no choice for a yes/no request), the
// lengths the SIM asks for, and the check of the minimum on OK.
class TgetInput : public QDialog {
    Q_OBJECT

public:
    // Modal results: OK with an answer, Cancel, or a text too short, after which the dialog is
    // shown again.
    static constexpr int kDone = QDialog::Accepted;
    static constexpr int kCancelled = QDialog::Rejected;
    static constexpr int kRetry = 3;

    TgetInput(QWidget* parent, const QString& prompt, const StkInputRules& rules);

    // What goes to the SIM once the dialog ended with kDone.
    std::string Answer() const;

    void ImButton_OKClick();
    void ImButton_CancelClick();

    QLabel* Label_Caption = nullptr;
    QLabel* Label_Prompt = nullptr;
    QLineEdit* Edit_InputBox = nullptr;
    QListWidget* ListBox_YesNo = nullptr;
    QLabel* MinLength = nullptr;
    QLabel* MinLengthValue = nullptr;
    QLabel* MaxLength = nullptr;
    QLabel* MaxLengthValue = nullptr;
    controls::TImButton* ImButton_OK = nullptr;
    controls::TImButton* ImButton_Cancel = nullptr;

private:
    void Edit_InputBoxChange(const QString& text);

    StkInputRules m_rules;
    // The last text the rules accepted: what a refused change puts back.
    QString m_accepted;
};
