// SPDX-License-Identifier: MIT
// The X11 host's status icon: a StatusNotifierItem where a watcher is on the session bus, else
// nothing; notices through the session bus's notification server.
#include "status_bus.h"

namespace {

enum status_kind { STATUS_NONE, STATUS_NOTIFIER_ITEM };
status_kind shown_as = STATUS_NONE;

}   // namespace

extern "C" {

bool host_status_area()
{
    return sni_watcher_present();
}

void host_status_icon_show(const host_status_icon& icon)
{
    if (shown_as == STATUS_NONE && sni_watcher_present()) shown_as = STATUS_NOTIFIER_ITEM;
    if (shown_as == STATUS_NOTIFIER_ITEM) sni_show(icon);
}

void host_status_icon_menu(const host_menu_item* items, int count)
{
    sni_menu(items, count);
}

void host_status_icon_remove()
{
    if (shown_as == STATUS_NOTIFIER_ITEM) sni_remove();
    shown_as = STATUS_NONE;
}

bool host_send_notice(const host_notice& notice)
{
    return notices_send(notice);
}

}   // extern "C"
