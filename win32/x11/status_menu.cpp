// SPDX-License-Identifier: MIT
// The status icon's menu exported as com.canonical.dbusmenu at /MenuBar, for the panels that
// draw it themselves: a root (id 0) whose children are the items, id k + 1 for item k. A
// "clicked" event of an item is its command for the layer.
#include "status_bus.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds the current menu items and answers a panel's questions about them over the session bus.
// menu_set replaces the items, raises the revision and, once menu_export has put the object on the
// bus, signals the change; the panel then calls back and the handlers build their replies from
// entries. Clicks go the other way: item_event checks them and queues the item's command, which
// the host's loop takes later. The handlers rely on bus_api being loaded, and menu_forget has to
// run before the connection is closed.
constexpr const char* MENU_INTERFACE = "com.canonical.dbusmenu";
constexpr std::uint32_t DBUSMENU_VERSION = 3;
constexpr int ROOT_ID = 0;

// The label is an own copy, so the caller's items need not outlive menu_set. A separator has an
// empty label.
struct menu_entry {
    std::string label;
    unsigned command;
    bool separator, enabled;
};

std::vector<menu_entry> entries;
// Raised by each menu_set, so the first menu set goes out as revision 2. GetLayout and
// LayoutUpdated both carry it, which lets a panel match a layout to a signal.
std::uint32_t revision = 1;
// sd-bus's slot for the exported object; null while nothing is exported.
sd_bus_slot* object;

// With three entries the ids 0 to 3 are valid; with none, only the root is. Callers check this
// before they index entries with id - 1.
bool valid_id(int id)
{
    return id == ROOT_ID || (id > 0 && std::size_t(id) <= entries.size());
}

// Whether the property is among those asked for (none asked: all of them).
bool wanted(const std::vector<std::string>& names, const char* property)
{
    if (names.empty()) return true;
    for (const std::string& n : names)
        if (n == property) return true;
    return false;
}

// The id must be valid already. After a failed append r stays negative, the later steps are
// skipped and that first error is returned. Properties at their dbusmenu default may be left out,
// so an ordinary item sends no "type".
int append_properties(sd_bus_message* m, int id, const std::vector<std::string>& names)
{
    int r = bus_api->message_open_container(m, 'a', "{sv}");
    if (id == ROOT_ID) {
        if (r >= 0 && wanted(names, "children-display"))
            r = bus_api->message_append(m, "{sv}", "children-display", "s", "submenu");
    } else {
        const menu_entry& e = entries[std::size_t(id - 1)];
        if (e.separator) {
            if (r >= 0 && wanted(names, "type"))
                r = bus_api->message_append(m, "{sv}", "type", "s", "separator");
        } else {
            if (r >= 0 && wanted(names, "label"))
                r = bus_api->message_append(m, "{sv}", "label", "s", e.label.c_str());
            if (r >= 0 && wanted(names, "enabled"))
                r = bus_api->message_append(m, "{sv}", "enabled", "b", int(e.enabled));
        }
        if (r >= 0 && wanted(names, "visible"))
            r = bus_api->message_append(m, "{sv}", "visible", "b", 1);
    }
    if (r >= 0) r = bus_api->message_close_container(m);
    return r;
}

// (ia{sv}av): the item, its properties and, to the depth asked (-1: all), its children.
int append_layout(sd_bus_message* m, int id, int depth, const std::vector<std::string>& names)
{
    int r = bus_api->message_open_container(m, 'r', "ia{sv}av");
    if (r >= 0) r = bus_api->message_append(m, "i", id);
    if (r >= 0) r = append_properties(m, id, names);
    if (r >= 0) r = bus_api->message_open_container(m, 'a', "v");
    // Only the root has children. Depth 0 leaves its child array empty, though still opened and
    // closed because the signature demands it; depth 1 and -1 both list the items, which get depth
    // 0 and -2 and go no deeper.
    if (id == ROOT_ID && depth != 0) {
        for (std::size_t k = 0; r >= 0 && k < entries.size(); ++k) {
            // The children are an array of variants, so each item's structure is wrapped in one of
            // its own.
            r = bus_api->message_open_container(m, 'v', "(ia{sv}av)");
            if (r >= 0) r = append_layout(m, int(k + 1), depth - 1, names);
            if (r >= 0) r = bus_api->message_close_container(m);
        }
    }
    // Closes the child array, then the item's structure: containers close in the reverse order of
    // opening.
    if (r >= 0) r = bus_api->message_close_container(m);
    if (r >= 0) r = bus_api->message_close_container(m);
    return r;
}

