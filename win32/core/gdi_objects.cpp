// SPDX-License-Identifier: MIT
// The one handle table of GDI objects (pens, brushes, device contexts, regions) with a live count
// per kind, and the functions that make, select and delete them.
//
// A handle is 0x1000 + 16 * slot + kind, with the slot's generation in the upper 32 bits, so
// that a stale handle is refused and no handle falls among the small values that stand for
// system colour brushes (COLOR_x + 1).
#include "internal.h"

namespace {

constexpr std::uintptr_t HANDLE_BASE = 0x1000;
constexpr int SYSTEM_COLOUR_COUNT = 31;

struct slot {
    std::unique_ptr<gdi_object> object;
    std::uint32_t generation = 0;
    bool stock = false;
};

std::vector<slot> slots;
std::vector<std::size_t> free_slots;
int live[GDI_KIND_COUNT];
HPEN black_pen;
HBRUSH white_brush;
// The last device context deleted, kept for the next: a paint makes and deletes one, and would
// otherwise allocate and free two blocks each time.
std::unique_ptr<gdi_object> spare_dc;
// The handle of each kind found last, and its object: drawing looks up the same device context
// and pen again and again. Forgotten when that object is removed.
struct found {
    HGDIOBJ handle = nullptr;
    gdi_object* object = nullptr;
};
found last_found[GDI_KIND_COUNT];

HGDIOBJ encode(std::size_t index, std::uint32_t generation, gdi_kind kind)
{
    std::uintptr_t v =
        (std::uintptr_t(generation) << 32) | (HANDLE_BASE + 16 * index + std::size_t(kind));
    return reinterpret_cast<HGDIOBJ>(v);
}

TICK_PATH slot* decode(HGDIOBJ handle)
{
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle);
    std::uintptr_t low = v & 0xFFFFFFFFu;
    if (low < HANDLE_BASE) return nullptr;
    std::size_t index = (low - HANDLE_BASE) / 16;
    if (index >= slots.size()) return nullptr;
    slot& s = slots[index];
    if (!s.object || s.generation != std::uint32_t(v >> 32) || int(low & 15) != int(s.object->kind))
        return nullptr;
    return &s;
}

HGDIOBJ make_stock(gdi_kind kind, COLORREF colour)
{
    auto o = std::make_unique<gdi_object>();
    o->kind = kind;
    o->colour = colour;
    HGDIOBJ h = gdi_add(std::move(o));
    decode(h)->stock = true;
    --live[kind];
    return h;
}

TICK_PATH void ensure_stock()
{
    if (black_pen) return;
    black_pen = static_cast<HPEN>(make_stock(GDI_PEN, RGB(0, 0, 0)));
    white_brush = static_cast<HBRUSH>(make_stock(GDI_BRUSH, RGB(255, 255, 255)));
}

// True when a live device context has object selected now.
bool selected_anywhere(HGDIOBJ object)
{
    for (const slot& s : slots) {
        if (!s.object || s.object->kind != GDI_DC) continue;
        const dc_state& st = s.object->dc->state;
        if (st.pen == object || st.brush == object) return true;
    }
    return false;
}

}   // namespace

TICK_PATH HGDIOBJ gdi_add(std::unique_ptr<gdi_object> object)
{
    std::size_t index;
    if (!free_slots.empty()) {
        index = free_slots.back();
        free_slots.pop_back();
    } else {
        index = slots.size();
        slots.emplace_back();
    }
    slot& s = slots[index];
    s.generation += 1;
    s.stock = false;
    gdi_kind kind = object->kind;
    s.object = std::move(object);
    ++live[kind];
    return encode(index, s.generation, kind);
}

TICK_PATH gdi_object* gdi_find(HGDIOBJ handle, gdi_kind kind)
{
    found& last = last_found[kind];
    if (handle && handle == last.handle) return last.object;
    slot* s = decode(handle);
    if (!s || s->object->kind != kind) return nullptr;
    last = found{handle, s->object.get()};
    return last.object;
}

TICK_PATH void gdi_remove(HGDIOBJ handle)
{
    slot* s = decode(handle);
    if (!s || s->stock) return;
    if (last_found[s->object->kind].handle == handle) last_found[s->object->kind] = found{};
    --live[s->object->kind];
    if (s->object->kind == GDI_DC && !spare_dc)
        spare_dc = std::move(s->object);
    else
        s->object.reset();
    free_slots.push_back(std::size_t(s - slots.data()));
}

int gdi_live_count(gdi_kind kind)
{
    return live[kind];
}

TICK_PATH HPEN stock_black_pen()
{
    ensure_stock();
    return black_pen;
}

TICK_PATH HBRUSH stock_white_brush()
{
    ensure_stock();
    return white_brush;
}

TICK_PATH bool brush_colour(HBRUSH brush, COLORREF* colour)
{
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(brush);
    if (v >= 1 && v <= SYSTEM_COLOUR_COUNT) {
        *colour = GetSysColor(int(v - 1));
        return true;
    }
    gdi_object* o = gdi_find(brush, GDI_BRUSH);
    if (!o) return false;
    *colour = o->colour;
    return true;
}

TICK_PATH std::unique_ptr<gdi_object> gdi_spare_dc()
{
    return std::move(spare_dc);
}

void gdi_reset()
{
    spare_dc.reset();
    for (found& f : last_found) f = found{};
    slots.clear();
    free_slots.clear();
    for (int& n : live) n = 0;
    black_pen = nullptr;
    white_brush = nullptr;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour)
{
    auto o = std::make_unique<gdi_object>();
    o->kind = GDI_BRUSH;
    o->colour = colour & 0x00FFFFFF;
    return static_cast<HBRUSH>(gdi_add(std::move(o)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour)
{
    if (style != PS_SOLID) return nullptr;   // the only style this layer draws
    auto o = std::make_unique<gdi_object>();
    o->kind = GDI_PEN;
    o->colour = colour & 0x00FFFFFF;
    o->width = width < 1 ? 1 : width;
    return static_cast<HPEN>(gdi_add(std::move(o)));
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    device_context* d = dc_find(dc);
    slot* s = decode(object);
    if (!d || !s) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (s->object->kind) {
        case GDI_PEN:
            previous = d->state.pen;
            d->state.pen = static_cast<HPEN>(object);
            d->state.pen_pixel = colour_to_pixel(s->object->colour);
            break;
        case GDI_BRUSH:
            previous = d->state.brush;
            d->state.brush = static_cast<HBRUSH>(object);
            break;
        default:
            return nullptr;
    }
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    slot* s = decode(object);
    if (!s || s->object->kind == GDI_DC) return FALSE;
    if (s->stock) return TRUE;
    // As Windows documents: an object still selected into a device context is not deleted.
    if (selected_anywhere(object)) return FALSE;
    gdi_remove(object);
    return TRUE;
}

void gdi_for_each_dc(const std::function<void(HDC, device_context*)>& visit)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const slot& s = slots[i];
        if (s.object && s.object->kind == GDI_DC)
            visit(static_cast<HDC>(encode(i, s.generation, GDI_DC)), s.object->dc.get());
    }
}
