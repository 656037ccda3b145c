// SPDX-License-Identifier: MIT
// Memory surfaces: pixels off screen with a device context of their own.
#include "internal.h"

#include <memory_surface.h>

// dc is created with the address of pixels, so the struct stays at one place on the heap for its
// whole life.
struct memory_surface {
    surface pixels;
    HDC dc;
};

memory_surface* create_memory_surface(int width, int height, COLORREF fill)
{
    if (width <= 0 || height <= 0 || width > MEMORY_SURFACE_MAX_SIDE ||
        height > MEMORY_SURFACE_MAX_SIDE)
        return nullptr;
    auto* m = new memory_surface;
    // The pixels get their size and fill before the device context is made over them.
    surface_resize(&m->pixels, width, height, colour_to_pixel(fill));
    m->dc = dc_create(DC_MEMORY, &m->pixels, nullptr, 0, 0, RECT{0, 0, width, height});
    return m;
}

HDC memory_surface_dc(const memory_surface* m)
{
    return m ? m->dc : nullptr;
}
int memory_surface_width(const memory_surface* m)
{
    return m ? m->pixels.width : 0;
}

std::uint32_t memory_surface_pixel(const memory_surface* m, int x, int y)
{
    // Outside the surface the answer is 0, the same as for a pixel whose value is 0.
    if (!m || x < 0 || y < 0 || x >= m->pixels.width || y >= m->pixels.height) return 0;
    // Rows follow one another: at width 10, (3, 2) is element 23.
    return m->pixels.pixels[std::size_t(y) * std::size_t(m->pixels.width) + std::size_t(x)];
}

const std::uint32_t* memory_surface_pixels(const memory_surface* m)
{
    return m ? m->pixels.pixels : nullptr;
}

void destroy_memory_surface(memory_surface* m)
{
    if (!m) return;
    dc_destroy(m->dc);
    delete m;
}
