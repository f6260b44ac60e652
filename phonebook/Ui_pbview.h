#pragma once

#include "engine/phonebook/ContactRecord.h"

#include <QString>
#include <QWidget>

#include <functional>

class CardEngine;
class QLabel;

namespace controls {
class TImButton;
}

// A read-only view of one contact, docked in the content panel: storage, name, group, mobile,
// home, phone 1 and e-mail.
class TFrmViewPB : public QWidget {
    Q_OBJECT

public:
    TFrmViewPB(QWidget* contentPanel, CardEngine& engine);

    void SetTitleHooks(std::function<QString()> title, std::function<void(const QString&)> showTitle);
    void ShowContact(const ContactRecord& record);
    // The value shown beside a label (by the label's message number).
    QString ShownValue(int field) const;

    enum Field { Storage, Name, Group, Mobile, Home, Phone1, Email, FieldCount };
    QLabel* Values[FieldCount] = {};
    controls::TImButton* BtOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CardEngine& m_engine;
    std::function<QString()> m_title;
    std::function<void(const QString&)> m_showTitle;
    QString m_savedTitle;
};
