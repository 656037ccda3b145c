// SPDX-License-Identifier: MIT
// Key symbols of the X keyboard turned into the Windows virtual-key codes that the layer's
// messages carry.
#pragma once

#include <X11/X.h>

// The virtual-key code of an unshifted key symbol (level 0 of its key code, so 'a' and not
// 'A'), or 0 for a key that has none here.
int virtual_key_from_keysym(KeySym keysym);
