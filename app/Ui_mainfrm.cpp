#include "app/Ui_mainfrm.h"

#include "controls/CaptionDrag.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/ControlLayout.h"
#include "ui_common/FindFirstMatch.h"
#include "ui_common/FormSkin.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

using controls::Glyph;
using controls::TImButton;
using controls::TImImage;
using controls::TImPanel;
namespace theme = controls::theme;

namespace {

constexpr int kTitleHeight = 36;
constexpr int kToolsTop = kTitleHeight;
constexpr int kToolsHeight = 86;
constexpr int kStatusHeight = 30;
constexpr int kContentTop = kToolsTop + kToolsHeight;
constexpr int kStatusTop = TMainform::kHeight - kStatusHeight;

struct PageDefinition {
    const char* buttonName;
    const char* captionName;
    MsgId caption; // also the button's hint
    Glyph glyph;
};

const PageDefinition kPages[TMainform::PageCount] = {
    {"InternetButton", "lblInternet", 1003_msg, Glyph::Globe},
    {"StkButton", "lblStk", 1099_msg, Glyph::Account},
    {"MsgButton", "lblMsg", 1005_msg, Glyph::Message},
    {"PonebookButton", "lblPonebook", 1006_msg, Glyph::Contacts},
    {"CallhisButton", "lblCallhis", 1008_msg, Glyph::Statistics},
    {"ConfigButton", "lblConfig", 1007_msg, Glyph::Settings},
    {"HelpButton", "lblHelp", 1009_msg, Glyph::Help},
};

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    SetTextColour(label, colour);
    return label;
}

// The key of a control's skin image: the window prefix, a dot and the name in capitals.
QString SkinKey(const QWidget* control)
{
    return QStringLiteral("MAIN.") + control->objectName().toUpper();
}

} // namespace

TMainform::TMainform(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Mainform"));
    setFixedSize(kWidth, kHeight);
    FormCreate();
}

void TMainform::FormCreate()
{
    m_bgImage = new TImPanel(this);
    m_bgImage->setObjectName(QStringLiteral("BgImage"));
    m_bgImage->setGeometry(0, 0, kWidth, kHeight);
    m_bgImage->SetFill(theme::window);
    m_bgImage->SetOutline(theme::border);
    CreateTitleBar();
    CreateNavigationRow();
    CreateContentPanel();
    CreateStatusBar();

    ApplySkin();
    ApplyControlLayout(this);
    m_titleLabel->move(m_titleLogo->geometry().right() + 1 + 5, m_titleLabel->y());
    FillTexts();
    DisableAllTools();
    EnableAllTools();
    HighlightCaption(m_currentPage);
}

void TMainform::CreateTitleBar()
{
    m_titleBar = new TImPanel(this);
    m_titleBar->setObjectName(QStringLiteral("ImPanel_Title"));
    m_titleBar->setGeometry(0, 0, kWidth, kTitleHeight);
    m_titleBar->SetFill(theme::titleBar);
    m_titleBar->EnableCaptionDrag();

    m_titleLogo = new TImImage(m_titleBar, Glyph::Logo);
    m_titleLogo->setObjectName(QStringLiteral("ImImage_Title_Logo"));
    m_titleLogo->setGeometry(12, 7, 22, 22);
    m_titleLogo->SetGlyphColour(theme::titleText);
    m_titleLogo->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_titleLabel = MakeLabel(m_titleBar, "Label_Title", theme::font(10.5, true), theme::titleText);
    m_titleLabel->setGeometry(39, 0, 400, kTitleHeight);
    m_titleLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    new controls::CaptionDrag(m_titleLabel);

    m_titleMin = new TImImage(m_titleBar, Glyph::Minimise);
    m_titleMin->setObjectName(QStringLiteral("ImImage_Title_Min"));
    m_titleMin->setGeometry(kWidth - 76, 5, 34, 26);
    m_titleMin->SetGlyphColour(theme::titleText);
    m_titleMin->SetHoverFill(QColor(255, 255, 255, 48));
    connect(m_titleMin, &TImImage::clicked, this, &TMainform::ImImage_Title_MinClick);

    m_titleClose = new TImImage(m_titleBar, Glyph::Close);
    m_titleClose->setObjectName(QStringLiteral("ImImage_Title_Close"));
    m_titleClose->setGeometry(kWidth - 40, 5, 34, 26);
    m_titleClose->SetGlyphColour(theme::titleText);
    m_titleClose->SetHoverFill(theme::danger);
    connect(m_titleClose, &TImImage::clicked, this, &TMainform::ImImage_Title_CloseClick);
}

