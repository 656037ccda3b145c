// SPDX-License-Identifier: MIT
// A window's image, and presenting: the changed rectangle of a layer surface is put on the
// screen from the window's image, through a shared memory segment (MIT-SHM) where the server has
// one, else through the connection (XPutImage). Where the server takes 0x00RRGGBB pixels as they are, the image's
// memory is lent to the layer as the window's surface, so the pixels are held once and nothing is
// copied; else the rectangle is first copied into the image in the server's pixel format.
//
// A shared put needs no wait for the server: it copies the segment while it handles the request,
// and a later write into the segment only ever holds newer pixels of the same surface, which the
// put that follows that write shows in whole. So no round trip and no completion event (no
// extra wake-up) comes with a present.
#include "x11_internal.h"

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

bool create_shared(x11_connection* c, x11_image* image, int width, int height)
{
    XImage* i = XShmCreateImage(c->display, c->visual, unsigned(c->depth), ZPixmap, nullptr,
                                &image->segment, unsigned(width), unsigned(height));
    if (!i) return false;
    std::size_t size = std::size_t(i->bytes_per_line) * std::size_t(height);
    image->segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (image->segment.shmid < 0) {
        XDestroyImage(i);
        return false;
    }
    image->segment.shmaddr = static_cast<char*>(shmat(image->segment.shmid, nullptr, 0));
    // Marked for removal at once, so that an end at any later moment (a kill while the server is
    // busy or grabbed) leaves nothing behind: the segment lives on while either side has it
    // attached, and the server attaches it by its number all the same.
    shmctl(image->segment.shmid, IPC_RMID, nullptr);
    if (image->segment.shmaddr == reinterpret_cast<char*>(-1)) {
        XDestroyImage(i);
        return false;
    }
    image->segment.readOnly = True;
    XShmAttach(c->display, &image->segment);
    // A new segment comes from the kernel filled with zeros: black, as a private image starts.
    i->data = image->segment.shmaddr;
    image->image = i;
    return true;
}

bool create_private(x11_connection* c, x11_image* image, int width, int height)
{
    XImage* i = XCreateImage(c->display, c->visual, unsigned(c->depth), ZPixmap, 0, nullptr,
                             unsigned(width), unsigned(height), 32, 0);
    if (!i) return false;
    image->memory.assign(std::size_t(i->bytes_per_line) * std::size_t(height), 0);
    i->data = image->memory.data();
    image->segment.shmid = -1;
    image->image = i;
    return true;
}

// One channel of 0x00RRGGBB (shift 16, 8 or 0) scaled into a visual's mask.
unsigned long to_mask(std::uint32_t pixel, int shift, unsigned long mask)
{
    if (!mask) return 0;
    int low = 0;
    while (!((mask >> low) & 1)) ++low;
    unsigned long bits = mask >> low;
    unsigned long value = (pixel >> shift) & 0xFF;
    return ((value * bits + 127) / 255) << low;
}

void copy_area(x11_connection* c, XImage* image, const host_pixels& s, const host_rect& a)
{
    for (int y = a.y; y < a.y + a.height; ++y) {
        const std::uint32_t* row = s.pixels + std::size_t(y) * std::size_t(s.stride);
        if (c->direct_pixels) {
            char* out = image->data + std::size_t(y) * std::size_t(image->bytes_per_line) +
                std::size_t(a.x) * 4;
            std::memcpy(out, row + a.x, std::size_t(a.width) * 4);
            continue;
        }
        const Visual* v = c->visual;
        for (int x = a.x; x < a.x + a.width; ++x) {
            std::uint32_t p = row[x];
            XPutPixel(image, x, y,
                      to_mask(p, 16, v->red_mask) | to_mask(p, 8, v->green_mask) |
                          to_mask(p, 0, v->blue_mask));
        }
    }
}

}   // namespace

bool x11_image_create(x11_connection* c, x11_image* image, int width, int height)
{
    *image = x11_image{};
    image->segment.shmid = -1;
    if (c->shm && create_shared(c, image, width, height)) return true;
    image->segment = XShmSegmentInfo{};
    image->segment.shmid = -1;
    return create_private(c, image, width, height);
}

void x11_image_destroy(x11_connection* c, x11_image* image)
{
    if (!image->image) return;
    if (image->segment.shmid >= 0) XShmDetach(c->display, &image->segment);
    x11_image_forget(image);
}

void x11_image_forget(x11_image* image)
{
    if (!image->image) return;
    if (image->segment.shmid >= 0) shmdt(image->segment.shmaddr);
    image->image->data = nullptr;   // the pixels are not Xlib's to free
    XDestroyImage(image->image);
    *image = x11_image{};
}

std::uint32_t* x11_image_pixels(x11_connection* c, const x11_image& image)
{
    const XImage* i = image.image;
    if (!i || !c->direct_pixels) return nullptr;
    if (i->bits_per_pixel != 32 || i->bytes_per_line != i->width * 4) return nullptr;
    return reinterpret_cast<std::uint32_t*>(i->data);
}

TICK_PATH void x11_image_put(x11_connection* c, Window xid, x11_image* image,
                             const host_pixels& surface, const host_rect& area)
{
    XImage* i = image->image;
    if (!i || !surface.pixels) return;
    // Within the surface and the image alike.
    int left = std::max(area.x, 0);
    int top = std::max(area.y, 0);
    int right = std::min({area.x + area.width, surface.width, i->width});
    int bottom = std::min({area.y + area.height, surface.height, i->height});
    if (right <= left || bottom <= top) return;
    host_rect a = {left, top, right - left, bottom - top};

    if (surface.pixels != reinterpret_cast<const std::uint32_t*>(i->data))
        copy_area(c, i, surface, a);
    GC gc = c->gc;
    if (image->segment.shmid >= 0)
        XShmPutImage(c->display, xid, gc, i, a.x, a.y, a.x, a.y, unsigned(a.width),
                     unsigned(a.height), False);
    else
        XPutImage(c->display, xid, gc, i, a.x, a.y, a.x, a.y, unsigned(a.width),
                  unsigned(a.height));
    // Sent by the wait that follows, with whatever else the paint asked: each flush of Xlib's
    // also looks for what the server sent, two reads of the socket that find nothing.
}
