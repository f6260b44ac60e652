/*
 * Runs the phonebook page. A folder tree shows PC storage with its groups and, once loaded, the
 * SIM. Beside it is a sortable, tickable contact list with search, clipboard, drag and drop, group
 * editing, text and vCard export and vCard import. Device state changes drive SetMode, which
 * rebuilds the tree, picks a folder and reloads the list, while a single-shot timer retries
 * loading the SIM contacts as long as the card is ready. ShowList turns the current folder into
 * m_view and m_listStorage, FillRows copies, filters and sorts the engine's contacts into m_rows,
 * and ShowRows mirrors m_rows into items that carry their row index. Ticks and selection are kept
 * in step under m_syncing, and actions read the ticked rows back through TickedRecords.
 */
#include "phonebook/Ui_pbmain.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/EngineResult.h"
#include "engine/FieldText.h"
#include "engine/card/CardEngine.h"
#include "phonebook/ContactsRules.h"
#include "phonebook/Ui_pb_copyprogress.h"
#include "phonebook/Ui_pbedit.h"
#include "phonebook/Ui_pbsel.h"
#include "phonebook/Ui_pbview.h"
#include "platform/MessageIds.h"
#include "ui_common/DialogService.h"
#include "ui_common/EngineTask.h"
#include "phonebook/PbPage.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QShortcut>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

using controls::TImButton;
namespace theme = controls::theme;
using namespace contactsrules;

namespace {

// The list starts 10 pixels right of the tree: kListLeft = 12 + 156 + 10 = 178 and kListWidth =
// 628 - 178 = 450. The list top is 12 + 28 + 8 = 48, and the sums row sits at 48 + 188 + 6 = 242.
constexpr int kMargin = 12;
constexpr int kTreeWidth = 156;
constexpr int kRight = 628;
constexpr int kListLeft = kMargin + kTreeWidth + 10;
constexpr int kListWidth = kRight - kListLeft;
constexpr int kTop = 12;
constexpr int kRowHeight = 28;
constexpr int kListTop = kTop + kRowHeight + 8;
constexpr int kListHeight = 188;
constexpr int kSumsTop = kListTop + kListHeight + 6;
constexpr int kButtonTop = 282;
constexpr int kButtonHeight = 30;
// On folder items kNodeRole holds the node value: PcRoot, SimRoot or a group id. On list items
// kRowRole holds the item's index into m_rows.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;
// Column 0 carries only the tick box. Columns 1 to 5 take their text from ColumnText.
constexpr int kColumns = 6;


// Any storage value other than SIM and modem gets the PC name.
QString StorageName(std::uint8_t storage)
{
    switch (storage) {
    case contacts::SimStorage: return PbText(4003_msg);
    case contacts::ModemStorage: return PbText(4002_msg);
    default: return PbText(4001_msg);
    }
}

// Replaces every %s in the message with value.
QString Filled(MsgId id, const QString& value)
{
    return GetString(id).replace(QStringLiteral("%s"), value);
}

} // namespace

// The SIM load timer is single-shot and is rearmed by hand. CreateMenus must run before SetMode,
// because SetMode ends in ApplyMenuStates, which looks the menu actions up.
TFrmContacts::TFrmContacts(QWidget* contentPanel, CardEngine& engine)
    : QWidget(contentPanel)
    , m_engine(engine)
{
    DockPage(this, contentPanel, QStringLiteral("TFrmContacts"));
    Timer_LoadSim.setObjectName(QStringLiteral("Timer_LoadSim"));
    Timer_LoadSim.setInterval(kSimLoadIntervalMs);
    Timer_LoadSim.setSingleShot(true);
    connect(&Timer_LoadSim, &QTimer::timeout, this, &TFrmContacts::Timer_LoadSimTimer);
    CreateControls();
    CreateMenus();
    SetMode(Mode::NotReady);
    hide();
}

TFrmContacts::~TFrmContacts() = default;

