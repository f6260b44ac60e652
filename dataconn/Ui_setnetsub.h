#pragma once

#include "ui_common/DeviceStateListener.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class TSet_netpopeditform;
class TSet_netpopform;
namespace controls {
class TImButton;
}

// The profile list page: the profiles of config.ran in file order, the default profile, and
// Add, Edit (View for the five presets), Delete and Set default.
class TSet_netsub : public QWidget, public DeviceStateListener {
    Q_OBJECT

public:
    // Tells the card the default profile's PDP context (pdpType, apn, pdpAddress).
    using ModemParamsSender = std::function<void(const std::string&, const std::string&, const std::string&)>;
    static constexpr int kPresetCount = 5;

    TSet_netsub(QWidget* contentPanel, TSet_netpopform* addForm, TSet_netpopeditform* editForm,
                ModemParamsSender sender = SendModemParamsInBackground);

    void DeviceStateChanged(DeviceState state) override { m_deviceState = state; }
    // Fills the list from config.ran and the default box from defaultcfg.ran.
    void FillList();
    void ListClick(int row);
    void AddButtonClick();
    void EditButtonClick();
    void DeleteButtonClick();
    void DefaultButtonClick();

    QListWidget* ListBoxFileName() const { return m_list; }
    QLineEdit* Edit_Default() const { return m_default; }
    controls::TImButton* AddButton() const { return m_add; }
    controls::TImButton* EditButton() const { return m_edit; }
    controls::TImButton* DeleteButton() const { return m_delete; }
    controls::TImButton* DefaultButton() const { return m_setDefault; }

    static void SendModemParamsInBackground(const std::string& pdpType, const std::string& apn,
                                            const std::string& pdpAddress);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList Lines() const;
    void SendDefaultModemParams();
    void SetButtonsEnabled(bool enabled);

    TSet_netpopform* m_addForm;
    TSet_netpopeditform* m_editForm;
    ModemParamsSender m_sender;
    DeviceState m_deviceState = DeviceState::NoCard;
    QListWidget* m_list;
    QLineEdit* m_default;
    controls::TImButton* m_add;
    controls::TImButton* m_edit;
    controls::TImButton* m_delete;
    controls::TImButton* m_setDefault;
};
