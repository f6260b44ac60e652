#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace controls {

// Owns the drag state of a borderless window's caption: pressing a mouse button on the handle
// records the grab point (the press in window coordinates), each move while dragging puts the
// window's top-left corner at the cursor minus that point (not while maximised), and releasing
// ends the drag. Installs itself as an event filter of the handle it is created for.
class CaptionDrag : public QObject {
    Q_OBJECT
public:
    explicit CaptionDrag(QWidget* handle);

    bool Dragging() const { return m_dragging; }
    QPoint GrabPoint() const { return m_grabPoint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_handle;
    bool m_dragging = false;
    QPoint m_grabPoint;
};

} // namespace controls
