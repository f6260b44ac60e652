/*
 * Settings page with one row per alert sound (name, current file, and play, choose and default
 * buttons) and the start-up check boxes. It edits a SoundChoices copy and the StartupOptions, and
 * nothing reaches the config until Apply. showEvent reloads both each time the page appears and
 * disables Apply. Each edit enables Apply through Changed. ApplyButtonClick stores the sounds,
 * saves the config, then applies the start-up options.
 */
#include "sound/Ui_setsoundfrm.h"

#include "controls/TImButton.h"
#include "controls/Theme.h"
#include "engine/settings/Settings.h"
#include "settings/SettingsHost.h"
#include "settings/Ui_updatefrm.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

namespace theme = controls::theme;

namespace {

constexpr BoxKind kKindInfo = BoxKind::Information;
constexpr int kRowHeight = 28;

// The order must match AlertSound, since the row loop indexes this array by the enum's value.
const MsgId kSoundNames[] = {3198_msg, 3199_msg, 3200_msg, 3201_msg};

controls::TImButton* SmallButton(QWidget* parent, MsgId text, const char* name, const QRect& geometry)
{
    auto* button = new controls::TImButton(parent, controls::TImButton::Look::Secondary);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(GetString(text));
    button->setGeometry(geometry);
    return button;
}

} // namespace

TSet_soundform::TSet_soundform(QWidget* contentPanel, SettingsHost& host, StartupOptions options,
                               TSetDownloadForm* launcher)
    : TSettingsPage(contentPanel, "TSet_soundform", 3022_msg, true)
    , m_host(host)
    , m_options(std::move(options))
    , m_launcher(launcher)
{
    CancelButton()->setText(GetString(1183_msg));
    const QRect body = Body();
    AddHeading(3197_msg, body.top());
    for (int i = 0; i < static_cast<int>(AlertSound::Count); ++i) {
        const auto sound = static_cast<AlertSound>(i);
        // Rows are 28 pixels apart below a 24-pixel heading: row 0 at top + 24, row 3 at top +
        // 108.
        const int top = body.top() + 24 + i * kRowHeight;
        auto* name = new QLabel(GetString(kSoundNames[i]), this);
        name->setGeometry(body.left(), top, 132, 24);
        Row& row = m_rows[Index(sound)];
        row.file = new QLabel(this);
        row.file->setObjectName(QStringLiteral("Label_SoundFile"));
        row.file->setGeometry(body.left() + 136, top, 90, 24);
        QPalette palette = row.file->palette();
        palette.setColor(QPalette::WindowText, theme::textMuted);
        row.file->setPalette(palette);
        // The buttons are right-aligned with 4-pixel gaps: play ends at right - 128, choose runs
        // from right - 124 to right - 54, and default ends at the right edge.
        row.play = SmallButton(this, 3203_msg, "ImButton_Play", QRect(body.right() - 180, top, 52, 24));
        row.choose = SmallButton(this, 3202_msg, "ImButton_Choose", QRect(body.right() - 124, top, 70, 24));
        row.reset = SmallButton(this, 3204_msg, "ImButton_Default", QRect(body.right() - 50, top, 50, 24));
        // Each lambda captures its own sound by value.
        connect(row.play, &QAbstractButton::clicked, this, [this, sound] { PlayClick(sound); });
        connect(row.choose, &QAbstractButton::clicked, this, [this, sound] { ChooseClick(sound); });
        connect(row.reset, &QAbstractButton::clicked, this, [this, sound] { DefaultClick(sound); });
    }

    // The start-up section starts 10 pixels below the fourth sound row.
    const int startupTop = body.top() + 24 + 4 * kRowHeight + 10;
    AddHeading(3207_msg, startupTop);
    m_launch = new QCheckBox(GetString(3169_msg), this);
    m_launch->setObjectName(QStringLiteral("chkLaunchAutoWindows"));
    m_launch->setGeometry(body.left(), startupTop + 24, body.width(), 22);
    m_autoConnect = new QCheckBox(GetString(3170_msg), this);
    m_autoConnect->setObjectName(QStringLiteral("chkAutoConnectInternet"));
    // The connect and update boxes stay hidden, yet their values are still read and applied; only
    // the launch box is visible.
    m_autoConnect->hide();
    m_autoUpdate = new QCheckBox(GetString(3171_msg), this);
    m_autoUpdate->setObjectName(QStringLiteral("chkAutoCheckUpdate"));
    m_autoUpdate->hide();
    // clicked fires only on user clicks, not on setChecked, so filling the boxes in showEvent does
    // not enable Apply.
    for (QCheckBox* box : {m_launch, m_autoConnect, m_autoUpdate})
        connect(box, &QCheckBox::clicked, this, &TSet_soundform::Changed);
    connect(ApplyButton(), &QAbstractButton::clicked, this, &TSet_soundform::ApplyButtonClick);

    ApplyStartupSkin({{QStringLiteral("SETSOUND.BTAPPLY"), ApplyButton()},
                      {QStringLiteral("SETSOUND.BTCANCEL"), CancelButton()},
                      {QStringLiteral("SETSOUND.TITLEIMAGE"), findChild<QWidget*>(QStringLiteral("ImageTitle"))},
                      {QStringLiteral("SETSOUND.BKIMAGE"), findChild<QWidget*>(QStringLiteral("ImageForm"))},
                      {QStringLiteral("SETNET.CHECKBOXAUTOUPDATE"), m_launch}});
    m_options.CheckStartup();
    ApplyButton()->setEnabled(false);
}

