/*
 * Builds the settings menu: a background panel and a column of six buttons defined by the kButtons
 * table, each wired to ButtonClick with its index and watched by eventFilter. ButtonClick selects
 * the button (bold caption plus the selection lock), raises the page registered for it, re-enables
 * the first five buttons and, for the network, security and SMS pages, sets their device controls.
 * It uses the state last passed to DeviceStateChanged and the network page's data-busy mark for
 * this. The restore button only raises and selects its page. OpenFromNavigation is the main
 * window's way in and ends in the profile button's click.
 */
#include "settings/Ui_setmenufrm.h"

#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "settings/Ui_setnetfrm.h"
#include "settings/Ui_setsecurityfrm.h"
#include "ui_common/FormSkin.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <QEvent>
#include <QLineEdit>
#include <QComboBox>

namespace theme = controls::theme;

namespace {

constexpr DeviceState kReady = DeviceState::Ready;

struct ButtonDefinition {
    const char* name;
    int top;
    MsgId caption;
    const char* skinKey;
};

// Row order must follow the Button enum, because the loop casts the row index to Button and stores
// the button at that index.
const ButtonDefinition kButtons[TSetMenuForm::ButtonCount] = {
    {"CfgfileButton", 36, 3155_msg, "SETMENU.CFGFILEBUTTON"},
    {"NetcfgButton", 77, 3020_msg, "SETMENU.NETCFGBUTTON"},
    {"SafecfgButton", 119, 3019_msg, "SETMENU.SAFECFGBUTTON"},
    {"MsgcfgButton", 159, 3021_msg, "SETMENU.MSGCFGBUTTON"},
    {"SoundcfgButton", 200, 3022_msg, "SETMENU.SOUNDCFGBUTTON"},
    {"RestorecfgButton", 241, 3173_msg, "SETMENU.SOUNDCFGBUTTON"},
};

void SetBold(QWidget* widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

TSetMenuForm::TSetMenuForm(QWidget* contentPanel)
    : QWidget(contentPanel)
{
    setObjectName(QStringLiteral("TSetMenuForm"));
    setGeometry(0, 0, kWidth, kHeight);
    auto* background = new controls::TImPanel(this);
    background->setObjectName(QStringLiteral("SetMenuFrmBKImage"));
    background->setGeometry(0, 0, kWidth - 2, kHeight - 2);
    background->SetFill(theme::window);

    // The background binding goes first, then one binding per button; all of them are passed to
    // ApplyStartupSkin only once every button exists.
    std::vector<SkinBinding> bindings{{QStringLiteral("SETMENU.BKIMAGE"), background}};
    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonDefinition& definition = kButtons[i];
        auto* button = new controls::TImButton(this, controls::TImButton::Look::Secondary);
        button->setObjectName(QString::fromLatin1(definition.name));
        button->setGeometry(6, definition.top, 170, 30);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(theme::font(9));
        button->setText(GetString(definition.caption));
        // Only the restore button uses theme::accent as its hot text colour; the others use
        // accentHover.
        button->SetHotTextColor(i == Restorecfg ? theme::accent : theme::accentHover);
        // This form's eventFilter sees each button's events before the button does, which is what
        // makes the selection lock work.
        button->installEventFilter(this);
        // The index is captured by value, so each button reports its own Button value.
        connect(button, &QAbstractButton::clicked, this, [this, i] { ButtonClick(static_cast<Button>(i)); });
        m_buttons[static_cast<std::size_t>(i)] = button;
        bindings.push_back({QString::fromLatin1(definition.skinKey), button});
    }
    ApplyStartupSkin(bindings);
}

void TSetMenuForm::SetPage(Button button, QWidget* page)
{
    // Assigning again replaces the earlier page. A null page is allowed; BringToFront then does
    // nothing.
    m_pages[button] = page;
}

void TSetMenuForm::SetNetworkPage(TSet_netform* page)
{
    // A typed pointer is kept as well, so PrepareDevicePage can call page-specific methods.
    m_network = page;
    SetPage(Netcfg, page);
}

void TSetMenuForm::SetSecurityPage(TSet_securityform* page)
{
    m_security = page;
    SetPage(Safecfg, page);
}

bool TSetMenuForm::eventFilter(QObject* watched, QEvent* event)
{
    // The selection lock: the selected button paints and hovers, but a click does nothing.
    const bool mouseButton = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                             || event->type() == QEvent::MouseButtonDblClick;
    // Swallowing press, release and double-click means the selected button never emits clicked,
    // while hover and paint still get through. Before the first Select nothing is blocked, even
    // though m_selected starts as Cfgfile.
    if (mouseButton && m_hasSelection && watched == m_buttons[m_selected])
        return true;
    return QWidget::eventFilter(watched, event);
}

void TSetMenuForm::Select(Button button)
{
    // Exactly one caption is bold, so the previous selection loses its bold.
    for (int i = 0; i < ButtonCount; ++i)
        SetBold(m_buttons[static_cast<std::size_t>(i)], i == button);
    m_selected = button;
    m_hasSelection = true;
}

void TSetMenuForm::BringToFront(QWidget* page)
{
    if (!page)
        return;
    // Hiding and then showing gives the page a fresh showEvent each time it comes forward, so the
    // network page, for example, reads its settings again; raise then puts it above its sibling
    // pages.
    page->hide();
    page->show();
    page->raise();
}

void TSetMenuForm::ButtonClick(Button button)
{
    // The restore page is raised before it is selected, and it skips both the re-enabling of
    // buttons and the device preparation.
    if (button == Restorecfg) {
        BringToFront(m_pages[Restorecfg]);
        Select(Restorecfg);
        return;
    }
    Select(button);
    BringToFront(m_pages[button]);
    // The loop runs from Cfgfile to Soundcfg by enum order, so the restore button is left as it
    // is.
    for (int i = Cfgfile; i <= Soundcfg; ++i)
        m_buttons[static_cast<std::size_t>(i)]->setEnabled(true);
    PrepareDevicePage(button);
}

std::optional<bool> TSetMenuForm::DeviceControlsEnabled() const
{
    // Data busy wins over the device state: if the device is Ready and a data connection is
    // active, the result is false. If the device is Ready and no data connection is active, the
    // result is true. Any other state gives nullopt, meaning the page's controls stay as they are.
    if (TSet_netform::DataBusy())
        return false;
    if (m_deviceState == kReady)
        return true;
    return std::nullopt;
}

void TSetMenuForm::PrepareDevicePage(Button button)
{
    const std::optional<bool> enabled = DeviceControlsEnabled();
    switch (button) {
    case Safecfg:
        // Testing the optional checks only that it holds a value; nullopt skips the call, and
        // *enabled then carries the true or false.
        if (m_security && enabled)
            m_security->SetPinControlsEnabled(*enabled);
        break;
    case Netcfg:
        if (m_network && enabled)
            m_network->SetGroupsEnabled(*enabled);
        break;
    case Msgcfg:
        // The SMS settings page's service centre and storage, found by their names.
        if (m_pages[Msgcfg] && m_deviceState == kReady) {
            for (const char* name : {"Edit_MSGCen", "Combo_SMSStore"}) {
                if (auto* control = m_pages[Msgcfg]->findChild<QWidget*>(QString::fromLatin1(name))) {
                    control->setEnabled(true);
                    QPalette palette = control->palette();
                    palette.setColor(QPalette::Base, Qt::white);
                    control->setPalette(palette);
                }
            }
        }
        break;
    default:
        break;
    }
}

void TSetMenuForm::OpenFromNavigation()
{
    for (int i = Cfgfile; i <= Soundcfg; ++i)
        m_buttons[static_cast<std::size_t>(i)]->setEnabled(true);
    SetBold(m_buttons[Cfgfile], true);
    // The security page is prepared whatever page was shown before. The profile click then selects
    // and raises the profile page, and because it calls ButtonClick directly, the selection lock
    // does not block it.
    if (const std::optional<bool> enabled = DeviceControlsEnabled(); m_security && enabled)
        m_security->SetPinControlsEnabled(*enabled);
    CfgfileButtonClick();
}
