/*
 * Runs the SMS start page. It builds a card of counter labels and wires the loader so that each
 * finished load refreshes a visible list and the counters. Device state changes are passed on to
 * the loader, the reader, the composer and the list, in that order. The router handlers turn send
 * reports, arriving messages and count changes into a report box, a list refresh or a counter
 * rewrite.
 */
#include "sms/Ui_smsmainfrm.h"

#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "engine/sms/SmsNoticeRecords.h"
#include "platform/MessageIds.h"
#include "sms/SmsArea.h"
#include "sms/SmsCounters.h"
#include "sms/SmsNavBar.h"
#include "sms/SmsSendReport.h"
#include "sms/SmsStoreAccess.h"
#include "sms/Ui_smseditfrm.h"
#include "sms/Ui_smslistfrm.h"
#include "sms/Ui_smsreadfrm.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QLabel>

namespace theme = controls::theme;

TFrmSmsMain::TFrmSmsMain(QWidget* contentPanel, SmsArea& area)
    : SmsPage(contentPanel, area, QStringLiteral("TFrmSmsMain"))
    , m_loader(area.Store(), this)
{
    CreateControls();
    SetCaption(GetString(2018_msg));
    m_loader.OnLoaded([this] {
        // A hidden list is not refreshed; it reloads when it is next shown, while the counters are
        // rewritten on every load.
        if (TFrmSmsList* list = m_area.List(); list && list->isVisible())
            list->RefreshList();
        RefreshCounters();
    });
}

void TFrmSmsMain::CreateControls()
{
    auto* card = new controls::TImPanel(this);
    card->setObjectName(QStringLiteral("Panel_Counters"));
    card->setGeometry(kAreaLeft, 46, kAreaWidth, 214);
    card->SetFill(theme::surface);
    card->SetOutline(theme::border);
    card->SetCornerRadius(theme::cornerRadius);

    // Muted labels draw their text in theme::textMuted; each label is 26 pixels high and 20 pixels
    // in from the card's edges.
    auto addLabel = [card](const char* name, int top, bool muted) {
        auto* label = new QLabel(card);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(20, top, kAreaWidth - 40, 26);
        label->setFont(theme::font(10));
        if (muted) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, theme::textMuted);
            label->setPalette(palette);
        }
        return label;
    };
    Label_Inbox = addLabel("Label_Inbox", 18, false);
    Label_Outbox = addLabel("Label_Outbox", 52, false);
    Label_Drafts = addLabel("Label_Drafts", 86, false);
    auto* divider = new controls::TImPanel(card);
    // A 1-pixel line at 128 separates the box counters, which end at 112, from the capacity lines,
    // which start at 142.
    divider->setGeometry(20, 128, kAreaWidth - 40, 1);
    divider->SetFill(theme::divider);
    Label_PcCapacity = addLabel("Label_PcCapacity", 142, true);
    Label_SimCapacity = addLabel("Label_SimCapacity", 172, true);
}

void TFrmSmsMain::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    // The loader gets the state first, so the counters rewritten last reflect its SimLoaded
    // result.
    m_loader.DeviceStateChanged(state);
    if (TFrmSmsRead* reader = m_area.Reader())
        reader->DeviceStateChanged(state);
    if (TFrmSmsEdit* composer = m_area.Composer())
        composer->DeviceStateChanged(state);
    if (TFrmSmsList* list = m_area.List())
        list->DeviceStateChanged(state);
    RefreshCounters();
}

void TFrmSmsMain::RegisterHandlers(MessageRouter& router)
{
    router.OnPayload<SmsReportRecord>(WM_SMS_SEND_REPORT,
                                      [this](SmsReportRecord& report) { ShowSendReport(report); });
    router.OnPayload<SmsRecord>(WM_SMS_ARRIVE_NEW, [this](SmsRecord& record) { MessageArrived(record); });
    router.OnWParam(WM_SMS_COUNT_CHANGED, [this](WPARAM) { RefreshCounters(); });
}

void TFrmSmsMain::RefreshCounters()
{
    // Whether the SIM has loaded decides the SIM texts the counters show.
    const SmsCounterTexts texts = CounterTexts(m_area.Store(), m_loader.SimLoaded());
    Label_Inbox->setText(texts.inbox);
    Label_Outbox->setText(texts.outbox);
    Label_Drafts->setText(texts.drafts);
    Label_SimCapacity->setText(texts.simCapacity);
    Label_PcCapacity->setText(texts.pcCapacity);
}

void TFrmSmsMain::WarnIfFull()
{
    // A box appears only when FullStorageWarning returns a message id.
    if (const std::optional<MsgId> warning = FullStorageWarning(m_area.Store(), m_loader.SimLoaded()))
        ShowMessageBox(m_area.Shell().mainWindow, GetString(*warning), BoxKind::Error);
}

void TFrmSmsMain::ShowSendReport(const SmsReportRecord& report)
{
    // Frees itself when closed; several reports may be open at once.
    auto* box = new TMessageBoxForm(window(), BoxKind::Information, QString::fromLatin1(MSG_NONE_MODAL));
    // The report stays above other windows and does not block input to them.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    SetMessageText(box, SendReportText(report));
    GetDialogService().ShowModeless(*box);
}

void TFrmSmsMain::OpenFromNavigation()
{
    m_area.PageShown(this, Caption());
    RefreshCounters();
    WarnIfFull();
}

void TFrmSmsMain::MessageArrived(const SmsRecord& record)
{
    TFrmSmsList* list = m_area.List();
    const SmsView view{static_cast<SmsBox>(record.box), static_cast<SmsStorage>(record.storage)};
    // The list reloads only when its current box and storage equal the new record's; that reload
    // rewrites the counters itself.
    if (list && list->CurrentView() == view)
        list->RefreshList();
    else
        RefreshCounters();
}
