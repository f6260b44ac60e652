#pragma once

#include "engine/AppStates.h"
#include "engine/sms/SmsRecord.h"
#include "sms/SmsView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QWidget;
class SmsStoreAccess;
class TFrmSmsEdit;
class TFrmSmsList;
class TFrmSmsMain;
class TFrmSmsRead;

// What the SMS windows need of the main window and of the windows of other parts. Hooks left
// empty do nothing.
struct SmsShell {
    // The main window (owner of the boxes).
    QWidget* mainWindow = nullptr;
    // The main window's title text, read and set.
    std::function<QString()> title;
    std::function<void(const QString&)> showTitle;
    // Locks the main window (controls disabled, busy) for a run over messages, and unlocks it.
    std::function<void(bool)> lock;
    std::function<void()> clearNewSmsNotice;
    // The contacts window's save-number operation; reader: the reader to tell the saved name
    // (nullptr from the list). Empty until the contacts window exists.
    std::function<void(const std::string& number, TFrmSmsRead* reader)> saveNumber;
    // The contact picker: the numbers picked, joined by ";" (empty when nothing was picked).
    // Empty until the picker exists; the composer's picker button is disabled then.
    std::function<std::string()> pickContacts;
};

// Owns the links between the four SMS windows of the content panel (the start page, the list,
// the composer and the reader) and their way to the main window. One SMS window is shown at a
// time; each puts its caption into the main window's title while shown and puts the title
// back when hidden.
class SmsArea : public QObject {
    Q_OBJECT

public:
    explicit SmsArea(SmsStoreAccess& store, QObject* parent = nullptr);

    void SetWindows(TFrmSmsMain* main, TFrmSmsList* list, TFrmSmsEdit* edit, TFrmSmsRead* read);
    void SetShell(SmsShell shell) { m_shell = std::move(shell); }
    const SmsShell& Shell() const { return m_shell; }
    SmsStoreAccess& Store() const { return m_store; }

    TFrmSmsMain* Main() const;
    TFrmSmsList* List() const;
    TFrmSmsEdit* Composer() const;
    TFrmSmsRead* Reader() const;

    // The navigation: a box of the list, or the composer for a new message (which keeps a
    // message the user is writing).
    void OpenBox(SmsBox box);
    void OpenWrite();
    // The start page in front.
    void OpenStart();
    // The list on view (the new-message icon).
    void OpenView(SmsView view);

    // Brings page to the front of the SMS windows, hiding the others.
    void Show(QWidget* page);
    // A page that was shown / hidden: the title follows.
    void PageShown(QWidget* page, const QString& caption);
    void PageHidden(QWidget* page);

    // Runs a store call off the UI thread, the UI running meanwhile.
    static int Await(const std::function<int()>& call);

private:
    SmsStoreAccess& m_store;
    SmsShell m_shell;
    QPointer<TFrmSmsMain> m_main;
    QPointer<TFrmSmsList> m_list;
    QPointer<TFrmSmsEdit> m_edit;
    QPointer<TFrmSmsRead> m_read;
    QString m_savedTitle;
    QPointer<QWidget> m_titled;
};