void TFrmContacts::CreateControls()
{
    TvFolders = new QTreeWidget(this);
    TvFolders->setObjectName(QStringLiteral("TvFolders"));
    TvFolders->setHeaderLabel(PbText(4017_msg));
    TvFolders->setGeometry(kMargin, kTop, kTreeWidth, kSumsTop + 22 - kTop);
    TvFolders->setFont(theme::font(9));
    // Group items are renamed in place with the edit key or a click on the selected item. The
    // change arrives through itemChanged in FolderItemChanged.
    TvFolders->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    TvFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    TvFolders->setAcceptDrops(true);
    TvFolders->viewport()->setAcceptDrops(true);
    // The viewport filter handles drag and drop from the list. The tree filter tracks focus for
    // the new-message button.
    TvFolders->viewport()->installEventFilter(this);
    TvFolders->installEventFilter(this);
    // Ignored while m_renaming, because the tree is then being rebuilt or moved by code. Picking a
    // folder ends an active search by clearing its text and then shows that folder's list.
    connect(TvFolders, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_renaming)
            return;
        if (m_searchActive)
            Edit_Search->clear();
        m_searchActive = false;
        ShowList();
    });
    connect(TvFolders, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { FolderItemChanged(item); });
    connect(TvFolders, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click first makes the item under the cursor current, so the menu's states and
        // actions apply to that folder.
        if (QTreeWidgetItem* item = TvFolders->itemAt(at))
            TvFolders->setCurrentItem(item);
        ApplyMenuStates();
        PMFolderMenu->popup(TvFolders->viewport()->mapToGlobal(at));
    });

    Edit_Search = new QLineEdit(this);
    Edit_Search->setObjectName(QStringLiteral("Edit_Search"));
    Edit_Search->setPlaceholderText(GetString(4066_msg));
    Edit_Search->setClearButtonEnabled(true);
    Edit_Search->setGeometry(kListLeft, kTop, kListWidth - 96, kRowHeight);
    connect(Edit_Search, &QLineEdit::returnPressed, this, &TFrmContacts::SearchClick);
    // Changing the text after a search ends the search and shows the whole folder again. Filtering
    // again needs Return or the search button.
    connect(Edit_Search, &QLineEdit::textChanged, this, [this] {
        if (m_searchActive) {
            m_searchActive = false;
            ShowList();
        }
    });
    BtSearch = new TImButton(this, TImButton::Look::Secondary);
    BtSearch->setObjectName(QStringLiteral("BtSearch"));
    BtSearch->setText(PbText(4066_msg));
    BtSearch->setGeometry(kRight - 88, kTop, 88, kRowHeight);
    connect(BtSearch, &QAbstractButton::clicked, this, &TFrmContacts::SearchClick);

    LvContacts = new QTreeWidget(this);
    LvContacts->setObjectName(QStringLiteral("LvContacts"));
    LvContacts->setGeometry(kListLeft, kListTop, kListWidth, kListHeight);
    LvContacts->setColumnCount(kColumns);
    LvContacts->setHeaderLabels({QString(), PbText(4019_msg), PbText(4020_msg), PbText(4021_msg), PbText(4036_msg), PbText(4023_msg)});
    LvContacts->headerItem()->setToolTip(0, GetString(4025_msg));
    LvContacts->setRootIsDecorated(false);
    LvContacts->setItemsExpandable(false);
    LvContacts->setUniformRowHeights(true);
    LvContacts->setAlternatingRowColors(true);
    LvContacts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LvContacts->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvContacts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvContacts->setDragEnabled(true);
    LvContacts->setDragDropMode(QAbstractItemView::DragOnly);
    LvContacts->setFont(theme::font(9));
    LvContacts->setContextMenuPolicy(Qt::CustomContextMenu);
    LvContacts->setStyleSheet(QStringLiteral("QTreeWidget { alternate-background-color:%1; background:%2; }"
                                             "QTreeWidget::item { border-bottom:1px solid %3; padding:2px 0; }")
                                  .arg(theme::window.name(), theme::surface.name(), theme::divider.name()));
    LvContacts->header()->setSectionsClickable(true);
    LvContacts->header()->setSortIndicatorShown(true);
    LvContacts->header()->setSortIndicator(m_sortColumn, Qt::AscendingOrder);
    LvContacts->header()->setStretchLastSection(true);
    LvContacts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Widths for columns 0 to 4 only, since the last column stretches to fill the rest.
    const int widths[] = {28, 112, 94, 78, 78};
    for (int column = 0; column < 5; ++column)
        LvContacts->setColumnWidth(column, widths[column]);
    LvContacts->installEventFilter(this);
    connect(LvContacts->header(), &QHeaderView::sectionClicked, this, &TFrmContacts::SortBy);
    // A selection change made by the user ticks exactly the selected rows. Changes made under
    // m_syncing are left alone.
    connect(LvContacts, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_syncing)
            return;
        SyncTicksFromSelection();
        ApplyMenuStates();
    });
    // A tick change in column 0 is copied back to the selection, so both always describe the same
    // rows.
    connect(LvContacts, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0)
            SyncSelectionFromTicks();
    });
    connect(LvContacts, &QTreeWidget::itemDoubleClicked, this, [this] { EditClick(); });
    connect(LvContacts, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        ApplyMenuStates();
        PMContactsMenu->popup(LvContacts->viewport()->mapToGlobal(at));
    });

    auto addLabel = [this](const char* name, int left, int width, Qt::Alignment align) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(theme::font(9));
        label->setStyleSheet(QStringLiteral("color:%1").arg(theme::textMuted.name()));
        label->setAlignment(align | Qt::AlignVCenter);
        label->setGeometry(left, kSumsTop, width, 22);
        return label;
    };
    Label_Count = addLabel("Label_Count", kListLeft, 120, Qt::AlignLeft);
    Label_PcUse = addLabel("Label_PcUse", kListLeft + 120, 170, Qt::AlignRight);
    Label_SimUse = addLabel("Label_SimUse", kListLeft + 290, kListWidth - 290, Qt::AlignRight);
    // Zero width and hidden; it is created only so the object exists.
    Label_Hint = addLabel("Label_Hint", kMargin, 0, Qt::AlignLeft);
    Label_Hint->hide();

    auto addButton = [this](const char* name, MsgId text, int index, TImButton::Look look) {
        constexpr int count = 6;
        constexpr int gap = 8;
        // Six buttons share the row: width = (628 - 12 - 5 * 8) / 6 = 96, so button i starts at 12
        // + i * 104.
        const int width = (kRight - kMargin - (count - 1) * gap) / count;
        auto* button = new TImButton(this, look);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(PbText(text));
        button->setGeometry(kMargin + index * (width + gap), kButtonTop, width, kButtonHeight);
        return button;
    };
    BtNewContact = addButton("BtNewContact", 4013_msg, 0, TImButton::Look::Primary);
    BtEdit = addButton("BtEdit", 4014_msg, 1, TImButton::Look::Secondary);
    BtView = addButton("BtView", 4068_msg, 2, TImButton::Look::Secondary);
    BtDelete = addButton("BtDelete", 4015_msg, 3, TImButton::Look::Secondary);
    BtNewMessage = addButton("BtNewMessage", 4032_msg, 4, TImButton::Look::Secondary);
    BtSaveAs = addButton("BtSaveAs", 4016_msg, 5, TImButton::Look::Secondary);
    // New and Save As open their menus just below the button rather than acting directly.
    connect(BtNewContact, &QAbstractButton::clicked, this, [this] {
        PMNewMenu->popup(BtNewContact->mapToGlobal(QPoint(0, BtNewContact->height())));
    });
    connect(BtEdit, &QAbstractButton::clicked, this, &TFrmContacts::EditClick);
    connect(BtView, &QAbstractButton::clicked, this, &TFrmContacts::ViewClick);
    connect(BtDelete, &QAbstractButton::clicked, this, &TFrmContacts::DeleteClick);
    connect(BtNewMessage, &QAbstractButton::clicked, this, &TFrmContacts::NewMessageClick);
    connect(BtSaveAs, &QAbstractButton::clicked, this, [this] {
        PMSaveAsMenu->popup(BtSaveAs->mapToGlobal(QPoint(0, BtSaveAs->height())));
    });
    // The shortcut goes straight to the text export, skipping the Save As menu.
    auto* saveAs = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")), this);
    connect(saveAs, &QShortcut::activated, this, &TFrmContacts::SaveAsClick);
}

