// SPDX-License-Identifier: MIT
// The encodings that X window properties want, from the layer's data: a title as UTF-8 for
// WM_NAME, and an icon as the CARDINAL array of _NET_WM_ICON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The layer's titles are UTF-8, as _NET_WM_NAME takes them; WM_NAME's STRING type is Latin-1:
// each character of U+0000 to U+00FF becomes its byte, any other (and any byte that is not
// UTF-8) a question mark, so that a window manager that reads only WM_NAME shows what it can.
std::string utf8_to_latin1(const char* text);

// One image of _NET_WM_ICON's data appended to out, a property of several images being their
// data one after another: width, height, then width * height pixels 0xAARRGGBB, rows top down;
// nothing for an empty image. Xlib takes format-32 property data as an array of C long whatever
// long's size, hence the type.
void append_icon_cardinals(std::vector<long>* out, const std::uint32_t* pixels, int width,
                           int height);
