// SPDX-License-Identifier: MIT
// The floor a desktop clock is measured against: the least an X client can do to show that a
// second has passed. It wakes on each wall-clock second (CLOCK_REALTIME's boundary) and puts one
// 16 x 16 block, a grey that follows the second, with one MIT-SHM request where the server offers
// shared memory (one XPutImage otherwise). Nothing else: no toolkit, no font, no allocation after
// the start.
//
//   floor_client             runs until the window manager's close (WM_DELETE_WINDOW)
//   floor_client --ticks N   ends with status 0 after N seconds have been shown
//
// Its window's class is "FloorClient". Exit status 1 when there is no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr int SIDE = 16;

Display* display;
Window window;
GC gc;
XImage* image;
XShmSegmentInfo segment;
bool shared;
std::uint32_t block_pixels[SIDE * SIDE];   // the image's bytes when there is no shared memory
Atom wm_protocols;
bool attach_failed;

int note_attach_error(Display*, XErrorEvent*)
{
    attach_failed = true;
    return 0;
}

// The block in shared memory: the server reads the client's pixels in place.
bool attach_shared_image(Visual* visual, int depth)
{
    if (!XShmQueryExtension(display)) return false;
    image =
        XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &segment, SIDE, SIDE);
    if (!image) return false;
    segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * SIDE, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = True;
    attach_failed = false;
    XErrorHandler previous = XSetErrorHandler(note_attach_error);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Marked for removal now: it goes when both sides have detached, however this ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (attach_failed) {
        shmdt(segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    return true;
}

void put_block(std::time_t second)
{
    const std::uint32_t grey = std::uint32_t(second % 60) * 4 * 0x010101u;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) XPutPixel(image, x, y, grey);
    if (shared)
        XShmPutImage(display, window, gc, image, 0, 0, 0, 0, SIDE, SIDE, False);
    else
        XPutImage(display, window, gc, image, 0, 0, 0, 0, SIDE, SIDE);
    XFlush(display);
}

bool create_window()
{
    display = XOpenDisplay(nullptr);
    if (!display) return false;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, SIDE, SIDE, 0, 0,
                                 BlackPixel(display, screen));
    XClassHint class_hint = {const_cast<char*>("floor_client"), const_cast<char*>("FloorClient")};
    XSetClassHint(display, window, &class_hint);
    XStoreName(display, window, "floor client");
    wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &delete_window, 1);
    XSelectInput(display, window, ExposureMask);
    gc = XCreateGC(display, window, 0, nullptr);
    shared = attach_shared_image(visual, depth);
    if (!shared)
        image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0,
                             reinterpret_cast<char*>(block_pixels), SIDE, SIDE, 32, 0);
    XMapWindow(display, window);
    XFlush(display);
    return image != nullptr;
}

// False when the window manager asked the window to close.
bool handle_events(std::time_t now)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == wm_protocols) return false;
        if (event.type == Expose && event.xexpose.count == 0) put_block(now);
    }
    return true;
}

// From now to the next second boundary.
timespec to_next_second(const timespec& now)
{
    return timespec{0, 1000000000L - now.tv_nsec};
}

}   // namespace

int main(int argc, char** argv)
{
    long ticks_wanted = -1;
    if (argc == 3 && std::strcmp(argv[1], "--ticks") == 0) {
        ticks_wanted = std::atol(argv[2]);
    } else if (argc != 1) {
        std::fputs("usage: floor_client [--ticks N]\n", stderr);
        return 2;
    }
    if (!create_window()) {
        std::fputs("floor_client: cannot open display\n", stderr);
        return 1;
    }
    pollfd x_connection = {ConnectionNumber(display), POLLIN, 0};
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::time_t shown = now.tv_sec;
    long ticks = 0;
    for (;;) {
        if (!handle_events(shown)) break;
        if (ticks_wanted >= 0 && ticks >= ticks_wanted) break;
        clock_gettime(CLOCK_REALTIME, &now);
        if (now.tv_sec != shown) {
            shown = now.tv_sec;
            put_block(shown);
            ++ticks;
            continue;
        }
        const timespec wait = to_next_second(now);
        if (ppoll(&x_connection, 1, &wait, nullptr) < 0 && errno != EINTR) break;
    }
    XCloseDisplay(display);
    return 0;
}
