// SPDX-License-Identifier: MIT
#include "x11_xembed_tray.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps one status icon docked in an X11 system tray and turns its button releases into host
// events. xembed_show stores the images and tooltip, then docks with the current selection owner
// or leaves that to xembed_take_event, which docks when a manager announces itself. Docking only
// creates the window and sends the request; the pixels follow on Expose or a size change, through
// draw. The functions share the single global tray, whose zero handles mean "not there" and are
// tested before use. intern_atoms has to run before the atoms are used.
constexpr long SYSTEM_TRAY_REQUEST_DOCK = 0;
constexpr long XEMBED_VERSION = 0;
constexpr long XEMBED_MAPPED = 1;
constexpr int FIRST_SIDE = 22;       // until the tray gives the icon its size
constexpr int TOOLTIP_PADDING = 4;   // pixels around the tooltip's text
constexpr int TOOLTIP_OFFSET = 16;   // below the pointer
constexpr unsigned long TOOLTIP_BACKGROUND = 0xFFFFE1;
constexpr int ALPHA_SHOWN = 128;   // without an ARGB visual, a pixel is drawn or not

struct image {
    // Pixels are square and row by row: pixel (col, y) is at y * side + col, so the vector holds
    // side * side entries.
    int side;
    std::vector<std::uint32_t> pixels;   // 0xAARRGGBB
};

struct tray_icon {
    bool wanted = false;   // the layer has an icon to show
    Window window = 0;     // the icon's own window
    Window manager = 0;    // the tray manager it was docked with, or 0
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    bool argb = false;
    // Kept when the window is destroyed, so a later dock asks for the size that the last tray
    // gave.
    int width = FIRST_SIDE, height = FIRST_SIDE;
    // Expected in ascending order of side, which image_for relies on.
    std::vector<image> images;
    std::string tooltip;
    Window tooltip_window = 0;
    XFontStruct* font = nullptr;
    bool root_selected = false;
    // All are 0 until intern_atoms has run; a nonzero selection stands for the whole set.
    Atom selection = 0, opcode = 0, manager_atom = 0, xembed_info = 0, tray_visual = 0;
};

tray_icon tray;

void intern_atoms(x11_connection* c)
{
    if (tray.selection) return;
    char name[64];
    // The selection is per screen: screen 0 gives _NET_SYSTEM_TRAY_S0.
    std::snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", c->screen);
    tray.selection = XInternAtom(c->display, name, False);
    tray.opcode = XInternAtom(c->display, "_NET_SYSTEM_TRAY_OPCODE", False);
    tray.manager_atom = XInternAtom(c->display, "MANAGER", False);
    tray.xembed_info = XInternAtom(c->display, "_XEMBED_INFO", False);
    tray.tray_visual = XInternAtom(c->display, "_NET_SYSTEM_TRAY_VISUAL", False);
}

// The visual that the manager asks its icons to use, where it is a 32-bit TrueColor one.
Visual* offered_argb_visual(x11_connection* c, Window manager)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Visual* found = nullptr;
    if (XGetWindowProperty(c->display, manager, tray.tray_visual, 0, 1, False, XA_VISUALID, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == XA_VISUALID && format == 32 && count == 1) {
        XVisualInfo wanted = {};
        // Xlib hands back format 32 data as an array of long, also where long has 64 bits, so the
        // value is read as unsigned long and not as a 32-bit integer.
        wanted.visualid = VisualID(*reinterpret_cast<unsigned long*>(data));
        wanted.screen = c->screen;
        int n = 0;
        XVisualInfo* info =
            XGetVisualInfo(c->display, VisualIDMask | VisualScreenMask, &wanted, &n);
        // The visual belongs to the display, so the pointer stays good after the XVisualInfo list
        // is freed.
        if (info && n > 0 && info->depth == 32 && info->c_class == TrueColor) found = info->visual;
        if (info) XFree(info);
    }
    if (data) XFree(data);
    return found;
}

