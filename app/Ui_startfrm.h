#pragma once

#include <QWidget>

class QLabel;

namespace controls {
class TImPanel;
}

// Owns the splash window shown while the windows are created: a borderless 384 by 240 window,
// always on top and centred on the desktop, with the skin's background picture and the product
// name, version, legal-notice and progress labels (shown over the skin's background picture,
// hidden without one).
class TStartForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 240;

    explicit TStartForm(QWidget* parent = nullptr);

    // Shows the window and paints it at once.
    void ShowNow();

    controls::TImPanel* Image_Background() const { return m_background; }
    QLabel* Label_ProductName() const { return m_productName; }
    QLabel* Label_PcSoftwareVersionCaption() const { return m_versionCaption; }
    QLabel* Label_Version() const { return m_version; }
    QLabel* Label_Legal() const { return m_legal; }
    QLabel* Label_Progress() const { return m_progress; }

private:
    QLabel* MakeLabel(const char* name, const QRect& geometry);
    void ApplySkin();
    bool HasSkinnedBackground() const;
    // Shows the product name, version, legal-notice and progress texts over the skin's picture.
    void ShowLabels();

    controls::TImPanel* m_background = nullptr;
    QLabel* m_productName = nullptr;
    QLabel* m_versionCaption = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_legal = nullptr;
    QLabel* m_progress = nullptr;
};
