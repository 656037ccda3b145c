// SPDX-License-Identifier: MIT
// A surface in memory with a device context on it, for drawing off screen with the layer's GDI
// and reading the pixels back, as tests do.
// An extension of the layer, not a Windows interface.
#pragma once

#include <windows.h>

#include <cstdint>

struct memory_surface;

// A width x height surface filled with fill, with its own device context; null when a size is not
// positive or larger than MEMORY_SURFACE_MAX_SIDE.
constexpr int MEMORY_SURFACE_MAX_SIDE = 8192;
memory_surface* create_memory_surface(int width, int height, COLORREF fill);
// The surface's device context, valid until the surface is destroyed. Never release it.
HDC memory_surface_dc(const memory_surface* surface);
int memory_surface_width(const memory_surface* surface);
// The pixel at (x, y) as 0x00RRGGBB (not COLORREF order); 0 outside the surface.
std::uint32_t memory_surface_pixel(const memory_surface* surface, int x, int y);
// All pixels, 0x00RRGGBB, row y starting at index y * width.
const std::uint32_t* memory_surface_pixels(const memory_surface* surface);
// Frees the surface and its device context; null is allowed.
void destroy_memory_surface(memory_surface* surface);
