#pragma once

#include <QObject>
#include <QPoint>

class QWidget;
class QWindow;

namespace controls {

// Owns the drag state of a borderless window's caption. Pressing a mouse button on the handle
// hands the move to the window system (the only way that works on Wayland, and the native feel
// on X11). Where the window system cannot move it, the press records the grab point (the press
// in window coordinates), each move while dragging puts the window's top-left corner at the
// cursor minus that point (not while maximised), and releasing ends the drag. Installs itself
// as an event filter of the handle it is created for.
class CaptionDrag : public QObject {
    Q_OBJECT
public:
    explicit CaptionDrag(QWidget* handle);

    bool Dragging() const { return m_dragging; }
    QPoint GrabPoint() const { return m_grabPoint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Asks the window system to move window with the pointer; false when it cannot.
    virtual bool StartSystemMove(QWindow* window);

private:
    QWidget* m_handle;
    bool m_dragging = false;
    QPoint m_grabPoint;
};

} // namespace controls
