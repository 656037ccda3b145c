// SPDX-License-Identifier: MIT
// The status icon as a StatusNotifierItem on the session bus: the object
// /StatusNotifierItem (interface org.kde.StatusNotifierItem) under a name of its own,
// registered with the org.kde.StatusNotifierWatcher, and again whenever a watcher (re)appears.
// Its menu is the dbusmenu at /MenuBar. Activate is a left click, ContextMenu asks for the
// layer's own menu at the point.
#include "status_bus.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* ITEM_PATH = "/StatusNotifierItem";
constexpr const char* ITEM_INTERFACE = "org.kde.StatusNotifierItem";
constexpr const char* WATCHER_NAME = "org.kde.StatusNotifierWatcher";
constexpr const char* WATCHER_PATH = "/StatusNotifierWatcher";

// A square image of size by size pixels, four bytes each: 22 pixels take 1936 bytes.
struct icon_image {
    int size;
    std::vector<unsigned char> argb;   // network order
};

// The one record that the property getters answer from and that sni_show compares new values with.
// sni_remove puts it back to these defaults.
struct item_state {
    // Set only once the object and the menu are both on the bus; while false, each sni_show tries
    // the export again.
    bool exported = false;
    // Either the org.kde name that was requested or the connection's unique name; sni_remove tells
    // them apart by the prefix.
    std::string name;   // the bus name the item is known by
    std::string title, tooltip;
    std::vector<icon_image> images;
    sd_bus_slot* object = nullptr;
    sd_bus_slot* watcher_match = nullptr;
    sd_bus_slot* register_call = nullptr;
};

item_state item;

// If the coordinates cannot be read, the click still counts and is placed at 0, 0.
host_event click_at(host_event_type type, sd_bus_message* m)
{
    host_event e = {};
    e.type = type;
    int x = 0, y = 0;
    if (bus_api->message_read(m, "ii", &x, &y) >= 0) {
        e.x = x;
        e.y = y;
    }
    return e;
}

// Serves both Activate and SecondaryActivate. The event is only queued here, so the caller gets
// its reply without waiting for the program to act on the click.
int on_activate(sd_bus_message* m, void*, sd_bus_error*)
{
    status_queue_event(click_at(HOST_STATUS_SELECT, m));
    return bus_api->reply_method_return(m, "");
}

int on_context_menu(sd_bus_message* m, void*, sd_bus_error*)
{
    status_queue_event(click_at(HOST_STATUS_MENU, m));
    return bus_api->reply_method_return(m, "");
}

// Scrolling does nothing, but the method is answered so that the caller does not get an error.
int on_scroll(sd_bus_message* m, void*, sd_bus_error*)
{
    return bus_api->reply_method_return(m, "");
}

// An empty list still writes an empty array, which the property's type requires. The first failure
// ends the loop and is returned to the bus library.
int append_pixmaps(sd_bus_message* reply, const std::vector<icon_image>& images)
{
    int r = bus_api->message_open_container(reply, 'a', "(iiay)");
    for (const icon_image& i : images) {
        if (r < 0) break;
        r = bus_api->message_open_container(reply, 'r', "iiay");
        if (r >= 0) r = bus_api->message_append(reply, "ii", i.size, i.size);
        if (r >= 0) r = bus_api->message_append_array(reply, 'y', i.argb.data(), i.argb.size());
        if (r >= 0) r = bus_api->message_close_container(reply);
    }
    if (r >= 0) r = bus_api->message_close_container(reply);
    return r;
}

// One getter for all the plain string properties, told apart by name. Those not named here, such
// as IconName and IconThemePath, read as empty, which leaves the icon to IconPixmap.
int get_string(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
               void*, sd_bus_error*)
{
    const char* value = "";
    if (std::strcmp(property, "Category") == 0)
        value = "ApplicationStatus";
    else if (std::strcmp(property, "Id") == 0 || std::strcmp(property, "Title") == 0)
        value = item.title.c_str();
    else if (std::strcmp(property, "Status") == 0)
        value = "Active";
    return bus_api->message_append(reply, "s", value);
}

int get_window_id(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                  sd_bus_error*)
{
    return bus_api->message_append(reply, "i", 0);
}

int get_item_is_menu(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                     sd_bus_error*)
{
    // The bus library reads a boolean as an int from the variable arguments, so a plain 0 is the
    // right width.
    return bus_api->message_append(reply, "b", 0);
}

