/*
 * Implements the manual network selection dialog: a frameless, application-modal window with a
 * four-column operator list and Refresh, Cancel and apply buttons, driven by ManualSelectionRules
 * (m_rules) and by engine calls run through m_tasks. Open shows the dialog and starts a search at
 * once. A search sets the engine's select mode, reads the operator list and fills the rows, while
 * the TStatusWindow shows the wait with a Cancel. Applying closes the dialog and registers with
 * the chosen operator in the background, reporting the result to the network page. Cancelling or
 * closing restores the page's mode as the rules decide. SearchProgress gathers which buttons and
 * tray power entries are enabled around these steps.
 */
#include "settings/Ui_setnetselectfrm.h"

#include "controls/Glyph.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "settings/SettingsHost.h"
#include "settings/TStatusWindow.h"
#include "settings/Ui_setnetfrm.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

namespace theme = controls::theme;

namespace {

constexpr int kCaptionHeight = 30;
constexpr BoxKind kKindInfo = BoxKind::Information;
constexpr BoxKind kKindWarning = BoxKind::Error;
// The numeric state is stored under Qt::UserRole of the state column, so Apply reads the state and
// not its display text.
constexpr int kStateRole = Qt::UserRole;

enum Column { StateColumn, NameColumn, IdColumn, TechnologyColumn };

QColor StateColour(int state)
{
    switch (state) {
    case OperatorEntry::Current: return theme::accent;
    // Available uses a fixed green; any state not listed is drawn in the disabled colour.
    case OperatorEntry::Available: return QColor(0x2e, 0x9d, 0x5b);
    case OperatorEntry::Forbidden: return theme::danger;
    default: return theme::disabled;
    }
}

// The state image: a dot in the state's colour.
QIcon StateImage(int state)
{
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StateColour(state));
    // An 8 pixel dot is drawn in the 12 pixel pixmap with a 2 pixel margin, which centres it.
    painter.drawEllipse(2, 2, 8, 8);
    return QIcon(dot);
}

bool Succeeded(int status)
{
    // Only the low 16 bits decide success; any higher bits are ignored.
    return (status & 0xFFFF) == 0;
}

} // namespace