void TMainform::CreateNavigationRow()
{
    m_toolsPanel = new TImPanel(this);
    m_toolsPanel->setObjectName(QStringLiteral("ImPanel_Tools"));
    m_toolsPanel->setGeometry(0, kToolsTop, kWidth, kToolsHeight);
    m_toolsPanel->SetFill(theme::surface);

    auto* divider = new TImPanel(this);
    divider->setObjectName(QStringLiteral("ImPanel_ToolsDivider"));
    divider->setGeometry(0, kContentTop - 1, kWidth, 1);
    divider->SetFill(theme::divider);

    const int cellWidth = kWidth / PageCount;
    const int rowLeft = (kWidth - cellWidth * PageCount) / 2;
    for (int page = 0; page < PageCount; ++page) {
        const PageDefinition& definition = kPages[page];
        const int cellLeft = rowLeft + page * cellWidth;

        auto* button = new TImButton(m_toolsPanel, TImButton::Look::Tile);
        button->setObjectName(QString::fromLatin1(definition.buttonName));
        button->SetGlyph(definition.glyph);
        button->setCheckable(true);
        button->setAutoExclusive(false);
        button->setGeometry(cellLeft + (cellWidth - 56) / 2, 8, 56, 46);
        connect(button, &TImButton::clicked, this, [this, page] { OpenPage(static_cast<Page>(page)); });
        m_pageButtons[page] = button;

        QLabel* caption = MakeLabel(m_toolsPanel, definition.captionName, theme::font(9), theme::text);
        caption->setGeometry(cellLeft, 58, cellWidth, 20);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_pageCaptions[page] = caption;
    }
}

void TMainform::CreateContentPanel()
{
    m_contentPanel = new TImPanel(this);
    m_contentPanel->setObjectName(QStringLiteral("ImPanel_Content"));
    m_contentPanel->setGeometry(0, kContentTop, kWidth, kStatusTop - kContentTop);
    m_contentPanel->SetFill(theme::window);

    auto* emblem = new TImImage(m_contentPanel, Glyph::Logo);
    emblem->setObjectName(QStringLiteral("ImImage_Welcome"));
    emblem->setGeometry((kWidth - 72) / 2, 70, 72, 72);
    emblem->SetGlyphColour(theme::accent);
    emblem->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_welcomeLabel = MakeLabel(m_contentPanel, "Label_Welcome", theme::font(15, true), theme::text);
    m_welcomeLabel->setGeometry(40, 156, kWidth - 80, 30);
    m_welcomeLabel->setAlignment(Qt::AlignCenter);

    m_identifierLabel = MakeLabel(m_contentPanel, "Label_Identifier", theme::font(10), theme::textMuted);
    m_identifierLabel->setGeometry(40, 190, kWidth - 80, 44);
    m_identifierLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_identifierLabel->setWordWrap(true);
}

