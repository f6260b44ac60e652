#pragma once

#include "settings/TSettingsPage.h"

#include <QUrl>

class QLabel;

// Owns the update information page: the program's version, a hint and the link to the
// release page, opened with the desktop's default handler.
class TSet_updateform : public TSettingsPage {
    Q_OBJECT

public:
    TSet_updateform(QWidget* contentPanel, const QUrl& releasePage);

    QLabel* Label_PCSoftwareVersionCaption() const { return m_version; }
    QLabel* LumoUrlLabel1() const { return m_link; }

private:
    QLabel* m_version = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_link = nullptr;
};