void TFrmContacts::CreateMenus()
{
    PMContactsMenu = new QMenu(this);
    PMContactsMenu->setObjectName(QStringLiteral("PMContactsMenu"));
    // Each action gets an object name, and ApplyMenuStates finds actions by those names, so the
    // two must stay matched.
    auto add = [](QMenu* menu, const char* name, MsgId text, auto slot, QObject* owner) {
        QAction* action = menu->addAction(PbText(text));
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, owner, slot);
        return action;
    };
    add(PMContactsMenu, "MICopy", 4026_msg, [this] { CopyClick(); }, this);
    add(PMContactsMenu, "MICut", 4027_msg, [this] { CutClick(); }, this);
    add(PMContactsMenu, "MIPaste", 4028_msg, [this] { PasteClick(); }, this);
    PMContactsMenu->addSeparator();
    add(PMContactsMenu, "MISelectAll", 4031_msg, [this] {
        // Ticks every row index from 0 to the number of rows minus 1.
        std::vector<int> all(m_rows.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        TickRows(all);
    }, this);
    add(PMContactsMenu, "MIUnselectAll", 4067_msg, [this] { TickRows({}); }, this);
    PMContactsMenu->addSeparator();
    add(PMContactsMenu, "MIDeleteContact", 4015_msg, [this] { DeleteClick(); }, this);

    PMFolderMenu = new QMenu(this);
    PMFolderMenu->setObjectName(QStringLiteral("PMFolderMenu"));
    add(PMFolderMenu, "MIFolderPaste", 4028_msg, [this] { PasteClick(); }, this);
    // Writes to every contact of the current folder: a whole storage for a root, or the members of
    // a group.
    add(PMFolderMenu, "MIFolderMessage", 4032_msg, [this] { NewMessageToNode(CurrentNode()); }, this);
    PMFolderMenu->addSeparator();
    add(PMFolderMenu, "MINewGroup", 4063_msg, [this] { NewGroupClick(); }, this);
    add(PMFolderMenu, "MIRenameGroup", 4062_msg, [this] {
        // Starts an in-place edit. The new name is committed through itemChanged and
        // FolderItemChanged.
        if (QTreeWidgetItem* item = TvFolders->currentItem())
            TvFolders->editItem(item);
    }, this);
    add(PMFolderMenu, "MIDeleteGroup", 4064_msg, [this] { DeleteGroupClick(); }, this);

    PMNewMenu = new QMenu(this);
    PMNewMenu->setObjectName(QStringLiteral("PMNewMenu"));
    add(PMNewMenu, "MINewContact", 4070_msg, [this] { NewContactClick(); }, this);
    add(PMNewMenu, "MINewGroupFromButton", 4071_msg, [this] { NewGroupClick(); }, this);
    PMNewMenu->addSeparator();
    add(PMNewMenu, "MIImportVCard", 4090_msg, [this] { ImportClick(); }, this);

    PMSaveAsMenu = new QMenu(this);
    PMSaveAsMenu->setObjectName(QStringLiteral("PMSaveAsMenu"));
    add(PMSaveAsMenu, "MISaveAsText", 4091_msg, [this] { SaveAsClick(); }, this);
    add(PMSaveAsMenu, "MISaveAsVCard", 4092_msg, [this] { ExportVCardClick(); }, this);
}

void TFrmContacts::SetWindows(TFmEditPB* editor, TFrmViewPB* viewer, TFrmSel* picker)
{
    m_editor = editor;
    m_viewer = viewer;
    m_picker = picker;
    // Re-applies the current mode, so a newly set picker and editor get the matching
    // storage-choice state at once.
    SetMode(m_mode);
}

void TFrmContacts::RegisterHandlers(MessageRouter& router)
{
    // The refresh message only puts the page's caption back in the title, and only while the page
    // is visible.
    router.OnWParam(WM_CONTACTS_REFRESH, [this](WPARAM) {
        if (isVisible() && m_shell.showTitle)
            m_shell.showTitle(Caption());
    });
}

QString TFrmContacts::Caption() const
{
    return PbText(1006_msg);
}

void TFrmContacts::OpenFromNavigation()
{
    if (m_shell.showTitle)
        m_shell.showTitle(Caption());
}

// ---- device state and loading ----------------------------------------------------------------

void TFrmContacts::DeviceStateChanged(DeviceState state)
{
    // The previous state is kept, so leaving Ready can be detected below.
    const DeviceState before = m_deviceState;
    m_deviceState = state;
    // Ready loads the SIM contacts once per SIM and switches to Ready mode. SetMode then rebuilds
    // the tree and shows the SIM folder after a successful load.
    if (state == DeviceState::Ready) {
        if (!m_simLoaded)
            LoadSim();
        SetMode(Mode::Ready);
        return;
    }
    // Without a card or SIM the next SIM may be another one.
    if (state == DeviceState::NoCard || state == DeviceState::CardFound || state == DeviceState::NoSim)
        m_simLoaded = false;
    // NotReady is re-applied when the state is one of these five, when the mode is still Ready, or
    // when the device has just left Ready. Any other state while already NotReady is ignored.
    const bool always = state == DeviceState::NoCard || state == DeviceState::CardFound || state == DeviceState::NoSim
                        || state == DeviceState::Offline || state == DeviceState::SimBlocked;
    if (always || m_mode != Mode::NotReady || before == DeviceState::Ready)
        SetMode(Mode::NotReady);
}

void TFrmContacts::LoadSim()
{
    // m_loading allows one load at a time. A timer tick during a load does nothing here.
    if (m_loading)
        return;
    m_loading = true;
    CardEngine* engine = &m_engine;
    // The engine calls run through m_calls. The second lambda takes the result and first clears
    // m_loading.
    m_calls.Run<int>(
        [engine] {
            std::string characters;
            engine->GetNumberCharacters(characters);
            return engine->LoadContacts(contacts::SimStorage);
        },
        [this](int result) {
            m_loading = false;
            // A result that arrives after the device left Ready is dropped, so it cannot mark a
            // SIM as loaded that may have changed.
            if (m_deviceState != DeviceState::Ready)
                return;
            // Only a successful load marks the SIM as loaded and stops the retries. SetMode runs
            // either way, and after a failure it rearms the timer.
            if (!EngineFailed(result)) {
                m_simLoaded = true;
                Timer_LoadSim.stop();
            }
            SetMode(Mode::Ready);
        });
}

void TFrmContacts::Timer_LoadSimTimer()
{
    // While Ready and the SIM is still not loaded, each tick starts a load and rearms the timer.
    // In NotReady a tick re-applies the NotReady view.
    Timer_LoadSim.stop();
    if (m_mode == Mode::Ready && !m_simLoaded) {
        LoadSim();
        Timer_LoadSim.start();
    } else if (m_mode == Mode::NotReady) {
        SetMode(Mode::NotReady);
    }
}

void TFrmContacts::SetMode(Mode mode)
{
    // Going from Ready to NotReady calls m_calls.NewState first. Entering NotReady clears
    // m_loading, so the next Ready can start a fresh load.
    if (mode == Mode::NotReady && m_mode == Mode::Ready)
        m_calls.NewState();
    if (mode == Mode::NotReady)
        m_loading = false;
    m_mode = mode;
    RebuildTree();
    if (mode == Mode::NotReady) {
        TvFolders->setToolTip(GetString(4007_msg));
        if (m_picker)
            m_picker->SetStorageChoiceEnabled(false);
        if (m_editor)
            m_editor->CardGone();
        Timer_LoadSim.stop();
    } else {
        TvFolders->setToolTip(GetString(4008_msg));
        if (m_picker)
            m_picker->SetStorageChoiceEnabled(true);
        if (m_editor)
            m_editor->SetStorageChoiceEnabled(true);
        // The retry timer is armed only when the SIM is not loaded yet and no wait is already
        // running.
        if (!m_simLoaded && !Timer_LoadSim.isActive())
            Timer_LoadSim.start();
    }
    // The SIM folder opens first only when the page is Ready, the SIM is loaded and it has room.
    // For example, 180 of 250 opens SIM, while 250 of 250 opens PC.
    const bool simFirst = mode == Mode::Ready && m_simLoaded
                          && m_engine.ContactCount(contacts::SimStorage) < m_engine.PhonebookLimits(contacts::SimStorage).capacity;
    // The current folder is set under m_renaming so its handler does not load the list. The list
    // is then loaded once by the call below.
    m_renaming = true;
    TvFolders->setCurrentItem(NodeItem(simFirst ? SimRoot : PcRoot));
    m_renaming = false;
    ShowList();
}

