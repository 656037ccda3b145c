// SPDX-License-Identifier: MIT
#include "dbus/panel_peers.h"

#include "x11/wait_until.h"

#include <cstring>

namespace {

// The longest that call waits for an answer, 10 seconds. After that it returns false, just as it
// does for an error reply.
constexpr int CALL_TIMEOUT_MS = 10000;

}   // namespace

// Connects to the bus at the given address instead of a default one, so the connection is built
// step by step. sd_bus_set_bus_client has to come before the start: it makes sd-bus say Hello to
// the bus and get the unique name that owning names and receiving replies depend on. A failed step
// leaves the peer closed.
bool bus_peer::open(const std::string& address, std::function<void()> pump)
{
    // A peer that is opened again drops its earlier connection first.
    close();
    pump_ = std::move(pump);
    if (sd_bus_new(&bus_) < 0) return false;
    if (sd_bus_set_address(bus_, address.c_str()) < 0 || sd_bus_set_bus_client(bus_, 1) < 0 ||
        sd_bus_start(bus_) < 0) {
        close();
        return false;
    }
    return true;
}

void bus_peer::close()
{
    // Messages still queued are sent before the connection goes. The null set afterwards turns a
    // second close into a no-op and makes process, own and call return early.
    if (bus_) sd_bus_flush_close_unref(bus_);
    bus_ = nullptr;
}

void bus_peer::process()
{
    if (!bus_) return;
    // sd_bus_process handles at most one message a call and returns more than 0 while there was
    // something to do, so the loop drains the queue and stops at 0 or an error.
    while (sd_bus_process(bus_, nullptr) > 0) {}
}

bool bus_peer::pump_until(const std::function<bool()>& condition, int timeout_ms)
{
    return wait_until(
        [&] {
            // The first process deals with what has already come in, pump_ gives the caller's side
            // its turn, and the second process takes in what that turn sent, so condition can see
            // it in the same round.
            process();
            if (pump_) pump_();
            process();
            return condition();
        },
        timeout_ms);
}

bool bus_peer::own(const char* name)
{
    // With flags 0 the request neither queues for the name nor takes it from another owner: a name
    // already taken gives false.
    return bus_ && sd_bus_request_name(bus_, name, 0) >= 0;
}

// Sends the call without blocking and then pumps until the answer is in, because the answering
// side may need pump_ to run before it can reply. On true the caller owns *reply and must unref
// it; on false *reply is null, which sd_bus_message_unref accepts.
bool bus_peer::call(const char* destination, const char* path, const char* interface,
                    const char* member, sd_bus_message** reply,
                    const std::function<int(sd_bus_message*)>& append)
{
    *reply = nullptr;
    if (!bus_) return false;
    sd_bus_message* m = nullptr;
    if (sd_bus_message_new_method_call(bus_, &m, destination, path, interface, member) < 0)
        return false;
    // An empty append means a call without arguments. A negative result from it drops the message
    // unsent.
    if (append && append(m) < 0) {
        sd_bus_message_unref(m);
        return false;
    }
    struct pending {
        bool done = false;
        sd_bus_message* reply = nullptr;
    } p;
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_call_async(
        bus_, &slot, m,
        [](sd_bus_message* answer, void* data, sd_bus_error*) {
            auto* q = static_cast<pending*>(data);
            q->done = true;
            // An error reply sets done but leaves reply null, so the wait ends at once and call
            // returns false. A good answer gets a reference of its own, since sd-bus drops its
            // reference after the callback.
            if (!sd_bus_message_is_method_error(answer, nullptr))
                q->reply = sd_bus_message_ref(answer);
            return 0;
        },
        &p, 0);
    sd_bus_message_unref(m);
    if (r < 0) return false;
    pump_until([&] { return p.done; }, CALL_TIMEOUT_MS);
    // Releasing the slot cancels the callback. After a timeout, a late answer would otherwise
    // write to p, which is gone once this function returns.
    sd_bus_slot_unref(slot);
    *reply = p.reply;
    return p.reply != nullptr;
}

// --- the watcher ---------------------------------------------------------------------------------

