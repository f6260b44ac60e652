#pragma once

#include <QString>

class QWidget;

// The control-layout file: positions, sizes, colours and fonts of the controls of a window,
// kept in FmCntlInfoCfg.ini beside the executable. Sections are named by the window's object
// name, keys by the control's object name and a property suffix (".Top", ".Font.Size", ...).
// Only the switch "SYSTEM CONFIG"/"LOADINFO_FROM_INI" = "TRUE" makes a window read it.

// The layout file beside the executable.
QString ControlLayoutPath();

// Applies the layout file to the controls of window, in creation order; a missing key or a value
// that is not a number keeps the control as it is. Returns 0 when window is missing, else 1.
int ApplyControlLayout(QWidget* window, const QString& iniPath = ControlLayoutPath());

// With a non-zero flag writes the current layout of every control of window to the file and
// switches loading on; with 0 does nothing. False when the file could not be written (the old
// file then stays as it was).
bool SaveControlLayout(QWidget* window, int flag, const QString& iniPath = ControlLayoutPath());