void TFrmContacts::RebuildTree()
{
    // m_renaming keeps the change signals fired by clearing and refilling the tree from reaching
    // the list and rename handlers.
    m_renaming = true;
    TvFolders->clear();
    auto* pc = new QTreeWidgetItem(TvFolders, {PbText(4001_msg)});
    pc->setData(0, kNodeRole, PcRoot);
    std::vector<GroupRecord> groups = m_engine.Groups(contacts::PcStorage);
    // Groups are sorted by id, so their order in the tree does not depend on the order the engine
    // returns them in.
    std::sort(groups.begin(), groups.end(), [](const GroupRecord& a, const GroupRecord& b) { return a.groupId < b.groupId; });
    for (const GroupRecord& group : groups) {
        auto* item = new QTreeWidgetItem(pc, {FieldText(group.name)});
        item->setData(0, kNodeRole, group.groupId);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    pc->setExpanded(true);
    // The SIM root exists only while Ready with the SIM loaded, so a SIM folder can never be
    // current otherwise.
    if (m_mode == Mode::Ready && m_simLoaded) {
        auto* sim = new QTreeWidgetItem(TvFolders, {PbText(4003_msg)});
        sim->setData(0, kNodeRole, SimRoot);
    }
    m_renaming = false;
}

QTreeWidgetItem* TFrmContacts::NodeItem(std::uint32_t node) const
{
    // Searches the roots and their direct children and returns the first item whose node value
    // matches, or null when the node is not in the tree.
    for (int i = 0; i < TvFolders->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = TvFolders->topLevelItem(i);
        if (root->data(0, kNodeRole).toUInt() == node)
            return root;
        for (int j = 0; j < root->childCount(); ++j) {
            if (root->child(j)->data(0, kNodeRole).toUInt() == node)
                return root->child(j);
        }
    }
    return nullptr;
}

std::uint32_t TFrmContacts::RootOf(QTreeWidgetItem* item) const
{
    // Climbs to the top-level item and returns its node value, or 0 for a null item.
    while (item && item->parent())
        item = item->parent();
    return item ? item->data(0, kNodeRole).toUInt() : 0;
}

std::uint32_t TFrmContacts::CurrentNode() const
{
    // Returns 0 when no folder is current.
    QTreeWidgetItem* item = TvFolders->currentItem();
    return item ? item->data(0, kNodeRole).toUInt() : 0;
}

void TFrmContacts::SelectNode(std::uint32_t node)
{
    if (QTreeWidgetItem* item = NodeItem(node))
        TvFolders->setCurrentItem(item);
}

// ---- the list --------------------------------------------------------------------------------

void TFrmContacts::ShowList()
{
    QTreeWidgetItem* item = TvFolders->currentItem();
    m_rows.clear();
    // With no current folder, or a SIM folder while NotReady, the list is emptied. m_view and
    // m_listStorage then keep their previous values.
    if (!item || (m_mode == Mode::NotReady && RootOf(item) != PcRoot)) {
        ShowRows();
        RefreshSums();
        return;
    }
    m_view = item->data(0, kNodeRole).toUInt();
    m_listStorage = StorageOfNode(m_view, RootOf(item));
    FillRows();
    ShowRows();
    RefreshSums();
}

void TFrmContacts::FillRows()
{
    m_rows.clear();
    // A group view keeps only the rows whose groupId equals m_view, and a search also filters
    // through MatchesSearch.
    const bool group = !IsRoot(m_view);
    const QString search = m_searchActive ? Edit_Search->text() : QString();
    for (const ContactRecord& record : m_engine.Contacts(m_listStorage)) {
        if (group && record.groupId != m_view)
            continue;
        if (!MatchesSearch(record, search))
            continue;
        m_rows.push_back(record);
    }
    // The tick column sorts by the name column. Each key is computed once and an index array is
    // sorted, so ColumnText is not called on every comparison.
    const int column = m_sortColumn;
    std::vector<QString> keys;
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        order[i] = i;
        keys.push_back(ColumnText(m_rows[i], column == 0 ? 1 : column, GroupNameOf(m_rows[i])));
    }
    // Keys are compared case-insensitively. stable_sort keeps the engine's order among equal keys
    // in both directions, because descending order only flips the comparison.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = keys[a].compare(keys[b], Qt::CaseInsensitive);
        return m_sortAscending ? c < 0 : c > 0;
    });
    std::vector<ContactRecord> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t i : order)
        sorted.push_back(m_rows[i]);
    m_rows = std::move(sorted);
}

void TFrmContacts::ShowRows()
{
    // m_syncing keeps setting each item's check state from reaching the tick and selection
    // handlers.
    m_syncing = true;
    LvContacts->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const ContactRecord& record = m_rows[i];
        const QString group = GroupNameOf(record);
        auto* item = new QTreeWidgetItem;
        for (int column = 1; column < kColumns; ++column)
            item->setText(column, ColumnText(record, column, group));
        // The item keeps its index into m_rows. Third row holds 2, and TickedRecords maps ticks
        // back through it.
        item->setData(0, kRowRole, static_cast<int>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(0, Qt::Unchecked);
        items.push_back(item);
    }
    // The list widget's own sorting is not used, so the item order always equals m_rows as
    // FillRows sorted it.
    LvContacts->addTopLevelItems(items);
    m_syncing = false;
    ApplyMenuStates();
}

void TFrmContacts::RefreshList()
{
    // Reselects the folder that was shown. A group that no longer exists falls back to the PC
    // root.
    RebuildTree();
    SelectNode(m_view);
    if (!TvFolders->currentItem())
        TvFolders->setCurrentItem(NodeItem(PcRoot));
    ShowList();
}

QString TFrmContacts::GroupNameOf(const ContactRecord& record) const
{
    // SIM records and records with group 0 have no group name.
    if (record.storage == contacts::SimStorage || record.groupId == 0)
        return {};
    return QString::fromStdString(m_engine.GroupName(record.groupId, record.storage));
}

void TFrmContacts::RefreshSums()
{
    // Every %d in the count message is replaced by the number of rows shown.
    Label_Count->setText(GetString(4009_msg).replace(QStringLiteral("%d"), QString::number(m_rows.size())));
    auto use = [this](MsgId name, std::uint8_t storage, bool known) {
        const std::uint32_t count = known ? m_engine.ContactCount(storage) : 0;
        const std::uint32_t capacity = known ? m_engine.PhonebookLimits(storage).capacity : 0;
        // The usage message is filled by position: the first %s takes the storage name, the first
        // %d the count and the next %d the capacity. For example, 12 and 500 fill the two numbers
        // in that order.
        QString text = GetString(4053_msg);
        text.replace(text.indexOf(QStringLiteral("%s")), 2, GetString(name));
        text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(count));
        text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(capacity));
        return text;
    };
    Label_PcUse->setText(use(4086_msg, contacts::PcStorage, true));
    // The SIM usage reads 0 of 0 until the SIM is loaded while Ready.
    Label_SimUse->setText(use(4087_msg, contacts::SimStorage, m_mode == Mode::Ready && m_simLoaded));
}

