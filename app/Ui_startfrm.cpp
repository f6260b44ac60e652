/*
 * Builds the start-up splash: a frameless, always-on-top window with a skinned background and five
 * text labels from the language pack, centred on the primary screen. The labels are created hidden
 * and are shown only when the skin has a background picture for the splash. ShowNow puts the
 * splash on screen and paints it at once.
 */
#include "app/Ui_startfrm.h"

#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "platform/FaceManager.h"
#include "ui_common/FormSkin.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

TStartForm::TStartForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("StartForm"));
    setFixedSize(kWidth, kHeight);

    // The background fills the whole fixed-size window. It is created before the labels, so the
    // labels stack above it.
    m_background = new controls::TImPanel(this);
    m_background->setObjectName(QStringLiteral("Image_Background"));
    m_background->setGeometry(rect());
    m_background->show();

    m_productName = MakeLabel("Label_ProductName", QRect(24, 24, 336, 28));
    m_versionCaption = MakeLabel("Label_PcSoftwareVersionCaption", QRect(24, 150, 160, 18));
    m_version = MakeLabel("Label_Version", QRect(184, 150, 176, 18));
    m_legal = MakeLabel("Label_Legal", QRect(24, 196, 336, 18));
    m_progress = MakeLabel("Label_Progress", QRect(24, 174, 336, 18));

    m_productName->setText(GetString(1001_msg));
    m_versionCaption->setText(GetString(1065_msg));
    m_version->setText(GetString(1068_msg));
    m_legal->setText(GetString(1050_msg));
    m_progress->setText(GetString(1069_msg));
    ApplySkin();
    // Without a skin picture under the background's START key, the labels stay hidden.
    if (HasSkinnedBackground())
        ShowLabels();

    // Moves the window so its centre meets the centre of the screen's available area. With no
    // primary screen, the position is left as it is.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QLabel* TStartForm::MakeLabel(const char* name, const QRect& geometry)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    // Stays hidden until ShowLabels, so an unskinned splash shows no text.
    label->hide();
    return label;
}

void TStartForm::ApplySkin()
{
    const auto key = [](const QWidget* control) { return SkinKey("START", control); };
    ApplyStartupSkin({
        {key(m_background), m_background},
        {key(m_productName), m_productName},
        // The version caption's key keeps the skin's own spelling.
        {QStringLiteral("START.LABEL_PCSPFTWAREVERSIONCAPTION"), m_versionCaption},
        {key(m_version), m_version},
        {key(m_legal), m_legal},
        {key(m_progress), m_progress},
    });
}

bool TStartForm::HasSkinnedBackground() const
{
    const FaceManager* skin = faceManager();
    // Also false when there is no face manager at all.
    return skin && !skin->Image(SkinKey("START", m_background)).isNull();
}

void TStartForm::ShowLabels()
{
    // The skin's picture leaves room for the texts, which come from the language pack.
    const QColor text = controls::theme::titleText;
    for (QLabel* label : {m_productName, m_versionCaption, m_version, m_legal, m_progress}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
        label->setFont(controls::theme::font(9));
        label->show();
    }
    // Set after the loop so that it replaces the loop's 9-point font for the product name only.
    m_productName->setFont(controls::theme::font(18, true));
}

void TStartForm::ShowNow()
{
    show();
    raise();
    // repaint paints synchronously, so the splash appears even before the event loop runs.
    repaint();
}
