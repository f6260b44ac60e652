#pragma once

#include <QDialog>

class QLabel;

// Owns the About box: the product name, version and a short legal text, with an OK button.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Label_Product = nullptr;
    QLabel* Label_Version = nullptr;
    QLabel* Label_Legal = nullptr;
};

// Shows the About box modally, kept on top.
void ShowAboutBox(QWidget* owner);