void TFrmContacts::SortBy(int column)
{
    // Clicking the current column flips the direction, and a new column always starts ascending.
    if (column == m_sortColumn)
        m_sortAscending = !m_sortAscending;
    else
        m_sortAscending = true;
    m_sortColumn = column;
    LvContacts->header()->setSortIndicator(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    FillRows();
    ShowRows();
}

void TFrmContacts::TickRows(const std::vector<int>& rows)
{
    // Ticks and selects exactly the given row indices and clears all others. m_syncing keeps the
    // per-item changes from re-entering the sync handlers.
    m_syncing = true;
    LvContacts->clearSelection();
    for (int i = 0; i < LvContacts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LvContacts->topLevelItem(i);
        const bool tick = std::find(rows.begin(), rows.end(), i) != rows.end();
        item->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
        item->setSelected(tick);
    }
    m_syncing = false;
    ApplyMenuStates();
}

std::vector<ContactRecord> TFrmContacts::TickedRecords() const
{
    std::vector<ContactRecord> out;
    for (int i = 0; i < LvContacts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LvContacts->topLevelItem(i);
        const auto row = static_cast<std::size_t>(item->data(0, kRowRole).toInt());
        // Only a row index within m_rows counts. The result follows the order of the list.
        if (item->checkState(0) == Qt::Checked && row < m_rows.size())
            out.push_back(m_rows[row]);
    }
    return out;
}

void TFrmContacts::SyncTicksFromSelection()
{
    // Rebuilds every tick from the selection. It is skipped while another sync is running.
    if (m_syncing)
        return;
    m_syncing = true;
    for (int i = 0; i < LvContacts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LvContacts->topLevelItem(i);
        item->setCheckState(0, item->isSelected() ? Qt::Checked : Qt::Unchecked);
    }
    m_syncing = false;
}

void TFrmContacts::SyncSelectionFromTicks()
{
    // Rebuilds the selection from the ticks and then updates which actions are allowed.
    if (m_syncing)
        return;
    m_syncing = true;
    for (int i = 0; i < LvContacts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LvContacts->topLevelItem(i);
        item->setSelected(item->checkState(0) == Qt::Checked);
    }
    m_syncing = false;
    ApplyMenuStates();
}

void TFrmContacts::ApplyMenuStates()
{
    // Edit and View need exactly one ticked row. New message also works with no ticks when the
    // tree had the focus last.
    const int ticked = static_cast<int>(TickedRecords().size());
    const bool rows = !m_rows.empty();
    const bool one = ticked == 1;
    BtEdit->setEnabled(one);
    BtView->setEnabled(one);
    BtDelete->setEnabled(ticked > 0);
    BtSaveAs->setEnabled(ticked > 0);
    BtNewMessage->setEnabled(ticked > 0 || m_treeHadFocus);
    auto action = [](QMenu* menu, const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); };
    action(PMContactsMenu, "MICopy")->setEnabled(ticked > 0);
    action(PMContactsMenu, "MICut")->setEnabled(ticked > 0);
    action(PMContactsMenu, "MIDeleteContact")->setEnabled(ticked > 0);
    action(PMContactsMenu, "MISelectAll")->setEnabled(rows);
    action(PMContactsMenu, "MIUnselectAll")->setEnabled(rows);
    // Paste is shown only for a clipboard filled by Copy or Cut. A drag pastes through DropOnNode
    // directly.
    const bool pasteable = m_clipMode == ClipMode::Copy || m_clipMode == ClipMode::Cut;
    action(PMContactsMenu, "MIPaste")->setVisible(pasteable);
    action(PMFolderMenu, "MIFolderPaste")->setVisible(pasteable);
    const std::uint32_t node = CurrentNode();
    // Rename and delete apply only to a group node. A new group can be made from the PC root or
    // from one of its groups.
    const bool group = node != 0 && !IsRoot(node);
    action(PMFolderMenu, "MIRenameGroup")->setVisible(group);
    action(PMFolderMenu, "MIDeleteGroup")->setVisible(group);
    action(PMFolderMenu, "MINewGroup")->setVisible(node == PcRoot || (group && RootOf(TvFolders->currentItem()) == PcRoot));
}

// ---- search, delete, clipboard ---------------------------------------------------------------

void TFrmContacts::SearchClick()
{
    // An empty search text ends the search, so this same call also shows the whole folder again.
    m_searchActive = !Edit_Search->text().isEmpty();
    FillRows();
    ShowRows();
    RefreshSums();
}

int TFrmContacts::Await(const std::function<int()>& fn)
{
    return AwaitEngine([fn] { return fn(); });
}

ContactRunHooks TFrmContacts::RunHooks()
{
    ContactRunHooks hooks;
    // The hooks route engine calls through Await.
    hooks.call = [this](const std::function<int()>& fn) { return Await(fn); };
    // The progress hook writes only while a progress window exists, so runs of one or two contacts
    // ignore it.
    hooks.progress = [this](int percent) {
        if (m_progress)
            m_progress->SetProgress(percent);
    };
    return hooks;
}

void TFrmContacts::StartCopyProgress(MsgId text)
{
    // The page is disabled and the shell is locked until EndCopyProgress. The window is parented
    // to the main window when there is one.
    setEnabled(false);
    if (m_shell.lock)
        m_shell.lock(true);
    if (!m_progress)
        m_progress = new TFrmCopyTips(m_shell.mainWindow ? m_shell.mainWindow : window());
    m_progress->SetProgress(0);
    m_progress->SetText(GetString(text));
    GetDialogService().ShowModeless(*m_progress);
}

