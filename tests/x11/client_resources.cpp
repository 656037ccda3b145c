// SPDX-License-Identifier: MIT
#include "client_resources.h"

#include <X11/extensions/XRes.h>

// Finds the client that owns the window by matching identifier bases, then asks the server for
// that client's resources and adds them up by type name. A query that fails on the way also ends
// with the empty map.
std::map<std::string, int> client_resources(Display* d, Window of_client)
{
    std::map<std::string, int> counts;
    int event_base, error_base;
    if (!XResQueryExtension(d, &event_base, &error_base)) return counts;

    // A client's resource identifiers share its base: the bits outside its mask.
    int client_count = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(d, &client_count, &clients)) return counts;
    XID base = 0;
    bool found = false;
    // With mask 0x1fffff, window 0x400007 leaves 0x400000 once the mask bits are cleared, which is
    // its owner's base.
    for (int i = 0; i < client_count && !found; ++i)
        if ((of_client & ~clients[i].resource_mask) == clients[i].resource_base) {
            base = clients[i].resource_base;
            found = true;
        }
    if (clients) XFree(clients);
    if (!found) return counts;

    int type_count = 0;
    XResType* types = nullptr;
    if (!XResQueryClientResources(d, base, &type_count, &types)) return counts;
    for (int i = 0; i < type_count; ++i) {
        char* name = XGetAtomName(d, types[i].resource_type);
        // Types whose name cannot be read are summed together under "?".
        counts[name ? name : "?"] += int(types[i].count);
        if (name) XFree(name);
    }
    if (types) XFree(types);
    return counts;
}
