/*
 * Tests the caption drag helper. A press on the caption records where the window was grabbed. Each
 * move while the button is held places the window so that point stays under the cursor, and a
 * release ends the drag. A maximised window stays where it is. A subclass that overrides
 * StartSystemMove shows that the window is not moved by hand when the window system accepts the
 * request.
 */
#include "controls/CaptionDrag.h"
#include "controls/TImPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void SendMouse(QWidget* target, QEvent::Type type, QPoint local, QPoint global)
{
    // Press and move carry the left button as held, while the release carries none, so the helper
    // sees the button go up.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct DragFixture : testing::Test {
    DragFixture()
    {
        window.setGeometry(100, 100, 200, 120);
        caption = new controls::TImPanel(&window);
        caption->setGeometry(10, 5, 180, 24);
        caption->EnableCaptionDrag();
    }
    QWidget window;
    controls::TImPanel* caption;
};

TEST_F(DragFixture, WindowFollowsTheCursorFromTheGrabPoint)
{
    // The press at (7, 3) of a caption at (10, 5) grabs the window at (17, 8).
    SendMouse(caption, QEvent::MouseButtonPress, {7, 3}, {117, 108});
    // Cursor at global (317, 258) minus the grab point (17, 8) places the window at (300, 250).
    SendMouse(caption, QEvent::MouseMove, {7, 3}, {317, 258});
    EXPECT_EQ(window.pos(), QPoint(300, 250));

    SendMouse(caption, QEvent::MouseButtonRelease, {7, 3}, {317, 258});
    // After the release, a move no longer drags.
    SendMouse(caption, QEvent::MouseMove, {7, 3}, {400, 400});
    EXPECT_EQ(window.pos(), QPoint(300, 250));
}

TEST_F(DragFixture, MovingWithoutAPressDoesNothing)
{
    SendMouse(caption, QEvent::MouseMove, {7, 3}, {317, 258});
    EXPECT_EQ(window.pos(), QPoint(100, 100));
}

TEST_F(DragFixture, MaximisedWindowStaysPut)
{
    window.setWindowState(Qt::WindowMaximized);
    const QPoint before = window.pos();
    SendMouse(caption, QEvent::MouseButtonPress, {7, 3}, {117, 108});
    SendMouse(caption, QEvent::MouseMove, {7, 3}, {317, 258});
    EXPECT_EQ(window.pos(), before);
}

// A caption whose window system answers the move request as the test says.
class SystemMoveCaption final : public controls::CaptionDrag {
public:
    SystemMoveCaption(QWidget* handle, bool accepts)
        : CaptionDrag(handle)
        , m_accepts(accepts)
    {
    }
    int requests = 0;

protected:
    bool StartSystemMove(QWindow*) override
    {
        ++requests;
        return m_accepts;
    }

private:
    bool m_accepts;
};

TEST(CaptionDragTest, WindowSystemMovesTheWindowWhereItCan)
{
    for (const bool accepts : {true, false}) {
        QWidget window;
        window.setGeometry(100, 100, 200, 120);
        // winId makes the window native, so it has a window handle for the system move request.
        window.winId();
        auto* handle = new QWidget(&window);
        handle->setGeometry(10, 5, 180, 24);
        auto* drag = new SystemMoveCaption(handle, accepts);
        const QPoint start = window.pos();

        SendMouse(handle, QEvent::MouseButtonPress, {7, 3}, {117, 108});
        SendMouse(handle, QEvent::MouseMove, {7, 3}, {317, 258});
        // Exactly one request per drag, whatever the window system answers.
        EXPECT_EQ(drag->requests, 1) << accepts;
        // Where the window system took the move, the window is not moved by hand as well.
        EXPECT_EQ(window.pos(), accepts ? start : QPoint(300, 250)) << accepts;
    }
}

} // namespace
