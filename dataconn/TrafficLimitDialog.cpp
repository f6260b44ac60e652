/*
 * Builds the allowance dialog from a TrafficLimitSettings and turns the controls back into one
 * through Settings(). Ticking or unticking the first box enables or disables the other four
 * controls. OK accepts the dialog and Cancel rejects it.
 */
#include "dataconn/TrafficLimitDialog.h"

#include "controls/TImButton.h"
#include "ui_common/TResStringManager.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultLimitMB = 2048;
// Upper bound of the size box; a larger stored limit is shown clamped to it.
constexpr int kMaxLimitMB = 10'000'000;

QSpinBox* spinBox(QWidget* parent, const char* name, int low, int high, const QString& suffix)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setSuffix(suffix);
    return box;
}

} // namespace

TTrafficLimitDialog::TTrafficLimitDialog(const TrafficLimitSettings& settings, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TTrafficLimitDialog"));
    setWindowTitle(GetString(6131_msg));
    m_enabled = new QCheckBox(GetString(6126_msg), this);
    m_enabled->setObjectName(QStringLiteral("LimitCheck"));
    // The lower bound of 1 keeps a ticked box from producing a limit of 0, which would read as no
    // allowance.
    m_limitMB = spinBox(this, "LimitMB", 1, kMaxLimitMB, QStringLiteral(" MB"));
    m_limitMB->setSingleStep(256);
    m_billingDay = spinBox(this, "BillingDay", 1, 31, {});
    m_notice = spinBox(this, "NoticePercent", 1, 100, QStringLiteral(" %"));
    m_disconnect = new QCheckBox(GetString(6130_msg), this);
    m_disconnect->setObjectName(QStringLiteral("DisconnectCheck"));
    m_ok = new controls::TImButton(this, controls::TImButton::Look::Primary);
    m_ok->setText(GetString(6_msg));
    m_cancel = new controls::TImButton(this);
    m_cancel->setText(GetString(7_msg));
    connect(m_ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) { ApplyEnabled(on); });

    auto* form = new QFormLayout;
    form->addRow(GetString(6127_msg), m_limitMB);
    form->addRow(GetString(6128_msg), m_billingDay);
    form->addRow(GetString(6129_msg), m_notice);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_enabled);
    layout->addLayout(form);
    layout->addWidget(m_disconnect);
    layout->addLayout(buttons);

    // The boxes are filled after the toggled connection exists. A box that starts and stays
    // unchecked emits no toggled, so ApplyEnabled is still called directly below.
    m_enabled->setChecked(settings.Enabled());
    // With no allowance the size box offers 2048 MB for when the box gets ticked. Otherwise it
    // shows the stored size, capped to kMaxLimitMB so it fits the int spin box.
    m_limitMB->setValue(settings.Enabled() ? int(std::min<std::uint64_t>(settings.limitMB, kMaxLimitMB)) : kDefaultLimitMB);
    m_billingDay->setValue(settings.billingDay);
    m_notice->setValue(settings.noticePercent);
    m_disconnect->setChecked(settings.disconnectAtLimit);
    ApplyEnabled(settings.Enabled());
}

void TTrafficLimitDialog::ApplyEnabled(bool enabled)
{
    // The allowance box itself is left enabled so it can always be ticked again.
    for (QWidget* w : std::initializer_list<QWidget*>{m_limitMB, m_billingDay, m_notice, m_disconnect})
        w->setEnabled(enabled);
}

TrafficLimitSettings TTrafficLimitDialog::Settings() const
{
    TrafficLimitSettings s;
    // The day, the percent and the disconnect box are returned even while unticked; only limitMB
    // is set to 0.
    s.limitMB = m_enabled->isChecked() ? std::uint64_t(m_limitMB->value()) : 0;
    s.billingDay = m_billingDay->value();
    s.noticePercent = m_notice->value();
    s.disconnectAtLimit = m_disconnect->isChecked();
    return s;
}