namespace {

// Records the registration before choosing the answer, so a test sees it even where the item is
// refused. registered_ and registered_by_ grow together, which item_address relies on when it
// pairs their last entries.
int on_register(sd_bus_message* m, void* data, sd_bus_error* error)
{
    auto* w = static_cast<status_watcher*>(data);
    const char* service = nullptr;
    int r = sd_bus_message_read(m, "s", &service);
    if (r < 0) return r;
    w->registered_.push_back(service);
    // A message without a sender still adds an entry, an empty one, to keep the two lists in step.
    w->registered_by_.push_back(sd_bus_message_get_sender(m) ? sd_bus_message_get_sender(m) : "");
    switch (w->how_) {
        case status_watcher::ANSWER_ERROR:
            // sd_bus_error_set returns a negative number, which sd-bus turns into an error reply
            // to the caller.
            return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, "no items today");
        case status_watcher::ANSWER_MALFORMED: {
            // A reply whose body the method does not declare: a string and a number.
            sd_bus_message* reply = nullptr;
            r = sd_bus_message_new_method_return(m, &reply);
            if (r >= 0) r = sd_bus_message_append(reply, "si", "unexpected", 42);
            // The bus can be null here because the reply already belongs to the connection that
            // the call came in on.
            if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
            sd_bus_message_unref(reply);
            return r;
        }
        case status_watcher::ANSWER_RIGHT:
            break;
    }
    // Only the right answer gets this far, so a refused or malformed registration is not
    // announced. The signal is queued ahead of the reply.
    sd_bus_emit_signal(sd_bus_message_get_bus(m), "/StatusNotifierWatcher",
                       "org.kde.StatusNotifierWatcher", "StatusNotifierItemRegistered", "s",
                       service);
    return sd_bus_reply_method_return(m, "");
}

int on_register_host(sd_bus_message* m, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(m, "");
}

// Lists the registered services as they were given, object paths included. After a failed step r
// stays negative and the remaining steps are skipped; with no registrations the array is empty.
int get_items(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* data,
              sd_bus_error*)
{
    auto* w = static_cast<status_watcher*>(data);
    int r = sd_bus_message_open_container(reply, 'a', "s");
    for (const std::string& s : w->registered_)
        if (r >= 0) r = sd_bus_message_append(reply, "s", s.c_str());
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return r;
}

int get_host_registered(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                        void*, sd_bus_error*)
{
    // Always true, so an item that asks whether a host is there is told so without one having
    // registered. sd-bus takes a boolean as an int.
    return sd_bus_message_append(reply, "b", 1);
}

int get_protocol(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", 0);
}

// The signatures must match what the handlers read and append. The handlers get the pointer passed
// to sd_bus_add_object_vtable as data, here the status_watcher. SD_BUS_VTABLE_UNPRIVILEGED lets
// callers through without sd-bus's privilege check.
const sd_bus_vtable WATCHER_VTABLE[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", on_register, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RegisterStatusNotifierHost", "s", "", on_register_host,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("RegisteredStatusNotifierItems", "as", get_items, 0, 0),
    SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", get_host_registered, 0, 0),
    SD_BUS_PROPERTY("ProtocolVersion", "i", get_protocol, 0, 0),
    SD_BUS_SIGNAL("StatusNotifierItemRegistered", "s", 0),
    SD_BUS_SIGNAL("StatusNotifierItemUnregistered", "s", 0),
    SD_BUS_SIGNAL("StatusNotifierHostRegistered", "", 0),
    SD_BUS_VTABLE_END};

int append_property_name(sd_bus_message* m, const char* interface, const char* property)
{
    return sd_bus_message_append(m, "ss", interface, property);
}

}   // namespace

// Adds the object before it asks for the name, so a client that reacts to the name's appearance
// finds the methods in place. The connection keeps a plain pointer to this watcher, which must
// therefore not move while it is open. False also means that the name was taken.
bool status_watcher::start(const std::string& address, std::function<void()> pump, answer how)
{
    // The answer and the empty lists are set before connecting, so a second start carries nothing
    // over from the first.
    how_ = how;
    registered_.clear();
    registered_by_.clear();
    if (!open(address, std::move(pump))) return false;
    if (sd_bus_add_object_vtable(bus(), nullptr, "/StatusNotifierWatcher",
                                 "org.kde.StatusNotifierWatcher", WATCHER_VTABLE, this) < 0)
        return false;
    return own("org.kde.StatusNotifierWatcher");
}

