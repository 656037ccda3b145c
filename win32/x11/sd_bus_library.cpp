// SPDX-License-Identifier: MIT
#include "sd_bus_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// Resolves the sd-bus functions at run time and hands them out as one table of pointers.
// load_sd_bus opens the library, has find fill the slots and, once all are found, sets loaded, so
// that later calls return the same table at once. A failed attempt closes the library and leaves
// loaded false, so the next call starts over. bus_vtable_bind needs the filled table to complete
// an object's vtable.
constexpr const char* LIBRARY = "libsystemd.so.0";

// To be used only once loaded is true: a failed attempt can leave addresses here of a library that
// has been closed again.
sd_bus_functions functions;
bool loaded = false;

// Sets *slot to the library's symbol of that name; false where it has none.
template <typename Symbol> bool find(void* library, const char* name, Symbol* slot)
{
    // Symbol is deduced from the slot, so one cast serves the function pointers and the pointer to
    // the vtable format variable alike.
    void* address = dlsym(library, name);
    *slot = reinterpret_cast<Symbol>(address);
    return address != nullptr;
}

}   // namespace

const sd_bus_functions* load_sd_bus(char* why, std::size_t why_size)
{
    if (loaded) {
        return &functions;
    }
    // RTLD_NOW makes an unresolved reference fail here, where it can be reported, and not at some
    // later call; RTLD_LOCAL keeps the library's symbols out of the lookups of others.
    void* library = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::snprintf(why, why_size, "cannot load %s, the session bus of the status icon: %s",
                      LIBRARY, dlerror());
        return nullptr;
    }
    sd_bus_functions& f = functions;
    // The chain stops at the first name not found, so dlerror below speaks of that name.
    const bool all = find(library, "sd_bus_open_user", &f.open_user) &&
        find(library, "sd_bus_flush_close_unref", &f.flush_close_unref) &&
        find(library, "sd_bus_get_fd", &f.get_fd) &&
        find(library, "sd_bus_get_events", &f.get_events) &&
        find(library, "sd_bus_get_timeout", &f.get_timeout) &&
        find(library, "sd_bus_process", &f.process) &&
        find(library, "sd_bus_get_unique_name", &f.get_unique_name) &&
        find(library, "sd_bus_request_name", &f.request_name) &&
        find(library, "sd_bus_release_name", &f.release_name) &&
        find(library, "sd_bus_call", &f.call) &&
        find(library, "sd_bus_call_async", &f.call_async) &&
        find(library, "sd_bus_call_method_async", &f.call_method_async) &&
        find(library, "sd_bus_send", &f.send) &&
        find(library, "sd_bus_reply_method_return", &f.reply_method_return) &&
        find(library, "sd_bus_emit_signal", &f.emit_signal) &&
        find(library, "sd_bus_match_signal", &f.match_signal) &&
        find(library, "sd_bus_add_object_vtable", &f.add_object_vtable) &&
        find(library, "sd_bus_slot_unref", &f.slot_unref) &&
        find(library, "sd_bus_error_set", &f.error_set) &&
        find(library, "sd_bus_message_new_method_call", &f.message_new_method_call) &&
        find(library, "sd_bus_message_new_method_return", &f.message_new_method_return) &&
        find(library, "sd_bus_message_unref", &f.message_unref) &&
        find(library, "sd_bus_message_get_sender", &f.message_get_sender) &&
        find(library, "sd_bus_message_is_method_error", &f.message_is_method_error) &&
        find(library, "sd_bus_message_append", &f.message_append) &&
        find(library, "sd_bus_message_append_array", &f.message_append_array) &&
        find(library, "sd_bus_message_open_container", &f.message_open_container) &&
        find(library, "sd_bus_message_close_container", &f.message_close_container) &&
        find(library, "sd_bus_message_enter_container", &f.message_enter_container) &&
        find(library, "sd_bus_message_exit_container", &f.message_exit_container) &&
        find(library, "sd_bus_message_read", &f.message_read) &&
        find(library, "sd_bus_message_read_array", &f.message_read_array) &&
        find(library, "sd_bus_message_read_strv", &f.message_read_strv) &&
        find(library, "sd_bus_message_skip", &f.message_skip) &&
        find(library, "sd_bus_object_vtable_format", &f.object_vtable_format);
    if (!all) {
        std::snprintf(why, why_size, "%s lacks a function of the session bus: %s", LIBRARY,
                      dlerror());
        // Closed only after the message is written, since dlclose may replace the text that
        // dlerror returned.
        dlclose(library);
        return nullptr;
    }
    // The handle is dropped without a dlclose: the library stays loaded and the table's pointers
    // stay valid until the process ends.
    loaded = true;
    return &functions;
}

// Writes the start member of entry 0, which must therefore come from BUS_VTABLE_START_UNBOUND, and
// the table cannot be const. Binding again stores the same address.
void bus_vtable_bind(const sd_bus_functions& api, sd_bus_vtable* vtable)
{
    vtable[0].x.start.vtable_format_reference = api.object_vtable_format;
}
