// SPDX-License-Identifier: MIT
// The program's resources, as a resource compiler would have linked them into the executable:
// the program defines the table, and LoadIconA(instance, name) looks names up in it.
// An extension of the layer, included only by the program's resource file.
#pragma once

#include <cstdint>

// An icon of several sizes is several entries of one name, one after another, the 32 x 32 image
// first: LoadIconA returns that one, and the larger square images that follow it go with it to
// the desktop, for task bars and switchers of high dpi.
struct ICON_RESOURCE {
    const char* name;              // e.g. "ICO_MAIN"; null ends the table
    int width, height;             // 32 x 32 for a window icon; larger images of it after it
    const std::uint32_t* pixels;   // width * height pixels 0xAARRGGBB, rows top down; alpha 0
                                   // is transparent
};

// Defined by the program, ended by an entry whose name is null. Declared weak, so that a binary
// without resources links (LoadIconA then finds nothing); because a weak reference does not pull
// an object out of a static library, the object that defines the table must be linked for another
// reason (keep it in the same file as WinMain, or list it among the executable's sources).
extern const ICON_RESOURCE icon_resources[] __attribute__((weak));
