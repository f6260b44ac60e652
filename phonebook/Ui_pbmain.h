#pragma once

#include "engine/AppStates.h"
#include "engine/card/CardWorker.h"
#include "engine/phonebook/ContactRecord.h"
#include "phonebook/ContactRuns.h"
#include "phonebook/VCard.h"
#include "ui_common/BoxKind.h"
#include "ui_common/DeviceStateListener.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/MsgId.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CardEngine;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TFmEditPB;
class TFrmCopyTips;
class TFrmSel;
class TFrmViewPB;

namespace controls {
class TImButton;
}

// What the contacts window needs of the main window and of the SMS windows. Hooks left empty
// do nothing.
struct ContactsShell {
    QWidget* mainWindow = nullptr;
    std::function<QString()> title;
    std::function<void(const QString&)> showTitle;
    // Locks the main window (controls disabled, busy) for a run over contacts, and unlocks it.
    std::function<void(bool)> lock;
    // A new message to the recipients (";"-separated), opened in the composer.
    std::function<void(const QString&)> openComposer;
};

// The phonebook page: the storages and PC groups in a tree, the contacts of the chosen node in a
// list with check boxes, search, sorting, delete, copy / cut / paste between the PC and the SIM
// (also by dragging rows onto a tree node), PC groups, a new message to a node or the ticked
// contacts, export of the ticked contacts, and the counts and use of both storages. Loads the
// SIM's contacts once the card is ready, off the UI thread.
class TFrmContacts : public QWidget, public DeviceStateListener, public MessageHandlerOwner {
    Q_OBJECT

public:
    static constexpr int kSimLoadIntervalMs = 10000;
    enum class Mode { Ready = 6, NotReady = 7 };

    TFrmContacts(QWidget* contentPanel, CardEngine& engine);
    ~TFrmContacts() override;

    void SetShell(ContactsShell shell) { m_shell = std::move(shell); }
    void SetWindows(TFmEditPB* editor, TFrmViewPB* viewer, TFrmSel* picker);
    CardEngine& Engine() const { return m_engine; }

    void DeviceStateChanged(DeviceState state) override;
    // The page was opened from the navigation row: its caption goes into the title.
    void OpenFromNavigation();
    void RegisterHandlers(MessageRouter& router) override;

    // Opens the editor for a new contact with number as its mobile, docked in host (the content
    // panel when none); saved(name) is told the name saved.
    void SaveNumber(const QString& number, QWidget* host, std::function<void(const QString&)> saved);

