/*
 * Builds the account page. The left column holds the account services list, the user's own USSD
 * codes with Add and Remove, and the toolkit button; the right panel hosts the USSD window. A
 * click in either list clears the other list's selection and passes the choice to the USSD window:
 * a service row through ApplyEntry, an own code through ApplyOwnCode. The own codes list is
 * rebuilt from m_ownCodes after each add or remove. The USSD window can switch the lists through
 * the hook set in SetUssdWindow.
 */
#include "services/Ui_affixationfrm.h"

#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "services/AccountServices.h"
#include "services/ServicePage.h"
#include "services/OwnCodeDialog.h"
#include "services/Ui_ussd.h"
#include "ui_common/BoxKind.h"
#include "ui_common/DialogService.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The lists' colour (BGR FCF7E7).
const QColor kListColour(0xE7, 0xF7, 0xFC);

// Horizontal scrolling is off, so long items are cut with an ellipsis on the right.
QListWidget* MakeList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(controls::theme::font(9));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    list->setStyleSheet(QStringLiteral("QListWidget { background:%1; border-radius:%2px; padding:2px; }"
                                       "QListWidget::item { padding:3px 6px; }"
                                       "QListWidget::item:selected { background:%3; color:white; }")
                            .arg(kListColour.name())
                            .arg(controls::theme::cornerRadius)
                            .arg(controls::theme::accent.name()));
    return list;
}

} // namespace

TAffixationfrm::TAffixationfrm(QWidget* contentPanel, const std::string& ownCodesIniPath)
    : QWidget(contentPanel)
    , m_ownCodes(ownCodesIniPath)
{
    using namespace controls;
    setObjectName(QStringLiteral("TAffixationfrm"));
    if (contentPanel)
        setGeometry(contentPanel->rect());
    LeftImage = SetUpServicePage(this);
    Label1 = new QLabel(LeftImage);
    Label1->setFont(theme::font(11, true));
    ListBoxAccount = MakeList(LeftImage, "ListBoxAccount");
    lblOwnCodes = new QLabel(LeftImage);
    lblOwnCodes->setFont(theme::font(9, true));
    ListBoxOwnCodes = MakeList(LeftImage, "ListBoxOwnCodes");
    // Takes the room the fixed parts leave, a few codes high at least.
    ListBoxOwnCodes->setMinimumHeight(40);
    btnAddCode = new TImButton(LeftImage);
    btnAddCode->setObjectName(QStringLiteral("btnAddCode"));
    btnRemoveCode = new TImButton(LeftImage);
    btnRemoveCode->setObjectName(QStringLiteral("btnRemoveCode"));
    connect(ListBoxAccount, &QListWidget::itemClicked, this, &TAffixationfrm::ListBoxAccountClick);
    connect(ListBoxOwnCodes, &QListWidget::itemClicked, this, &TAffixationfrm::ListBoxOwnCodesClick);
    connect(btnAddCode, &QAbstractButton::clicked, this, &TAffixationfrm::btnAddCodeClick);
    connect(btnRemoveCode, &QAbstractButton::clicked, this, &TAffixationfrm::btnRemoveCodeClick);
    stkBTN = new TImButton(LeftImage);
    stkBTN->setObjectName(QStringLiteral("stkBTN"));
    stkBTN->setEnabled(false);
    connect(stkBTN, &QAbstractButton::clicked, this, &TAffixationfrm::stkBTNClick);

    auto* codeButtons = new QHBoxLayout;
    codeButtons->addWidget(btnAddCode);
    codeButtons->addWidget(btnRemoveCode);
    auto* left = new QVBoxLayout(LeftImage);
    left->setContentsMargins(12, 12, 12, 12);
    left->setSpacing(6);
    left->addWidget(Label1);
    left->addWidget(ListBoxAccount);
    left->addWidget(lblOwnCodes);
    left->addWidget(ListBoxOwnCodes, 1);
    left->addLayout(codeButtons);
    left->addSpacing(6);
    left->addWidget(stkBTN);

    UssdPanel = new QWidget(this);
    UssdPanel->setObjectName(QStringLiteral("UssdPanel"));
    auto* right = new QVBoxLayout(UssdPanel);
    right->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(LeftImage);
    row->addWidget(UssdPanel, 1);

    ApplyStartupSkin({{SkinKey("AFFIXATION", LeftImage), LeftImage}});
    // Load fills no list; FormShow fills ListBoxOwnCodes each time the page is shown.
    m_ownCodes.Load();
    hide();
}

TAffixationfrm::~TAffixationfrm() = default;

// With a null window the list clicks return early and nothing shows on the right. The hook lets
// the USSD window enable or disable the lists while it sends.
void TAffixationfrm::SetUssdWindow(Tussdfrm* ussd)
{
    m_ussd = ussd;
    if (!ussd)
        return;
    ussd->setParent(UssdPanel);
    UssdPanel->layout()->addWidget(ussd);
    ussd->SetAccountListHook([this](bool enabled) { SetListsEnabled(enabled); });
}

void TAffixationfrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Runs on every show and rebuilds the services list from AccountServices. setCurrentRow does not
// emit itemClicked, so ListBoxAccountClick is called directly to put the first service in the USSD
// window.
void TAffixationfrm::FormShow()
{
    Label1->setText(GetString(1099_msg));
    lblOwnCodes->setText(GetString(9074_msg));
    btnAddCode->setText(GetString(9075_msg));
    btnRemoveCode->setText(GetString(9076_msg));
    stkBTN->setText(GetString(8024_msg));
    ListBoxAccount->clear();
    for (const AccountService& service : AccountServices())
        ListBoxAccount->addItem(GetString(service.listText));
    // The services fit without scrolling.
    ListBoxAccount->setFixedHeight(ListBoxAccount->sizeHintForRow(0) * ListBoxAccount->count() + 6);
    FillOwnCodes();
    if (m_ussd)
        m_ussd->show();
    ListBoxAccount->setCurrentRow(0);
    ListBoxAccountClick();
}

// Each row shows the name and code with two spaces between them. Remove starts disabled because
// the rebuilt list has no selection. Add stays enabled only while fewer than kMaxCodes codes
// exist.
void TAffixationfrm::FillOwnCodes()
{
    ListBoxOwnCodes->clear();
    for (const OwnUssdCodes::Code& code : m_ownCodes.Codes())
        ListBoxOwnCodes->addItem(code.name + QStringLiteral("  ") + code.code);
    btnAddCode->setEnabled(m_ownCodes.Codes().size() < OwnUssdCodes::kMaxCodes);
    btnRemoveCode->setEnabled(false);
}

void TAffixationfrm::EnableAccountControls()
{
    SetListsEnabled(true);
    if (m_ussd)
        m_ussd->btnSend->setEnabled(true);
}

// Even when the lists are enabled, Add still obeys the code limit and Remove still needs a
// selected code.
void TAffixationfrm::SetListsEnabled(bool enabled)
{
    ListBoxAccount->setEnabled(enabled);
    ListBoxOwnCodes->setEnabled(enabled);
    btnAddCode->setEnabled(enabled && m_ownCodes.Codes().size() < OwnUssdCodes::kMaxCodes);
    btnRemoveCode->setEnabled(enabled && ListBoxOwnCodes->currentRow() >= 0);
}

// Clearing the own-code selection keeps a single choice, so Remove cannot act on a code that is no
// longer shown.
void TAffixationfrm::ListBoxAccountClick()
{
    const int row = ListBoxAccount->currentRow();
    if (row < 0 || !m_ussd)
        return;
    ListBoxOwnCodes->clearSelection();
    ListBoxOwnCodes->setCurrentRow(-1);
    btnRemoveCode->setEnabled(false);
    m_ussd->ApplyEntry(row);
}

// The check against Codes() skips rows the stored codes do not have.
void TAffixationfrm::ListBoxOwnCodesClick()
{
    const int row = ListBoxOwnCodes->currentRow();
    if (row < 0 || std::size_t(row) >= m_ownCodes.Codes().size() || !m_ussd)
        return;
    ListBoxAccount->clearSelection();
    ListBoxAccount->setCurrentRow(-1);
    btnRemoveCode->setEnabled(ListBoxOwnCodes->isEnabled());
    const OwnUssdCodes::Code& code = m_ownCodes.Codes()[std::size_t(row)];
    m_ussd->ApplyOwnCode(code.name, code.code);
}

// Does nothing unless the dialog is accepted. A failed Add shows an error and leaves the list as
// it was. On success the last row is selected and handled as if it had been clicked.
void TAffixationfrm::btnAddCodeClick()
{
    OwnCodeDialog dialog(window());
    if (GetDialogService().ExecModal(dialog) != QDialog::Accepted)
        return;
    if (!m_ownCodes.Add(dialog.Code())) {
        ShowMessageBox(window(), GetString(9079_msg), BoxKind::Error);
        return;
    }
    FillOwnCodes();
    ListBoxOwnCodes->setCurrentRow(int(m_ownCodes.Codes().size()) - 1);
    ListBoxOwnCodesClick();
}

// The selection falls back to the first service, so the USSD window no longer shows the removed
// code.
void TAffixationfrm::btnRemoveCodeClick()
{
    const int row = ListBoxOwnCodes->currentRow();
    if (row < 0 || !m_ownCodes.Remove(std::size_t(row)))
        return;
    FillOwnCodes();
    ListBoxAccount->setCurrentRow(0);
    ListBoxAccountClick();
}

void TAffixationfrm::SetToolkitEnabled(bool enabled)
{
    stkBTN->setEnabled(enabled);
}

void TAffixationfrm::stkBTNClick()
{
    if (m_openToolkit)
        m_openToolkit();
}
