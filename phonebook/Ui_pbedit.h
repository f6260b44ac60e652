#pragma once

#include "engine/phonebook/ContactLimits.h"
#include "engine/phonebook/ContactRecord.h"
#include "ui_common/BoxKind.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CardEngine;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TFrmContacts;

namespace controls {
class TImButton;
}

// The contact editor, docked in the content panel: a new contact, a contact of the list, or a
// number saved from an SMS or a call. Its fields follow the chosen storage's field sizes; the
// number fields take only the card's number characters; a SIM name and e-mail keep to what the
// SIM stores. Saves through the phonebook store off the UI thread.
class TFmEditPB : public QWidget {
    Q_OBJECT

public:
    TFmEditPB(QWidget* contentPanel, CardEngine& engine);

    void SetContacts(TFrmContacts* contacts) { m_contacts = contacts; }
    // The main window's title, read and set while the editor is shown.
    void SetTitleHooks(std::function<QString()> title, std::function<void(const QString&)> showTitle);
    // Opens the editor for a new contact of storage (in group when not 0).
    void OpenNew(std::uint8_t storage, std::uint32_t group, bool storageChoice);
    // Opens the editor on a copy of record; its storage cannot change.
    void OpenEdit(const ContactRecord& record);
    // A new contact whose mobile is number, docked in host (the content panel when none);
    // saved(name) is told the name saved.
    void OpenSaveNumber(const QString& number, QWidget* host, bool storageChoice,
                        std::function<void(const QString&)> saved);
    // The card left the ready state: an edit of a SIM contact closes, the storage is PC.
    void CardGone();
    void SetStorageChoiceEnabled(bool enabled);

    // Adapts the fields to the chosen storage's limits and reloads its groups.
    void ApplyStorageLimits();
    // Saves; false (with a message shown) when nothing was saved.
    bool OkClick();
    void CancelClick();
    std::uint8_t ChosenStorage() const;
    bool Editing() const { return m_editing; }
    const ContactRecord& Record() const { return m_record; }

    QLabel* Label_Caption = nullptr;
    QRadioButton* RbPc = nullptr;
    QRadioButton* RbSim = nullptr;
    QRadioButton* RbMe = nullptr;
    QLineEdit* Edit_Name = nullptr;
    QComboBox* ComboBox_Group = nullptr;
    QLineEdit* Edit_Mobile = nullptr;
    QLineEdit* Edit_Home = nullptr;
    QLineEdit* Edit_Phone1 = nullptr;
    QLineEdit* Edit_Phone2 = nullptr;
    QLineEdit* Edit_Phone3 = nullptr;
    QLineEdit* Edit_Email = nullptr;
    QLineEdit* Edit_Web = nullptr;
    QLineEdit* Edit_Note = nullptr;
    controls::TImButton* BtOK = nullptr;
    controls::TImButton* BtCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Open(const ContactRecord& record, bool editing, bool storageChoice, QWidget* host);
    void FillFields();
    void NumberEdited(QLineEdit* field);
    void NameEdited();
    void EmailEdited();
    void Inform(const QString& text, BoxKind kind);
    void Close();
    QLineEdit* NumberField(int entry) const;

    CardEngine& m_engine;
    QPointer<QWidget> m_contentPanel;
    QPointer<TFrmContacts> m_contacts;
    ContactRecord m_record{};
    bool m_editing = false;
    std::function<void(const QString&)> m_saved;
    std::function<QString()> m_title;
    std::function<void(const QString&)> m_showTitle;
    QString m_savedTitle;
    ContactLimits m_limits;
    // The last text of each field that kept to its rules.
    QString m_lastEmail;
    bool m_filling = false;
};
