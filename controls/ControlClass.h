#pragma once

#include <QString>

class QWidget;

namespace controls {

// Name of the class info entry with which a control declares the original class it stands for.
inline constexpr char kControlClassInfo[] = "ControlClass";

// The original class name a widget stands for ("TImButton", "TLabel", ...), or an empty text.
// Our own controls declare it with Q_CLASSINFO("ControlClass", ...) in the class itself; plain Qt
// widgets map by their exact class. A subclass that declares nothing of its own stands for no
// class, so layout rules written for a class never reach its subclasses.
QString ControlClassName(const QWidget* widget);

} // namespace controls
