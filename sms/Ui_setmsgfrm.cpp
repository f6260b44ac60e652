/*
 * Builds the SMS settings page and moves values between its controls and the SmsSettings object.
 * The constructor creates the controls disabled and hidden. DeviceStateChanged enables them only
 * when the device is Ready, where it also syncs the centre from the card; on any other state it
 * makes the settings Forget. Each show loads the settings' current choice into the controls and,
 * when Ready, reads the centre again. Any user edit enables Apply, and Apply reads the controls
 * back through Shown and hands them to the settings, whose returned texts appear as message boxes.
 */
#include "sms/Ui_setmsgfrm.h"

#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

using controls::TImButton;
namespace theme = controls::theme;

namespace {

constexpr int kTitleHeight = 29;
constexpr int kLabelLeft = 20;
// Labels fill the left column up to 8 px before the fields: 228 - 20 - 8 = 200 px wide, with every
// field starting at x = 228.
constexpr int kFieldLeft = 228;
constexpr int kFieldWidth = 186;
constexpr int kRowHeight = 26;
// Fill for the base and button colours of disabled fields, in place of the theme surface.
const QColor kSilver{0xc0, 0xc0, 0xc0};

// Puts a label in the left column on the row starting at top, sized to the row height so its text
// lines up with the field beside it.
QLabel* AddLabel(QWidget* parent, MsgId text, int top)
{
    auto* label = new QLabel(GetString(text), parent);
    label->setFont(theme::font(9.5));
    label->setGeometry(kLabelLeft, top, kFieldLeft - kLabelLeft - 8, kRowHeight);
    return label;
}

} // namespace

TSet_msgform::TSet_msgform(QWidget* contentPanel, AllConfigRecord& allConfig, CardEngine& engine,
                           std::function<void(const QString&)> showTitle, std::function<void()> backToMenu)
    : QWidget(contentPanel)
    , m_settings(allConfig, engine)
    , m_showTitle(std::move(showTitle))
    , m_backToMenu(std::move(backToMenu))
{
    setObjectName(QStringLiteral("TSet_msgform"));
    // The page sits at a fixed place in the content panel: 433 x 300 at (183, 10).
    setGeometry(kLeft, kTop, kWidth, kHeight);
    CreateControls();
    // Controls stay disabled until DeviceStateChanged reports Ready, since m_deviceState starts as
    // NoCard.
    SetControlsEnabled(false);
    hide();
}

void TSet_msgform::CreateControls()
{
    auto* frame = new controls::TImPanel(this);
    frame->setGeometry(rect());
    frame->SetFill(theme::surface);
    frame->SetOutline(theme::border);
    frame->SetCornerRadius(theme::cornerRadius);

    auto* title = new controls::TImPanel(this);
    title->setGeometry(1, 1, kWidth - 2, kTitleHeight);
    title->SetFill(theme::accentSoft);
    m_caption = new QLabel(GetString(3021_msg), title);
    m_caption->setFont(theme::font(10, true));
    m_caption->setGeometry(14, 0, kWidth - 30, kTitleHeight);

    // Rows start 22 px below the title bar, and each next row is 40 px lower: 51, 91, 131, 171.
    int top = kTitleHeight + 22;
    AddLabel(this, 3024_msg, top);
    Edit_Centre = new QLineEdit(this);
    Edit_Centre->setObjectName(QStringLiteral("Edit_Centre"));
    Edit_Centre->setGeometry(kFieldLeft, top, kFieldWidth, kRowHeight);
    Edit_Centre->setMaxLength(SmsSettings::kCentreMaxLength);
    // Accepts only plus signs and digits, in any order and count, up to kCentreMaxLength; an empty
    // field also passes.
    Edit_Centre->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+0-9]*")), Edit_Centre));
    // textEdited fires only for user typing, not for setText, so loading the field from the
    // settings or the card leaves Apply as it is.
    connect(Edit_Centre, &QLineEdit::textEdited, this, &TSet_msgform::EnableApply);

    top += 40;
    AddLabel(this, 3025_msg, top);
    ComboBox_Validity = new QComboBox(this);
    ComboBox_Validity->setObjectName(QStringLiteral("ComboBox_Validity"));
    ComboBox_Validity->setGeometry(kFieldLeft, top, kFieldWidth, kRowHeight);
    for (MsgId item : {3027_msg, 3028_msg, 3029_msg, 3030_msg})
        ComboBox_Validity->addItem(GetString(item));
    // activated fires only for a user's choice; the setCurrentIndex calls in ShowChoice do not
    // enable Apply.
    connect(ComboBox_Validity, &QComboBox::activated, this, &TSet_msgform::EnableApply);

    top += 40;
    AddLabel(this, 3026_msg, top);
    Radio_ReportOn = new QRadioButton(GetString(3031_msg), this);
    Radio_ReportOn->setObjectName(QStringLiteral("Radio_ReportOn"));
    Radio_ReportOn->setGeometry(kFieldLeft, top, 90, kRowHeight);
    Radio_ReportOff = new QRadioButton(GetString(3032_msg), this);
    Radio_ReportOff->setObjectName(QStringLiteral("Radio_ReportOff"));
    Radio_ReportOff->setGeometry(kFieldLeft + 96, top, 90, kRowHeight);
    // The group makes the two radio buttons exclusive; ids 0 and 1 match the statusReport values
    // used by ShowChoice and Shown.
    auto* reportGroup = new QButtonGroup(this);
    reportGroup->addButton(Radio_ReportOn, 0);
    reportGroup->addButton(Radio_ReportOff, 1);
    connect(reportGroup, &QButtonGroup::idClicked, this, &TSet_msgform::EnableApply);

    top += 40;
    AddLabel(this, 3123_msg, top);
    ComboBox_SaveLocation = new QComboBox(this);
    ComboBox_SaveLocation->setObjectName(QStringLiteral("ComboBox_SaveLocation"));
    ComboBox_SaveLocation->setGeometry(kFieldLeft, top, kFieldWidth, kRowHeight);
    ComboBox_SaveLocation->addItem(GetString(3122_msg));
    ComboBox_SaveLocation->addItem(GetString(3121_msg));
    connect(ComboBox_SaveLocation, &QComboBox::activated, this, &TSet_msgform::EnableApply);

    ApplyButton = new TImButton(this, TImButton::Look::Primary);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyButton->setText(GetString(10_msg));
    // Buttons sit 44 px above the bottom edge, Apply at x = 233 and Cancel at x = 329, with 8 px
    // between them.
    ApplyButton->setGeometry(kWidth - 200, kHeight - 44, 88, 30);
    connect(ApplyButton, &TImButton::clicked, this, &TSet_msgform::ApplyButtonClick);
    CancelButton = new TImButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setText(GetString(1183_msg));
    CancelButton->setGeometry(kWidth - 104, kHeight - 44, 88, 30);
    connect(CancelButton, &TImButton::clicked, this, &TSet_msgform::CancelButtonClick);
    ApplyButton->setEnabled(false);
}