TManual_Set::TManual_Set(SettingsHost& host, CardEngine& engine)
    : QDialog(host.MainWindow(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_host(host)
    , m_engine(engine)
{
    setObjectName(QStringLiteral("TManual_Set"));
    setFixedSize(kWidth, kHeight);
    setWindowTitle(GetString(3191_msg));
    setWindowModality(Qt::ApplicationModal);
    setFont(theme::font(9));

    auto* background = new controls::TImPanel(this);
    background->setGeometry(0, 0, kWidth, kHeight);
    background->SetFill(theme::surface);
    background->SetOutline(theme::border);
    auto* caption = new controls::TImPanel(this);
    caption->setObjectName(QStringLiteral("ImPanel_Title"));
    caption->setGeometry(0, 0, kWidth, kCaptionHeight);
    caption->SetFill(theme::titleBar);
    caption->SetCaption(GetString(3191_msg));
    // The window is frameless, so the caption strip provides the dragging.
    caption->EnableCaptionDrag();
    m_close = new controls::TImImage(this, controls::Glyph::Close);
    m_close->setObjectName(QStringLiteral("ImImage_Close"));
    m_close->setGeometry(kWidth - 28, 4, 22, 22);
    m_close->SetGlyphColour(theme::titleText);
    m_close->SetHoverFill(theme::danger);
    connect(m_close, &QAbstractButton::clicked, this, &TManual_Set::Cancel_BtnClick);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView_Operators"));
    m_list->setGeometry(14, kCaptionHeight + 14, kWidth - 28, kHeight - kCaptionHeight - 14 - 56);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({GetString(3192_msg), GetString(3193_msg), GetString(3194_msg), GetString(3195_msg)});
    m_list->header()->setStretchLastSection(false);
    // Only the name column stretches; the other columns keep their fixed widths of 110, 80 and 56
    // pixels.
    m_list->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_list->setColumnWidth(StateColumn, 110);
    m_list->setColumnWidth(IdColumn, 80);
    m_list->setColumnWidth(TechnologyColumn, 56);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TManual_Set::UpdateSelectButton);
    // A double-click takes the same path as the apply button, including the refusal check.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TManual_Set::Apply_BtnClick);

    const int buttonTop = kHeight - 14 - 28;
    m_refresh = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    m_refresh->setObjectName(QStringLiteral("Refresh_Btn"));
    m_refresh->setText(GetString(3190_msg));
    m_refresh->setGeometry(14, buttonTop, 88, 28);
    connect(m_refresh, &QAbstractButton::clicked, this, &TManual_Set::Refresh);
    m_cancel = new controls::TImButton(this, controls::TImButton::Look::Secondary);
    m_cancel->setObjectName(QStringLiteral("Cancel_Btn"));
    m_cancel->setText(GetString(3003_msg));
    m_cancel->setGeometry(kWidth - 14 - 88, buttonTop, 88, 28);
    connect(m_cancel, &QAbstractButton::clicked, this, &TManual_Set::Cancel_BtnClick);
    m_apply = new controls::TImButton(this, controls::TImButton::Look::Primary);
    m_apply->setObjectName(QStringLiteral("Apply_Btn"));
    m_apply->setText(GetString(3002_msg));
    m_apply->setGeometry(kWidth - 14 - 88 - 10 - 88, buttonTop, 88, 28);
    connect(m_apply, &QAbstractButton::clicked, this, &TManual_Set::Apply_BtnClick);

    // The please-wait window belongs to the main window: it outlives this window's closing
    // when a registration runs on.
    m_status = new TStatusWindow(host.MainWindow());
    // The status window's Cancel is visible only for a search, so it ends up here.
    connect(m_status, &TStatusWindow::Cancelled, this, &TManual_Set::SearchCancelled);
}

TManual_Set::~TManual_Set()
{
    // The status window's parent is the main window, not this dialog, so it is deleted explicitly
    // here.
    delete m_status;
}

void TManual_Set::Open()
{
    // The rules are told the dialog is shown, and the self-closing flag is reset so that
    // closeEvent consults the rules. The settings entry stays disabled while the dialog is open,
    // and the search starts only after the dialog is on screen.
    m_rules.Shown();
    m_closingItself = false;
    m_host.SetSettingsEntryEnabled(false);
    if (QWidget* owner = parentWidget())
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    GetDialogService().ShowModeless(*this);
    Refresh();
}

void TManual_Set::Refresh()
{
    // This is a generation counter: each Refresh takes a new number, and completions carrying an
    // older number are dropped. Example: Refresh takes 1, Cancel raises it to 2, and a late answer
    // tagged 1 is ignored.
    const int search = ++m_search;
    m_list->clear();
    m_rules.SearchStarted();
    SearchProgress(0);
    m_status->ShowStatusWindow(TStatusWindow::Search, GetString(3007_msg));
    m_tasks.Run<SearchResult>(
        [engine = &m_engine] {
            SearchResult result;
            // The list is read only if setting the select mode succeeded.
            result.modeStatus = engine->SetNetworkSelectMode(4);
            if (Succeeded(result.modeStatus))
                result.listStatus = engine->GetOperatorList(result.operators);
            return result;
        },
        [this, search](SearchResult result) {
            if (search != m_search)
                return;
            m_status->CloseStatusWindow();
            // If setting the mode fails, a message is shown. If only the list read fails, nothing
            // is said and the list stays empty.
            if (!Succeeded(result.modeStatus))
                ShowMessageBox(this, GetString(3101_msg), kKindInfo);
            else if (Succeeded(result.listStatus))
                FillList(result.operators);
            // The rules are told the search finished before SearchProgress(1), because its
            // UpdateSelectButton checks m_rules.Searching().
            m_rules.SearchFinished();
            SearchProgress(1);
        });
}

void TManual_Set::FillList(const std::vector<OperatorEntry>& operators)
{
    m_list->clear();
    for (const OperatorEntry& entry : operators) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(StateColumn, StateText(entry.state));
        row->setIcon(StateColumn, StateImage(entry.state));
        row->setData(StateColumn, kStateRole, entry.state);
        row->setText(NameColumn, QString::fromStdString(entry.shortName));
        row->setText(IdColumn, QString::fromStdString(entry.numericId));
        row->setText(TechnologyColumn, TechnologyText(entry.accessTechnology));
    }
    UpdateSelectButton();
}

void TManual_Set::UpdateSelectButton()
{
    // Apply needs no search running, no registration running and a selected row.
    m_apply->setEnabled(!m_rules.Searching() && !m_registering && !m_list->selectedItems().isEmpty());
}