// Finds where the latest registered item lives. A service name goes with the standard path;
// "/my/item" registered by ":1.5" gives the name ":1.5" and the path "/my/item". With no
// registration the name is empty, which sd-bus refuses as a destination, so the calls built on it
// fail.
void status_watcher::item_address(std::string* name, std::string* path)
{
    *name = registered_.empty() ? std::string() : registered_.back();
    *path = "/StatusNotifierItem";
    // A registration may name an object path alone, for the caller's own unique name.
    if (!name->empty() && (*name)[0] == '/') {
        *path = *name;
        *name = registered_by_.back();
    }
}

// Reads one property through the standard Get, whose reply is a variant. Returns an empty string
// where the call fails or the value is neither a string nor an object path, so a caller cannot
// tell these from an empty property.
std::string status_watcher::item_string(const char* property)
{
    std::string name, path;
    item_address(&name, &path);
    sd_bus_message* reply = nullptr;
    std::string out;
    if (call(name.c_str(), path.c_str(), "org.freedesktop.DBus.Properties", "Get", &reply,
             [&](sd_bus_message* m) {
                 return append_property_name(m, "org.kde.StatusNotifierItem", property);
             })) {
        const char* s = nullptr;
        char type = 0;
        const char* contents = nullptr;
        // The variant's content type is not known beforehand, and entering it needs the exact
        // signature, so that is peeked first.
        if (sd_bus_message_peek_type(reply, &type, &contents) >= 0 && contents &&
            sd_bus_message_enter_container(reply, 'v', contents) >= 0) {
            if ((std::strcmp(contents, "s") == 0 || std::strcmp(contents, "o") == 0) &&
                sd_bus_message_read_basic(reply, contents[0], &s) >= 0)
                out = s;
        }
    }
    sd_bus_message_unref(reply);
    return out;
}

// Unpacks an array of width, height and bytes from the property's variant. A failed call or
// another type gives an empty list; a pixmap that cannot be read ends the loop and keeps those
// before it.
std::vector<pixmap> status_watcher::item_pixmaps(const char* property)
{
    std::string name, path;
    item_address(&name, &path);
    sd_bus_message* reply = nullptr;
    std::vector<pixmap> out;
    if (call(name.c_str(), path.c_str(), "org.freedesktop.DBus.Properties", "Get", &reply,
             [&](sd_bus_message* m) {
                 return append_property_name(m, "org.kde.StatusNotifierItem", property);
             }) &&
        sd_bus_message_enter_container(reply, 'v', "a(iiay)") >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "(iiay)") >= 0) {
        while (sd_bus_message_enter_container(reply, 'r', "iiay") > 0) {
            pixmap p{0, 0, {}};
            const void* bytes = nullptr;
            std::size_t size = 0;
            if (sd_bus_message_read(reply, "ii", &p.width, &p.height) < 0 ||
                sd_bus_message_read_array(reply, 'y', &bytes, &size) < 0)
                break;
            // bytes points into the reply, so it is copied before the reply is released.
            p.argb.assign(static_cast<const std::uint8_t*>(bytes),
                          static_cast<const std::uint8_t*>(bytes) + size);
            out.push_back(std::move(p));
            // The struct has to be left before the loop can enter the next one.
            sd_bus_message_exit_container(reply);
        }
    }
    sd_bus_message_unref(reply);
    return out;
}

// Sets *title and *description only on success; otherwise both keep what the caller had in them.
bool status_watcher::item_tooltip(std::string* title, std::string* description)
{
    std::string name, path;
    item_address(&name, &path);
    sd_bus_message* reply = nullptr;
    bool ok = false;
    if (call(name.c_str(), path.c_str(), "org.freedesktop.DBus.Properties", "Get", &reply,
             [&](sd_bus_message* m) {
                 return append_property_name(m, "org.kde.StatusNotifierItem", "ToolTip");
             }) &&
        sd_bus_message_enter_container(reply, 'v', "(sa(iiay)ss)") >= 0 &&
        sd_bus_message_enter_container(reply, 'r', "sa(iiay)ss") >= 0) {
        // The icon's name is read, and its pixmaps are skipped, just to reach the two strings
        // behind them.
        const char *icon = nullptr, *t = nullptr, *d = nullptr;
        ok = sd_bus_message_read(reply, "s", &icon) >= 0 &&
            sd_bus_message_skip(reply, "a(iiay)") >= 0 &&
            sd_bus_message_read(reply, "ss", &t, &d) >= 0;
        if (ok) {
            *title = t;
            *description = d;
        }
    }
    sd_bus_message_unref(reply);
    return ok;
}

