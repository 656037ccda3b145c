// SPDX-License-Identifier: MIT
// The session bus of the status icon and notices: one sd-bus connection, opened on first use,
// processed from the host's one poll.
#include "status_bus.h"

#include <cstdio>
#include <deque>
#include <time.h>

#include "x11_internal.h"

namespace {

// Messages handled in one wake at most; the rest wait for the next turn of the loop, after the
// layer has had its messages.
constexpr int MESSAGES_PER_WAKE = 64;
constexpr std::int64_t USEC_PER_MS = 1000;

sd_bus* bus;
bool tried;          // a connection was tried: one that failed is not tried again
bool more_waiting;   // the last processing stopped with messages left
std::deque<host_event> events;

void close_bus()
{
    sni_forget();
    notices_forget();
    menu_forget();
    bus_api->flush_close_unref(bus);
    bus = nullptr;
    events.clear();
}

}   // namespace

const sd_bus_functions* bus_api;

void status_bus_reset()
{
    if (bus) close_bus();
    tried = false;
    more_waiting = false;
}

sd_bus* status_bus()
{
    if (bus || tried) return bus;
    tried = true;
    if (!bus_api) {
        char why[256];
        bus_api = load_sd_bus(why, sizeof why);
        if (!bus_api) {
            std::fprintf(stderr, "%s: %s\n", x11_program_name(), why);
            return nullptr;
        }
    }
    sd_bus* b = nullptr;
    if (bus_api->open_user(&b) < 0) return nullptr;
    bus = b;
    return bus;
}

int status_bus_fd(short* events_wanted)
{
    if (!bus) return -1;
    int fd = bus_api->get_fd(bus);
    int e = bus_api->get_events(bus);
    if (fd < 0 || e < 0) return -1;
    *events_wanted = short(e);
    return fd;
}

std::int64_t status_bus_deadline_ms()
{
    if (!bus) return HOST_NO_DEADLINE;
    if (more_waiting || !events.empty()) return 0;
    std::uint64_t usec = 0;
    if (bus_api->get_timeout(bus, &usec) < 0 || usec == UINT64_MAX) return HOST_NO_DEADLINE;
    return std::int64_t(usec / USEC_PER_MS);   // sd-bus's times are CLOCK_MONOTONIC, as ours
}

void status_bus_process()
{
    if (!bus) return;
    more_waiting = false;
    for (int i = 0; i < MESSAGES_PER_WAKE; ++i) {
        int r = bus_api->process(bus, nullptr);
        if (r < 0) {   // the connection is lost
            close_bus();
            return;
        }
        if (r == 0) return;
    }
    more_waiting = true;
}

bool status_take_event(host_event* event)
{
    if (events.empty()) return false;
    *event = events.front();
    events.pop_front();
    return true;
}

void status_queue_event(const host_event& event)
{
    // A flood of clicks makes no more than a few pending events: the layer is not buried.
    constexpr std::size_t MOST_PENDING = 16;
    if (events.size() < MOST_PENDING) events.push_back(event);
}

bool status_name_has_owner(const char* name)
{
    sd_bus* b = status_bus();
    if (!b) return false;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    int has = 0;
    if (bus_api->message_new_method_call(b, &call, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", "NameHasOwner") >= 0 &&
        bus_api->message_append(call, "s", name) >= 0 &&
        bus_api->call(b, call, QUICK_CALL_USEC, nullptr, &reply) >= 0 &&
        bus_api->message_read(reply, "b", &has) < 0)
        has = 0;
    bus_api->message_unref(call);
    bus_api->message_unref(reply);
    return has != 0;
}

void append_argb_bytes(const host_icon_image& image, unsigned char* out)
{
    for (int i = 0; i < image.size * image.size; ++i) {
        std::uint32_t p = image.pixels[i];
        *out++ = (unsigned char)(p >> 24);
        *out++ = (unsigned char)(p >> 16);
        *out++ = (unsigned char)(p >> 8);
        *out++ = (unsigned char)p;
    }
}

void append_rgba_bytes(const host_icon_image& image, unsigned char* out)
{
    for (int i = 0; i < image.size * image.size; ++i) {
        std::uint32_t p = image.pixels[i];
        *out++ = (unsigned char)(p >> 16);
        *out++ = (unsigned char)(p >> 8);
        *out++ = (unsigned char)p;
        *out++ = (unsigned char)(p >> 24);
    }
}
