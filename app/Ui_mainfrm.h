#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace controls {
class TImButton;
class TImImage;
class TImPanel;
} // namespace controls

// Owns the main window: a borderless 640 by 476 window with a skinned title bar (logo, title,
// minimise and close), the navigation row of page buttons with their caption labels, the
// content panel that shows the pages, and the status bar.
class TMainform : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 476;

    // The navigation row, in its order.
    enum Page { Internet, Account, Messages, Contacts, Statistics, Settings, Help, PageCount };

    explicit TMainform(QWidget* parent = nullptr);

    int GetDeviceState() const { return m_deviceState; }
    // Sets the title label to the product name (callers pass their own caption, not shown).
    void RefreshTitle(const QString& caption = {});
    void EnableAllTools();
    void DisableAllTools();

    controls::TImButton* PageButton(Page page) const { return m_pageButtons[page]; }
    QLabel* PageCaption(Page page) const { return m_pageCaptions[page]; }
    controls::TImPanel* ContentPanel() const { return m_contentPanel; }
    controls::TImPanel* StatusBar() const { return m_statusBar; }
    Page CurrentPage() const { return m_currentPage; }

    // Shows page as its navigation button does.
    void OpenPage(Page page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void CreateTitleBar();
    void CreateNavigationRow();
    void CreateContentPanel();
    void CreateStatusBar();
    void ApplySkin();
    void FillTexts();
    void HighlightCaption(Page page);
    void ImImage_Title_MinClick();
    void ImImage_Title_CloseClick();

    int m_deviceState = 1;
    Page m_currentPage = Internet;
    bool m_shownOnce = false;
    controls::TImPanel* m_bgImage = nullptr;
    controls::TImPanel* m_titleBar = nullptr;
    controls::TImImage* m_titleLogo = nullptr;
    QLabel* m_titleLabel = nullptr;
    controls::TImImage* m_titleMin = nullptr;
    controls::TImImage* m_titleClose = nullptr;
    controls::TImPanel* m_toolsPanel = nullptr;
    std::array<controls::TImButton*, PageCount> m_pageButtons{};
    std::array<QLabel*, PageCount> m_pageCaptions{};
    controls::TImPanel* m_contentPanel = nullptr;
    QLabel* m_welcomeLabel = nullptr;
    QLabel* m_identifierLabel = nullptr;
    controls::TImPanel* m_statusBar = nullptr;
    QLabel* m_networkTypeLabel = nullptr;
    QLabel* m_operatorLabel = nullptr;
};
