// SPDX-License-Identifier: MIT
// Rectangles and pixel surfaces: the arithmetic under every drawing call.
#include "internal.h"

#include <algorithm>

// Rows are packed without padding and reached through s->pixels, which points either into the
// surface's own vector or at memory lent by a caller. Lending moves the picture there and frees
// the vector; a resize that changes the size moves it back, ending the loan. Filling writes
// through the pointer either way.
void surface_resize(surface* s, int width, int height, std::uint32_t fill)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the pixels and any loan; fill colours only newly gained area.
    if (width == s->width && height == s->height) return;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), fill);
    int keep_w = std::min(width, s->width);
    int keep_h = std::min(height, s->height);
    for (int y = 0; y < keep_h; ++y)
        std::copy_n(s->pixels + std::size_t(y) * std::size_t(s->width), keep_w,
                    pixels.begin() + std::ptrdiff_t(y) * width);
    // Only after the copy: s->pixels may point into the storage that this swap gives up.
    s->own.swap(pixels);
    s->pixels = s->own.data();
    s->width = width;
    s->height = height;
}

void surface_lend(surface* s, std::uint32_t* lent)
{
    if (!lent || lent == s->pixels) return;
    // lent must hold width * height pixels and not overlap the present ones.
    std::copy_n(s->pixels, std::size_t(s->width) * std::size_t(s->height), lent);
    s->pixels = lent;
    s->own = std::vector<std::uint32_t>();
}

TICK_PATH void fill_surface(surface* s, RECT area, const RECT& clip, std::uint32_t pixel,
                            const std::vector<RECT>& holes)
{
    area = rect_intersect(area, clip);
    // Keeps the row pointers inside the buffer, whatever clip says.
    area = rect_intersect(area, RECT{0, 0, s->width, s->height});
    if (rect_empty(area)) return;
    if (holes.empty()) {
        // Nothing to leave alone: each row is one span.
        std::uint32_t* row = s->pixels + std::size_t(area.top) * std::size_t(s->width);
        for (int y = area.top; y < area.bottom; ++y, row += s->width)
            fill_pixels(row + area.left, area.right - area.left, pixel);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = s->pixels + std::size_t(y) * std::size_t(s->width);
        int x = area.left;
        while (x < area.right) {
            // The next hole on this row that covers x ends the span, or skips past.
            int span_end = area.right;
            bool in_hole = false;
            // Holes may overlap and come in any order: with area 0 to 10 and holes 2 to 4 and 3 to
            // 6, this fills 0 to 2, skips to 4, then 6, and fills 6 to 10.
            for (const RECT& h : holes) {
                if (y < h.top || y >= h.bottom || h.right <= x) continue;
                if (h.left <= x) {
                    in_hole = true;
                    x = std::max(x, int(h.right));
                    break;
                }
                span_end = std::min(span_end, int(h.left));
            }
            if (in_hole) continue;
            fill_pixels(row + x, span_end - x, pixel);
            x = span_end;
        }
    }
}
