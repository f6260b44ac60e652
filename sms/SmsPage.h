#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class SmsArea;
class SmsNavBar;

// The frame every SMS window of the content panel shares: the navigation column on the left,
// the caption over the working area, and the main window's title while shown.
class SmsPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAreaLeft = 164;
    static constexpr int kAreaRight = 628;
    static constexpr int kAreaWidth = kAreaRight - kAreaLeft;
    static constexpr int kCaptionHeight = 28;

    SmsPage(QWidget* contentPanel, SmsArea& area, const QString& windowClass);

    SmsNavBar* NavBar() const { return m_nav; }
    QLabel* CaptionLabel() const { return m_caption; }
    // The caption, also the main window's title while the page is shown.
    void SetCaption(const QString& caption);
    QString Caption() const;

protected:
    // Lays buttons out in one row across the working area at top: each as wide as its text needs,
    // what is left shared out evenly, so no caption is cut.
    void LayOutButtonRow(const std::vector<QWidget*>& buttons, int top, int height, int gap) const;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    SmsArea& m_area;

private:
    SmsNavBar* m_nav = nullptr;
    QLabel* m_caption = nullptr;
};
