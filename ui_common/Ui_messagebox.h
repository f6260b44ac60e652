#pragma once

#include "ui_common/BoxKind.h"

#include <QDialog>
#include <QString>

class QLabel;


namespace controls {
class TImButton;
class TImImage;
class TImMemo;
class TImPanel;
} // namespace controls

// Button modes of the message box.
inline constexpr char MSG_BUTTON_SINGLE[] = "MSG_BUTTON_SINGLE";   // OK only, centred; modal
inline constexpr char MSG_BUTTON_DOUBLE[] = "MSG_BUTTON_DOUBLE";   // OK and Cancel; modal
inline constexpr char MSG_BUTTON_NO[] = "MSG_BUTTON_NO";           // no buttons, no close image
inline constexpr char MSG_BUTTON_NOMODAL[] = "MSG_BUTTON_NOMODAL"; // OK only; asks its owner to release it
inline constexpr char MSG_NONE_MODAL[] = "MSG_NONE_MODAL";         // OK only; closes (and frees) itself

// Owns the common message box: a borderless 237 by 147 box with a caption bar the user drags,
// a centred message, OK and Cancel buttons whose captions the kind selects, and a close image.
// Modal results: 1 for OK, 2 for Cancel or the close image.
class TMessageBoxForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ MessageText)
    Q_PROPERTY(int kind READ Kind)
    Q_PROPERTY(QString mode READ Mode)

public:
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kWidth = 237;
    static constexpr int kHeight = 147;

    explicit TMessageBoxForm(QWidget* owner, BoxKind kind = BoxKind::Information, const QString& mode = MSG_BUTTON_SINGLE);

    QString MessageText() const;
    int Kind() const { return static_cast<int>(m_kind); }
    BoxKind KindOfBox() const { return m_kind; }
    QString Mode() const { return m_mode; }

    controls::TImPanel* CaptionImage() const { return m_captionImage; }
    controls::TImImage* CloseImage() const { return m_closeImage; }
    controls::TImButton* BtOK() const { return m_btOK; }
    controls::TImButton* BtCancel() const { return m_btCancel; }
    QLabel* MessageStrLabel() const { return m_messageStrLabel; }
    controls::TImMemo* MessageMemo() const { return m_messageMemo; }

    void reject() override;

signals:
    // OK or the close image of a MSG_BUTTON_NOMODAL box: its owner releases the box.
    void ReleaseRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ApplySkin();
    void ApplyMode();
    void SetButtonCaptions();
    // OK and the close image: the modeless modes release or close the box, the modal ones end
    // with modalResult.
    void Finish(int modalResult);
    void BtOKClick();
    void BtCancelClick();
    void ImImage_CloseClick();

    BoxKind m_kind;
    QString m_mode;
    controls::TImPanel* m_bgImage = nullptr;
    controls::TImPanel* m_captionImage = nullptr;
    controls::TImImage* m_closeImage = nullptr;
    controls::TImImage* m_iconImages[3] = {};
    QLabel* m_messageStrLabel = nullptr;
    controls::TImMemo* m_messageMemo = nullptr;
    controls::TImButton* m_btOK = nullptr;
    controls::TImButton* m_btCancel = nullptr;

};

// Puts text in the box's memo (the label is hidden): 8 points for more than 28 characters, else 10.
void SetMessageText(TMessageBoxForm* box, const QString& text);

// A single-button box with text, shown modally.
void ShowMessageBox(QWidget* owner, const QString& text, BoxKind kind);
// The same, kept on top of every window while shown.
void ShowMessageBoxOnTop(QWidget* mainWindow, const QString& text, BoxKind kind);
// A two-button box with text, shown modally; 1 for OK, 2 for Cancel or the close image.
int AskMessageBox(QWidget* owner, const QString& text, BoxKind kind);
