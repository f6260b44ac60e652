/*
 * Builds a frameless, fixed-size About dialog by hand, with every child placed at absolute pixel
 * positions. It has a bordered background panel, a caption panel that stands in for the missing
 * title bar, a close glyph that rejects the dialog, a decorative logo, and the product, version
 * and legal labels. An OK button accepts it. Colours come from the theme; the label colours are
 * applied through a style sheet keyed on object names. ShowAboutBox builds a box on the stack and
 * runs it modally through the dialog service.
 */
#include "app/about/TAboutBox.h"

#include "controls/Glyph.h"
#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"
#include "ui_common/DialogService.h"
#include "ui_common/TResStringManager.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 230;
constexpr int kCaptionHeight = 30;
// Shown when the program did not set its application version.
constexpr char kReleaseVersion[] = "0.1.0";

// Falls back to kReleaseVersion only when the application version is empty: unset gives "0.1.0",
// while "2.3" is returned unchanged.
QString ProductVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromLatin1(kReleaseVersion) : version;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setFixedSize(kWidth, kHeight);
    setWindowTitle(GetString(1053_msg));

    // The background is created first because Qt stacks siblings in creation order, so every later
    // child is painted above it.
    auto* background = new controls::TImPanel(this);
    background->setGeometry(0, 0, kWidth, kHeight);
    background->SetFill(controls::theme::surface);
    background->SetOutline(controls::theme::border);

    auto* caption = new controls::TImPanel(this);
    caption->setGeometry(0, 0, kWidth, kCaptionHeight);
    caption->SetFill(controls::theme::titleBar);
    caption->SetCaption(GetString(1053_msg));
    caption->EnableCaptionDrag();

    auto* close = new controls::TImImage(this, controls::Glyph::Close);
    close->setObjectName(QStringLiteral("ImImage_Close"));
    // x = 340 - 28 = 312, so the 22-pixel box ends at 334, 6 pixels inside the right edge, and 4 +
    // 22 + 4 centres it in the 30-pixel caption.
    close->setGeometry(kWidth - 28, 4, 22, 22);
    close->SetGlyphColour(controls::theme::titleText);
    close->SetHoverFill(controls::theme::danger);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* logo = new controls::TImImage(this, controls::Glyph::Logo);
    logo->setGeometry(22, kCaptionHeight + 20, 44, 44);
    logo->SetGlyphColour(controls::theme::accent);
    // The logo is only decoration; disabled and transparent to the mouse, it never takes clicks
    // from what lies under it.
    logo->setEnabled(false);
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label_Product = new QLabel(GetString(1001_msg), this);
    Label_Product->setObjectName(QStringLiteral("Label_Product"));
    Label_Product->setGeometry(80, kCaptionHeight + 18, kWidth - 100, 26);
    Label_Product->setFont(controls::theme::font(14, true));

    // The resource string is a template whose %1 receives the product version.
    Label_Version = new QLabel(GetString(1193_msg).arg(ProductVersion()), this);
    Label_Version->setObjectName(QStringLiteral("Label_Version"));
    Label_Version->setGeometry(80, kCaptionHeight + 44, kWidth - 100, 20);

    Label_Legal = new QLabel(GetString(1194_msg), this);
    Label_Legal->setObjectName(QStringLiteral("Label_Legal"));
    Label_Legal->setGeometry(22, kCaptionHeight + 80, kWidth - 44, 72);
    Label_Legal->setWordWrap(true);
    Label_Legal->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new controls::TImButton(this, controls::TImButton::Look::Primary);
    ok->setObjectName(QStringLiteral("ImButton_OK"));
    ok->setText(GetString(1195_msg));
    // x = 340 - 22 - 88 = 230 and y = 230 - 44 = 186, so the button's right edge at 318 lines up
    // with the legal text (22 + 296), and its bottom sits 16 pixels above the dialog's.
    ok->setGeometry(kWidth - 22 - 88, kHeight - 44, 88, 28);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);

    // The selectors match the object names set above, so renaming a label drops its colour.
    setStyleSheet(QStringLiteral("#Label_Product { color: %1; } #Label_Version, #Label_Legal { color: %2; font-size: 9pt; }")
                      .arg(controls::theme::text.name(), controls::theme::textMuted.name()));
}

void ShowAboutBox(QWidget* owner)
{
    // The box lives only for this call and is destroyed when the function returns.
    TAboutBox box(owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    GetDialogService().ExecModal(box);
}