// sd-bus gives the array and its strings to the caller, so both are freed here once copied. A null
// array yields no names, which wanted takes as a request for all properties.
int read_names(sd_bus_message* m, std::vector<std::string>* names)
{
    char** strv = nullptr;
    int r = bus_api->message_read_strv(m, &strv);
    if (r < 0) return r;
    for (char** s = strv; s && *s; ++s) {
        names->push_back(*s);
        free(*s);
    }
    free(strv);
    return 0;
}

// error_set returns a negative errno for the error's name; a handler passes that on, and sd-bus
// answers the caller with the error.
int invalid(sd_bus_error* error)
{
    return bus_api->error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such menu item");
}

// Arguments are read in the order of the signature "iias", and the parent is checked before
// append_layout uses it as an index.
int on_get_layout(sd_bus_message* m, void*, sd_bus_error* error)
{
    int parent = 0, depth = 0;
    std::vector<std::string> names;
    int r = bus_api->message_read(m, "ii", &parent, &depth);
    if (r >= 0) r = read_names(m, &names);
    if (r < 0) return r;
    if (!valid_id(parent)) return invalid(error);
    sd_bus_message* reply = nullptr;
    r = bus_api->message_new_method_return(m, &reply);
    if (r >= 0) r = bus_api->message_append(reply, "u", revision);
    if (r >= 0) r = append_layout(reply, parent, depth, names);
    // With a null bus sd-bus sends the message on the connection that it was made for.
    if (r >= 0) r = bus_api->send(nullptr, reply, nullptr);
    // Reached on success and failure alike; the unref accepts null, in case no reply was made.
    bus_api->message_unref(reply);
    return r;
}

int on_get_group_properties(sd_bus_message* m, void*, sd_bus_error*)
{
    std::vector<int> ids;
    std::vector<std::string> names;
    const void* data = nullptr;
    std::size_t size = 0;
    int r = bus_api->message_read_array(m, 'i', &data, &size);
    if (r < 0) return r;
    const int* p = static_cast<const int*>(data);
    // The size is in bytes: 12 bytes are three ids.
    ids.assign(p, p + size / sizeof(int));
    r = read_names(m, &names);
    if (r < 0) return r;
    sd_bus_message* reply = nullptr;
    r = bus_api->message_new_method_return(m, &reply);
    if (r >= 0) r = bus_api->message_open_container(reply, 'a', "(ia{sv})");
    for (int id : ids) {
        if (r < 0) break;
        // An unknown id is left out and does not fail the call: with two items, a request for 1
        // and 5 is answered for 1 alone.
        if (!valid_id(id)) continue;
        r = bus_api->message_open_container(reply, 'r', "ia{sv}");
        if (r >= 0) r = bus_api->message_append(reply, "i", id);
        if (r >= 0) r = append_properties(reply, id, names);
        if (r >= 0) r = bus_api->message_close_container(reply);
    }
    if (r >= 0) r = bus_api->message_close_container(reply);
    if (r >= 0) r = bus_api->send(nullptr, reply, nullptr);
    bus_api->message_unref(reply);
    return r;
}

int on_get_property(sd_bus_message* m, void*, sd_bus_error* error)
{
    int id = 0;
    const char* name = nullptr;
    int r = bus_api->message_read(m, "is", &id, &name);
    if (r < 0) return r;
    // The root is a valid id but has no entry, and id - 1 would index before the first.
    if (!valid_id(id) || id == ROOT_ID) return invalid(error);
    const menu_entry& e = entries[std::size_t(id - 1)];
    if (std::strcmp(name, "label") == 0)
        return bus_api->reply_method_return(m, "v", "s", e.label.c_str());
    if (std::strcmp(name, "enabled") == 0)
        return bus_api->reply_method_return(m, "v", "b", int(e.enabled));
    if (std::strcmp(name, "visible") == 0) return bus_api->reply_method_return(m, "v", "b", 1);
    // Unlike the layout, which omits it, this names the type of an ordinary item too.
    if (std::strcmp(name, "type") == 0)
        return bus_api->reply_method_return(m, "v", "s", e.separator ? "separator" : "standard");
    return bus_api->error_set(error, SD_BUS_ERROR_INVALID_ARGS, "no such property");
}

// Only a click on an enabled item that is no separator passes: id 3 queues the command of
// entries[2]. Anything else, the root and other event names included, is dropped silently.
void item_event(int id, const char* event)
{
    if (id <= 0 || std::size_t(id) > entries.size() || std::strcmp(event, "clicked") != 0) return;
    const menu_entry& e = entries[std::size_t(id - 1)];
    if (e.separator || !e.enabled) return;
    host_event h = {};
    h.type = HOST_STATUS_COMMAND;
    h.command = e.command;
    status_queue_event(h);
}

