#pragma once

#include "controls/Theme.h"

#include <QPalette>
#include <QWidget>

// Makes page a page of the main window's content panel: its size, covering the panel's own
// picture with the window colour.
inline void PlaceOnContentPanel(QWidget* page, QWidget* contentPanel)
{
    if (contentPanel)
        page->setGeometry(contentPanel->rect());
    page->setAutoFillBackground(true);
    QPalette background = page->palette();
    background.setColor(QPalette::Window, controls::theme::window);
    page->setPalette(background);
}
