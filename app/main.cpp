#include "app/AppStartup.h"
#include "app/ModemDeskApplication.h"

#include <exception>

int main(int argc, char** argv)
{
    ModemDeskApplication app(argc, argv);
    try {
        AppStartup startup;
        return startup.Run();
    } catch (const std::exception& error) {
        ShowFatalError(QString::fromUtf8(error.what()));
    }
    return 1;
}