int get_menu(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
             sd_bus_error*)
{
    // The path must be the one that menu_export puts the menu at.
    return bus_api->message_append(reply, "o", SNI_MENU_PATH);
}

int get_icon_pixmap(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                    void*, sd_bus_error*)
{
    // A named empty list rather than a temporary: the choice below then yields a reference, and
    // the item's images are not copied at each read.
    static const std::vector<icon_image> none;
    return append_pixmaps(reply, std::strcmp(property, "IconPixmap") == 0 ? item.images : none);
}

// (icon name, icon pixmaps, title, description): the first line of the tooltip is its title,
// the rest its description.
int get_tooltip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                sd_bus_error*)
{
    // A tooltip of "Mail", "3 unread" and "Inbox" on three lines gives the title "Mail" and the
    // description "3 unread" and "Inbox", still on two lines. Without a line break all of it is
    // the title.
    std::string title = item.tooltip, description;
    std::size_t line = title.find('\n');
    if (line != std::string::npos) {
        // Taken before the resize, which cuts these characters off.
        description = title.substr(line + 1);
        title.resize(line);
    }
    static const std::vector<icon_image> none;
    // The structure's fields must follow in the order of its signature; the icon name and the
    // pixmaps are sent empty, as the tooltip has no icon of its own.
    int r = bus_api->message_open_container(reply, 'r', "sa(iiay)ss");
    if (r >= 0) r = bus_api->message_append(reply, "s", "");
    if (r >= 0) r = append_pixmaps(reply, none);
    if (r >= 0) r = bus_api->message_append(reply, "ss", title.c_str(), description.c_str());
    if (r >= 0) r = bus_api->message_close_container(reply);
    return r;
}

