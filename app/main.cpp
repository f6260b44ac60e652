#include "app/Ui_mainfrm.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        QApplication::setApplicationDisplayName(GetString(1185_msg));
        TMainform mainform;
        mainform.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        ShowMessageBox(nullptr, QString::fromUtf8(error.what()), 2);
    }
    return 1;
}
