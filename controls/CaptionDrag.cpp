/*
 * The constructor parents the filter to the handle before installing it, so the filter is deleted
 * with the handle. eventFilter returns false for every event, so the handle still receives its own
 * clicks.
 */
#include "controls/CaptionDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace controls {

CaptionDrag::CaptionDrag(QWidget* handle)
    : QObject(handle)
    , m_handle(handle)
{
    handle->installEventFilter(this);
}

bool CaptionDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_handle)
        return false;
    QWidget* window = m_handle->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || window->isMaximized())
            break;
        if (QWindow* native = window->windowHandle(); native && StartSystemMove(native))
            break;
        m_dragging = true;
        // For example, a press at window point (10, 5) followed by a cursor at global (300, 200)
        // moves the window's corner to (290, 195).
        m_grabPoint = m_handle->mapTo(window, mouse->position().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragging && !window->isMaximized())
            window->move(mouse->globalPosition().toPoint() - m_grabPoint);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}

bool CaptionDrag::StartSystemMove(QWindow* window)
{
    return window->startSystemMove();
}

} // namespace controls
