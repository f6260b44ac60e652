#pragma once

class QLabel;
class QLineEdit;
class QWidget;

namespace controls {
class TImImage;
class TImPanel;
} // namespace controls

// The pieces the PIN box and the credential box are built from, in the unskinned look: each
// is created as a named child of parent (the name is the control's skin and layout name).
namespace entry_box {

// The outlined surface behind the whole box.
controls::TImPanel* MakeBackground(QWidget* parent, const char* name, int width, int height);
// The caption bar across the top; dragging it moves the box.
controls::TImPanel* MakeTitleBar(QWidget* parent, const char* name, int width, int height);
// The close image at the right end of a title bar of the given width.
controls::TImImage* MakeCloseImage(QWidget* parent, int titleWidth, int titleHeight);
// A dark-on-light label for a prompt or a field name.
QLabel* MakeLabel(QWidget* parent, const char* name);
// A single-line entry.
QLineEdit* MakeEntry(QWidget* parent, const char* name, int maxLength);

} // namespace entry_box
