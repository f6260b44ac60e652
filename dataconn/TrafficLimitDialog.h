#pragma once

#include "dataconn/TrafficLimit.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;
namespace controls {
class TImButton;
}

// Edits the monthly traffic allowance: whether there is one, its size, the day the billing
// month begins, the share at which a notice comes and whether the connection ends at the limit.
class TTrafficLimitDialog : public QDialog {
    Q_OBJECT

public:
    TTrafficLimitDialog(const TrafficLimitSettings& settings, QWidget* owner);

    // What the controls say; no allowance (limit 0) while the box is unticked.
    TrafficLimitSettings Settings() const;

    QCheckBox* LimitCheck() const { return m_enabled; }
    QSpinBox* LimitMB() const { return m_limitMB; }
    QSpinBox* BillingDay() const { return m_billingDay; }
    QSpinBox* NoticePercent() const { return m_notice; }
    QCheckBox* DisconnectCheck() const { return m_disconnect; }

private:
    void ApplyEnabled(bool enabled);

    QCheckBox* m_enabled = nullptr;
    QSpinBox* m_limitMB = nullptr;
    QSpinBox* m_billingDay = nullptr;
    QSpinBox* m_notice = nullptr;
    QCheckBox* m_disconnect = nullptr;
    controls::TImButton* m_ok = nullptr;
    controls::TImButton* m_cancel = nullptr;
};