// Its first entry is bound to the loaded library when it is added (bus_vtable_bind).
sd_bus_vtable ITEM_VTABLE[] = {
    BUS_VTABLE_START_UNBOUND(0),
    SD_BUS_PROPERTY("Category", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Status", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("WindowId", "i", get_window_id, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", get_icon_pixmap, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("OverlayIconName", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", get_icon_pixmap, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconName", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", get_icon_pixmap, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AttentionMovieName", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "s", get_string, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", get_tooltip, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("ItemIsMenu", "b", get_item_is_menu, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", get_menu, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", on_activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", on_activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", on_context_menu, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", on_scroll, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
    SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END};

int on_registered(sd_bus_message* m, void*, sd_bus_error*)
{
    // The answer has come, so the slot is let go and the field is null again: no registration is
    // pending.
    item.register_call = bus_api->slot_unref(item.register_call);
    // An error (a watcher that refused, or went away) leaves the item unregistered until a
    // watcher appears again.
    (void)m;
    return 0;
}

void register_with_watcher()
{
    sd_bus* bus = status_bus();
    if (!bus) return;
    // Dropping the slot of an unanswered call cancels its callback, so at most one registration is
    // awaited, and an old answer cannot clear the slot of a newer call.
    item.register_call = bus_api->slot_unref(item.register_call);
    // Asynchronous, so a slow or absent watcher does not hold up the program; its error arrives in
    // on_registered.
    bus_api->call_method_async(bus, &item.register_call, WATCHER_NAME, WATCHER_PATH, WATCHER_NAME,
                               "RegisterStatusNotifierItem", on_registered, nullptr, "s",
                               item.name.c_str());
}

// NameOwnerChanged of the watcher's name, from the bus itself: a new owner is a watcher that
// (re)started, and the item registers with it.
int on_watcher_owner(sd_bus_message* m, void*, sd_bus_error*)
{
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    const char* sender = bus_api->message_get_sender(m);
    // Any client can send a signal of this name; only the bus daemon's own word on owners is
    // taken.
    if (!sender || std::strcmp(sender, "org.freedesktop.DBus") != 0) return 0;
    if (bus_api->message_read(m, "sss", &name, &old_owner, &new_owner) < 0) return 0;
    // The signal is sent for other names too, hence the comparison. An empty new owner means that
    // the watcher left, and there is nobody to register with; an owner such as ":1.42" is a
    // watcher to call.
    if (std::strcmp(name, WATCHER_NAME) == 0 && new_owner[0] != '\0') register_with_watcher();
    return 0;
}

// The order matters: the object and its menu come first, then the name, then the watch for
// watchers, and registration last. A watcher may read the properties as soon as it hears of the
// item, and by then they must answer.
bool export_item()
{
    sd_bus* bus = status_bus();
    if (!bus) return false;
    char name[64];
    // Process 1234 gets org.kde.StatusNotifierItem-1234-1. The longest int still leaves the name
    // well within 64 bytes.
    std::snprintf(name, sizeof name, "org.kde.StatusNotifierItem-%d-1", int(getpid()));
    // Has to precede the adding of the table, whose first entry is incomplete until then.
    bus_vtable_bind(*bus_api, ITEM_VTABLE);
    if (bus_api->add_object_vtable(bus, &item.object, ITEM_PATH, ITEM_INTERFACE, ITEM_VTABLE,
                                   nullptr) < 0)
        return false;
    // Without its menu the item is not shown: the object is taken back, and with exported still
    // false the next sni_show starts over.
    if (!menu_export(bus)) {
        item.object = bus_api->slot_unref(item.object);
        return false;
    }
    // Our own name; the unique name serves where it cannot be had.
    item.name = bus_api->request_name(bus, name, 0) >= 0 ? name : "";
    if (item.name.empty()) {
        const char* unique = nullptr;
        // The string belongs to the connection; item.name keeps its own copy.
        bus_api->get_unique_name(bus, &unique);
        item.name = unique ? unique : "";
    }
    // In place before registering, so that a watcher starting in between is noticed.
    bus_api->match_signal(bus, &item.watcher_match, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameOwnerChanged", on_watcher_owner, nullptr);
    item.exported = true;
    register_with_watcher();
    return true;
}

// For the signals that carry no arguments. They only say that something changed; the receiver then
// reads the property again. NewStatus has a string argument and could not be sent this way.
void emit(const char* signal)
{
    if (sd_bus* bus = status_bus())
        bus_api->emit_signal(bus, ITEM_PATH, ITEM_INTERFACE, signal, "");
}

}   // namespace

bool sni_watcher_present()
{
    return status_name_has_owner(WATCHER_NAME);
}

// Creates the item on first use and updates it afterwards. The new values are compared with the
// stored ones first, then stored, and only then announced, so that a reader prompted by a signal
// gets the new value and unchanged parts cause no signal.
void sni_show(const host_status_icon& icon)
{
    std::vector<icon_image> images;
    for (int i = 0; i < icon.image_count; ++i) {
        // Converted at once into buffers of our own, because the getters read the pixels long
        // after this call has returned.
        icon_image image{icon.images[i].size, {}};
        image.argb.resize(std::size_t(image.size) * std::size_t(image.size) * 4);
        append_argb_bytes(icon.images[i], image.argb.data());
        images.push_back(std::move(image));
    }
    // Differing counts settle it; otherwise the loop can index both lists alike, and it stops at
    // the first image that differs.
    bool new_images = images.size() != item.images.size();
    for (std::size_t i = 0; !new_images && i < images.size(); ++i)
        new_images = images[i].size != item.images[i].size || images[i].argb != item.images[i].argb;
    std::string title = icon.title ? icon.title : "";
    std::string tooltip = icon.tooltip ? icon.tooltip : "";
    bool new_title = title != item.title, new_tooltip = tooltip != item.tooltip;
    if (new_images) item.images = std::move(images);
    item.title = title;
    item.tooltip = tooltip;
    // The values are already stored, so the export has them to show. No signals are needed, since
    // a watcher's first read gets everything.
    if (!item.exported) {
        export_item();
        return;
    }
    if (new_images) emit("NewIcon");
    if (new_title) emit("NewTitle");
    if (new_tooltip) emit("NewToolTip");
}

void sni_menu(const host_menu_item* items, int count)
{
    if (sd_bus* bus = status_bus()) menu_set(bus, items, count);
}

// Can be called when nothing was exported: the name is then not released and the slots are null.
void sni_remove()
{
    if (sd_bus* bus = status_bus()) {
        // A unique name begins with a colon and belongs to the connection, so only a requested
        // name is given back.
        if (item.exported && item.name.rfind("org.kde.", 0) == 0)
            bus_api->release_name(bus, item.name.c_str());
    }
    if (bus_api) {   // without the library, nothing was made to be released
        bus_api->slot_unref(item.object);
        bus_api->slot_unref(item.watcher_match);
        bus_api->slot_unref(item.register_call);
    }
    menu_forget();
    // Also clears the slot pointers released above, which would otherwise dangle, and resets
    // exported so that a later sni_show builds the item afresh.
    item = item_state{};
}

void sni_forget()
{
    sni_remove();
}
