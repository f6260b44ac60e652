#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace controls {
class TImButton;
class TImImage;
class TImMemo;
class TImPanel;
} // namespace controls

// Owns the progress box of long operations over lists: a borderless 238 by 150 box with a
// caption bar the user drags, the progress text (a label for short texts, a memo for long ones)
// and, in mode "MSG_BUTTON_SINGLE", a Cancel button. Cancel and the close image only raise the
// cancelled flag, which the running operation polls; the box never closes itself.
class TProgressBoxForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ MessageText)
    Q_PROPERTY(QString mode READ Mode)

public:
    static constexpr int kWidth = 238;
    static constexpr int kHeight = 150;

    // mode "MSG_BUTTON_SINGLE" offers Cancel; "MSG_BUTTON_NO" (and any other mode) does not.
    TProgressBoxForm(QWidget* owner, const QString& mode);

    QString MessageText() const;
    QString Mode() const { return m_mode; }
    bool Cancelled() const { return m_cancelled; }

    controls::TImPanel* CaptionImage() const { return m_captionImage; }
    controls::TImImage* CloseImage() const { return m_closeImage; }
    controls::TImButton* BtCancel() const { return m_btCancel; }
    QLabel* MessageStrLabel() const { return m_messageStrLabel; }
    controls::TImMemo* MessageMemo() const { return m_messageMemo; }

    void reject() override;

private:
    void CreateControls();
    void ApplySkin();
    void ApplyMode();
    void BtCancelClick();

    QString m_mode;
    bool m_cancelled = false;
    controls::TImPanel* m_bgImage = nullptr;
    controls::TImPanel* m_captionImage = nullptr;
    controls::TImPanel* m_bkImage = nullptr;
    controls::TImImage* m_closeImage = nullptr;
    QLabel* m_messageStrLabel = nullptr;
    controls::TImMemo* m_messageMemo = nullptr;
    controls::TImButton* m_btCancel = nullptr;
};

// Shows text in the box: up to 30 characters in the label, longer texts in the memo.
void SetProgressText(TProgressBoxForm* box, const QString& text);

// Whether the user asked to stop (Cancel or the close image).
bool IsCancelled(const TProgressBoxForm* box);