void TSet_msgform::SetControlsEnabled(bool enabled)
{
    // Base and Button colours are set on every field so disabled ones look silver rather than only
    // greyed text.
    const QColor fill = enabled ? theme::surface : kSilver;
    for (QWidget* control : std::initializer_list<QWidget*>{Edit_Centre, ComboBox_Validity, Radio_ReportOn,
                                                            Radio_ReportOff, ComboBox_SaveLocation}) {
        control->setEnabled(enabled);
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, fill);
        palette.setColor(QPalette::Button, fill);
        control->setPalette(palette);
    }
}

void TSet_msgform::DeviceStateChanged(DeviceState state)
{
    m_deviceState = state;
    const bool ready = state == DeviceState::Ready;
    SetControlsEnabled(ready);
    // On any state but Ready the settings forget what they hold and no card sync runs.
    if (!ready) {
        m_settings.Forget();
        return;
    }
    // The callback writes the card's centre into the field; setText emits no textEdited, so Apply
    // is not enabled by it.
    m_settings.SyncWithCard([this](const std::string& centre) { Edit_Centre->setText(QString::fromStdString(centre)); });
}

void TSet_msgform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_showTitle)
        m_showTitle(GetString(3021_msg));
    // Every show resets the controls to the settings' current choice and disables Apply, so edits
    // that were not applied are dropped.
    ShowChoice(m_settings.Current(std::string()));
    ApplyButton->setEnabled(false);
    if (m_deviceState != DeviceState::Ready)
        return;
    // The centre is read only when the device is Ready; otherwise the field keeps the value from
    // the settings.
    m_settings.ReadCentre([this](const std::string& centre) {
        // What the user typed meanwhile stays.
        if (!ApplyButton->isEnabled())
            Edit_Centre->setText(QString::fromStdString(centre));
    });
}

void TSet_msgform::ShowChoice(const SmsSettingsChoice& choice)
{
    // A statusReport of 0 checks On and any other value checks Off.
    Edit_Centre->setText(QString::fromStdString(choice.centre));
    ComboBox_Validity->setCurrentIndex(choice.validity);
    (choice.statusReport == 0 ? Radio_ReportOn : Radio_ReportOff)->setChecked(true);
    ComboBox_SaveLocation->setCurrentIndex(choice.saveLocation);
}

SmsSettingsChoice TSet_msgform::Shown() const
{
    SmsSettingsChoice choice;
    choice.centre = Edit_Centre->text().toStdString();
    choice.validity = ComboBox_Validity->currentIndex();
    // Off checked gives 1 and anything else 0, the reverse of ShowChoice.
    choice.statusReport = Radio_ReportOff->isChecked() ? 1 : 0;
    choice.saveLocation = ComboBox_SaveLocation->currentIndex();
    return choice;
}

void TSet_msgform::EnableApply()
{
    ApplyButton->setEnabled(true);
}

void TSet_msgform::ApplyButtonClick()
{
    // Apply goes off before the settings run so it stays off until the next edit; each returned
    // text id is shown in its own information box, in order.
    ApplyButton->setEnabled(false);
    m_settings.Apply(Shown(), m_deviceState, [this](const std::vector<MsgId>& texts) {
        for (MsgId text : texts)
            ShowMessageBox(window(), GetString(text), BoxKind::Information);
    });
}

void TSet_msgform::CancelButtonClick()
{
    // Cancel restores nothing itself; the next show reloads the controls from the settings.
    if (m_backToMenu)
        m_backToMenu();
    hide();
}
