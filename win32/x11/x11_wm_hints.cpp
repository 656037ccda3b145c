// SPDX-License-Identifier: MIT
// What a window manager reads of a window: its title, class, size hints, allowed functions,
// protocols, process, icon and type, set as X properties.
#include "x11_internal.h"
#include "x11_properties.h"

#include <X11/Xatom.h>

#include <string>
#include <unistd.h>

namespace {

// _MOTIF_WM_HINTS: five CARDINALs, flags first; these are the values that window managers read.
constexpr long MWM_HINTS_FUNCTIONS = 1 << 0;
constexpr long MWM_FUNC_RESIZE = 1 << 1;
constexpr long MWM_FUNC_MOVE = 1 << 2;
constexpr long MWM_FUNC_MINIMIZE = 1 << 3;
constexpr long MWM_FUNC_CLOSE = 1 << 5;

void set_motif_functions(x11_connection* c, const x11_window& w)
{
    long functions = MWM_FUNC_MOVE | MWM_FUNC_CLOSE;
    if (w.kind == HOST_MAIN_WINDOW) functions |= MWM_FUNC_MINIMIZE;
    if (!w.fixed_size) functions |= MWM_FUNC_RESIZE;
    long hints[5] = {MWM_HINTS_FUNCTIONS, functions, 0, 0, 0};
    XChangeProperty(c->display, w.xid, c->atoms.motif_wm_hints, c->atoms.motif_wm_hints, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

}   // namespace

void x11_set_atom_property(x11_connection* c, Window w, Atom property, Atom value)
{
    XChangeProperty(c->display, w, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

void x11_set_title(x11_connection* c, Window w, const char* title)
{
    const char* text = title ? title : "";
    // _NET_WM_NAME as the UTF-8 that it is, WM_NAME and WM_ICON_NAME as STRING (Latin-1) of the
    // same characters where Latin-1 has them.
    std::string latin1 = utf8_to_latin1(text);
    XTextProperty name;
    name.value = reinterpret_cast<unsigned char*>(latin1.data());
    name.encoding = XA_STRING;
    name.format = 8;
    name.nitems = latin1.size();
    XSetWMName(c->display, w, &name);
    XSetWMIconName(c->display, w, &name);
    int length = 0;
    while (text[length]) ++length;
    XChangeProperty(c->display, w, c->atoms.net_wm_name, c->atoms.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text), length);
}

void x11_set_size_hints(x11_connection* c, const x11_window& w, int x, int y)
{
    XSizeHints* hints = XAllocSizeHints();
    // The layer chose the position: USPosition keeps window managers from placing it elsewhere,
    // and StaticGravity makes x, y the client area's corner rather than the frame's.
    hints->flags = USPosition | PPosition | PSize | PWinGravity;
    hints->x = x;
    hints->y = y;
    hints->width = w.width;
    hints->height = w.height;
    hints->win_gravity = StaticGravity;
    if (w.fixed_size) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = w.width;
        hints->min_height = hints->max_height = w.height;
    }
    XSetWMNormalHints(c->display, w.xid, hints);
    XFree(hints);
}

void x11_set_initial_state(x11_connection* c, Window w, int initial_state)
{
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = initial_state;
    XSetWMHints(c->display, w, hints);
    XFree(hints);
}

void x11_describe_managed_window(x11_connection* c, const x11_window& window,
                                 const host_window_request& request, Window owner)
{
    const x11_window* w = &window;
    x11_set_title(c, w->xid, request.title);

    // WM_CLASS from the registered class name: the instance as it is, the class with a capital
    // first letter, as X's resource classes are written.
    if (request.class_name && request.class_name[0] != '\0') {
        std::string instance = request.class_name;
        std::string resource_class = instance;
        if (resource_class[0] >= 'a' && resource_class[0] <= 'z')
            resource_class[0] = char(resource_class[0] - 'a' + 'A');
        XClassHint class_hint;
        class_hint.res_name = instance.data();
        class_hint.res_class = resource_class.data();
        XSetClassHint(c->display, w->xid, &class_hint);
    }

    x11_set_initial_state(c, w->xid, NormalState);

    x11_set_size_hints(c, *w, request.x, request.y);
    set_motif_functions(c, *w);

    Atom protocols[] = {c->atoms.wm_delete_window, c->atoms.net_wm_ping};
    XSetWMProtocols(c->display, w->xid, protocols, 2);

    long pid = long(getpid());
    XChangeProperty(c->display, w->xid, c->atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    char host_name[256] = {};
    if (gethostname(host_name, sizeof host_name - 1) == 0) {
        XTextProperty machine;
        machine.value = reinterpret_cast<unsigned char*>(host_name);
        machine.encoding = XA_STRING;
        machine.format = 8;
        machine.nitems = 0;
        while (host_name[machine.nitems]) ++machine.nitems;
        XSetWMClientMachine(c->display, w->xid, &machine);
    }

    if (request.icon) {
        // Each of the icon's images, the 32 x 32 first: a task bar takes the size it shows.
        std::size_t all = 2 + std::size_t(HOST_ICON_SIZE) * HOST_ICON_SIZE;
        for (int i = 0; i < request.larger_icon_count; ++i) {
            const std::size_t side = std::size_t(request.larger_icons[i].size);
            all += 2 + side * side;
        }
        std::vector<long> icon;
        icon.reserve(all);
        append_icon_cardinals(&icon, request.icon, HOST_ICON_SIZE, HOST_ICON_SIZE);
        for (int i = 0; i < request.larger_icon_count; ++i) {
            const host_icon_image& image = request.larger_icons[i];
            append_icon_cardinals(&icon, image.pixels, image.size, image.size);
        }
        XChangeProperty(c->display, w->xid, c->atoms.net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(icon.data()), int(icon.size()));
    }

    if (w->kind == HOST_DIALOG) {
        x11_set_atom_property(c, w->xid, c->atoms.net_wm_window_type,
                              c->atoms.net_wm_window_type_dialog);
        // A message box keeps its owner waiting, as the layer's modal loop does.
        x11_set_atom_property(c, w->xid, c->atoms.net_wm_state, c->atoms.net_wm_state_modal);
        if (owner) XSetTransientForHint(c->display, w->xid, owner);
    } else {
        x11_set_atom_property(c, w->xid, c->atoms.net_wm_window_type,
                              c->atoms.net_wm_window_type_normal);
    }
}