void TFrmContacts::EndCopyProgress()
{
    setEnabled(true);
    if (m_shell.lock)
        m_shell.lock(false);
    if (m_progress) {
        // The window is hidden, released later and forgotten, so the next run builds a fresh one.
        m_progress->SetProgress(100);
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    if (isVisible())
        LvContacts->setFocus();
}

void TFrmContacts::Inform(const QString& text, BoxKind kind)
{
    ShowMessageBox(m_shell.mainWindow ? m_shell.mainWindow : window(), text, kind);
}

void TFrmContacts::DeleteClick()
{
    const std::vector<ContactRecord> ticked = TickedRecords();
    if (ticked.empty())
        return;
    // Only an answer of 1 from the yes/no box goes ahead.
    if (AskMessageBox(m_shell.mainWindow ? m_shell.mainWindow : window(), GetString(4011_msg), BoxKind::YesNo) != 1)
        return;
    // More than two contacts get a progress window. One or two only lock the shell.
    const bool progress = ticked.size() > 2;
    if (progress)
        StartCopyProgress(4006_msg);
    else if (m_shell.lock)
        m_shell.lock(true);
    const std::vector<ContactRecord> removed = DeleteContacts(m_engine, ticked, RunHooks());
    // Every deleted contact is taken out of the clipboard by storage and index, so a later paste
    // does not use it. An emptied clipboard goes back to Empty.
    for (const ContactRecord& gone : removed) {
        std::erase_if(m_clipboard, [&](const ContactRecord& r) { return r.storage == gone.storage && r.index == gone.index; });
    }
    if (m_clipboard.empty())
        m_clipMode = ClipMode::Empty;
    if (progress)
        EndCopyProgress();
    else if (m_shell.lock)
        m_shell.lock(false);
    FillRows();
    ShowRows();
    RefreshSums();
}

void TFrmContacts::CopyClick()
{
    m_clipboard = TickedRecords();
    // Nothing ticked leaves the clipboard Empty, which hides Paste.
    m_clipMode = m_clipboard.empty() ? ClipMode::Empty : ClipMode::Copy;
    ApplyMenuStates();
}

void TFrmContacts::CutClick()
{
    m_clipboard = TickedRecords();
    m_clipMode = m_clipboard.empty() ? ClipMode::Empty : ClipMode::Cut;
    ApplyMenuStates();
}

void TFrmContacts::PasteClick()
{
    // Drag is accepted here as well, because DropOnNode pastes through this method.
    if (m_clipMode != ClipMode::Copy && m_clipMode != ClipMode::Cut && m_clipMode != ClipMode::Drag)
        return;
    if (m_clipboard.empty())
        return;
    const bool progress = m_clipboard.size() > 2;
    if (progress)
        StartCopyProgress(m_clipMode == ClipMode::Cut ? 4078_msg : 4005_msg);
    else if (m_shell.lock)
        m_shell.lock(true);
    // The target is the folder currently shown, and for a drop DropOnNode has set it beforehand.
    // The SIM number count is capped at 5.
    PasteTarget target;
    target.storage = m_listStorage;
    target.node = m_view;
    target.simRoot = m_view == SimRoot;
    target.simNumbers = static_cast<int>(std::min<std::uint32_t>(m_engine.PhonebookLimits(contacts::SimStorage).numberCount, 5));
    ContactRunHooks hooks = RunHooks();
    QWidget* owner = m_shell.mainWindow ? m_shell.mainWindow : window();
    // Moving PC contacts to the SIM asks the user through this hook first.
    hooks.confirmPcToSim = [owner] { return AskMessageBox(owner, GetString(4081_msg), BoxKind::YesNo) == 1; };
    const PasteResult result = PasteContacts(m_engine, m_clipboard, m_clipMode, target, hooks);
    if (progress)
        EndCopyProgress();
    else if (m_shell.lock)
        m_shell.lock(false);
    const std::size_t held = m_clipboard.size();
    // A cut is spent after one paste, even when only part of it went through.
    if (m_clipMode == ClipMode::Cut) {
        m_clipboard.clear();
        m_clipMode = ClipMode::Empty;
    }
    // A drop leaves reloading the list to DropOnNode, which restores the shown folder before
    // reloading.
    if (!m_fromDrop && result.changed) {
        FillRows();
        ShowRows();
    }
    RefreshSums();
    // Fewer pasted than held, with a non-zero full code, names the full storage: 4402 is SIM, 4401
    // is modem and any other code is PC.
    if (static_cast<std::size_t>(result.pasted) < held && result.fullCode != 0) {
        const std::uint8_t full = result.fullCode == 4402 ? contacts::SimStorage
                                  : result.fullCode == 4401 ? contacts::ModemStorage
                                                            : contacts::PcStorage;
        Inform(Filled(4049_msg, StorageName(full)), BoxKind::Error);
    }
}

void TFrmContacts::DropOnNode(std::uint32_t node)
{
    QTreeWidgetItem* item = NodeItem(node);
    // Nothing happens for a node not in the tree or, while NotReady, for a folder outside PC.
    if (!item || (m_mode == Mode::NotReady && RootOf(item) != PcRoot))
        return;
    const std::vector<ContactRecord> ticked = TickedRecords();
    if (ticked.empty())
        return;
    // The shown folder is saved and the target switched to the drop node so PasteClick pastes
    // there. The shown folder is restored afterwards. The drag replaces the clipboard, so a
    // pending copy or cut is dropped.
    const std::uint8_t storage = m_listStorage;
    const std::uint32_t view = m_view;
    m_clipboard = ticked;
    m_clipMode = ClipMode::Drag;
    m_listStorage = StorageOfNode(node, RootOf(item));
    m_view = node;
    m_fromDrop = true;
    PasteClick();
    m_fromDrop = false;
    m_listStorage = storage;
    m_view = view;
    m_clipboard.clear();
    m_clipMode = ClipMode::Empty;
    FillRows();
    ShowRows();
    RefreshSums();
}

// ---- groups ----------------------------------------------------------------------------------

QStringList TFrmContacts::GroupNames(std::uint32_t except) const
{
    // Names of the PC groups other than except. NewGroupClick passes 0 to list every group.
    QStringList names;
    for (const GroupRecord& group : m_engine.Groups(contacts::PcStorage)) {
        if (group.groupId != except)
            names << FieldText(group.name);
    }
    return names;
}

std::uint32_t TFrmContacts::NewGroupClick()
{
    GroupRecord group{};
    group.size = GroupRecord::RecordSize;
    group.storage = contacts::PcStorage;
    // The name comes from NewGroupName over the existing names. Its UTF-8 bytes are copied up to
    // MaxNameBytes.
    const QByteArray name = NewGroupName(GroupNames(0)).toUtf8();
    std::memcpy(group.name, name.constData(), std::min<std::size_t>(static_cast<std::size_t>(name.size()), GroupRecord::MaxNameBytes));
    const int result = Await([this, &group] { return m_engine.AddGroup(group); });
    // A result of 17 gets its own message naming the PC storage and returns 0.
    if (result == 17) {
        Inform(Filled(4077_msg, StorageName(contacts::PcStorage)), BoxKind::Error);
        return 0;
    }
    if (EngineFailed(result))
        return 0;
    QTreeWidgetItem* pc = NodeItem(PcRoot);
    // The new item is added without rebuilding the tree. Making it current shows its list, and it
    // opens for renaming when the page is visible.
    m_renaming = true;
    auto* item = new QTreeWidgetItem(pc, {FieldText(group.name)});
    item->setData(0, kNodeRole, group.groupId);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    pc->setExpanded(true);
    m_renaming = false;
    TvFolders->setCurrentItem(item);
    if (isVisible())
        TvFolders->editItem(item);
    RefreshSums();
    return group.groupId;
}

void TFrmContacts::FolderItemChanged(QTreeWidgetItem* item)
{
    // Changes made by code and changes to a root are not treated as renames.
    if (m_renaming || !item || IsRoot(item->data(0, kNodeRole).toUInt()))
        return;
    RenameGroup(item->data(0, kNodeRole).toUInt(), item->text(0));
}

bool TFrmContacts::RenameGroup(std::uint32_t node, const QString& typed)
{
    QTreeWidgetItem* item = NodeItem(node);
    if (!item || IsRoot(node))
        return false;
    const QString old = QString::fromStdString(m_engine.GroupName(node, contacts::PcStorage));
    auto keepOld = [&] {
        m_renaming = true;
        item->setText(0, old);
        m_renaming = false;
    };
    QString name = typed;
    // An empty or duplicate name shows a message and puts the old name back. A name that is too
    // long is cut after an information message and then saved.
    switch (CheckGroupName(name, GroupNames(node))) {
    case RenameCheck::Empty:
        Inform(GetString(4079_msg), BoxKind::Error);
        keepOld();
        return false;
    case RenameCheck::Duplicate:
        Inform(GetString(4076_msg), BoxKind::Error);
        keepOld();
        return false;
    case RenameCheck::TooLong:
        Inform(GetString(4082_msg), BoxKind::Information);
        name = CutGroupName(name);
        break;
    case RenameCheck::Ok:
        break;
    }
    // An unchanged name only resets the item's text and returns true without calling the engine.
    if (name == old) {
        keepOld();
        return true;
    }
    GroupRecord group{};
    group.size = GroupRecord::RecordSize;
    group.groupId = node;
    group.storage = contacts::PcStorage;
    const QByteArray bytes = name.toUtf8();
    std::memcpy(group.name, bytes.constData(), std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), GroupRecord::MaxNameBytes));
    // If the engine rejects the new name, the old one goes back into the tree.
    if (EngineFailed(Await([this, &group] { return m_engine.UpdateGroup(group); }))) {
        keepOld();
        return false;
    }
    m_renaming = true;
    item->setText(0, name);
    m_renaming = false;
    // The current list is reloaded because its rows show the group name.
    if (CurrentNode() == node)
        ShowList();
    return true;
}

