/*
 * Wraps Qt's event delivery so an exception escaping any handler is shown in an ownerless error
 * box and ends the event loop with exit code 1.
 */
#include "app/ModemDeskApplication.h"

#include "ui_common/Ui_messagebox.h"

#include <exception>

namespace {

constexpr int kExitAfterError = 1;

} // namespace

ModemDeskApplication::ModemDeskApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ModemDeskApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowFatalError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowFatalError(QStringLiteral("Unknown error"));
    }
    // Reached only after a catch; exit makes exec return kExitAfterError so destructors still run,
    // and false reports the event as not handled.
    exit(kExitAfterError);
    return false;
}

void ShowFatalError(const QString& text)
{
    ShowMessageBox(nullptr, text, BoxKind::Error);
}
