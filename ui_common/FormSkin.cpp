/*
 * Gives controls their skin images from a face manager, chosen by class: image buttons take frame
 * lists, images and panels take one pixmap, and anything else goes through the manager's
 * ApplyImage. Boxes use the start-up manager when one exists, and otherwise load a skin set into a
 * manager of their own.
 */
#include "ui_common/FormSkin.h"

#include "controls/TImButton.h"
#include "controls/TImImage.h"
#include "controls/TImPanel.h"
#include "platform/FaceManager.h"

namespace {

void ApplySkinImage(const FaceManager& manager, QWidget* control, const QString& key)
{
    if (auto* button = qobject_cast<controls::TImButton*>(control)) {
        QList<QPixmap> frames = manager.ImageList(key);
        // A key with only a single image gives the button that one frame; with neither, the button
        // keeps its look.
        if (frames.isEmpty() && !manager.Image(key).isNull())
            frames = {manager.Image(key)};
        if (!frames.isEmpty())
            button->SetSkinFrames(frames);
    } else if (auto* image = qobject_cast<controls::TImImage*>(control)) {
        if (const QPixmap pixmap = manager.Image(key); !pixmap.isNull())
            image->SetSkinImage(pixmap);
    } else if (auto* panel = qobject_cast<controls::TImPanel*>(control)) {
        if (const QPixmap pixmap = manager.Image(key); !pixmap.isNull())
            panel->SetSkinImage(pixmap);
    } else {
        manager.ApplyImage(control, key);
    }
}

constexpr int kBoxSkinMode = 1;
constexpr int kBoxSkinSet = 2;

} // namespace

QString SkinKey(const char* windowPrefix, const QWidget* control)
{
    // The control's name is upper-cased but the prefix is used as given: "MAIN" and callButton
    // give MAIN.CALLBUTTON.
    return QLatin1String(windowPrefix) + QLatin1Char('.') + control->objectName().toUpper();
}

void ApplySkinImages(const FaceManager& manager, const std::vector<SkinBinding>& bindings)
{
    for (const SkinBinding& binding : bindings)
        ApplySkinImage(manager, binding.control, binding.key);
}

bool ApplyStartupSkin(const std::vector<SkinBinding>& bindings)
{
    const FaceManager* startup = faceManager();
    if (!startup)
        return false;
    ApplySkinImages(*startup, bindings);
    return true;
}

void ApplyFormSkin(const std::vector<SkinBinding>& bindings, const std::vector<SkinBinding>& ownManagerExtras)
{
    if (ApplyStartupSkin(bindings))
        return;
    FaceManager own;
    own.SetMode(kBoxSkinMode);
    if (own.LoadSkin(kBoxSkinSet)) {
        // The extras come before the bindings, so a binding for the same control is applied last.
        ApplySkinImages(own, ownManagerExtras);
        ApplySkinImages(own, bindings);
    }
    // Released whether or not the skin set loaded.
    own.Release();
}
