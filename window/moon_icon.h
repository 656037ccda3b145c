// SPDX-License-Identifier: MIT
// The program's one resource, the window icon, by its resource name.
#pragma once

// "ICO_MOON": the name that LoadIconA looks up in the program's resource table.
extern const char ICO_MOON[];
