/*
 * Hands out the installed dialog service, or a built-in one that runs each dialog's own modal
 * loop.
 */
#include "ui_common/DialogService.h"

#include <QDialog>

namespace {

// Runs each dialog's own modal loop.
class ModalLoopService final : public DialogService {
public:
    int ExecModal(QDialog& dialog) override { return dialog.exec(); }
    void ShowModeless(QWidget& window) override
    {
        window.show();
        window.raise();
    }
};

DialogService* g_installed = nullptr;

} // namespace

DialogService& GetDialogService()
{
    // Built on first use and kept for the life of the process; the installed pointer is not owned.
    static ModalLoopService modalLoop;
    return g_installed ? *g_installed : modalLoop;
}

void SetDialogService(DialogService* service)
{
    g_installed = service;
}
