// SPDX-License-Identifier: MIT
// The X11 host's status icon and notices.
#include "host.h"

extern "C" {

bool host_status_area()
{
    return false;
}

void host_status_icon_show(const host_status_icon&) {}
void host_status_icon_menu(const host_menu_item*, int) {}
void host_status_icon_remove() {}
bool host_send_notice(const host_notice&)
{
    return false;
}

}   // extern "C"
