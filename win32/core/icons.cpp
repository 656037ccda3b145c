// SPDX-License-Identifier: MIT
// Bitmaps that the program draws into (DIB sections of 32 bits a pixel) and the alpha icons made
// from them with CreateIconIndirect; the pixels of any icon, resource or made, for the hosts.
#include "internal.h"

#include <resource_table.h>

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr int LARGEST_BITMAP_SIDE = 4096;

// An icon that CreateIconIndirect made: one square or oblong image with its alpha channel.
struct made_icon {
    int width, height;
    std::vector<std::uint32_t> pixels;   // 0xAARRGGBB, rows top down
};

std::vector<std::unique_ptr<made_icon>> made_icons;

made_icon* find_made(HICON handle)
{
    for (const auto& i : made_icons)
        if (reinterpret_cast<HICON>(i.get()) == handle) return i.get();
    return nullptr;
}

}   // namespace

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD)
{
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int height = std::abs(h.biHeight);
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || height == 0 ||
        h.biWidth > LARGEST_BITMAP_SIDE || height > LARGEST_BITMAP_SIDE)
        return nullptr;
    auto o = std::make_unique<gdi_object>();
    o->kind = GDI_BITMAP;
    o->bitmap_width = h.biWidth;
    // Kept top down; a bottom-up section's rows are turned when an icon is made of it.
    o->bitmap_height = h.biHeight;
    o->bits.assign(std::size_t(h.biWidth) * std::size_t(height), 0);
    std::uint32_t* memory = o->bits.data();
    HGDIOBJ handle = gdi_add(std::move(o));
    if (bits) *bits = memory;
    return static_cast<HBITMAP>(handle);
}

HICON WINAPI CreateIconIndirect(PICONINFO info)
{
    if (!info || !info->fIcon) return nullptr;
    gdi_object* colour = gdi_find(info->hbmColor, GDI_BITMAP);
    if (!colour) return nullptr;
    auto icon = std::make_unique<made_icon>();
    icon->width = colour->bitmap_width;
    icon->height = std::abs(colour->bitmap_height);
    icon->pixels = colour->bits;
    if (colour->bitmap_height > 0) {   // bottom up
        for (int y = 0; y < icon->height / 2; ++y)
            std::swap_ranges(icon->pixels.begin() + std::ptrdiff_t(y * icon->width),
                             icon->pixels.begin() + std::ptrdiff_t((y + 1) * icon->width),
                             icon->pixels.begin() +
                                 std::ptrdiff_t((icon->height - 1 - y) * icon->width));
    }
    HICON handle = reinterpret_cast<HICON>(icon.get());
    made_icons.push_back(std::move(icon));
    return handle;
}

BOOL WINAPI DestroyIcon(HICON handle)
{
    auto it = std::find_if(made_icons.begin(), made_icons.end(), [&](const auto& i) {
        return reinterpret_cast<HICON>(i.get()) == handle;
    });
    if (it == made_icons.end()) return FALSE;
    made_icons.erase(it);
    return TRUE;
}

std::vector<host_icon_image> icon_images(HICON handle)
{
    std::vector<host_icon_image> images;
    if (made_icon* i = find_made(handle)) {
        // A panel's icon is square: an oblong one is not shown.
        if (i->width == i->height) images.push_back(host_icon_image{i->width, i->pixels.data()});
        return images;
    }
    if (!handle || !icon_resources) return images;
    for (const ICON_RESOURCE* r = icon_resources; r->name; ++r) {
        if (reinterpret_cast<HICON>(const_cast<ICON_RESOURCE*>(r)) != handle) continue;
        for (const ICON_RESOURCE* s = r; s->name && strcasecmp(s->name, r->name) == 0; ++s)
            if (s->width == s->height) images.push_back(host_icon_image{s->width, s->pixels});
        std::sort(
            images.begin(), images.end(),
            [](const host_icon_image& a, const host_icon_image& b) { return a.size < b.size; });
        break;
    }
    return images;
}

void icons_reset()
{
    made_icons.clear();
}
