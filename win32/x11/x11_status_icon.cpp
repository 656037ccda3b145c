// SPDX-License-Identifier: MIT
// The X11 host's status icon: a StatusNotifierItem where a watcher is on the session bus, else an
// XEmbed tray icon where a tray manager owns the screen's tray selection, else nothing; notices
// through the session bus's notification server.
#include "status_bus.h"
#include "x11_xembed_tray.h"

namespace {

enum status_kind { STATUS_NONE, STATUS_NOTIFIER_ITEM, STATUS_XEMBED };
status_kind shown_as = STATUS_NONE;

status_kind kind_available()
{
    if (sni_watcher_present()) return STATUS_NOTIFIER_ITEM;
    x11_connection* c = x11_connect();
    if (c && xembed_tray_present(c)) return STATUS_XEMBED;
    return STATUS_NONE;
}

}   // namespace

bool x11_status_take_event(x11_connection* c, XEvent* e, host_event* out, bool* made)
{
    *made = false;
    return shown_as == STATUS_XEMBED && xembed_take_event(c, e, out, made);
}

extern "C" {

bool host_status_area()
{
    return kind_available() != STATUS_NONE;
}

void host_status_icon_show(const host_status_icon& icon)
{
    if (shown_as == STATUS_NONE) shown_as = kind_available();
    if (shown_as == STATUS_NOTIFIER_ITEM) sni_show(icon);
    if (shown_as == STATUS_XEMBED)
        if (x11_connection* c = x11_current()) xembed_show(c, icon);
}

void host_status_icon_menu(const host_menu_item* items, int count)
{
    sni_menu(items, count);
}

void host_status_icon_remove()
{
    if (shown_as == STATUS_NOTIFIER_ITEM) sni_remove();
    if (shown_as == STATUS_XEMBED)
        if (x11_connection* c = x11_current()) xembed_remove(c);
    shown_as = STATUS_NONE;
}

bool host_send_notice(const host_notice& notice)
{
    return notices_send(notice);
}

}   // extern "C"