    // The tree and the list.
    void ShowList();
    void RefreshSums();
    void SelectNode(std::uint32_t node);
    std::uint32_t CurrentNode() const;
    std::uint8_t ListStorage() const { return m_listStorage; }
    Mode CurrentMode() const { return m_mode; }
    bool SimLoaded() const { return m_simLoaded; }
    // The records shown, in list order.
    const std::vector<ContactRecord>& Rows() const { return m_rows; }
    // Ticks (and selects) rows by list position, replacing the ticks.
    void TickRows(const std::vector<int>& rows);
    std::vector<ContactRecord> TickedRecords() const;
    void SortBy(int column);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }

    // The actions.
    void SearchClick();
    void DeleteClick();
    void CopyClick();
    void CutClick();
    void PasteClick();
    void NewContactClick();
    void EditClick();
    void ViewClick();
    void NewMessageClick();
    void SaveAsClick();
    // Writes the ticked rows to path (".txt" added for another extension); false when the file
    // could not be written.
    bool ExportTo(const QString& path);
    // Reads a vCard file into the PC (into the PC group shown, if any); contacts that share a
    // number with a PC contact are offered for merging into it. The user is told what was
    // imported, merged and left out.
    void ImportFrom(const QString& path);
    void ImportClick();
    // Writes the ticked rows (every row when none is ticked) to a vCard file.
    bool ExportVCardTo(const QString& path, vcard::Version version);
    void ExportVCardClick();
    // New PC group, opened for renaming; the group's id (0 when none was made).
    std::uint32_t NewGroupClick();
    // Renames the group of node; false when the name was refused.
    bool RenameGroup(std::uint32_t node, const QString& name);
    void DeleteGroupClick();
    // A new message to every contact of node.
    void NewMessageToNode(std::uint32_t node);
    // Drops the ticked rows on node (a copy).
    void DropOnNode(std::uint32_t node);
    // Marks the tree (true) or the list as the control the new-message button works for.
    void SetTreeFocus(bool tree) { m_treeHadFocus = tree; }
    // The SIM load timer's tick.
    void Timer_LoadSimTimer();
    // Reads the contacts again after a change made elsewhere (the editor).
    void RefreshList();

    ClipMode Clipboard() const { return m_clipMode; }
    const std::vector<ContactRecord>& ClipboardRecords() const { return m_clipboard; }
    QTimer& LoadSimTimer() { return Timer_LoadSim; }
    QString Caption() const;

    QTreeWidget* TvFolders = nullptr;
    QTreeWidget* LvContacts = nullptr;
    QLineEdit* Edit_Search = nullptr;
    QLabel* Label_Count = nullptr;
    QLabel* Label_PcUse = nullptr;
    QLabel* Label_SimUse = nullptr;
    QLabel* Label_Hint = nullptr;
    controls::TImButton* BtSearch = nullptr;
    controls::TImButton* BtNewContact = nullptr;
    controls::TImButton* BtEdit = nullptr;
    controls::TImButton* BtView = nullptr;
    controls::TImButton* BtDelete = nullptr;
    controls::TImButton* BtNewMessage = nullptr;
    controls::TImButton* BtSaveAs = nullptr;
    QMenu* PMContactsMenu = nullptr;
    QMenu* PMFolderMenu = nullptr;
    QMenu* PMNewMenu = nullptr;
    QMenu* PMSaveAsMenu = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void SetMode(Mode mode);
    void RebuildTree();
    void FillRows();
    void ShowRows();
    void ApplyMenuStates();
    void SyncTicksFromSelection();
    void SyncSelectionFromTicks();
    QString GroupNameOf(const ContactRecord& record) const;
    QTreeWidgetItem* NodeItem(std::uint32_t node) const;
    std::uint32_t RootOf(QTreeWidgetItem* item) const;
    QStringList GroupNames(std::uint32_t except) const;
    void LoadSim();
    // Runs fn off the UI thread and gives its result, the UI running meanwhile.
    int Await(const std::function<int()>& fn);
    ContactRunHooks RunHooks();
    void StartCopyProgress(MsgId text);
    void EndCopyProgress();
    void Inform(const QString& text, BoxKind kind);
    void FolderItemChanged(QTreeWidgetItem* item);

    CardEngine& m_engine;
    ContactsShell m_shell;
    CardCalls m_calls;
    QTimer Timer_LoadSim;
    QPointer<TFmEditPB> m_editor;
    QPointer<TFrmViewPB> m_viewer;
    QPointer<TFrmSel> m_picker;
    QPointer<TFrmCopyTips> m_progress;

    Mode m_mode = Mode::NotReady;
    DeviceState m_deviceState = DeviceState::NoCard;
    bool m_simLoaded = false;
    bool m_loading = false;
    std::uint8_t m_listStorage = contacts::PcStorage;
    std::uint32_t m_view = 0;
    std::vector<ContactRecord> m_rows;
    int m_sortColumn = 1;
    bool m_sortAscending = true;
    bool m_searchActive = false;
    bool m_syncing = false;
    bool m_renaming = false;
    std::vector<ContactRecord> m_clipboard;
    ClipMode m_clipMode = ClipMode::Empty;
    bool m_fromDrop = false;
    bool m_treeHadFocus = false;
    QString m_savedTitle;
};