std::string status_watcher::item_menu_path()
{
    // The property holds an object path, the other type that item_string accepts.
    return item_string("Menu");
}

// Calls one of the item's methods that take a position as two ints. True means that the item
// answered without an error, not that the click had an effect.
bool status_watcher::call_item(const char* method, int x, int y)
{
    std::string name, path;
    item_address(&name, &path);
    sd_bus_message* reply = nullptr;
    bool ok = call(name.c_str(), path.c_str(), "org.kde.StatusNotifierItem", method, &reply,
                   [&](sd_bus_message* m) { return sd_bus_message_append(m, "ii", x, y); });
    sd_bus_message_unref(reply);
    return ok;
}

// Returns the menu's top-level entries in the order sent. It makes two calls, one for the menu's
// path and one for its layout; if either fails the list is empty.
std::vector<menu_entry_seen> status_watcher::menu_layout()
{
    std::string name, path;
    item_address(&name, &path);
    const std::string menu = item_menu_path();
    std::vector<menu_entry_seen> out;
    sd_bus_message* reply = nullptr;
    if (!call(name.c_str(), menu.c_str(), "com.canonical.dbusmenu", "GetLayout", &reply,
              [](sd_bus_message* m) {
                  // Parent 0 is the root and depth -1 asks for the whole tree; the empty list of
                  // names that follows asks for every property.
                  int r = sd_bus_message_append(m, "ii", 0, -1);
                  if (r >= 0) r = sd_bus_message_append(m, "as", 0);
                  return r;
              })) {
        sd_bus_message_unref(reply);
        return out;
    }
    // The revision and the root's id are read only to move on to the root's children.
    std::uint32_t revision = 0;
    int root = -1;
    if (sd_bus_message_read(reply, "u", &revision) >= 0 &&
        sd_bus_message_enter_container(reply, 'r', "ia{sv}av") >= 0 &&
        sd_bus_message_read(reply, "i", &root) >= 0 && sd_bus_message_skip(reply, "a{sv}") >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "v") >= 0) {
        while (sd_bus_message_enter_container(reply, 'v', "(ia{sv}av)") > 0) {
            // dbusmenu leaves out properties at their default, so the entry starts from those: one
            // sent with a label alone comes out as standard and enabled.
            menu_entry_seen e{0, "", "standard", true};
            if (sd_bus_message_enter_container(reply, 'r', "ia{sv}av") < 0 ||
                sd_bus_message_read(reply, "i", &e.id) < 0 ||
                sd_bus_message_enter_container(reply, 'a', "{sv}") < 0)
                break;
            while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
                const char* key = nullptr;
                sd_bus_message_read(reply, "s", &key);
                char type = 0;
                const char* contents = nullptr;
                // The value's type picks the branch, so a label or enabled flag of an unexpected
                // type is passed over and the default stays.
                sd_bus_message_peek_type(reply, &type, &contents);
                std::string k = key ? key : "";
                if (contents && std::strcmp(contents, "s") == 0) {
                    const char* s = nullptr;
                    sd_bus_message_read(reply, "v", "s", &s);
                    if (k == "label") e.label = s;
                    if (k == "type") e.type = s;
                } else if (contents && std::strcmp(contents, "b") == 0) {
                    int b = 0;
                    sd_bus_message_read(reply, "v", "b", &b);
                    if (k == "enabled") e.enabled = b != 0;
                } else {
                    // sd-bus refuses to leave a container that has unread contents, so values that
                    // are not needed still have to be skipped.
                    sd_bus_message_skip(reply, "v");
                }
                sd_bus_message_exit_container(reply);
            }
            sd_bus_message_exit_container(reply);   // a{sv}
            // An entry's own children are not looked at, so submenus do not show up in the result.
            sd_bus_message_skip(reply, "av");
            sd_bus_message_exit_container(reply);   // the item
            sd_bus_message_exit_container(reply);   // its variant
            out.push_back(e);
        }
    }
    sd_bus_message_unref(reply);
    return out;
}

// Sends the event that a menu host sends for a click on entry id. The id is one that menu_layout
// reported; true means that the menu accepted the event.
bool status_watcher::click_menu(int id)
{
    std::string name, path;
    item_address(&name, &path);
    const std::string menu = item_menu_path();
    sd_bus_message* reply = nullptr;
    bool ok = call(name.c_str(), menu.c_str(), "com.canonical.dbusmenu", "Event", &reply,
                   [&](sd_bus_message* m) {
                       // The arguments are the id, the event's name, a variant holding the int 0
                       // as data, and a timestamp of 0. 0u matches the unsigned type that "u"
                       // reads from the variable arguments.
                       return sd_bus_message_append(m, "isvu", id, "clicked", "i", 0, 0u);
                   });
    sd_bus_message_unref(reply);
    return ok;
}

