/*
 * Builds the themed pieces of the entry boxes as named children of a parent, each taking its
 * colours and font from the theme.
 */
#include "ui_common/EntryBoxParts.h"

#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "controls/Theme.h"

#include <QLabel>
#include <QLineEdit>

namespace theme = controls::theme;

namespace entry_box {

controls::TImPanel* MakeBackground(QWidget* parent, const char* name, int width, int height)
{
    auto* panel = new controls::TImPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->SetFill(theme::window);
    panel->SetOutline(theme::titleBar);
    // Covers the whole box from the origin. A title bar made afterwards at the same origin is
    // stacked above it as the later sibling.
    panel->setGeometry(0, 0, width, height);
    return panel;
}

controls::TImPanel* MakeTitleBar(QWidget* parent, const char* name, int width, int height)
{
    auto* panel = new controls::TImPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->SetFill(theme::titleBar);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText, theme::titleText);
    panel->setPalette(pal);
    panel->setGeometry(0, 0, width, height);
    panel->EnableCaptionDrag();
    return panel;
}

controls::TImImage* MakeCloseImage(QWidget* parent, int titleWidth, int titleHeight)
{
    auto* image = new controls::TImImage(parent, controls::Glyph::Close);
    image->setObjectName(QStringLiteral("ImImage_Close"));
    image->SetGlyphColour(theme::titleText);
    image->SetHoverFill(theme::danger);
    // A 24 px wide image 4 px from the right end, inset 3 px top and bottom: a 300 x 30 title
    // gives x 272, y 3, height 24.
    image->setGeometry(titleWidth - 28, 3, 24, titleHeight - 6);
    return image;
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(theme::font(9));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, theme::text);
    label->setPalette(pal);
    return label;
}

QLineEdit* MakeEntry(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setFont(theme::font(10));
    // Fills the four placeholders in order with the #rrggbb names of the theme colours:
    // background, text, border, and the border colour used when focused.
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                       " border-radius: 4px; padding: 0 6px; }"
                                       "QLineEdit:focus { border-color: %4; }")
                            .arg(theme::surface.name(), theme::text.name(), theme::border.name(),
                                 theme::accent.name()));
    return edit;
}

} // namespace entry_box