void TSet_soundform::showEvent(QShowEvent* event)
{
    TSettingsPage::showEvent(event);
    // Read may rewrite app.ini's launch flag to match the entry.
    const StartupOptionValues values = m_options.Read();
    m_launch->setChecked(values.launchAtLogin);
    m_autoConnect->setChecked(values.autoConnect);
    m_autoUpdate->setChecked(values.autoCheckUpdate);
    // Reloading from the config discards choices that were never applied.
    m_choices.Load(AllConfig());
    for (int i = 0; i < static_cast<int>(AlertSound::Count); ++i)
        ShowSound(static_cast<AlertSound>(i));
    ApplyButton()->setEnabled(false);
}

void TSet_soundform::ShowSound(AlertSound sound)
{
    Row& row = m_rows[Index(sound)];
    const QString path = m_choices.Path(sound);
    // A factory sound shows the default button's own text. The name is elided in the middle to fit
    // the 90-pixel label, and the full path goes in the tooltip.
    const QString name = m_choices.IsFactory(sound) ? GetString(3204_msg) : QFileInfo(path).fileName();
    row.file->setText(row.file->fontMetrics().elidedText(name, Qt::ElideMiddle, row.file->width()));
    row.file->setToolTip(path);
    // The default button is disabled while the sound is already the factory one.
    row.reset->setEnabled(!m_choices.IsFactory(sound));
}

void TSet_soundform::Changed()
{
    ApplyButton()->setEnabled(true);
}

QString TSet_soundform::ChooseFile(AlertSound sound)
{
    // When m_chooseFile is set, it replaces the dialog.
    if (m_chooseFile)
        return m_chooseFile(sound);
    const QString current = m_choices.Path(sound);
    // A path starting with '.' gives the dialog no start folder, so it uses its own.
    const QString folder = current.startsWith(QLatin1Char('.')) ? QString() : QFileInfo(current).absolutePath();
    return QFileDialog::getOpenFileName(m_host.MainWindow(), GetString(3206_msg), folder,
                                        PlayableSoundFilter(GetString(3205_msg)));
}

void TSet_soundform::ChooseClick(AlertSound sound)
{
    const QString path = ChooseFile(sound);
    if (path.isEmpty())
        return;
    m_choices.Choose(sound, path);
    ShowSound(sound);
    Changed();
}

void TSet_soundform::PlayClick(AlertSound sound)
{
    // The preview plays the current choice, applied or not.
    m_host.PreviewSound(m_choices.Path(sound));
}

void TSet_soundform::DefaultClick(AlertSound sound)
{
    m_choices.Reset(sound);
    ShowSound(sound);
    Changed();
}

void TSet_soundform::ApplyButtonClick()
{
    const StartupOptionValues values{m_launch->isChecked(), m_autoConnect->isChecked(), m_autoUpdate->isChecked()};
    // The launcher learns the update choice before anything is saved.
    if (m_launcher)
        m_launcher->StartCheck(values.autoCheckUpdate);
    m_choices.Store(AllConfig());
    SaveAllConfig();
    // An autostart folder that cannot be written leaves Apply on, as there is more to do.
    if (!m_options.Apply(values))
        return;
    // The confirmation and the disabled Apply come only after the entry was changed.
    ShowMessageBox(m_host.MainWindow(), GetString(3033_msg), kKindInfo);
    ApplyButton()->setEnabled(false);
}
