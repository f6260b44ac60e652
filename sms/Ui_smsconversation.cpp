/*
 * Builds the conversation dialog from a vector of rows, used in the order it holds them, since
 * nothing here sorts. The constructor renders each row's record as an HTML bubble into one
 * QTextBrowser and scrolls to the end. Transcript builds the same messages again as plain text for
 * the messageText property.
 */
#include "sms/Ui_smsconversation.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/FieldText.h"
#include "ui_common/TResStringManager.h"

#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace theme = controls::theme;

namespace {

bool Received(const SmsRecord& record)
{
    // Only the Inbox counts as received, and every other box is drawn as sent.
    return record.box == Code(SmsBox::Inbox);
}

QString Bubble(const SmsRecord& record)
{
    const bool received = Received(record);
    const QString align = received ? QStringLiteral("left") : QStringLiteral("right");
    const QString fill = received ? QStringLiteral("#eef1f5") : QStringLiteral("#e8f0fd");
    const QString box = BoxCaption(static_cast<SmsBox>(record.box));
    // An outer full-width table aligns the inner bubble left or right. A grey header gives the
    // time and box caption, and the escaped text follows with newlines turned into <br>, which
    // HTML would otherwise collapse. The empty paragraph at the end spaces the bubbles apart.
    return QStringLiteral("<table width='100%' cellspacing='0' cellpadding='0'><tr><td align='%1'>"
                          "<table cellpadding='8' style='background:%2;'><tr><td>"
                          "<span style='color:#5f6b7a; font-size:8pt;'>%3 &middot; %4</span><br>%5"
                          "</td></tr></table></td></tr></table><p></p>")
        .arg(align, fill, FieldText(record.timeStamp).toHtmlEscaped(), box.toHtmlEscaped(),
             FieldText(record.text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

} // namespace

TFrmSmsConversation::TFrmSmsConversation(QWidget* owner, const QString& number, const QString& name,
                                         std::vector<SmsRow> messages)
    : QDialog(owner)
    , m_messages(std::move(messages))
{
    setObjectName(QStringLiteral("TFrmSmsConversation"));
    // Shows the name with the number in parentheses, or the number alone when the name is empty.
    setWindowTitle(name.isEmpty() ? number : QStringLiteral("%1 (%2)").arg(name, number));
    resize(420, 460);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(windowTitle(), this);
    heading->setFont(theme::font(11, true));
    layout->addWidget(heading);
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("Conversation"));
    m_view->setFont(theme::font(9.5));
    QString html;
    for (const SmsRow& row : m_messages)
        html += Bubble(*row.record);
    m_view->setHtml(html);
    layout->addWidget(m_view);
    auto* close = new controls::TImButton(this, controls::TImButton::Look::Primary);
    close->setText(GetString(6_msg));
    close->setFixedSize(96, 30);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Moving the cursor to the end scrolls the view so the last message shows.
    m_view->moveCursor(QTextCursor::End);
}

QString TFrmSmsConversation::Transcript() const
{
    QStringList paragraphs;
    for (const SmsRow& row : m_messages) {
        const SmsRecord& r = *row.record;
        // Each line reads "box time: text"; newlines inside a message stay in its paragraph.
        paragraphs << QStringLiteral("%1 %2: %3").arg(BoxCaption(static_cast<SmsBox>(r.box)), FieldText(r.timeStamp), FieldText(r.text));
    }
    return paragraphs.join(QLatin1Char('\n'));
}