// Only the id and the event name are read; the data and the timestamp that follow are not used. A
// click that item_event drops still gets the empty reply.
int on_event(sd_bus_message* m, void*, sd_bus_error* error)
{
    int id = 0;
    const char* event = nullptr;
    int r = bus_api->message_read(m, "is", &id, &event);
    if (r < 0) return r;
    if (!valid_id(id)) return invalid(error);
    item_event(id, event);
    return bus_api->reply_method_return(m, "");
}

// Handles the events one by one and replies with the ids that do not exist. If reading fails
// midway, the clicks before that point stay queued.
int on_event_group(sd_bus_message* m, void*, sd_bus_error*)
{
    std::vector<int> unknown;
    int r = bus_api->message_enter_container(m, 'a', "(isvu)");
    while (r > 0) {
        r = bus_api->message_enter_container(m, 'r', "isvu");
        // 0 means the end of the array, a negative value an error; the check after the loop tells
        // them apart.
        if (r <= 0) break;
        int id = 0;
        const char* event = nullptr;
        r = bus_api->message_read(m, "is", &id, &event);
        // The data and timestamp must be consumed, as sd-bus refuses to leave a container with
        // unread content.
        if (r >= 0) r = bus_api->message_skip(m, "vu");
        if (r >= 0) r = bus_api->message_exit_container(m);
        if (r < 0) break;
        if (valid_id(id))
            item_event(id, event);
        else
            unknown.push_back(id);
        // Keeps the loop going whatever non-negative value the last call returned.
        r = 1;
    }
    if (r < 0) return r;
    sd_bus_message* reply = nullptr;
    r = bus_api->message_new_method_return(m, &reply);
    if (r >= 0)
        r = bus_api->message_append_array(reply, 'i', unknown.data(), unknown.size() * sizeof(int));
    if (r >= 0) r = bus_api->send(nullptr, reply, nullptr);
    bus_api->message_unref(reply);
    return r;
}

// Answers that no update is needed before showing: menu_set has already announced its changes.
int on_about_to_show(sd_bus_message* m, void*, sd_bus_error*)
{
    int id = 0;
    int r = bus_api->message_read(m, "i", &id);
    if (r < 0) return r;
    return bus_api->reply_method_return(m, "b", 0);
}

// Each 0 is an element count, so the reply is two empty arrays: no item to update and none
// unknown.
int on_about_to_show_group(sd_bus_message* m, void*, sd_bus_error*)
{
    return bus_api->reply_method_return(m, "aiai", 0, 0);
}

int get_version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                sd_bus_error*)
{
    return bus_api->message_append(reply, "u", DBUSMENU_VERSION);
}

// Serves both TextDirection and Status, told apart by the property's name.
int get_text(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
             sd_bus_error*)
{
    return bus_api->message_append(reply, "s",
                                   std::strcmp(property, "TextDirection") == 0 ? "ltr" : "normal");
}

int get_theme_path(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*)
{
    return bus_api->message_append(reply, "as", 0);
}

// Its first entry is bound to the loaded library when it is added (bus_vtable_bind).
sd_bus_vtable MENU_VTABLE[] = {
    BUS_VTABLE_START_UNBOUND(0),
    SD_BUS_PROPERTY("Version", "u", get_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", get_text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", get_text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", get_theme_path, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", on_get_layout, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", on_get_group_properties,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetProperty", "is", "v", on_get_property, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Event", "isvu", "", on_event, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", on_event_group, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShow", "i", "b", on_about_to_show, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", on_about_to_show_group,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END};

}   // namespace

bool menu_export(sd_bus* bus)
{
    // A second call while exported does nothing, so callers need not keep track.
    if (object) return true;
    // Must come before the add, in which sd-bus reads the vtable's format. The table is static
    // because sd-bus goes on using it while the slot lives.
    bus_vtable_bind(*bus_api, MENU_VTABLE);
    return bus_api->add_object_vtable(bus, &object, SNI_MENU_PATH, MENU_INTERFACE, MENU_VTABLE,
                                      nullptr) >= 0;
}

// A null label makes a separator, and a count of 0 leaves a root without children. Before the
// export the items are just stored, for the first GetLayout to find.
void menu_set(sd_bus* bus, const host_menu_item* items, int count)
{
    entries.clear();
    for (int i = 0; i < count; ++i)
        entries.push_back(menu_entry{items[i].label ? items[i].label : "", items[i].command,
                                     items[i].label == nullptr, items[i].enabled});
    // Raised before the signal, so that the signal and the GetLayout calls after it carry the same
    // number.
    ++revision;
    if (object)
        bus_api->emit_signal(bus, SNI_MENU_PATH, MENU_INTERFACE, "LayoutUpdated", "ui", revision,
                             ROOT_ID);
}

// slot_unref returns null, so object is cleared and a later menu_export exports anew. Entries and
// revision are kept. Without bus_api nothing was ever exported.
void menu_forget()
{
    if (bus_api) object = bus_api->slot_unref(object);
}
