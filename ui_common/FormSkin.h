#pragma once

#include <QString>

#include <vector>

class QWidget;

// One skin key and the control that takes its image.
struct SkinBinding {
    QString key;
    QWidget* control;
};

// Gives each control the skin image of its key; a key the skin lacks leaves the control's own
// look. Uses the start-up skin manager while it is loaded; otherwise a skin manager of the
// box's own (mode 1, skin set 2) which, when the set loads, also applies ownManagerExtras
// first and is released afterwards.
void ApplyFormSkin(const std::vector<SkinBinding>& bindings, const std::vector<SkinBinding>& ownManagerExtras = {});
