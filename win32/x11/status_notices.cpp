// SPDX-License-Identifier: MIT
// Notices through org.freedesktop.Notifications: Notify with the "default" action, whose
// ActionInvoked is the notice's click. Only the server that took a notice is listened to, and
// only about the notices that it took.
#include "status_bus.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* SERVER_NAME = "org.freedesktop.Notifications";
constexpr const char* SERVER_PATH = "/org/freedesktop/Notifications";
// Reaching this bound drops the oldest notice, whose later click then finds no entry and is
// ignored.
constexpr std::size_t MOST_REMEMBERED = 32;   // notices whose click is still awaited

// The id is not enough to tell a notice: another server, or the same one restarted, may give out
// the same number. A signal counts only when both fields match.
struct sent_notice {
    std::uint32_t id;
    std::string server;   // the unique name of the server that took it
};

// Oldest first, since on_notified appends; the eviction there relies on that order.
std::vector<sent_notice> sent;
// Null while not listening, which is how listen knows whether the match is still to be added.
sd_bus_slot* action_match;
sd_bus_slot* closed_match;

bool activatable(sd_bus* bus)
{
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    bool found = false;
    char** names = nullptr;
    if (bus_api->message_new_method_call(bus, &call, "org.freedesktop.DBus",
                                         "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                         "ListActivatableNames") >= 0 &&
        bus_api->call(bus, call, QUICK_CALL_USEC, nullptr, &reply) >= 0 &&
        bus_api->message_read_strv(reply, &names) >= 0) {
        // The walk goes on after a match because every string, and then the array itself, is ours
        // to free.
        for (char** n = names; n && *n; ++n) {
            found = found || std::strcmp(*n, SERVER_NAME) == 0;
            free(*n);
        }
        free(names);
    }
    bus_api->message_unref(call);
    bus_api->message_unref(reply);
    return found;
}

// The notice sent whose id and server these are, or the end.
std::vector<sent_notice>::iterator find_sent(std::uint32_t id, const char* sender)
{
    for (auto it = sent.begin(); it != sent.end(); ++it)
        if (it->id == id && sender && it->server == sender) return it;
    return sent.end();
}

int on_action(sd_bus_message* m, void*, sd_bus_error*)
{
    std::uint32_t id = 0;
    const char* action = nullptr;
    // The action string belongs to the message, so it is used only within this handler.
    if (bus_api->message_read(m, "us", &id, &action) < 0) return 0;
    auto it = find_sent(id, bus_api->message_get_sender(m));
    // The entry stays after a click; NotificationClosed, eviction or notices_forget removes it.
    if (it == sent.end() || std::strcmp(action, "default") != 0) return 0;
    host_event e = {};
    e.type = HOST_NOTICE_CLICKED;
    status_queue_event(e);
    return 0;
}

int on_closed(sd_bus_message* m, void*, sd_bus_error*)
{
    std::uint32_t id = 0, reason = 0;
    if (bus_api->message_read(m, "uu", &id, &reason) < 0) return 0;
    auto it = find_sent(id, bus_api->message_get_sender(m));
    // Once closed, the id may be given to another program's notice, whose click must not be taken
    // for ours.
    if (it != sent.end()) sent.erase(it);
    return 0;
}

// Runs when the server answers Notify, after notices_send has returned. The call went to the
// well-known name, but the reply's sender is the unique name, the same form that the signals
// carry. A failed call leaves nothing to remember.
int on_notified(sd_bus_message* reply, void*, sd_bus_error*)
{
    std::uint32_t id = 0;
    const char* server = bus_api->message_get_sender(reply);
    if (bus_api->message_is_method_error(reply, nullptr) || !server ||
        bus_api->message_read(reply, "u", &id) < 0)
        return 0;
    // With 32 entries the first is erased before the new one is added, so the size stays 32.
    if (sent.size() == MOST_REMEMBERED) sent.erase(sent.begin());
    sent.push_back(sent_notice{id, server});
    return 0;
}

// May be called before each send: a match already held is kept. Without ActionInvoked a click
// would be lost, so that failure is reported; without NotificationClosed entries merely stay
// longer, and the next send tries that match again.
bool listen(sd_bus* bus)
{
    if (!action_match &&
        bus_api->match_signal(bus, &action_match, nullptr, SERVER_PATH, SERVER_NAME,
                              "ActionInvoked", on_action, nullptr) < 0)
        return false;
    if (!closed_match)
        bus_api->match_signal(bus, &closed_match, nullptr, SERVER_PATH, SERVER_NAME,
                              "NotificationClosed", on_closed, nullptr);
    return true;
}

// image-data: (iiibiiay) width, height, row stride, alpha, bits per sample, channels, RGBA.
int append_image(sd_bus_message* m, const host_icon_image& image)
{
    // Widened before multiplying, so that the product is not computed in int.
    std::vector<unsigned char> rgba(std::size_t(image.size) * std::size_t(image.size) * 4);
    append_rgba_bytes(image, rgba.data());
    // The dictionary entry holds a variant, which holds the structure; the three closes below undo
    // them innermost first. The first negative result skips all later steps and is returned.
    int r = bus_api->message_open_container(m, 'e', "sv");
    if (r >= 0) r = bus_api->message_append(m, "s", "image-data");
    if (r >= 0) r = bus_api->message_open_container(m, 'v', "(iiibiiay)");
    if (r >= 0) r = bus_api->message_open_container(m, 'r', "iiibiiay");
    // A 32-pixel image gives 32, 32, a stride of 128, then 1, 8, 4, followed by 4096 bytes.
    if (r >= 0)
        r = bus_api->message_append(m, "iiibii", image.size, image.size, image.size * 4, 1, 8, 4);
    if (r >= 0) r = bus_api->message_append_array(m, 'y', rgba.data(), rgba.size());
    if (r >= 0) r = bus_api->message_close_container(m);
    if (r >= 0) r = bus_api->message_close_container(m);
    if (r >= 0) r = bus_api->message_close_container(m);
    return r;
}

}   // namespace

