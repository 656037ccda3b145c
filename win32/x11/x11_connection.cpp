// SPDX-License-Identifier: MIT
// The connection to the X server: opened on first use, closed when the last window closes; its
// atoms, its visual, its error handlers and the window manager's presence.
#include "quote/input_quote.h"
#include "x11_internal.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace {

x11_connection connection;
bool open_failed = false;   // said once; later uses do not try again

void (*release_when_lost)() = nullptr;   // what the windows hold, let go of without the server

// A lost server (a closed socket, a killed Xvfb) ends the program: nothing it shows is left. What
// the windows hold of this process's memory is let go of first, so that the end leaves nothing.
int on_io_error(Display*)
{
    std::fprintf(stderr, "%s: lost the connection to the X server\n", x11_program_name());
    if (release_when_lost) release_when_lost();
    std::exit(1);
}

// Protocol errors are not fatal: the requests that may fail here (a grab refused, a window that
// the server already destroyed, a shared segment refused) fail softly.
bool trapping = false;
bool trapped = false;
int on_error(Display*, XErrorEvent*)
{
    if (trapping) trapped = true;
    return 0;
}

void intern_atoms(Display* d, x11_atoms* a)
{
    struct {
        Atom* atom;
        const char* name;
    } names[] = {
        {&a->wm_protocols, "WM_PROTOCOLS"},
        {&a->wm_delete_window, "WM_DELETE_WINDOW"},
        {&a->wm_state, "WM_STATE"},
        {&a->wm_change_state, "WM_CHANGE_STATE"},
        {&a->net_wm_name, "_NET_WM_NAME"},
        {&a->utf8_string, "UTF8_STRING"},
        {&a->net_wm_icon, "_NET_WM_ICON"},
        {&a->net_wm_pid, "_NET_WM_PID"},
        {&a->net_wm_ping, "_NET_WM_PING"},
        {&a->net_wm_window_type, "_NET_WM_WINDOW_TYPE"},
        {&a->net_wm_window_type_normal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&a->net_wm_window_type_dialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {&a->net_wm_window_type_popup_menu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {&a->net_wm_state, "_NET_WM_STATE"},
        {&a->net_wm_state_modal, "_NET_WM_STATE_MODAL"},
        {&a->net_wm_moveresize, "_NET_WM_MOVERESIZE"},
        {&a->net_supported, "_NET_SUPPORTED"},
        {&a->net_supporting_wm_check, "_NET_SUPPORTING_WM_CHECK"},
        {&a->motif_wm_hints, "_MOTIF_WM_HINTS"},
    };
    constexpr int COUNT = sizeof names / sizeof names[0];
    char* list[COUNT];
    Atom atoms[COUNT];
    for (int i = 0; i < COUNT; ++i) list[i] = const_cast<char*>(names[i].name);
    XInternAtoms(d, list, COUNT, False, atoms);   // one round trip for all of them
    for (int i = 0; i < COUNT; ++i) *names[i].atom = atoms[i];
}

// The visual that the windows are made with: the default one where it is true colour (TrueColor,
// or DirectColor), else the screen's best other one: TrueColor before DirectColor, the deeper
// first up to 24 bits, one with an alpha channel last. Null where the screen has none (an 8-bit
// display with a colour map only), since pixels cannot then be given as colours.
Visual* true_colour_visual(Display* d, int screen, int* depth)
{
    // The default visual asked alone first: where it is true colour, as on almost every screen,
    // the list of all the others (hundreds on some servers, each looked up) is not needed.
    XVisualInfo wanted = {};
    wanted.screen = screen;
    wanted.visualid = XVisualIDFromVisual(DefaultVisual(d, screen));
    int count = 0;
    XVisualInfo* list = XGetVisualInfo(d, VisualScreenMask | VisualIDMask, &wanted, &count);
    if (list && count == 1 && (list[0].c_class == TrueColor || list[0].c_class == DirectColor)) {
        Visual* visual = list[0].visual;
        *depth = list[0].depth;
        XFree(list);
        return visual;
    }
    if (list) XFree(list);
    list = XGetVisualInfo(d, VisualScreenMask, &wanted, &count);
    auto rank = [](const XVisualInfo& v) {
        if (v.c_class != TrueColor && v.c_class != DirectColor) return -1;
        return (v.c_class == TrueColor ? 100 : 0) + (v.depth <= 24 ? v.depth : 0);
    };
    const XVisualInfo* best = nullptr;
    for (int i = 0; i < count; ++i)
        if (rank(list[i]) >= 0 && (!best || rank(list[i]) > rank(*best))) best = &list[i];
    Visual* visual = best ? best->visual : nullptr;
    if (best) *depth = best->depth;
    if (list) XFree(list);
    return visual;
}

// The lowest set bit of a colour mask.
int mask_shift(unsigned long mask)
{
    int low = 0;
    while (low < 63 && !((mask >> low) & 1)) ++low;
    return low;
}

// A colour map of the visual's own for the windows: a DirectColor visual's maps each channel
// through it, so it is filled with straight ramps, as TrueColor's fixed map is.
Colormap own_colormap(Display* d, Window root, Visual* v)
{
    if (v->c_class != DirectColor) return XCreateColormap(d, root, v, AllocNone);
    Colormap map = XCreateColormap(d, root, v, AllocAll);
    const unsigned long masks[3] = {v->red_mask, v->green_mask, v->blue_mask};
    std::vector<XColor> ramp(std::size_t(std::max(v->map_entries, 1)));
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        unsigned long pixel = 0;
        unsigned short level[3];
        for (int k = 0; k < 3; ++k) {
            int low = mask_shift(masks[k]);
            unsigned long top = masks[k] >> low;
            unsigned long value = std::min<unsigned long>(i, top);
            pixel |= value << low;
            level[k] = static_cast<unsigned short>(top ? value * 65535 / top : 0);
        }
        ramp[i] = XColor{pixel, level[0], level[1], level[2], DoRed | DoGreen | DoBlue, 0};
    }
    XStoreColors(d, map, ramp.data(), int(ramp.size()));
    return map;
}

// 0x00RRGGBB goes to the server unchanged when the visual is true colour with those masks in
// 32-bit pixels of this machine's byte order.
bool takes_pixels_directly(Display* d, Visual* v, int depth)
{
    if (v->c_class != TrueColor || (depth != 24 && depth != 32)) return false;
    if (v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
    bool bits32 = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits32 = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return bits32;
}

// MIT-SHM only helps, and only works, where the server sees this process's own memory: a server
// on another machine has none of it, and one in another IPC namespace (a client in a container)
// attaches its own segment of the same number, whose pixels it would then show. So a few pixels
// are written through a small segment, put from it into a pixmap and read back through the
// connection: shared memory is used only where they come back as they were written.
bool shared_memory_works(Display* d, Window root, Visual* visual, int depth, GC gc)
{
    if (!XShmQueryExtension(d)) return false;
    constexpr int WIDTH = 4;
    XShmSegmentInfo probe = {};
    XImage* image = XShmCreateImage(d, visual, unsigned(depth), ZPixmap, nullptr, &probe, WIDTH, 1);
    if (!image) return false;
    probe.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line), IPC_CREAT | 0600);
    if (probe.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    probe.shmaddr = static_cast<char*>(shmat(probe.shmid, nullptr, 0));
    shmctl(probe.shmid, IPC_RMID, nullptr);   // freed once both sides have detached
    if (probe.shmaddr == reinterpret_cast<char*>(-1)) {
        XDestroyImage(image);
        return false;
    }
    image->data = probe.shmaddr;
    // Values unlike one another in every channel, within the visual's colour bits.
    const unsigned long planes = visual->red_mask | visual->green_mask | visual->blue_mask;
    const unsigned long written[WIDTH] = {0xA55A3C, 0x5AA5C3, 0x3CC35A, 0xC33CA5};
    for (int x = 0; x < WIDTH; ++x) XPutPixel(image, x, 0, written[x] & planes);
    probe.readOnly = True;
    trapping = true;
    trapped = false;
    bool works = XShmAttach(d, &probe);
    XSync(d, False);
    works = works && !trapped;
    if (works) {
        Pixmap target = XCreatePixmap(d, root, WIDTH, 1, unsigned(depth));
        XShmPutImage(d, target, gc, image, 0, 0, 0, 0, WIDTH, 1, False);
        XImage* back = XGetImage(d, target, 0, 0, WIDTH, 1, AllPlanes, ZPixmap);
        works = back && !trapped;
        for (int x = 0; works && x < WIDTH; ++x)
            works = (XGetPixel(back, x, 0) & planes) == (written[x] & planes);
        if (back) XDestroyImage(back);
        XFreePixmap(d, target);
        XShmDetach(d, &probe);
    }
    XSync(d, False);
    trapping = false;
    shmdt(probe.shmaddr);
    image->data = nullptr;   // not Xlib's to free
    XDestroyImage(image);
    return works;
}

}   // namespace

