#pragma once

#include "engine/card/CardEngine.h"
#include "ui_common/EngineTask.h"
#include "settings/ManualSelectionRules.h"

#include <QDialog>

#include <vector>

class QTreeWidget;
class SettingsHost;
class TSet_netform;
class TStatusWindow;

namespace controls {
class TImButton;
class TImImage;
} // namespace controls

// Owns the manual selection window: has the modem search for operators (on a thread of its
// own, behind a please-wait window the user can cancel), lists them with state and access
// technology, and registers on the one the user picks. Every way of leaving without a
// registration puts the automatic mode back. Shown modally without blocking the UI thread.
class TManual_Set : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 330;

    TManual_Set(SettingsHost& host, CardEngine& engine);
    ~TManual_Set() override;

    void SetNetworkPage(TSet_netform* page) { m_page = page; }

    // Shows the window and starts a search.
    void Open();
    // A new search (the Refresh button).
    void Refresh();

    void Apply_BtnClick();
    void Cancel_BtnClick();

    QTreeWidget* OperatorList() const { return m_list; }
    controls::TImButton* Apply_Btn() const { return m_apply; }
    controls::TImButton* Cancel_Btn() const { return m_cancel; }
    controls::TImButton* Refresh_Btn() const { return m_refresh; }
    controls::TImImage* CloseImage() const { return m_close; }
    TStatusWindow* StatusWindow() const { return m_status; }
    const ManualSelectionRules& Rules() const { return m_rules; }
    int PendingCalls() const { return m_tasks.Pending(); }

    // Escape and the window system's close ask like any other close.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct SearchResult {
        int modeStatus = 0;
        int listStatus = 0;
        std::vector<OperatorEntry> operators;
    };

    void FillList(const std::vector<OperatorEntry>& operators);
    // The progress notices of a search or registration: 0 started, 1 ended, 2 registered,
    // 3 registration failed.
    void SearchProgress(int notice);
    void SearchCancelled();
    // Leaves without a registration: the automatic mode goes back (in the background, as the
    // modem may still be searching) and the window closes.
    void LeaveRestoringAutomatic();
    void UpdateSelectButton();

    SettingsHost& m_host;
    CardEngine& m_engine;
    TSet_netform* m_page = nullptr;
    ManualSelectionRules m_rules;
    EngineTasks m_tasks;
    TStatusWindow* m_status = nullptr;
    // Counts searches, so that the answer of one given up is not taken for a later one.
    int m_search = 0;
    bool m_registering = false;
    bool m_closingItself = false;

    QTreeWidget* m_list = nullptr;
    controls::TImButton* m_apply = nullptr;
    controls::TImButton* m_cancel = nullptr;
    controls::TImButton* m_refresh = nullptr;
    controls::TImImage* m_close = nullptr;
};
