/*
 * Records each box shown through the dialog service. For a modal box it takes the answer from a
 * queue filled by AnswerNext, or the default answer when the queue is empty. An OnShow handler can
 * override that answer by closing the dialog itself.
 */
#include "ui_common/ScriptedDialogService.h"

#include <QDialog>

ScriptedDialogService::ScriptedDialogService(int defaultAnswer)
    : m_defaultAnswer(defaultAnswer)
{
    SetDialogService(this);
}

ScriptedDialogService::~ScriptedDialogService()
{
    SetDialogService(nullptr);
}

void ScriptedDialogService::AnswerNext(int result)
{
    m_answers.push_back(result);
}

void ScriptedDialogService::OnShow(std::function<void(QDialog&)> handler)
{
    m_onShow = std::move(handler);
}

ShownDialog ScriptedDialogService::Describe(QWidget& window, bool modal) const
{
    ShownDialog shown;
    shown.dialogClass = QString::fromLatin1(window.metaObject()->className());
    // A box that lacks these properties records an empty text and kind 0.
    shown.text = window.property("messageText").toString();
    shown.caption = window.windowTitle();
    shown.kind = static_cast<BoxKind>(window.property("kind").toInt());
    shown.mode = window.property("mode").toString();
    shown.modal = modal;
    shown.onTop = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    shown.window = &window;
    return shown;
}

int ScriptedDialogService::ExecModal(QDialog& dialog)
{
    m_shown.push_back(Describe(dialog, true));
    // The queued answer is used up even when the handler later overrides it.
    int answer = m_defaultAnswer;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    if (m_onShow) {
        // A box that the handler closes answers with its own result.
        dialog.setResult(-1);
        m_onShow(dialog);
        if (dialog.result() != -1)
            answer = dialog.result();
    }
    // The final answer is written back, so code that reads dialog.result() afterwards sees it.
    dialog.setResult(answer);
    return answer;
}

void ScriptedDialogService::ShowModeless(QWidget& window)
{
    m_shown.push_back(Describe(window, false));
}