void destroy_tooltip(x11_connection* c)
{
    if (tray.tooltip_window) {
        XDestroyWindow(c->display, tray.tooltip_window);
        // Sent at once, so that the tooltip vanishes now and not with the next request that
        // happens to be flushed.
        XFlush(c->display);
    }
    tray.tooltip_window = 0;
}

// Returns to the undocked state. The images, tooltip, size and wanted stay, so dock can build the
// icon anew from them; the zeroed handles make a second call harmless.
void destroy_window(x11_connection* c)
{
    destroy_tooltip(c);
    if (tray.window) XDestroyWindow(c->display, tray.window);
    if (tray.colormap) XFreeColormap(c->display, tray.colormap);
    tray.window = 0;
    tray.colormap = 0;
    tray.manager = 0;
}

// Makes the icon's window for manager (in its ARGB visual where it offers one) and asks the
// manager to dock it.
void dock(x11_connection* c, Window manager)
{
    // Docking again starts from nothing, so a second announcement doesn't leave two icons.
    destroy_window(c);
    Visual* argb = offered_argb_visual(c, manager);
    tray.argb = argb != nullptr;
    tray.visual = argb ? argb : DefaultVisual(c->display, c->screen);
    tray.depth = argb ? 32 : DefaultDepth(c->display, c->screen);
    XSetWindowAttributes a = {};
    unsigned long mask = CWEventMask | CWBorderPixel | CWBackPixmap;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask |
        EnterWindowMask | LeaveWindowMask;
    // Set explicitly because the default border is copied from the parent, and a window whose
    // depth differs from the root's would then fail with BadMatch. The same holds for the colormap
    // of the ARGB case.
    a.border_pixel = 0;
    // ParentRelative lets the tray's own background show through, but requires the parent's depth.
    // A 32-bit window therefore swaps it below for background pixel 0, which has alpha 0 and is
    // fully transparent.
    a.background_pixmap = argb ? None : ParentRelative;
    if (argb) {
        tray.colormap = XCreateColormap(c->display, c->root, argb, AllocNone);
        a.colormap = tray.colormap;
        a.background_pixel = 0;
        mask = (mask & ~static_cast<unsigned long>(CWBackPixmap)) | CWColormap | CWBackPixel;
    }
    tray.window =
        XCreateWindow(c->display, c->root, 0, 0, unsigned(tray.width), unsigned(tray.height), 0,
                      tray.depth, InputOutput, tray.visual, mask, &a);
    // Format 32 properties are passed as longs whatever long's size. This window isn't mapped
    // here: the XEMBED_MAPPED flag asks the embedder to map it once docked.
    long info[2] = {XEMBED_VERSION, XEMBED_MAPPED};
    XChangeProperty(c->display, tray.window, tray.xembed_info, tray.xembed_info, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(info), 2);
    // The manager's end is seen as its window's destruction.
    XSelectInput(c->display, manager, StructureNotifyMask);
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = manager;
    e.xclient.message_type = tray.opcode;
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = SYSTEM_TRAY_REQUEST_DOCK;
    e.xclient.data.l[2] = long(tray.window);
    // With an empty event mask the server delivers the event to the client that created the
    // manager's window.
    XSendEvent(c->display, manager, False, NoEventMask, &e);
    XFlush(c->display);
    tray.manager = manager;
}

// A new manager announces itself with MANAGER on the root window, which needs StructureNotify
// there; what else the host selects on the root is kept.
void watch_root(x11_connection* c)
{
    if (tray.root_selected) return;
    XWindowAttributes attributes;
    long mask = 0;
    if (XGetWindowAttributes(c->display, c->root, &attributes)) mask = attributes.your_event_mask;
    // XSelectInput replaces this client's whole mask for the window, so the bits already selected
    // have to be passed again.
    XSelectInput(c->display, c->root, mask | StructureNotifyMask);
    tray.root_selected = true;
}

// Fits an 8-bit value into the bits of a visual's channel mask. For the 6-bit mask 0x7E0, shift is
// 5 and bits is 6, so 200 becomes 200 >> 2 = 50, then 50 << 5 = 0x640. Channels of 8 bits or more
// shift left instead, their extra low bits staying 0.
unsigned long channel(std::uint32_t value8, unsigned long mask)
{
    if (!mask) return 0;
    int shift = __builtin_ctzl(mask), bits = __builtin_popcountl(mask);
    return bits >= 8 ? (value8 << (shift + bits - 8)) & mask : (value8 >> (8 - bits)) << shift;
}

