#include "app/AppStartup.h"
#include "app/ModemDeskApplication.h"

#include "controls/Theme.h"
#include "platform/core/AppDirectory.h"
#include "platform/core/ThreadName.h"

#include <QFontMetrics>

#include <exception>
#include <thread>

int main(int argc, char** argv)
{
    ModemDeskApplication app(argc, argv);
    // Filling the font database (fontconfig's configuration, the list of fonts, the fallbacks of
    // the interface font) takes milliseconds of the start: done on a thread of its own while the
    // windows are made, which then find it filled.
    const std::jthread fonts([] {
        platform::nameThisThread("md-fonts");
        QFontMetrics(controls::theme::font(9)).height();
        QFontMetrics(controls::theme::font(9, true)).height();
    });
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
