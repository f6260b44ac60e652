#pragma once

#include "app/tray/ImageList.h"

#include <QPixmap>

class FaceManager;

// Supplies the images of the tray lists and the status icons: the skin's image when it has the
// key (image lists MAIN.TRAYIMAGES, MAIN.TRAYSMS, MAIN.TRAYCALL, MAIN.TRAYINTERNET, MAIN.SIGNAL
// and MAIN.POWER), otherwise a drawn default.
namespace trayimages {

// Keeps the skin's lists (the skin manager lives only while the windows are created); null
// forgets them, so the drawn images are used.
void UseSkin(const FaceManager* skin);

// Image index of list (index wraps into the list) at size pixels square.
QPixmap ListImage(ImageList list, int index, int size = 32);
// Signal strength images, level 0 to 5.
QPixmap SignalImage(int level, int size = 20);
// Supply images, index 0 to 4.
QPixmap SupplyImage(int index, int size = 20);

} // namespace trayimages
