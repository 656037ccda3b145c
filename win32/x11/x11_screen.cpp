// SPDX-License-Identifier: MIT
// The screen as the desktop has it: the primary monitor's place and size, asked of the server
// once between two waits, and the dpi that the user chose, found once, at the first call.
#include "x11_dpi.h"
#include "x11_internal.h"

#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The primary monitor as the server tells it now; the whole root where RANDR has no monitors.
host_rect read_screen(x11_connection* c)
{
    host_rect whole = {0, 0, DisplayWidth(c->display, c->screen),
                       DisplayHeight(c->display, c->screen)};
    int event_base, error_base, major = 0, minor = 0;
    if (!XRRQueryExtension(c->display, &event_base, &error_base) ||
        !XRRQueryVersion(c->display, &major, &minor) || major * 100 + minor < 105)
        return whole;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(c->display, c->root, True, &count);
    if (!monitors) return whole;
    // The primary monitor; the first one when none is marked primary.
    int chosen = -1;
    for (int i = 0; i < count; ++i)
        if (monitors[i].primary) chosen = i;
    if (chosen < 0 && count > 0) chosen = 0;
    host_rect r = whole;
    if (chosen >= 0 && monitors[chosen].width > 0 && monitors[chosen].height > 0)
        r = {monitors[chosen].x, monitors[chosen].y, monitors[chosen].width,
             monitors[chosen].height};
    XRRFreeMonitors(monitors);
    return r;
}

}   // namespace

host_rect host_screen()
{
    x11_connection* c = x11_connect();
    if (!c) return host_rect{0, 0, 0, 0};
    // The layer asks at each placement and metric of the screen, many times over while it
    // starts or opens a menu: asked of the server once until the host next waits.
    if (!c->screen_known) {
        c->primary_monitor = read_screen(c);
        c->screen_known = true;
    }
    return c->primary_monitor;
}

TICK_PATH int host_dpi(const char* program_class)
{
    static int dpi = 0;   // 0 until found
    if (dpi) return dpi;
    // Xlib reads RESOURCE_MANAGER once, when the connection opens: the resources as they stood
    // at start-up.
    x11_connection* c = x11_connect();
    // The program's own variable is named for the class it registered, not for the name it was
    // started by (a link, a versioned file): the same whatever that is.
    const std::string override_name =
        program_class && *program_class ? dpi_override_name(program_class) : "";
    dpi_sources sources = {x11_program_name(), override_name.c_str(),
                           override_name.empty() ? nullptr : std::getenv(override_name.c_str()),
                           c ? XResourceManagerString(c->display) : nullptr,
                           std::getenv("GDK_SCALE")};
    std::string warnings;
    dpi = choose_dpi(sources, &warnings);
    std::fputs(warnings.c_str(), stderr);
    return dpi;
}