void TFrmContacts::DeleteGroupClick()
{
    const std::uint32_t node = CurrentNode();
    QWidget* owner = m_shell.mainWindow ? m_shell.mainWindow : window();
    // Roots, or no folder at all, cannot be deleted and get a message instead.
    if (node == 0 || IsRoot(node)) {
        Inform(GetString(4073_msg), BoxKind::Error);
        return;
    }
    const QString name = QString::fromStdString(m_engine.GroupName(node, contacts::PcStorage));
    if (AskMessageBox(owner, Filled(4072_msg, name), BoxKind::YesNo) != 1)
        return;
    // The group's contacts are removed only after the group itself was removed. The view then
    // moves to the PC root, because the group is gone.
    if (EngineFailed(Await([this, node] { return m_engine.RemoveGroup(node, contacts::PcStorage); })))
        return;
    Await([this, node] { return m_engine.RemoveGroupContacts(node, contacts::PcStorage); });
    m_view = PcRoot;
    RebuildTree();
    TvFolders->setCurrentItem(NodeItem(PcRoot));
    ShowList();
}

// ---- messages, export, editor ----------------------------------------------------------------

void TFrmContacts::NewMessageToNode(std::uint32_t node)
{
    QTreeWidgetItem* item = NodeItem(node);
    if (!item || !m_shell.openComposer)
        return;
    const std::uint8_t storage = StorageOfNode(node, RootOf(item));
    std::vector<ContactRecord> members;
    for (const ContactRecord& record : m_engine.Contacts(storage)) {
        // A root takes every contact of its storage, and a group takes only its members.
        if (IsRoot(node) || record.groupId == node)
            members.push_back(record);
    }
    m_shell.openComposer(JoinMobiles(members));
}

void TFrmContacts::NewMessageClick()
{
    if (!m_shell.openComposer)
        return;
    // Writes to the current folder when the tree had the focus last, and otherwise to the ticked
    // rows.
    if (m_treeHadFocus && CurrentNode() != 0) {
        NewMessageToNode(CurrentNode());
        return;
    }
    m_shell.openComposer(JoinMobiles(TickedRecords()));
}

