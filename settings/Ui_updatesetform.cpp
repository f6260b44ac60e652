/*
 * Lays out the update page: a bold version caption, a wrapped hint and a rich-text link placed
 * just under the hint. It then applies the shared control layout and the startup skin images.
 */
#include "settings/Ui_updatesetform.h"

#include "controls/Theme.h"
#include "ui_common/ControlLayout.h"
#include "ui_common/FormSkin.h"
#include "ui_common/TResStringManager.h"

#include <QLabel>

namespace theme = controls::theme;

TSet_updateform::TSet_updateform(QWidget* contentPanel, const QUrl& releasePage)
    : TSettingsPage(contentPanel, "TSet_updateform", 3173_msg, false)
{
    const QRect body = Body();
    // The caption is two resource strings joined with no separator.
    m_version = new QLabel(GetString(1065_msg) + GetString(1068_msg), this);
    m_version->setObjectName(QStringLiteral("Label_PCSoftwareVersionCaption"));
    m_version->setFont(theme::font(11, true));
    m_version->setGeometry(body.left(), body.top() + 6, body.width(), 24);

    m_hint = new QLabel(GetString(3174_msg), this);
    m_hint->setObjectName(QStringLiteral("Label_1stHint"));
    m_hint->setWordWrap(true);
    m_hint->setGeometry(body.left(), body.top() + 44, body.width(), 20);

    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("LumoUrlLabel1"));
    // The HTML-escaped address fills both the href and the visible text, coloured with the theme
    // accent. Because external links are opened, a click goes straight to the desktop's handler.
    m_link->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%1</a>")
                        .arg(releasePage.toString().toHtmlEscaped(), theme::accent.name()));
    m_link->setTextFormat(Qt::RichText);
    m_link->setOpenExternalLinks(true);
    m_link->setToolTip(GetString(3212_msg));
    // Placed from the hint's geometry, so the link moves with the hint.
    m_link->setGeometry(body.left(), m_hint->geometry().bottom() + 1, body.width(), 22);

    ApplyControlLayout(this);
    // The title and form widgets are found among this page's children by object name; findChild
    // gives null for any name that is absent.
    ApplyStartupSkin({{QStringLiteral("SETSOUND.TITLEIMAGE"), findChild<QWidget*>(QStringLiteral("ImageTitle"))},
                      {QStringLiteral("SETSOUND.BKIMAGE"), findChild<QWidget*>(QStringLiteral("ImageForm"))}});
}