const char* x11_program_name()
{
    // The C library's basename of argv[0], quoted: whoever starts the program names it (a link,
    // say), and none of those bytes may drive the terminal either.
    static std::string name;
    if (name.empty()) {
        const char* started_as = program_invocation_short_name;
        std::vector<char> quoted(std::strlen(started_as) * QUOTED_BYTE_MAX + 1);
        name = quote_input(started_as, quoted.data(), quoted.size());
    }
    return name.c_str();
}

TICK_PATH x11_connection* x11_current()
{
    return connection.display ? &connection : nullptr;
}

x11_connection* x11_connect()
{
    if (connection.display) return &connection;
    if (open_failed) return nullptr;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        const char* name = XDisplayName(nullptr);
        if (name && *name) {
            // The user's bytes, quoted so that none of them drives the terminal.
            std::vector<char> quoted(std::strlen(name) * QUOTED_BYTE_MAX + 1);
            std::fprintf(stderr, "%s: cannot open display \"%s\"\n", x11_program_name(),
                         quote_input(name, quoted.data(), quoted.size()));
        } else {
            std::fprintf(stderr, "%s: cannot open display (DISPLAY is not set)\n",
                         x11_program_name());
        }
        open_failed = true;
        return nullptr;
    }
    int screen = DefaultScreen(d), depth = 0;
    Visual* visual = true_colour_visual(d, screen, &depth);
    if (!visual) {
        std::fprintf(stderr, "%s: the display has no true-colour visual\n", x11_program_name());
        XCloseDisplay(d);
        open_failed = true;
        return nullptr;
    }
    XSetIOErrorHandler(on_io_error);
    XSetErrorHandler(on_error);
    connection = x11_connection{};
    connection.display = d;
    connection.screen = screen;
    connection.root = RootWindow(d, screen);
    connection.visual = visual;
    connection.depth = depth;
    if (visual == DefaultVisual(d, screen)) {
        connection.gc = DefaultGC(d, screen);
    } else {
        connection.colormap = own_colormap(d, connection.root, visual);
        Pixmap of_depth = XCreatePixmap(d, connection.root, 1, 1, unsigned(depth));
        connection.gc = XCreateGC(d, of_depth, 0, nullptr);
        XFreePixmap(d, of_depth);
    }
    connection.direct_pixels = takes_pixels_directly(d, connection.visual, connection.depth);
    connection.shm = shared_memory_works(d, connection.root, visual, depth, connection.gc);
    intern_atoms(d, &connection.atoms);
    return &connection;
}