// --- the notification server -------------------------------------------------------------------------

namespace {

// Keeps what a notification shows for the test to look at. The fields are read in the order of the
// method's signature, and the final timeout is left unread. The replaced id is read but not acted
// on, so a replacement is stored as a further notice.
int on_notify(sd_bus_message* m, void* data, sd_bus_error*)
{
    auto* s = static_cast<notification_server*>(data);
    notice_seen n;
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    std::uint32_t replaces = 0;
    int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    char** actions = nullptr;
    if (r >= 0) r = sd_bus_message_read_strv(m, &actions);
    if (r < 0) return r;
    // The array may be null when there are no actions. Its strings and the array itself are
    // allocated for this function, so both are freed here. Keys and labels stay in one flat list,
    // as sent: key, label, key, label.
    for (char** a = actions; a && *a; ++a) {
        n.actions.push_back(*a);
        free(*a);
    }
    free(actions);
    r = sd_bus_message_enter_container(m, 'a', "{sv}");
    while (r > 0 && sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        // The image is a struct inside a variant, hence two enters and two exits. Only its width
        // and height are kept; the rest is skipped so that the struct can be left.
        if (key && std::strcmp(key, "image-data") == 0 &&
            sd_bus_message_enter_container(m, 'v', "(iiibiiay)") > 0) {
            sd_bus_message_enter_container(m, 'r', "iiibiiay");
            sd_bus_message_read(m, "ii", &n.image_width, &n.image_height);
            sd_bus_message_skip(m, "ibiiay");
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
        } else {
            sd_bus_message_skip(m, "v");
        }
        sd_bus_message_exit_container(m);
    }
    // Ids count from 1, since the protocol does not allow 0: the first notice gets 1, and notice k
    // sits at notices_[k - 1].
    n.id = std::uint32_t(s->notices_.size() + 1);
    n.app_name = app;
    n.summary = summary;
    n.body = body;
    s->notices_.push_back(n);
    // The notice is stored either way. The malformed reply holds a string where the method
    // declares a number.
    if (s->malformed_) return sd_bus_reply_method_return(m, "s", "not a number");
    return sd_bus_reply_method_return(m, "u", n.id);
}

int on_capabilities(sd_bus_message* m, void*, sd_bus_error*)
{
    // The 3 is the array's length and must match the number of strings after it.
    return sd_bus_reply_method_return(m, "as", 3, "actions", "body", "icon-static");
}

int on_information(sd_bus_message* m, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(m, "ssss", "tests", "varidiv", "1", "1.2");
}

int on_close_notification(sd_bus_message* m, void*, sd_bus_error*)
{
    // Acknowledges the request only: the notice stays in notices_, and no NotificationClosed
    // signal is sent.
    return sd_bus_reply_method_return(m, "");
}

const sd_bus_vtable SERVER_VTABLE[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", on_notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", on_capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", on_information, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", on_close_notification, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("ActionInvoked", "us", 0),
    SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
    SD_BUS_VTABLE_END};

}   // namespace

// Works in the same order as the watcher's start: the notices are cleared, the object is added,
// and the name is requested last, so a client that finds the name can call Notify at once.
bool notification_server::start(const std::string& address, std::function<void()> pump,
                                bool malformed_reply)
{
    malformed_ = malformed_reply;
    notices_.clear();
    if (!open(address, std::move(pump))) return false;
    if (sd_bus_add_object_vtable(bus(), nullptr, "/org/freedesktop/Notifications",
                                 "org.freedesktop.Notifications", SERVER_VTABLE, this) < 0)
        return false;
    return own("org.freedesktop.Notifications");
}

// Acts as a user's click on an action by sending the signal. Neither id nor action is compared
// with the stored notices, so a test can also send ones that no notification had. True means that
// the signal was sent or queued, not that a client has handled it.
bool notification_server::invoke(std::uint32_t id, const char* action)
{
    return bus() &&
        sd_bus_emit_signal(bus(), "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "ActionInvoked", "us", id, action) >= 0;
}