void TMainform::CreateStatusBar()
{
    m_statusBar = new TImPanel(this);
    m_statusBar->setObjectName(QStringLiteral("ImPanel_Status"));
    m_statusBar->setGeometry(0, kStatusTop, kWidth, kStatusHeight);
    m_statusBar->SetFill(theme::surface);

    auto* divider = new TImPanel(this);
    divider->setObjectName(QStringLiteral("ImPanel_StatusDivider"));
    divider->setGeometry(0, kStatusTop, kWidth, 1);
    divider->SetFill(theme::divider);

    // The resting look of device state 1 (no card) until the status panel takes the bar over.
    struct StatusIcon {
        const char* name;
        Glyph glyph;
        int left;
        MsgId hint;
    };
    const StatusIcon icons[] = {{"ImImage_Signal", Glyph::Signal, 11, 1070_msg},
                                {"ImImage_Card", Glyph::Card, 518, 1163_msg},
                                {"ImImage_Sim", Glyph::Sim, 539, 1057_msg}};
    for (const StatusIcon& icon : icons) {
        auto* image = new TImImage(m_statusBar, icon.glyph);
        image->setObjectName(QString::fromLatin1(icon.name));
        image->setGeometry(icon.left, 5, 20, 20);
        image->SetGlyphColour(theme::disabled);
        image->setToolTip(GetString(icon.hint));
    }
    m_networkTypeLabel = MakeLabel(m_statusBar, "Label_NetType", theme::font(9), theme::textMuted);
    m_networkTypeLabel->setGeometry(43, 0, 230, kStatusHeight);
    m_networkTypeLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_operatorLabel = MakeLabel(m_statusBar, "Label_Operator", theme::font(9), theme::textMuted);
    m_operatorLabel->setGeometry(288, 0, 76, kStatusHeight);
    m_operatorLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

void TMainform::ApplySkin()
{
    std::vector<SkinBinding> bindings;
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(QLatin1String("qt_")))
            bindings.push_back({SkinKey(control), control});
    }
    ApplyStartupSkin(bindings);
}

void TMainform::FillTexts()
{
    setWindowTitle(GetString(1001_msg));
    RefreshTitle();
    m_welcomeLabel->setText(GetString(1010_msg));
    m_identifierLabel->setText(GetString(1041_msg));
    m_networkTypeLabel->setText(GetString(1082_msg));
    m_networkTypeLabel->setToolTip(GetString(1074_msg));
    m_operatorLabel->setText(GetString(1084_msg));
    m_operatorLabel->setToolTip(GetString(1075_msg));
    for (int page = 0; page < PageCount; ++page) {
        const QString caption = GetString(kPages[page].caption);
        m_pageCaptions[page]->setText(caption);
        m_pageButtons[page]->setToolTip(caption);
    }
}

void TMainform::RefreshTitle(const QString&)
{
    m_titleLabel->setText(GetString(1001_msg));
}

void TMainform::EnableAllTools()
{
    for (int page = 0; page < PageCount; ++page)
        m_pageButtons[page]->setEnabled(page != Account || m_deviceState == 12);
}

void TMainform::DisableAllTools()
{
    for (TImButton* button : m_pageButtons)
        button->setEnabled(false);
}

void TMainform::OpenPage(Page page)
{
    if (page == Help) {
        const QString helpFile = FindFirstMatch(QStringLiteral("help"), QStringLiteral("*.html"));
        if (!helpFile.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath()));
    }
    RefreshTitle();
    m_currentPage = page;
    HighlightCaption(page);
}

void TMainform::HighlightCaption(Page page)
{
    for (int other = 0; other < PageCount; ++other) {
        const bool current = other == page;
        QFont font = m_pageCaptions[other]->font();
        font.setBold(current);
        font.setUnderline(current);
        m_pageCaptions[other]->setFont(font);
        SetTextColour(m_pageCaptions[other], current ? theme::accent : theme::text);
        m_pageButtons[other]->setChecked(current);
    }
}

void TMainform::ImImage_Title_MinClick()
{
    showMinimized();
}

void TMainform::ImImage_Title_CloseClick()
{
    close();
}

void TMainform::closeEvent(QCloseEvent* event)
{
    if (AskMessageBox(this, GetString(1042_msg), 3) == TMessageBoxForm::kResultOk)
        event->accept();
    else
        event->ignore();
}

void TMainform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        OpenPage(Internet);
    }
}
