#pragma once

#include "ui_common/BoxKind.h"
#include "ui_common/DialogService.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

// What a ScriptedDialogService saw of one box.
struct ShownDialog {
    QString dialogClass; // the box's class name, e.g. "TMessageBoxForm"
    QString text;
    QString caption;
    BoxKind kind{}; // none for boxes without a kind
    QString mode;
    bool modal = false;
    bool onTop = false;
    QPointer<QWidget> window; // the box itself, while it lives
};

// Stands in for the modal loop in tests: answers each modal box with the next scripted answer
// (the default answer when the script is empty) without running a loop, and records every box.
// Installs itself for its lifetime and restores the modal loop when destroyed.
class ScriptedDialogService final : public DialogService {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    explicit ScriptedDialogService(int defaultAnswer = kOk);
    ~ScriptedDialogService() override;
    ScriptedDialogService(const ScriptedDialogService&) = delete;
    ScriptedDialogService& operator=(const ScriptedDialogService&) = delete;

    // Queues the answer of the next modal box.
    void AnswerNext(int result);
    // Runs while a modal box is "shown", before it is answered (e.g. to press one of its buttons);
    // a box that handler closes with done(r) answers r.
    void OnShow(std::function<void(QDialog&)> handler);

    const std::vector<ShownDialog>& Shown() const { return m_shown; }

    int ExecModal(QDialog& dialog) override;
    void ShowModeless(QWidget& window) override;

private:
    ShownDialog Describe(QWidget& window, bool modal) const;

    int m_defaultAnswer;
    std::deque<int> m_answers;
    std::function<void(QDialog&)> m_onShow;
    std::vector<ShownDialog> m_shown;
};
