/*
 * Builds the page as a hidden child of the content panel that covers the panel's whole rect.
 */
#include "app/pages/TPlaceholderPage.h"

TPlaceholderPage::TPlaceholderPage(const QString& windowClass, QWidget* contentPanel)
    : QWidget(contentPanel)
{
    setObjectName(windowClass);
    if (contentPanel)
        setGeometry(contentPanel->rect());
    hide();
}