void TManual_Set::SearchProgress(int notice)
{
    // Notice 0 locks every button and the tray power entries. Notice 1 unlocks close, Cancel and
    // Refresh, works out apply again, and re-enables the power entries only after apply was
    // pressed. Notice 2 reports a successful registration and tells the page. Notice 3 reports a
    // failure. Any other value does nothing.
    switch (notice) {
    case 0:
        m_close->setEnabled(false);
        m_apply->setEnabled(false);
        m_cancel->setEnabled(false);
        m_refresh->setEnabled(false);
        m_host.DisablePowerMenus();
        break;
    case 1:
        m_close->setEnabled(true);
        m_cancel->setEnabled(true);
        m_refresh->setEnabled(true);
        UpdateSelectButton();
        if (m_rules.ApplyPressed())
            m_host.EnablePowerMenus();
        break;
    case 2:
        m_host.EnablePowerMenus();
        ShowMessageBox(m_host.MainWindow(), GetString(3013_msg), kKindInfo);
        if (m_page)
            m_page->ManualRegistered();
        break;
    case 3:
        ShowMessageBox(m_host.MainWindow(), GetString(3014_msg), kKindWarning);
        break;
    default:
        break;
    }
}

void TManual_Set::Apply_BtnClick()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    const std::optional<int> state =
        selected.isEmpty() ? std::nullopt : std::optional<int>(selected.front()->data(StateColumn, kStateRole).toInt());
    // With nothing selected, nullopt goes to the rules, so they decide the refusal both for an
    // empty selection and for a refused state.
    if (const std::optional<MsgId> refusal = ManualSelectionRules::RefusalFor(state)) {
        ShowMessageBox(this, GetString(*refusal), kKindWarning);
        return;
    }
    const std::string numericId = selected.front()->text(IdColumn).toStdString();
    // The technology is turned back into its number from the row's display text.
    const std::uint32_t technology = TechnologyValue(selected.front()->text(TechnologyColumn));
    m_rules.RegistrationStarted();
    m_registering = true;
    m_host.SetSettingsEntryEnabled(false);
    m_status->ShowStatusWindow(TStatusWindow::Registration, GetString(3008_msg));
    SearchProgress(0);
    // The dialog closes before the registration runs, and the flag makes closeEvent accept without
    // consulting the rules. The status window stays up on the main window until the completion.
    m_closingItself = true;
    done(QDialog::Accepted);
    m_tasks.Run<int>([engine = &m_engine, numericId, technology] { return engine->SetOperator(numericId, technology); },
                     [this](int status) {
                         m_registering = false;
                         m_status->CloseStatusWindow();
                         // Notice 1 first re-enables the controls, and then notice 2 or 3 reports
                         // the outcome.
                         SearchProgress(1);
                         SearchProgress(Succeeded(status) ? 2 : 3);
                         m_host.SetSettingsEntryEnabled(true);
                     });
}

void TManual_Set::Cancel_BtnClick()
{
    // Cancel is ignored while a search or a registration runs; a search is given up through the
    // status window instead.
    if (m_rules.Searching() || m_registering)
        return;
    LeaveRestoringAutomatic();
}

void TManual_Set::SearchCancelled()
{
    // The modem may go on searching; its answer is dropped when it comes.
    ++m_search;
    // Notices and rules are reset as at a normal end of the search before the dialog leaves.
    m_rules.SearchFinished();
    SearchProgress(1);
    LeaveRestoringAutomatic();
}

void TManual_Set::LeaveRestoringAutomatic()
{
    // Without a network page, the mode falls back to Automatic.
    const SelectMode mode = m_page ? m_page->Selection().ModeToRestore() : SelectMode::Automatic;
    m_tasks.Run<int>([engine = &m_engine, mode] { return engine->SetNetworkSelectMode(static_cast<std::uint8_t>(mode)); },
                     [this, mode](int status) {
                         if (m_page)
                             m_page->AutomaticRestored(mode, Succeeded(status));
                     });
    // The dialog closes at once, without waiting for the write; the page hears the result later
    // through AutomaticRestored.
    m_host.EnablePowerMenus();
    m_host.SetSettingsEntryEnabled(true);
    m_closingItself = true;
    done(QDialog::Accepted);
}

void TManual_Set::reject()
{
    // Escape goes through close(), so closeEvent's rules apply instead of a plain rejection.
    close();
}

void TManual_Set::closeEvent(QCloseEvent* event)
{
    // Closings started by the dialog itself skip the rules.
    if (m_closingItself) {
        event->accept();
        return;
    }
    // The rules get whether the dialog was accepted after apply was pressed. RestoreAutomatic
    // ignores this close because LeaveRestoringAutomatic closes the dialog itself with the flag
    // set.
    switch (m_rules.OnClose(result() == QDialog::Accepted && m_rules.ApplyPressed())) {
    case ManualSelectionRules::Leave::Refused:
        event->ignore();
        return;
    case ManualSelectionRules::Leave::EnableSettingsOnly:
        m_host.SetSettingsEntryEnabled(true);
        event->accept();
        return;
    case ManualSelectionRules::Leave::RestoreAutomatic:
        event->ignore();
        LeaveRestoringAutomatic();
        return;
    }
}