// The image drawn for a window of the tray's size: the largest that fits, else the smallest.
const image* image_for(int width, int height)
{
    const image* best = nullptr;
    // The last fitting image wins, which is the largest because of the ascending order; front() is
    // the smallest for the same reason.
    for (const image& i : tray.images)
        if (i.side <= std::min(width, height)) best = &i;
    return best ? best : (tray.images.empty() ? nullptr : &tray.images.front());
}

// Builds the picture in client memory and sends it in one XPutImage. An ARGB window takes every
// pixel with its alpha; otherwise a 1-bit clip mask leaves out the pixels below ALPHA_SHOWN, so
// the background stays visible there.
void draw(x11_connection* c)
{
    if (!tray.window) return;
    // Restores the background first, since the clipped drawing doesn't overwrite what an earlier
    // image left around the new one.
    XClearWindow(c->display, tray.window);
    const image* i = image_for(tray.width, tray.height);
    if (!i) return;
    const int side = i->side;
    // Centred: side 22 in a 24 by 24 window starts at 1, 1. An image larger than the window starts
    // at 0 and is cut at the right and bottom.
    const int x0 = std::max(0, (tray.width - side) / 2), y0 = std::max(0, (tray.height - side) / 2);
    XImage* x = XCreateImage(c->display, tray.visual, unsigned(tray.depth), ZPixmap, 0, nullptr,
                             unsigned(side), unsigned(side), 32, 0);
    if (!x) return;
    // Allocated with calloc because XDestroyImage releases data with free. bytes_per_line was
    // computed by XCreateImage, as 0 was passed for it.
    x->data = static_cast<char*>(calloc(std::size_t(x->bytes_per_line) * std::size_t(side), 1));
    // Bitmap layout for XCreateBitmapFromData: rows padded to whole bytes, lowest bit leftmost.
    // Side 22 takes 3 bytes a row, and column 10 is bit 2 of byte 1.
    std::vector<char> mask_bits(std::size_t((side + 7) / 8) * std::size_t(side), 0);
    for (int y = 0; y < side; ++y)
        for (int col = 0; col < side; ++col) {
            std::uint32_t p = i->pixels[std::size_t(y * side + col)];
            std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            unsigned long v = 0;
            if (tray.argb) {   // premultiplied, as a compositing manager blends it
                // Red 255 at alpha 128 becomes 255 * 128 / 255 = 128.
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
                v = (a << 24) | (r << 16) | (g << 8) | b;
            } else {
                v = channel(r, tray.visual->red_mask) | channel(g, tray.visual->green_mask) |
                    channel(b, tray.visual->blue_mask);
                if (a >= ALPHA_SHOWN)
                    mask_bits[std::size_t(y * ((side + 7) / 8) + col / 8)] |= char(1 << (col % 8));
            }
            XPutPixel(x, col, y, v);
        }
    GC gc = XCreateGC(c->display, tray.window, 0, nullptr);
    Pixmap clip = 0;
    if (!tray.argb) {
        clip = XCreateBitmapFromData(c->display, tray.window, mask_bits.data(), unsigned(side),
                                     unsigned(side));
        XSetClipMask(c->display, gc, clip);
        // The mask's origin moves with the image; left at 0, 0 it would cut the centred picture in
        // the wrong place.
        XSetClipOrigin(c->display, gc, x0, y0);
    }
    XPutImage(c->display, tray.window, gc, x, 0, 0, x0, y0, unsigned(side), unsigned(side));
    XFreeGC(c->display, gc);
    if (clip) XFreePixmap(c->display, clip);
    XDestroyImage(x);
    XFlush(c->display);
}