bool TFrmContacts::ExportTo(const QString& chosen)
{
    QString path = chosen;
    // .txt is added unless the suffix is already txt in any case. For example, list becomes
    // list.txt, list.TXT is kept and list.csv becomes list.csv.txt.
    if (QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".txt");
    // QSaveFile writes to a temporary file and replaces the target only when commit succeeds. Each
    // line is UTF-8 and ends with CRLF.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const ContactRecord& record : TickedRecords())
        file.write((ExportLine(record, GroupNameOf(record)) + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

void TFrmContacts::SaveAsClick()
{
    // Nothing is exported, and no dialog opens, when nothing is ticked.
    if (TickedRecords().empty())
        return;
    const QString path = QFileDialog::getSaveFileName(this, PbText(4016_msg), QStringLiteral("phonebook.txt"),
                                                      QStringLiteral("Text (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    if (!ExportTo(path))
        Inform(GetString(4089_msg), BoxKind::Error);
}

void TFrmContacts::ImportClick()
{
    const QString path = QFileDialog::getOpenFileName(this, PbText(4090_msg), QString(),
                                                      GetString(4096_msg) + QStringLiteral(";;All files (*)"));
    if (!path.isEmpty())
        ImportFrom(path);
}

void TFrmContacts::ImportFrom(const QString& path)
{
    QFile file(path);
    // An unreadable file is treated as a file with no contacts and no details.
    const vcard::ReadResult read = file.open(QIODevice::ReadOnly) ? vcard::Read(file.readAll()) : vcard::ReadResult{};
    auto details = [&read] {
        // The skipped entries and notes are shown up to 10 lines. For example, 13 lines show the
        // first 10 followed by (+3).
        QStringList lines = read.skipped + read.notes;
        constexpr int kShown = 10;
        if (lines.size() > kShown) {
            const qsizetype more = lines.size() - kShown;
            lines = lines.mid(0, kShown);
            lines << QStringLiteral("(+%1)").arg(more);
        }
        return lines.isEmpty() ? QString() : QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    };
    if (read.contacts.empty()) {
        Inform(GetString(4095_msg) + details(), BoxKind::Error);
        return;
    }
    // Imported contacts join the shown group only when it is a PC group, and otherwise get group
    // 0.
    const std::uint32_t group = m_listStorage == contacts::PcStorage && !IsRoot(m_view) ? m_view : 0;
    std::vector<ContactRecord> pc = m_engine.Contacts(contacts::PcStorage);
    // An imported contact duplicates an existing one when it shares a number with a PC contact.
    // The user is asked once whether to merge all duplicates.
    auto holderOf = [&pc](const ContactRecord& imported) {
        return std::find_if(pc.begin(), pc.end(), [&](const ContactRecord& r) { return SharesNumber(r, imported); });
    };
    const auto duplicates = std::count_if(read.contacts.begin(), read.contacts.end(),
                                          [&](const ContactRecord& r) { return holderOf(r) != pc.end(); });
    QWidget* owner = m_shell.mainWindow ? m_shell.mainWindow : window();
    const bool merge = duplicates > 0
                       && AskMessageBox(owner, GetString(4093_msg).replace(QStringLiteral("%d"), QString::number(duplicates)),
                                        BoxKind::YesNo) == 1;
    const bool progress = read.contacts.size() > 2;
    if (progress)
        StartCopyProgress(4005_msg);
    int added = 0;
    int merged = 0;
    int left = static_cast<int>(read.skipped.size());
    for (std::size_t i = 0; i < read.contacts.size(); ++i) {
        const ContactRecord& imported = read.contacts[i];
        // Without merging, every imported contact is added as new.
        const auto holder = merge ? holderOf(imported) : pc.end();
        if (holder != pc.end()) {
            ContactRecord update = *holder;
            // The holder is written back only when MergeInto changed it. The local copy is updated
            // so a later duplicate in the same file merges into the new values.
            if (MergeInto(update, imported)) {
                if (EngineFailed(Await([this, &update] { return m_engine.UpdateContact(update); }))) {
                    ++left;
                    continue;
                }
                *holder = update;
            }
            ++merged;
        } else {
            ContactRecord record = imported;
            record.groupId = group;
            const int result = Await([this, &record] { return m_engine.AddContact(record); });
            // 4400 stops the import, and the current and remaining contacts count as left. With 10
            // contacts stopping at i = 6, left grows by 4.
            if (result == 4400) {
                left += static_cast<int>(read.contacts.size() - i);
                break;
            }
            if (EngineFailed(result)) {
                ++left;
                continue;
            }
            ++added;
            // Added contacts join the local list, so a later entry of the same file can merge into
            // them.
            pc.push_back(record);
        }
        if (m_progress)
            m_progress->SetProgress(static_cast<int>((i + 1) * 100 / read.contacts.size()));
    }
    if (progress)
        EndCopyProgress();
    RefreshList();
    QString summary = GetString(4094_msg);
    // The summary's %d markers are filled by position with added, merged and left.
    for (int count : {added, merged, left})
        summary.replace(summary.indexOf(QStringLiteral("%d")), 2, QString::number(count));
    Inform(summary + details(), BoxKind::Information);
}

bool TFrmContacts::ExportVCardTo(const QString& path, vcard::Version version)
{
    std::vector<ContactRecord> records = TickedRecords();
    // With no ticks the export takes every row shown in the list.
    if (records.empty())
        records = m_rows;
    QStringList groups;
    // groups holds one name per record, in the same order as records.
    for (const ContactRecord& record : records)
        groups << GroupNameOf(record);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(vcard::Write(records, version, groups));
    return file.commit();
}

void TFrmContacts::ExportVCardClick()
{
    const QString v3 = QStringLiteral("vCard 3.0 (*.vcf)");
    const QString v4 = QStringLiteral("vCard 4.0 (*.vcf)");
    QString chosen = v3;
    // The filter the user chooses picks the version, and vCard 3.0 is the default.
    QString path = QFileDialog::getSaveFileName(this, PbText(4092_msg), QStringLiteral("contacts.vcf"), v3 + QStringLiteral(";;") + v4, &chosen);
    if (path.isEmpty())
        return;
    // .vcf is added only when the path has no suffix at all.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vcf");
    if (!ExportVCardTo(path, chosen == v4 ? vcard::Version::V40 : vcard::Version::V30))
        Inform(GetString(4089_msg), BoxKind::Error);
}

void TFrmContacts::NewContactClick()
{
    if (!m_editor)
        return;
    // The new contact goes into the shown group when a group is shown. The storage choice is
    // offered only while Ready.
    m_editor->OpenNew(m_listStorage, IsRoot(m_view) ? 0 : m_view, m_mode == Mode::Ready);
}

void TFrmContacts::EditClick()
{
    const std::vector<ContactRecord> ticked = TickedRecords();
    if (ticked.size() != 1 || !m_editor)
        return;
    m_editor->OpenEdit(ticked.front());
}

void TFrmContacts::ViewClick()
{
    const std::vector<ContactRecord> ticked = TickedRecords();
    if (ticked.size() != 1 || !m_viewer)
        return;
    m_viewer->ShowContact(ticked.front());
}

void TFrmContacts::SaveNumber(const QString& number, QWidget* host, std::function<void(const QString&)> saved)
{
    if (!m_editor)
        return;
    // The number is cut to 50 characters before the editor opens.
    m_editor->OpenSaveNumber(number.left(50), host, m_mode == Mode::Ready, std::move(saved));
}

// ---- events ----------------------------------------------------------------------------------

void TFrmContacts::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The current title is saved for hideEvent and replaced with the page caption.
    if (m_shell.title)
        m_savedTitle = m_shell.title();
    if (m_shell.showTitle)
        m_shell.showTitle(Caption());
    // The SIM retry timer is rearmed when the page is shown while Ready with the SIM not loaded.
    if (m_mode == Mode::Ready && !m_simLoaded && !Timer_LoadSim.isActive())
        Timer_LoadSim.start();
    setEnabled(true);
    // Each showing starts with an empty clipboard and rebuilds the tree and list.
    m_clipboard.clear();
    m_clipMode = ClipMode::Empty;
    RefreshList();
}

void TFrmContacts::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_shell.showTitle && !m_savedTitle.isEmpty())
        m_shell.showTitle(m_savedTitle);
}

bool TFrmContacts::eventFilter(QObject* watched, QEvent* event)
{
    // Only drags that start in the contact list are accepted on the tree.
    if (watched == TvFolders->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->source() == LvContacts) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // A drop onto an item pastes there. A drop on empty space is accepted but does
            // nothing.
            if (drop->source() == LvContacts) {
                if (QTreeWidgetItem* item = TvFolders->itemAt(drop->position().toPoint()))
                    DropOnNode(item->data(0, kNodeRole).toUInt());
                drop->acceptProposedAction();
                return true;
            }
        }
    }
    if (watched == LvContacts && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter edits only when exactly one row is ticked. Delete always goes to
        // DeleteClick, which asks first.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && TickedRecords().size() == 1) {
            EditClick();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            DeleteClick();
            return true;
        }
    }
    // The new-message button writes to the tree's node when the tree had the focus last.
    if (event->type() == QEvent::FocusIn && (watched == TvFolders || watched == LvContacts)) {
        m_treeHadFocus = watched == TvFolders;
        ApplyMenuStates();
    }
    return QWidget::eventFilter(watched, event);
}
