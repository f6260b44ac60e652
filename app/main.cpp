#include "app/Ui_mainfrm.h"
#include "platform/FaceManager.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QApplication>

#include <exception>
#include <memory>

namespace {

constexpr int kSkinMode = 1;
constexpr int kSkinSet = 2;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        // The windows take their skin images while the start-up skin manager exists.
        FaceManager skin;
        skin.SetMode(kSkinMode);
        skin.LoadSkin(kSkinSet);
        setFaceManager(&skin);

        QApplication::setApplicationDisplayName(GetString(1185_msg));
        auto mainform = std::make_unique<TMainform>();

        skin.Release();
        setFaceManager(nullptr);

        mainform->show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        setFaceManager(nullptr);
        ShowMessageBox(nullptr, QString::fromUtf8(error.what()), 2);
    }
    return 1;
}
