#pragma once

#include "services/OwnUssdCodes.h"

#include <QDialog>

class QLineEdit;

namespace controls {
class TImButton;
}

// Owns the small dialog that asks for a name and a service code to keep in the user's list;
// OK is enabled only while both are valid.
class OwnCodeDialog : public QDialog {
    Q_OBJECT

public:
    explicit OwnCodeDialog(QWidget* parent = nullptr);

    OwnUssdCodes::Code Code() const;

    QLineEdit* Edit_Name = nullptr;
    QLineEdit* Edit_Code = nullptr;
    controls::TImButton* ImButton_OK = nullptr;
    controls::TImButton* ImButton_Cancel = nullptr;

private:
    void UpdateOk();
};
