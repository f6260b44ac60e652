#pragma once

#include <QApplication>

// The application object: an exception that escapes an event handler is shown in the message
// box and ends the event loop, so the program shuts down in order instead of aborting.
class ModemDeskApplication : public QApplication {
    Q_OBJECT

public:
    ModemDeskApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows text in the single-button message box with no owner (BoxKind::Error).
void ShowFatalError(const QString& text);
