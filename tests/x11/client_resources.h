// SPDX-License-Identifier: MIT
// What an X client holds in the server (windows, pixmaps, graphics contexts, shared memory
// segments ...), counted by type through the X-Resource extension, for tests that watch whether
// a program's share of the server grows.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>

// The resources of the client that created window of_client, by the name of their type
// ("WINDOW", "PIXMAP", "GC", "ShmSeg" ...). Empty when the server lacks the extension or no
// client owns the window.
std::map<std::string, int> client_resources(Display* d, Window of_client);
