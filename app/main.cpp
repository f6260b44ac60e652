#include "app/AppStartup.h"
#include "app/ModemDeskApplication.h"

#include "platform/core/AppDirectory.h"

#include <exception>

int main(int argc, char** argv)
{
    ModemDeskApplication app(argc, argv);
    // Every file is read and written in the application directory (an installed program's
    // per-user folder, seeded here from the installed defaults).
    if (std::string error; !platform::enterAppDir(error)) {
        ShowFatalError(QStringLiteral("ModemDesk cannot use its folder ") + QString::fromStdString(error));
        return 1;
    }
    try {
        AppStartup startup;
        return startup.Run();
    } catch (const std::exception& error) {
        ShowFatalError(QString::fromUtf8(error.what()));
    }
    return 1;
}
