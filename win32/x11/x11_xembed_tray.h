// SPDX-License-Identifier: MIT
// The status icon as an XEmbed tray icon, where an X11 system tray manager owns the selection
// _NET_SYSTEM_TRAY_S<screen>: a small window of its own that asks the manager to dock it (in an
// ARGB visual where the manager offers one in _NET_SYSTEM_TRAY_VISUAL), draws the icon image
// nearest its size, reports clicks, shows the tooltip in a window of its own while the pointer
// is over it, and docks again with the next manager when the tray restarts.
#pragma once

#include "x11_internal.h"

// Whether a tray manager owns the selection of c's screen now.
bool xembed_tray_present(x11_connection* c);
// Adds the icon or changes it; the images and tooltip are copied.
void xembed_show(x11_connection* c, const host_status_icon& icon);
void xembed_remove(x11_connection* c);
// Takes an X event that may be the tray's (the icon's and tooltip's windows, the manager's going,
// a new manager's announcement on the root window): true when it was, with *made set when it
// made *out a host event (a click).
bool xembed_take_event(x11_connection* c, XEvent* e, host_event* out, bool* made);

// For the wait: an X event that is the status icon's (x11_status_icon.cpp), as xembed_take_event.
bool x11_status_take_event(x11_connection* c, XEvent* e, host_event* out, bool* made);
