#pragma once

#include "sms/SmsView.h"

#include <QWidget>

#include <array>

namespace controls {
class TImButton;
}

// Owns the SMS windows' navigation column: inbox, outbox, drafts and write message, the
// current box's button in bold.
class SmsNavBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 136;

    explicit SmsNavBar(QWidget* parent);

    // Draws box's button bold and the others regular (none for SmsBox::All).
    void SetCurrent(SmsBox box);
    controls::TImButton* BoxButton(SmsBox box) const;
    controls::TImButton* WriteButton() const { return m_write; }

signals:
    void BoxClicked(SmsBox box);
    void WriteClicked();

private:
    std::array<controls::TImButton*, 3> m_boxes{};
    controls::TImButton* m_write = nullptr;
};