// True means that the call was queued, not that the notice was shown: the server's answer comes
// later, to on_notified.
bool notices_send(const host_notice& notice)
{
    sd_bus* bus = status_bus();
    // A server that is not running still serves if the bus can start it for the call. Listening
    // comes before sending, so that no signal about the notice is missed.
    if (!bus || (!status_name_has_owner(SERVER_NAME) && !activatable(bus)) || !listen(bus))
        return false;
    sd_bus_message* m = nullptr;
    int r =
        bus_api->message_new_method_call(bus, &m, SERVER_NAME, SERVER_PATH, SERVER_NAME, "Notify");
    if (r >= 0)
        r = bus_api->message_append(m, "susss", notice.app_name ? notice.app_name : "", 0u, "",
                                    notice.summary ? notice.summary : "",
                                    notice.body ? notice.body : "");
    // Actions go in pairs, a key and its label, hence two strings for one action. The key is what
    // on_action compares.
    if (r >= 0) r = bus_api->message_append(m, "as", 2, "default", "Show");
    // The hints are a required argument, so the array is opened and closed even when no image goes
    // in.
    if (r >= 0) r = bus_api->message_open_container(m, 'a', "{sv}");
    // The largest image of the notice: the server scales it to its own size.
    if (r >= 0 && notice.image_count > 0)
        r = append_image(m, notice.images[notice.image_count - 1]);
    if (r >= 0) r = bus_api->message_close_container(m);
    if (r >= 0) r = bus_api->message_append(m, "i", -1);
    if (r >= 0) r = bus_api->call_async(bus, nullptr, m, on_notified, nullptr, 0);
    bus_api->message_unref(m);
    return r >= 0;
}

void notices_forget()
{
    if (!bus_api) return;   // without the library, nothing was sent nor listened to
    // The unref returns null, so the next listen adds both matches anew.
    action_match = bus_api->slot_unref(action_match);
    closed_match = bus_api->slot_unref(closed_match);
    sent.clear();
}
