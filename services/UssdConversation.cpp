/*
 * Builds the turns of one USSD session and renders them as HTML bubbles. Requests sit on the right
 * on the accent color, network answers on the left on the window color, and notices appear as
 * centered muted paragraphs. Every Add call clears the waiting mark, so the dots bubble vanishes
 * once any turn arrives. AddAnswer and AnswerText share HeadingOf and Body, so both views of an
 * answer agree.
 */
#include "services/UssdConversation.h"

#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

#include <optional>

namespace {

QString HeadingOf(UssdOutcome outcome)
{
    // OtherClient has its own heading and Unknown has none, so an Unknown answer shows only its
    // body; every other outcome shares message 9004.
    switch (outcome) {
    case UssdOutcome::OtherClient: return GetString(9006_msg);
    case UssdOutcome::Unknown: return {};
    default: return GetString(9004_msg);
    }
}

std::optional<MsgId> ExplanationOf(UssdOutcome outcome)
{
    // Only these three outcomes carry an explanation; any other outcome shows the network's text
    // alone.
    switch (outcome) {
    case UssdOutcome::EndedByNetwork: return 9005_msg;
    case UssdOutcome::NotSupported: return 9007_msg;
    case UssdOutcome::NetworkTimeout: return 9008_msg;
    default: return std::nullopt;
    }
}

QString Body(const UssdAnswer& answer)
{
    QString body;
    if (const auto explanation = ExplanationOf(answer.outcome))
        body = GetString(*explanation);
    // The network's text goes after the explanation, separated by a blank line that is dropped
    // when the explanation is empty; an EndedByNetwork answer with no text gives just message
    // 9005.
    if (!answer.text.isEmpty())
        body += (body.isEmpty() ? QString() : QStringLiteral("\n\n")) + answer.text;
    return body;
}

QString Paragraphs(const QString& text)
{
    // Escaping comes before the <br> insertion, so the network's text cannot add markup, and
    // "\r\n" is folded first so each break yields one <br>.
    return text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

void UssdConversation::AddRequest(const QString& request)
{
    m_turns.push_back({Side::User, GetString(9073_msg), request});
    m_waitingDots = 0;
}

void UssdConversation::AddAnswer(const UssdAnswer& answer)
{
    m_turns.push_back({Side::Network, HeadingOf(answer.outcome), Body(answer)});
    m_waitingDots = 0;
}

void UssdConversation::AddNotice(const QString& text)
{
    m_turns.push_back({Side::Notice, {}, text});
    m_waitingDots = 0;
}

QString UssdConversation::AnswerText(const UssdAnswer& answer)
{
    QString text = HeadingOf(answer.outcome);
    const QString body = Body(answer);
    if (!body.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + body;
    // The parts are joined with "\n\n", so each blank line ends up as "\r\n\r\n".
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString UssdConversation::Html() const
{
    using namespace controls;
    const QString muted = theme::textMuted.name();
    QString html = QStringLiteral("<html><body style=\"margin:0\">");
    // Each bubble is a full-width one-row table, and an empty 22% cell on the opposite side pushes
    // it right or left. The heading is escaped here, but the body must already be HTML from
    // Paragraphs.
    auto bubble = [&](const QString& align, const QString& background, const QString& heading, const QString& body) {
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-bottom:6px\"><tr>");
        if (align == QLatin1String("right"))
            html += QStringLiteral("<td width=\"22%\"></td>");
        html += QStringLiteral("<td style=\"background:%1; padding:6px 9px\">").arg(background);
        if (!heading.isEmpty())
            html += QStringLiteral("<span style=\"color:%1; font-size:8pt\">%2</span><br>").arg(muted, heading.toHtmlEscaped());
        html += body + QStringLiteral("</td>");
        if (align == QLatin1String("left"))
            html += QStringLiteral("<td width=\"22%\"></td>");
        html += QStringLiteral("</tr></table>");
    };
    for (const Turn& turn : m_turns) {
        switch (turn.side) {
        case Side::User:
            bubble(QStringLiteral("right"), theme::accentSoft.name(), turn.heading, Paragraphs(turn.text));
            break;
        case Side::Network:
            bubble(QStringLiteral("left"), theme::window.name(), turn.heading, Paragraphs(turn.text));
            break;
        case Side::Notice:
            html += QStringLiteral("<p align=\"center\" style=\"color:%1\">%2</p>").arg(muted, Paragraphs(turn.text));
            break;
        }
    }
    // A SetWaiting count of 2, for example, draws a left bubble headed by message 9080 holding two
    // bullet characters.
    if (m_waitingDots > 0) {
        bubble(QStringLiteral("left"), theme::window.name(), GetString(9080_msg),
               QString(m_waitingDots, QChar(0x2022)));
    }
    return html + QStringLiteral("</body></html>");
}
