// SPDX-License-Identifier: MIT
// The X11 host's status icon and notices over the session bus (sd-bus, loaded with the first
// connection: sd_bus_library.h): the one connection, the events it makes for the layer, and what
// the host's wait needs of it. The StatusNotifierItem
// with its dbusmenu and the notices are the files status_notifier_item.cpp, status_menu.cpp and
// status_notices.cpp; x11_status_icon.cpp chooses between it and the XEmbed tray.
#pragma once

#include "host.h"

#include "sd_bus_library.h"

#include <cstdint>

// --- what the wait calls (status_bus.cpp) ---

// The bus's descriptor and the poll events it waits for; -1 while there is no connection.
int status_bus_fd(short* events);
// When the bus next needs processing though nothing comes (sd-bus's own timeouts), on the
// monotonic clock in ms; 0 when it has work already; HOST_NO_DEADLINE when never.
std::int64_t status_bus_deadline_ms();
// Handles what the bus has, a bounded number of messages a call, so that a flood of calls does
// not keep the window waiting; a connection lost is closed, and the icon with it.
void status_bus_process();
// The next host event that the bus made (a click, a menu item, a notice clicked); false if none.
bool status_take_event(host_event* event);

// The connection closed and forgotten, the next use opens a new one (for tests that run one
// private bus after another in one process).
void status_bus_reset();

// --- shared by the bus's files ---

// The session bus, connected on first use, which loads sd-bus; null where there is none (said
// nowhere: a desktop without a bus simply has no icon over it) or where sd-bus cannot be loaded
// (said once on the standard error).
sd_bus* status_bus();
// sd-bus's functions, from the first status_bus() on that loaded the library; null before it and
// where it cannot be loaded, and then nothing of the bus's exists to be closed or released.
extern const sd_bus_functions* bus_api;
void status_queue_event(const host_event& event);
// A call of a method that answers quickly (the bus's own, a name owner's), waited for up to a
// second at most: a peer that hangs does not hang the program.
constexpr std::uint64_t QUICK_CALL_USEC = 1000 * 1000;
bool status_name_has_owner(const char* name);

// The StatusNotifierItem (status_notifier_item.cpp).
bool sni_watcher_present();
void sni_show(const host_status_icon& icon);
void sni_menu(const host_menu_item* items, int count);
void sni_remove();
void sni_forget();   // the connection is gone: nothing is exported any more

// The dbusmenu of the item (status_menu.cpp).
constexpr const char* SNI_MENU_PATH = "/MenuBar";
bool menu_export(sd_bus* bus);
void menu_set(sd_bus* bus, const host_menu_item* items, int count);
void menu_forget();

// The notices (status_notices.cpp).
bool notices_send(const host_notice& notice);
void notices_forget();

// Pixels 0xAARRGGBB as the freedesktop icons carry them: ARGB32 bytes in network order, or RGBA.
void append_argb_bytes(const host_icon_image& image, unsigned char* out);
void append_rgba_bytes(const host_icon_image& image, unsigned char* out);
