// Grabs the common boxes and the main window to PNG files, to look at them as a user would.
// Usage: modemdesk_ui_shots OUTPUT_FOLDER (runs offscreen; texts from language/english.lng).
#include "app/Ui_mainfrm.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"
#include "ui_common/Ui_progressbox.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

namespace {

bool Save(QWidget& widget, const QString& path)
{
    widget.show();
    QApplication::processEvents();
    return widget.grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    TResStringManager english(QStringLiteral(PROJECT_SOURCE_DIR "/language"));
    SetResStringManager(&english);

    bool ok = true;
    TMessageBoxForm single(nullptr, BoxKind::Information, MSG_BUTTON_SINGLE);
    SetMessageText(&single, GetString(1052_msg));
    ok &= Save(single, out + "/messagebox-single.png");

    TMessageBoxForm ask(nullptr, BoxKind::Question, MSG_BUTTON_DOUBLE);
    SetMessageText(&ask, GetString(1042_msg));
    ok &= Save(ask, out + "/messagebox-double.png");

    TMessageBoxForm balance(nullptr, BoxKind::ActivateCancel, MSG_BUTTON_DOUBLE);
    SetMessageText(&balance, GetString(9026_msg));
    ok &= Save(balance, out + "/messagebox-activate.png");

    TProgressBoxForm progress(nullptr, MSG_BUTTON_SINGLE);
    SetProgressText(&progress, QStringLiteral("Deleting message 3 of 12"));
    ok &= Save(progress, out + "/progressbox-single.png");

    TProgressBoxForm progressLong(nullptr, MSG_BUTTON_NO);
    SetProgressText(&progressLong, QStringLiteral("Saving the message to +44 7700 900123, please wait"));
    ok &= Save(progressLong, out + "/progressbox-long.png");

    TMainform mainform;
    ok &= Save(mainform, out + "/mainwindow.png");

    SetResStringManager(nullptr);
    return ok ? 0 : 1;
}