Cursor x11_arrow(x11_connection* c)
{
    if (!c->arrow) c->arrow = XCreateFontCursor(c->display, XC_left_ptr);
    return c->arrow;
}

void x11_when_lost(void (*release)())
{
    release_when_lost = release;
}

void x11_disconnect()
{
    if (!connection.display) return;
    if (connection.arrow) XFreeCursor(connection.display, connection.arrow);
    if (connection.colormap) {
        XFreeGC(connection.display, connection.gc);
        XFreeColormap(connection.display, connection.colormap);
    }
    XCloseDisplay(connection.display);
    connection = x11_connection{};
}

bool x11_wm_running(x11_connection* c)
{
    // EWMH: the root names a check window, and that window names itself.
    auto check_window = [c](Window w, Window* named) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        trapping = true;
        trapped = false;
        int status = XGetWindowProperty(c->display, w, c->atoms.net_supporting_wm_check, 0, 1,
                                        False, XA_WINDOW, &type, &format, &count, &after, &data);
        trapping = false;
        bool found =
            status == Success && !trapped && type == XA_WINDOW && format == 32 && count == 1;
        if (found) *named = Window(reinterpret_cast<unsigned long*>(data)[0]);
        if (data) XFree(data);
        return found;
    };
    Window named = 0, again = 0;
    return check_window(c->root, &named) && check_window(named, &again) && again == named;
}

bool x11_wm_supports(x11_connection* c, Atom hint)
{
    if (!x11_wm_running(c)) return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(c->display, c->root, c->atoms.net_supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const unsigned long* atoms = reinterpret_cast<unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == hint;
    }
    if (data) XFree(data);
    return found;
}
