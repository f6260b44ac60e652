/*
 * Shared phonebook page helpers: text lookup with a one-blank fallback, and docking a page into
 * the content panel on the theme's window colour.
 */
#include "phonebook/PbPage.h"

#include "controls/Theme.h"
#include "ui_common/TResStringManager.h"

#include <QPalette>
#include <QWidget>

QString PbText(MsgId id)
{
    const QString text = GetString(id);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

void DockPage(QWidget* page, QWidget* contentPanel, const QString& windowClass)
{
    page->setObjectName(windowClass);
    // Without a content panel the page keeps its geometry, but its name and background are still
    // set.
    if (contentPanel)
        page->setGeometry(contentPanel->rect());
    page->setAutoFillBackground(true);
    QPalette background = page->palette();
    background.setColor(QPalette::Window, controls::theme::window);
    page->setPalette(background);
}
