// Starts a program and measures, on the X server it talks to, how long after its start its
// top-level windows are mapped and painted; then ends it with SIGTERM (SIGKILL after 5 s).
// Painted: a block in the middle of the window is no longer black (run the server with a black
// root, Xvfb -br, and the window's background is never drawn by the server for a Qt window).
//
//   startup_map_probe [--size WxH|any] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Prints one line: "first=<ms> target=<ms> painted=<ms>": the first window of any size mapped,
// the first of WxH mapped (640x476 unless given; "any" takes the first window), and that window
// painted; -1 when it did not come within the time-out (20 s).
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

int usage()
{
    std::fprintf(stderr, "usage: startup_map_probe [--size WxH|any] [--timeout SECONDS] -- PROGRAM [ARGS...]\n");
    return 2;
}

// True when the middle of window holds anything but black.
bool painted(xcb_connection_t* connection, xcb_window_t window, int width, int height)
{
    constexpr int kBlock = 8;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>((width - kBlock) / 2),
                      static_cast<int16_t>((height - kBlock) / 2), kBlock, kBlock, ~0u),
        nullptr);
    if (!image)
        return false;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool any = false;
    for (int i = 0; i < length && !any; ++i)
        any = data[i] != 0;
    free(image);
    return any;
}

void endChild(pid_t child)
{
    kill(child, SIGTERM);
    const double deadline = nowMs() + 5000;
    while (nowMs() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    int wantWidth = 640;
    int wantHeight = 476;
    double timeoutMs = 20000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--size" && first + 1 < argc && std::string(argv[first + 1]) == "any") {
            wantWidth = wantHeight = -1;
            ++first;
        } else if (arg == "--size" && first + 1 < argc) {
            if (std::sscanf(argv[++first], "%dx%d", &wantWidth, &wantHeight) != 2)
                return usage();
        } else if (arg == "--timeout" && first + 1 < argc) {
            timeoutMs = std::atof(argv[++first]) * 1000.0;
        } else {
            return usage();
        }
    }
    if (first >= argc)
        return usage();

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_map_probe: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // The selection is in place before the program starts.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }

    double firstMap = -1;
    double targetMap = -1;
    double targetPainted = -1;
    xcb_window_t target = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (targetPainted < 0) {
        const double left = start + timeoutMs - nowMs();
        if (left <= 0 || waitpid(child, nullptr, WNOHANG) == child)
            break;
        if (targetMap >= 0) {
            // Mapped: look at its pixels every half millisecond.
            if (painted(connection, target, targetWidth, targetHeight))
                targetPainted = nowMs() - start;
            else
                usleep(500);
            continue;
        }
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection))
                break;
            poll(&watch, 1, static_cast<int>(left) + 1);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const double at = nowMs() - start;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (firstMap < 0)
                firstMap = at;
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, map->window), nullptr);
            if (geometry && (wantWidth < 0 || (geometry->width == wantWidth && geometry->height == wantHeight))) {
                targetMap = at;
                target = map->window;
                targetWidth = geometry->width;
                targetHeight = geometry->height;
            }
            free(geometry);
        }
        free(event);
    }
    std::printf("first=%.2f target=%.2f painted=%.2f\n", firstMap, targetMap, targetPainted);
    std::fflush(stdout);
    endChild(child);
    xcb_disconnect(connection);
    return targetPainted < 0 ? 1 : 0;
}
