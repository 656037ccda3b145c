// SPDX-License-Identifier: MIT
#include "x_probe.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Xlib's default handler ends the process on a protocol error. With this one the failed call
// returns its failure value instead, which the methods below turn into an empty or zero result.
int ignore_errors(Display*, XErrorEvent*)
{
    return 0;
}   // windows may vanish under us

// Owns the buffer that Xlib allocates and frees it on every return path. It is handed on by
// pointer, since a copy would free the same buffer twice.
struct property_data {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~property_data()
    {
        if (data) XFree(data);
    }
};

// Reads up to 1 << 20 units of 32 bits, 4 MiB, of whatever type the property has. A property that
// does not exist still gives Success, with type None, hence the second test.
bool read_property(Display* d, Window w, Atom property, property_data* out)
{
    unsigned long after;
    return XGetWindowProperty(d, w, property, 0, 1 << 20, False, AnyPropertyType, &out->type,
                              &out->format, &out->count, &after, &out->data) == Success &&
        out->type != None;
}

// One channel of a true-colour pixel, scaled from its mask's width to 0..255.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask would keep the loop below from ending and make the divisor zero.
    if (!mask) return 0;
    int low = 0;
    while (!((mask >> low) & 1)) ++low;
    // The channel's largest value; half of it is added to round to nearest. With mask 0xF800, low
    // is 11 and top is 31, so a channel value of 16 gives (4080 + 15) / 31 = 132, and 31 gives
    // 255.
    unsigned long top = mask >> low;
    return std::uint32_t((((pixel & mask) >> low) * 255 + top / 2) / top);
}

std::uint32_t to_rgb(unsigned long pixel, const XImage* image)
{
    return channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
        channel(pixel, image->blue_mask);
}

}   // namespace

x_probe::~x_probe()
{
    close();
}

void x_probe::close()
{
    // Clearing the pointer afterwards lets the destructor run after an explicit close().
    if (d_) XCloseDisplay(d_);
    d_ = nullptr;
}

bool x_probe::open(const std::string& display)
{
    d_ = XOpenDisplay(display.c_str());
    // The handler holds for every connection of the process, and close() does not put the former
    // one back.
    if (d_) XSetErrorHandler(ignore_errors);
    return d_ != nullptr;
}

Atom x_probe::atom(const char* name)
{
    return XInternAtom(d_, name, False);
}

// Adds each child before its own children. The depth counts the levels below the direct children,
// so the 1 that windows() passes gives children and grandchildren. A parent that has vanished adds
// nothing.
void x_probe::collect(Window parent, int depth, std::vector<Window>* out)
{
    Window root_return, parent_return, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d_, parent, &root_return, &parent_return, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        out->push_back(children[i]);
        if (depth > 0) collect(children[i], depth - 1, out);
    }
    if (children) XFree(children);
}

std::vector<Window> x_probe::windows()
{
    std::vector<Window> out;
    collect(root(), 1, &out);
    return out;
}

Window x_probe::find(const char* res_class, const char* name, const std::vector<Window>& except)
{
    for (Window w : windows()) {
        if (std::find(except.begin(), except.end(), w) != except.end()) continue;
        XClassHint hint = {};
        if (!XGetClassHint(d_, w, &hint)) continue;
        // The result is kept in a flag rather than acted on at once, because both strings belong
        // to the caller and must be freed whether or not the class matches.
        bool match = hint.res_class && std::string(hint.res_class) == res_class;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        if (match && name && text(w, "WM_NAME") != name) match = false;
        // Viewable means that the ancestors are mapped too, so a window inside an unmapped frame
        // is passed over.
        if (match && geometry(w).viewable) return w;
    }
    return 0;
}

Window x_probe::find_popup()
{
    for (Window w : windows()) {
        window_geometry g = geometry(w);
        if (g.viewable && g.override_redirect) return w;
    }
    return 0;
}

