#include "sms/Ui_smsmainfrm.h"

#include "engine/sms/SmsNoticeRecords.h"
#include "platform/MessageIds.h"
#include "sms/SmsSendReport.h"
#include "ui_common/DialogService.h"
#include "ui_common/Ui_messagebox.h"

TFrmSmsMain::TFrmSmsMain(QWidget* contentPanel)
    : QWidget(contentPanel)
{
    setObjectName(QStringLiteral("TFrmSmsMain"));
    if (contentPanel)
        setGeometry(contentPanel->rect());
    hide();
}

void TFrmSmsMain::RegisterHandlers(MessageRouter& router)
{
    router.OnPayload<SmsReportRecord>(WM_SMS_SEND_REPORT,
                                      [this](SmsReportRecord& report) { ShowSendReport(report); });
}

void TFrmSmsMain::ShowSendReport(const SmsReportRecord& report)
{
    // Frees itself when closed; several reports may be open at once.
    auto* box = new TMessageBoxForm(window(), BoxKind::Information, QString::fromLatin1(MSG_NONE_MODAL));
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    SetMessageText(box, SendReportText(report));
    GetDialogService().ShowModeless(*box);
}
