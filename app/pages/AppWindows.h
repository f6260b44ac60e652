#pragma once

#include "engine/AppStates.h"

#include "dataconn/Ui_dataconnect.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class SettingsWindows;
class SmsArea;
class TFrmContacts;

// Owns the program's windows after the main window, created once at start-up in the fixed
// order and living until exit. A window whose work comes later is a placeholder page of the
// content panel. Also knows which windows follow the device state, and in which order.
class MessageRouter;

class AppWindows {
public:
    // The windows of the creation list after the main window, in their order.
    static const std::vector<QString>& CreationOrder();
    // The windows that get DeviceStateChanged after each state action, in their order.
    static const std::vector<QString>& DeviceStateOrder();

    // Creates every window: dialogs owned by mainWindow, pages inside contentPanel.
    // The Internet page dials with dataEnvironment.
    AppWindows(QWidget* mainWindow, QWidget* contentPanel, const DataConnectEnvironment& dataEnvironment = {});
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    // The settings windows (none without a real main window).
    SettingsWindows* Settings() const { return m_settings.get(); }
    // The SMS windows and their links.
    SmsArea* Sms() const { return m_sms.get(); }
    // The contacts window (none without its page).
    TFrmContacts* Contacts() const;

    // The window of a class name, or nullptr.
    QWidget* Window(const QString& windowClass) const;
    // Window names in the order they were created.
    std::vector<QString> CreatedOrder() const;

    // Lets every window that handles messages register them, in creation order.
    void RegisterHandlers(MessageRouter& router) const;
    // DeviceStateChanged on the listed windows in their order, skipping any that does not exist.
    void DeviceStateChanged(DeviceState state) const;
    // DeviceStateChanged on the SMS folders and contacts windows only.
    void FieldSizesReady(DeviceState state) const;

private:
    void Notify(const QString& windowClass, DeviceState state) const;

    void LinkSmsWindows(QWidget* mainWindow);
    void LinkPhonebookWindows(QWidget* mainWindow);

    std::unique_ptr<SettingsWindows> m_settings;
    std::unique_ptr<SmsArea> m_sms;
    std::vector<QPointer<QWidget>> m_windows;
};