std::string x_probe::class_name(Window w)
{
    XClassHint hint = {};
    if (!XGetClassHint(d_, w, &hint)) return "";
    std::string s = std::string(hint.res_name ? hint.res_name : "") + "/" +
        (hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return s;
}

std::string x_probe::text(Window w, const char* property)
{
    property_data p;
    if (!read_property(d_, w, atom(property), &p) || p.format != 8) return "";
    // Built from the count, so zero bytes inside the property are kept, as between the two strings
    // of WM_CLASS.
    return std::string(reinterpret_cast<char*>(p.data), p.count);
}

std::string x_probe::property_type(Window w, const char* property)
{
    property_data p;
    if (!read_property(d_, w, atom(property), &p)) return "";
    char* name = XGetAtomName(d_, p.type);
    std::string s = name ? name : "";
    if (name) XFree(name);
    return s;
}

std::vector<long> x_probe::cardinals(Window w, const char* property)
{
    property_data p;
    if (!read_property(d_, w, atom(property), &p) || p.format != 32) return {};
    // Xlib hands out each 32-bit item in a long, so on a 64-bit system the items lie 8 bytes
    // apart; count is in items, not bytes.
    const long* items = reinterpret_cast<const long*>(p.data);
    return std::vector<long>(items, items + p.count);
}

std::vector<std::string> x_probe::atom_names(Window w, const char* property)
{
    std::vector<std::string> names;
    for (long a : cardinals(w, property)) {
        char* name = XGetAtomName(d_, Atom(a));
        // An atom without a name still takes its place, so that indexes match the property's
        // items.
        names.emplace_back(name ? name : "");
        if (name) XFree(name);
    }
    return names;
}

size_hints x_probe::normal_hints(Window w)
{
    size_hints out = {};
    XSizeHints* h = XAllocSizeHints();
    long supplied = 0;
    out.found = XGetWMNormalHints(d_, w, h, &supplied);
    if (out.found) {
        // The other fields mean something only where flags has their bit.
        out.flags = h->flags;
        out.x = h->x;
        out.y = h->y;
        out.min_width = h->min_width;
        out.min_height = h->min_height;
        out.max_width = h->max_width;
        out.max_height = h->max_height;
        out.win_gravity = h->win_gravity;
    }
    XFree(h);
    return out;
}

Window x_probe::transient_for(Window w)
{
    Window owner = 0;
    if (!XGetTransientForHint(d_, w, &owner)) return 0;
    return owner;
}

window_geometry x_probe::geometry(Window w)
{
    window_geometry g = {};
    XWindowAttributes a;
    // A window that is gone gives all zeros, thus not viewable, and find() and find_popup() skip
    // it.
    if (!XGetWindowAttributes(d_, w, &a)) return g;
    Window child;
    // The attributes give a position relative to the parent, which may be a manager's frame, so
    // the window's own origin is translated to the root. A window at (4, 20) in a borderless frame
    // at (100, 80) gives (104, 100).
    XTranslateCoordinates(d_, w, root(), 0, 0, &g.x, &g.y, &child);
    g.width = a.width;
    g.height = a.height;
    g.viewable = a.map_state == IsViewable;
    g.override_redirect = a.override_redirect;
    return g;
}

std::vector<std::uint32_t> x_probe::pixels(Window w, int x, int y, int width, int height)
{
    // The server refuses a window that is not viewable or a rectangle that reaches off the screen;
    // the null image then becomes an empty result.
    XImage* image = XGetImage(d_, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<std::uint32_t> out;
    // Filled row by row, so the pixel at (x + col, y + row) is at index row * width + col.
    out.reserve(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            out.push_back(to_rgb(XGetPixel(image, col, row), image));
    XDestroyImage(image);
    return out;
}

void x_probe::move_pointer(int x, int y)
{
    XTestFakeMotionEvent(d_, DefaultScreen(d_), x, y, CurrentTime);
    // Waits until the server has taken the input, not until the client under the pointer has acted
    // on it.
    XSync(d_, False);
}

void x_probe::click(int x, int y, int button)
{
    // A faked button event carries no position and lands where the pointer is, so the move comes
    // first.
    move_pointer(x, y);
    XTestFakeButtonEvent(d_, unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(d_, unsigned(button), False, CurrentTime);
    XSync(d_, False);
}

void x_probe::press_key(unsigned long keysym, bool shift, bool alt)
{
    // Only the key is looked up, not the shift level: the keysym of a capital letter types the
    // small one unless shift is set.
    KeyCode code = XKeysymToKeycode(d_, keysym);
    KeyCode shift_code = XKeysymToKeycode(d_, XK_Shift_L);
    KeyCode alt_code = XKeysymToKeycode(d_, XK_Alt_L);
    if (shift) XTestFakeKeyEvent(d_, shift_code, True, CurrentTime);
    if (alt) XTestFakeKeyEvent(d_, alt_code, True, CurrentTime);
    XTestFakeKeyEvent(d_, code, True, CurrentTime);
    XTestFakeKeyEvent(d_, code, False, CurrentTime);
    // Modifiers are released after the key, in reverse order; one left down would alter the input
    // that follows.
    if (alt) XTestFakeKeyEvent(d_, alt_code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(d_, shift_code, False, CurrentTime);
    XSync(d_, False);
}

void x_probe::send_delete_window(Window w)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. Whether
    // that client lists WM_DELETE_WINDOW in its WM_PROTOCOLS is not checked.
    XSendEvent(d_, w, False, NoEventMask, &e);
    XSync(d_, False);
}
