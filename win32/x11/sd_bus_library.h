// SPDX-License-Identifier: MIT
// sd-bus, loaded only when the session bus is first wanted (a status icon or a notice): linked
// in, libsystemd and the libraries that it needs would be loaded and relocated by every start of
// the window, the many that never open the bus among them.
#pragma once

#include <systemd/sd-bus.h>

#include <cstddef>

// The library's functions that the status icon and the notices use, with their own types.
struct sd_bus_functions {
    decltype(&sd_bus_open_user) open_user;
    decltype(&sd_bus_flush_close_unref) flush_close_unref;
    decltype(&sd_bus_get_fd) get_fd;
    decltype(&sd_bus_get_events) get_events;
    decltype(&sd_bus_get_timeout) get_timeout;
    decltype(&sd_bus_process) process;
    decltype(&sd_bus_get_unique_name) get_unique_name;
    decltype(&sd_bus_request_name) request_name;
    decltype(&sd_bus_release_name) release_name;
    decltype(&sd_bus_call) call;
    decltype(&sd_bus_call_async) call_async;
    decltype(&sd_bus_call_method_async) call_method_async;
    decltype(&sd_bus_send) send;
    decltype(&sd_bus_reply_method_return) reply_method_return;
    decltype(&sd_bus_emit_signal) emit_signal;
    decltype(&sd_bus_match_signal) match_signal;
    decltype(&sd_bus_add_object_vtable) add_object_vtable;
    decltype(&sd_bus_slot_unref) slot_unref;
    decltype(&sd_bus_error_set) error_set;
    decltype(&sd_bus_message_new_method_call) message_new_method_call;
    decltype(&sd_bus_message_new_method_return) message_new_method_return;
    decltype(&sd_bus_message_unref) message_unref;
    decltype(&sd_bus_message_get_sender) message_get_sender;
    decltype(&sd_bus_message_is_method_error) message_is_method_error;
    decltype(&sd_bus_message_append) message_append;
    decltype(&sd_bus_message_append_array) message_append_array;
    decltype(&sd_bus_message_open_container) message_open_container;
    decltype(&sd_bus_message_close_container) message_close_container;
    decltype(&sd_bus_message_enter_container) message_enter_container;
    decltype(&sd_bus_message_exit_container) message_exit_container;
    decltype(&sd_bus_message_read) message_read;
    decltype(&sd_bus_message_read_array) message_read_array;
    decltype(&sd_bus_message_read_strv) message_read_strv;
    decltype(&sd_bus_message_skip) message_skip;
    // The library's vtable format, which the first entry of an object's vtable points to.
    const unsigned* object_vtable_format;
};

// Loads the library (its run-time package's libsystemd.so.0) and its functions, once; null,
// with a one-line message in why[0..why_size), where it or one of them cannot be found.
const sd_bus_functions* load_sd_bus(char* why, std::size_t why_size);

// The first entry of an object's vtable in place of SD_BUS_VTABLE_START, whose address of the
// library's sd_bus_object_vtable_format would link the library in: the same entry with that
// address still unset. bus_vtable_bind sets it before the vtable is added to a bus.
#define BUS_VTABLE_START_UNBOUND(_flags) \
    { \
        .type = _SD_BUS_VTABLE_START, .flags = _flags, \
        .x = {.start = {.element_size = sizeof(sd_bus_vtable), \
                        .features = _SD_BUS_VTABLE_PARAM_NAMES, \
                        .vtable_format_reference = nullptr}}, \
    }
void bus_vtable_bind(const sd_bus_functions& api, sd_bus_vtable* vtable);
