/*
 * Gives a service page the shared look and returns its left column, which the caller fills and
 * lays out.
 */
#include "services/ServicePage.h"

#include "controls/TImPanel.h"
#include "controls/Theme.h"

#include <QPalette>

namespace {

constexpr int kLeftWidth = 196;

} // namespace

controls::TImPanel* SetUpServicePage(QWidget* page)
{
    // Without auto-fill the palette's Window colour is never painted behind the page.
    page->setAutoFillBackground(true);
    QPalette background = page->palette();
    background.setColor(QPalette::Window, controls::theme::window);
    page->setPalette(background);

    auto* left = new controls::TImPanel(page);
    left->setObjectName(QStringLiteral("LeftImage"));
    left->SetFill(controls::theme::surface);
    left->setFixedWidth(kLeftWidth);
    return left;
}