std::vector<std::string> tooltip_lines()
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= keeps an empty last line: "a\n" gives "a" and "", and an empty tooltip gives one
    // empty line. The loop ends because the last line sets start to size + 1.
    while (start <= tray.tooltip.size()) {
        std::size_t end = tray.tooltip.find('\n', start);
        if (end == std::string::npos) end = tray.tooltip.size();
        lines.push_back(tray.tooltip.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The tooltip in an override-redirect window of its own, near the pointer, kept on the screen.
void show_tooltip(x11_connection* c, int root_x, int root_y)
{
    destroy_tooltip(c);
    if (tray.tooltip.empty()) return;
    // Loaded at the first tooltip and kept for later ones until xembed_remove frees it.
    if (!tray.font) tray.font = XLoadQueryFont(c->display, "fixed");
    if (!tray.font) return;
    std::vector<std::string> lines = tooltip_lines();
    int width = 0;
    const int line_height = tray.font->ascent + tray.font->descent;
    for (const std::string& l : lines)
        width = std::max(width, XTextWidth(tray.font, l.c_str(), int(l.size())));
    width += 2 * TOOLTIP_PADDING;
    const int height = line_height * int(lines.size()) + 2 * TOOLTIP_PADDING;
    const int screen_w = DisplayWidth(c->display, c->screen);
    const int screen_h = DisplayHeight(c->display, c->screen);
    // The 2 is the 1-pixel border on both sides. On a 1920-pixel screen, a width of 100 with the
    // pointer at 1900 gives min(1850, 1818) = 1818, ending exactly at the edge. The inner max
    // keeps clamp's upper bound from falling below 0 for a text wider than the screen.
    int x = std::clamp(root_x - width / 2, 0, std::max(0, screen_w - width - 2));
    int y = root_y + TOOLTIP_OFFSET;
    // Without room below, it goes above the pointer: at 1070 of 1080 with height 21, 1109 is past
    // the edge, so y is 1070 - 16 - 21 - 2 = 1031.
    if (y + height + 2 > screen_h) y = std::max(0, root_y - TOOLTIP_OFFSET - height - 2);
    XSetWindowAttributes a = {};
    a.override_redirect = True;
    a.background_pixel = TOOLTIP_BACKGROUND;
    a.border_pixel = BlackPixel(c->display, c->screen);
    a.event_mask = ExposureMask;
    tray.tooltip_window = XCreateWindow(
        c->display, c->root, x, y, unsigned(width), unsigned(height), 1,
        DefaultDepth(c->display, c->screen), InputOutput, DefaultVisual(c->display, c->screen),
        CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &a);
    // No text is drawn yet: the Expose that follows the mapping reaches draw_tooltip through
    // xembed_take_event.
    XMapRaised(c->display, tray.tooltip_window);
    XFlush(c->display);
}

void draw_tooltip(x11_connection* c)
{
    if (!tray.tooltip_window || !tray.font) return;
    GC gc = XCreateGC(c->display, tray.tooltip_window, 0, nullptr);
    XSetFont(c->display, gc, tray.font->fid);
    XSetForeground(c->display, gc, BlackPixel(c->display, c->screen));
    // XDrawString places text by its baseline, so the first line sits one ascent below the
    // padding: ascent 11 and descent 2 give baselines 15 and 28.
    int y = TOOLTIP_PADDING + tray.font->ascent;
    for (const std::string& l : tooltip_lines()) {
        XDrawString(c->display, tray.tooltip_window, gc, TOOLTIP_PADDING, y, l.c_str(),
                    int(l.size()));
        y += tray.font->ascent + tray.font->descent;
    }
    XFreeGC(c->display, gc);
    // Drawn from inside the wait, after its flush: sent now, not at the next wake.
    XFlush(c->display);
}

host_event click(host_event_type type, const XButtonEvent& b)
{
    host_event e = {};
    e.type = type;
    // Root coordinates, not the icon window's, so that the position holds for the whole screen.
    e.x = b.x_root;
    e.y = b.y_root;
    return e;
}

}   // namespace

bool xembed_tray_present(x11_connection* c)
{
    intern_atoms(c);
    return XGetSelectionOwner(c->display, tray.selection) != None;
}

void xembed_show(x11_connection* c, const host_status_icon& icon)
{
    intern_atoms(c);
    // Before the owner is asked for below, so that a manager arriving after that question is still
    // noticed by its announcement.
    watch_root(c);
    tray.wanted = true;
    std::vector<image> images;
    for (int k = 0; k < icon.image_count; ++k) {
        const host_icon_image& i = icon.images[k];
        images.push_back(
            image{i.size,
                  std::vector<std::uint32_t>(
                      i.pixels, i.pixels + std::size_t(i.size) * std::size_t(i.size))});
    }
    // Compared before the move replaces the old images; a differing count stops the loop before it
    // indexes past the shorter list.
    bool same = images.size() == tray.images.size();
    for (std::size_t k = 0; same && k < images.size(); ++k)
        same = images[k].side == tray.images[k].side && images[k].pixels == tray.images[k].pixels;
    tray.images = std::move(images);
    tray.tooltip = icon.tooltip ? icon.tooltip : "";
    // Docked, the manager is known until its window's destruction or a new one's announcement:
    // a change of the icon asks the server nothing (no round trip, no wake waiting for a reply).
    if (tray.window && tray.manager) {
        if (!same) draw(c);   // the pixels go to the server only when they change
        return;
    }
    Window manager = XGetSelectionOwner(c->display, tray.selection);
    // Without a manager, the stored images and tooltip wait for the MANAGER message.
    if (manager != None) dock(c, manager);
}

void xembed_remove(x11_connection* c)
{
    destroy_window(c);
    if (tray.font) XFreeFont(c->display, tray.font);
    tray.font = nullptr;
    // Keeps a later manager's announcement from docking a removed icon. The atoms and the root
    // selection stay, ready for another xembed_show.
    tray.wanted = false;
    tray.images.clear();
    tray.tooltip.clear();
}

bool xembed_take_event(x11_connection* c, XEvent* e, host_event* out, bool* made)
{
    *made = false;
    // Until the atoms are interned they are 0 and would compare equal to unrelated zero fields.
    if (!tray.selection) return false;
    const Window w = e->xany.window;
    // A manager announcing itself: dock with it.
    if (e->type == ClientMessage && w == c->root && e->xclient.message_type == tray.manager_atom &&
        Atom(e->xclient.data.l[1]) == tray.selection) {
        // In a MANAGER message, l[1] is the selection and l[2] the new owner's window.
        if (tray.wanted) dock(c, Window(e->xclient.data.l[2]));
        return true;
    }
    // The manager gone: the icon waits, unseen, for the next.
    if (e->type == DestroyNotify && tray.manager && e->xdestroywindow.window == tray.manager) {
        destroy_window(c);
        return true;
    }
    if (tray.tooltip_window && w == tray.tooltip_window) {
        // A count of 0 marks the last Expose of a series, so a burst causes one redraw.
        if (e->type == Expose && e->xexpose.count == 0) draw_tooltip(c);
        return true;
    }
    if (!tray.window || w != tray.window) return false;
    switch (e->type) {
        case Expose:
            if (e->xexpose.count == 0) draw(c);
            break;
        case ConfigureNotify:
            // ConfigureNotify also reports moves, which need no redraw. A new size may select
            // another image.
            if (e->xconfigure.width != tray.width || e->xconfigure.height != tray.height) {
                tray.width = e->xconfigure.width;
                tray.height = e->xconfigure.height;
                draw(c);
            }
            break;
        case EnterNotify:
            show_tooltip(c, e->xcrossing.x_root, e->xcrossing.y_root);
            break;
        case LeaveNotify:
        case ButtonPress:
            destroy_tooltip(c);
            break;
        case ButtonRelease:
            // The release makes the click; the press has already hidden the tooltip. Other buttons
            // are consumed with *made left false.
            if (e->xbutton.button == Button1) {
                *out = click(HOST_STATUS_SELECT, e->xbutton);
                *made = true;
            } else if (e->xbutton.button == Button3) {
                *out = click(HOST_STATUS_MENU, e->xbutton);
                *made = true;
            }
            break;
        default:
            break;
    }
    return true;
}
