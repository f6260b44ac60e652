#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

namespace controls {
class TImButton;
class TImImage;
class TImPanel;
} // namespace controls

// Owns the option dialog of the call buttons: a borderless 270-pixel box with a title strip,
// one button per entry above Cancel; it reports the index of the entry clicked, -1 when it was
// cancelled, closed with its close image or closed from outside.
class TCallHangupMsgDfm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ MessageText)

public:
    static constexpr int kWidth = 270;
    static constexpr int kTitleHeight = 25;
    static constexpr int kEntryGap = 15;
    // The eight letters before an entry button's number.
    static constexpr char kEntryPrefix[] = "ImBtnEnt";

    TCallHangupMsgDfm(QWidget* owner, const QStringList& entries);

    int ChosenIndex() const { return m_chosenIndex; }
    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    controls::TImButton* Entry(int n) const { return m_entries[static_cast<std::size_t>(n)]; }
    // The entries' texts, one a line (what a recording dialog service shows).
    QString MessageText() const;
    // A change of the calls closes the dialog; the choice stays -1.
    void CloseFromOutside();

    controls::TImPanel* ImPanel1 = nullptr;
    controls::TImPanel* ImPanel2 = nullptr;
    controls::TImImage* ImImage_Close = nullptr;
    controls::TImImage* TitleLogo = nullptr;
    controls::TImButton* CancelButton = nullptr;

private:
    void EntryClick();

    int m_chosenIndex = -1;
    int m_panelTop = kTitleHeight;
    std::vector<controls::TImButton*> m_entries;
};
