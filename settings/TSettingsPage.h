#pragma once

#include "ui_common/MsgId.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace controls {
class TImButton;
class TImPanel;
} // namespace controls

// Owns the frame every settings page shares: a page of the main window's content panel at
// left 183, top 10, with a title bar carrying the page's caption, a surface for its controls
// and, where the page has them, Apply and Cancel at the bottom right.
class TSettingsPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLeft = 183;
    static constexpr int kTop = 10;
    static constexpr int kWidth = 433;
    static constexpr int kHeight = 300;
    static constexpr int kTitleHeight = 29;

    // caption: the title's message number; withButtons: Apply and Cancel.
    TSettingsPage(QWidget* contentPanel, const char* objectName, MsgId caption, bool withButtons);

    controls::TImButton* ApplyButton() const { return m_applyButton; }
    controls::TImButton* CancelButton() const { return m_cancelButton; }
    QLabel* Caption() const { return m_caption; }

    // What Cancel does besides: the settings menu's return to the profile page.
    void SetReturnToProfiles(std::function<void()> returnToProfiles) { m_returnToProfiles = std::move(returnToProfiles); }

protected:
    // The area below the title where the page places its controls.
    QRect Body() const;
    // A bold section heading at top of the body area.
    QLabel* AddHeading(MsgId text, int top);
    // Cancel: back to the profile page.
    void CancelButtonClick();

private:
    controls::TImPanel* m_title = nullptr;
    QLabel* m_caption = nullptr;
    controls::TImButton* m_applyButton = nullptr;
    controls::TImButton* m_cancelButton = nullptr;
    std::function<void()> m_returnToProfiles;
};
