#pragma once

#include <QString>

#include <vector>

class FaceManager;
class QWidget;

// One skin key and the control that takes its image.
struct SkinBinding {
    QString key;
    QWidget* control;
};

// The skin key of a control: the window's prefix, a dot and the control's name in capitals
// ("MAIN.CALLBUTTON").
QString SkinKey(const char* windowPrefix, const QWidget* control);

// Gives each control the image of its key from manager; a key the skin lacks leaves the
// control's own look. Image buttons take the key's image list as their frames (normal, hot,
// pressed, disabled), or its single image.
void ApplySkinImages(const FaceManager& manager, const std::vector<SkinBinding>& bindings);

// Applies bindings through the start-up skin manager; false (and nothing applied) when the
// program has none loaded.
bool ApplyStartupSkin(const std::vector<SkinBinding>& bindings);

// The skinning of a box: through the start-up skin manager when it exists; otherwise through a
// skin manager of the box's own (mode 1, skin set 2) which, when the set loads, applies
// ownManagerExtras and then bindings, and is released afterwards.
void ApplyFormSkin(const std::vector<SkinBinding>& bindings, const std::vector<SkinBinding>& ownManagerExtras = {});
