#pragma once

class QDialog;
class QWidget;

// Shows the program's boxes. Every modal box and every box shown without waiting goes through
// the process-wide service: in the program it runs the dialog's own modal loop (or just shows
// it); tests install a ScriptedDialogService that answers and records instead.
//
// Boxes describe themselves to a recording service through properties: "messageText" (the text
// shown), "kind" and "mode"; the window title is the box's caption.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows dialog modally and returns its modal result once it is closed.
    virtual int ExecModal(QDialog& dialog) = 0;
    // Shows window without waiting.
    virtual void ShowModeless(QWidget& window) = 0;
};

// The process-wide service: the one installed with SetDialogService, else the modal loop.
DialogService& GetDialogService();
// Installs service (not owned) as the process-wide one; nullptr restores the modal loop.
void SetDialogService(DialogService* service);
