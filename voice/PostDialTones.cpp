/*
 * Follows a number's post-dial tail across a call. Prepare splits the number and shows the tail,
 * then Start hands the dialled part and the tail to a new SendSpecialDTMF run. That run reports
 * back through ShowNumber, Wait and Done, and each report is checked against the current
 * m_senderId. Stop and DropPendingWait raise that id, so reports from a run they gave up change
 * nothing. At a wait the run is released and the tail sits in the number field until
 * ContinueAfterWait sends the field's first character and starts a new run for the rest.
 */
#include "voice/PostDialTones.h"

#include "engine/card/CardEngine.h"
#include "voice/CallScreen.h"
#include "voice/DialRules.h"
#include "voice/Ui_sendspecialdtmf.h"

#include <QLabel>
#include <QLineEdit>

PostDialTones::PostDialTones(CardEngine& engine, CallScreen& screen)
    : m_engine(engine)
    , m_screen(screen)
{
}

PostDialTones::~PostDialTones() = default;

void PostDialTones::Prepare(const QString& number)
{
    m_awaitingWaitKey = false;
    const dialrules::PostDialSplit split = dialrules::SplitPostDial(number);
    m_hasTail = split.HasTail();
    m_tail = split.tail;
    // The dialled part is kept only when there is a tail; otherwise it stays empty.
    m_dialledPart = m_hasTail ? split.dialled : QString();
    m_screen.SpicalDTMF->setText(m_tail);
}

void PostDialTones::Start()
{
    // The id is raised before the run is built, so the run carries its own number. QPointer
    // becomes null if this object is destroyed. Replacing m_sender destroys any earlier run
    // object.
    m_sender = std::make_unique<SendSpecialDTMF>(m_engine, QPointer<PostDialTones>(this), ++m_senderId, m_dialledPart,
                                                 m_tail);
}

void PostDialTones::ShowNumber(std::uint64_t run, const QString& dialledPart, const QString& tail)
{
    // Reports from a stale run, or one already released, are ignored.
    if (run != m_senderId || !m_sender)
        return;
    m_dialledPart = dialledPart;
    m_tail = tail;
    m_screen.SpicalDTMF->setText(tail);
    m_screen.ShowText(dialledPart, false);
}

void PostDialTones::Wait(std::uint64_t run, const QString& dialledPart, const QString& tail)
{
    if (run != m_senderId || !m_sender)
        return;
    m_dialledPart = dialledPart;
    m_tail = tail;
    m_awaitingWaitKey = true;
    m_screen.SpicalDTMF->setText(tail);
    m_screen.Memo1->setText(tail);
    m_screen.Memo1->end(false);
    m_sender.reset();
    // A wait with no tail left has nothing to send, so the run finishes at once.
    if (tail.isEmpty())
        Done(run);
}

void PostDialTones::Done(std::uint64_t run)
{
    if (run != m_senderId)
        return;
    m_sender.reset();
    // While tail text remains, the run is only released and the tail state is kept.
    if (!m_tail.isEmpty())
        return;
    m_screen.SpicalDTMF->clear();
    m_hasTail = false;
    m_awaitingWaitKey = false;
}

void PostDialTones::ContinueAfterWait()
{
    const QString field = m_screen.Memo1->text();
    // With an empty field the wait ends without a tone, and the tail state is left as it is.
    if (field.isEmpty()) {
        m_awaitingWaitKey = false;
        return;
    }
    const QChar c = field.at(0);
    m_dialledPart.append(c);
    m_screen.Memo1->setText(m_dialledPart);
    m_screen.Memo1->end(false);
    // A '+' goes into the field only. Any other character is sent as a Latin-1 tone through
    // m_calls, which holds the engine by reference.
    if (c != QLatin1Char('+')) {
        CardEngine& engine = m_engine;
        const char tone = c.toLatin1();
        m_calls.Send([&engine, tone] { engine.SetDtmf(tone); });
    }
    m_awaitingWaitKey = false;
    // Example: the tail "W12" becomes "12" and a new run starts. A one-character tail ends the
    // post-dial state instead.
    if (m_tail.size() >= 2) {
        m_tail.remove(0, 1);
        Start();
    } else if (m_tail.size() == 1) {
        m_screen.SpicalDTMF->clear();
        m_tail.clear();
        m_hasTail = false;
    }
}

void PostDialTones::DropPendingWait()
{
    if (!m_awaitingWaitKey)
        return;
    m_awaitingWaitKey = false;
    m_hasTail = false;
    m_screen.SpicalDTMF->clear();
    // Raising the id makes any late report from the dropped run fail its check.
    ++m_senderId;
    m_sender.reset();
}

void PostDialTones::Stop()
{
    // During a wait no run is active, so nothing is terminated. Otherwise a live run is told to
    // terminate before it is released.
    if (m_awaitingWaitKey) {
        m_awaitingWaitKey = false;
        m_hasTail = false;
    } else if (m_sender) {
        m_sender->Terminate();
    }
    ++m_senderId;
    m_sender.reset();
    m_tail.clear();
    m_screen.SpicalDTMF->clear();
}
