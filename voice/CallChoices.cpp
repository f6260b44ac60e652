/*
 * Turns a callmenus::Offer into a yes/no question or a modal list of option texts, and runs the
 * chosen entry through the sendHold or endAll hooks. Both paths clear m_superseded before showing
 * their dialog. Supersede can set it while the dialog is up, and then the answer is dropped.
 * m_dialog points at the option dialog only while it runs modally, which is what lets CloseDialog
 * dismiss it from outside.
 */
#include "voice/CallChoices.h"

#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "voice/CallModel.h"
#include "voice/Ui_callhangupmsg.h"

#include <memory>

CallChoices::CallChoices(QWidget* page, const CallModel& model, Hooks hooks)
    : m_page(page)
    , m_model(model)
    , m_hooks(std::move(hooks))
{
}

TCallHangupMsgDfm* CallChoices::OpenDialog() const
{
    return m_dialog;
}

void CallChoices::CloseDialog()
{
    if (m_dialog)
        m_dialog->CloseFromOutside();
}

void CallChoices::Offer(const callmenus::Offer& offer)
{
    // A question takes precedence: an offer that carries both a question and entries only asks.
    if (offer.question) {
        AskAndSend(*offer.question, offer.questionMark, offer.questionValue);
        return;
    }
    std::vector<Choice> choices;
    for (const callmenus::Entry& entry : offer.entries) {
        // CommandValue runs when the choice is picked, not here, so it uses the list indices the
        // calls have at that moment.
        const callmenus::Action action = entry.action;
        if (action.endAll)
            choices.push_back({entry.text, [this] { m_hooks.endAll(); }});
        else
            choices.push_back(
                {entry.text, [this, action] { m_hooks.sendHold(callmenus::CommandValue(m_model, action)); }});
    }
    // An offer with no entries and no question opens nothing.
    if (!choices.empty())
        OfferChoices(choices);
}

void CallChoices::OfferChoices(const std::vector<Choice>& choices)
{
    QStringList texts;
    for (const Choice& choice : choices)
        texts << GetString(choice.text);
    auto dialog = std::make_unique<TCallHangupMsgDfm>(m_page->window(), texts);
    m_dialog = dialog.get();
    m_superseded = false;
    GetDialogService().ExecModal(*dialog);
    const int chosen = dialog->ChosenIndex();
    // m_dialog is cleared before the action runs, so while the chosen action executes OpenDialog
    // returns null and CloseDialog does nothing.
    m_dialog = nullptr;
    dialog.reset();
    // An index outside choices, such as a negative one, sends nothing.
    if (m_superseded || chosen < 0 || chosen >= static_cast<int>(choices.size()))
        return;
    choices[static_cast<std::size_t>(chosen)].action();
}

void CallChoices::AskAndSend(MsgId question, bool withQuestionMark, int value)
{
    m_superseded = false;
    const CallState asked = m_model.State();
    const QString text = GetString(question) + (withQuestionMark ? QStringLiteral("?") : QString());
    // Only a result of 1 counts as yes. Any other answer sends nothing.
    if (AskMessageBox(m_page->window(), text, BoxKind::Question) != 1)
        return;
    // The calls changed while the question was up: the answer no longer applies.
    if (m_superseded || m_model.State() != asked)
        return;
    m_hooks.sendHold(value);
}
