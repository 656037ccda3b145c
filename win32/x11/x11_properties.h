// SPDX-License-Identifier: MIT
// The encodings that X window properties want, from the layer's data: a title as UTF-8 for
// _NET_WM_NAME, and an icon as the CARDINAL array of _NET_WM_ICON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The layer's titles are single-byte text; bytes of 0x80 and above are taken as Latin-1, the
// encoding of WM_NAME's STRING type, so that _NET_WM_NAME names the same characters.
std::string latin1_to_utf8(const char* text);

// _NET_WM_ICON's data: width, height, then width * height pixels 0xAARRGGBB, rows top down. Xlib
// takes format-32 property data as an array of C long whatever long's size, hence the type.
std::vector<long> icon_cardinals(const std::uint32_t* pixels, int width, int height);
