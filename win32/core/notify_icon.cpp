// SPDX-License-Identifier: MIT
// Shell_NotifyIconA: the one status icon of the process, with its tooltip, its menu and its
// notices, handed to the host; the host's clicks as the owner's callback messages.
//
// The icon keeps an image for each size that the program gave (see <shellapi.h>). What changed
// goes to the host once, when the layer next waits, so that a program that sets several sizes
// one after another sends them together. Panels that draw the menu themselves need its items
// before any click: at that first wait the layer asks the owner for its menu as a right click
// would (the callback with WM_CONTEXTMENU), and takes the items that the owner then gives to
// TrackPopupMenu, which opens nothing during that call.
#include "internal.h"

#include <shellapi.h>

#include <map>

namespace {

struct status_icon {
    bool added = false;
    window* owner = nullptr;
    UINT id = 0;
    UINT callback = 0;   // 0: none
    UINT version = 0;
    std::string tip;
    bool show_tip = false;
    std::map<int, std::vector<std::uint32_t>> images;   // by size
    bool changed = false;                               // since it was last sent
    bool menu_asked = false;
    bool collecting_menu = false;
    std::vector<menu_item> menu;
};

status_icon icon;

// The text of a fixed-size field, which need not end with a null character.
std::string field_text(const char* field, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && field[n]) ++n;
    return std::string(field, n);
}

void set_icon_images(HICON handle)
{
    for (const host_icon_image& image : icon_images(handle))
        icon.images[image.size].assign(
            image.pixels, image.pixels + std::size_t(image.size) * std::size_t(image.size));
}

void take_fields(const NOTIFYICONDATAA& data)
{
    if (data.uFlags & NIF_MESSAGE) icon.callback = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) set_icon_images(data.hIcon);
    if (data.uFlags & NIF_TIP) icon.tip = field_text(data.szTip, sizeof data.szTip);
    icon.show_tip = (data.uFlags & NIF_SHOWTIP) != 0;
    icon.changed = true;
}

bool send_notice(const NOTIFYICONDATAA& data)
{
    std::string body = field_text(data.szInfo, sizeof data.szInfo);
    if (body.empty()) return true;   // an empty text takes a notice away: nothing stays shown
    std::string title = field_text(data.szInfoTitle, sizeof data.szInfoTitle);
    std::vector<host_icon_image> images;
    if ((data.dwInfoFlags & 0xF) == NIIF_USER)
        images = icon_images(data.hBalloonIcon ? data.hBalloonIcon : data.hIcon);
    window* top = icon.owner ? window_top_level(icon.owner) : nullptr;
    std::string app = top ? top->text : std::string();
    host_notice notice{app.c_str(), title.c_str(), body.c_str(), images.data(), int(images.size())};
    return host_send_notice(notice);
}

// The callback message for event at (x, y) on the screen, packed as the icon's version asks.
void post_callback(UINT event, int x, int y)
{
    if (!icon.added || !icon.callback) return;
    if (icon.version >= NOTIFYICON_VERSION_4)
        PostMessageA(icon.owner->handle, icon.callback, MAKEWPARAM(x, y),
                     MAKELPARAM(int(event), int(icon.id)));
    else   // the older form: the icon's identifier, and the mouse message of the click
        PostMessageA(icon.owner->handle, icon.callback, icon.id,
                     LPARAM(event == NIN_SELECT           ? WM_LBUTTONUP
                                : event == WM_CONTEXTMENU ? WM_RBUTTONUP
                                                          : event));
}

void ask_for_menu()
{
    icon.menu_asked = true;
    if (!icon.callback) return;
    icon.collecting_menu = true;
    LPARAM lparam = icon.version >= NOTIFYICON_VERSION_4 ? MAKELPARAM(WM_CONTEXTMENU, int(icon.id))
                                                         : LPARAM(WM_RBUTTONUP);
    WPARAM wparam = icon.version >= NOTIFYICON_VERSION_4 ? MAKEWPARAM(0, 0) : WPARAM(icon.id);
    send_message(icon.owner, icon.callback, wparam, lparam);
    icon.collecting_menu = false;
    // Anything the menu opened meanwhile (it should not) is closed again.
    close_popup_menu();
    std::vector<host_menu_item> items;
    for (const menu_item& m : icon.menu) {
        bool separator = (m.flags & MF_SEPARATOR) != 0;
        items.push_back(host_menu_item{separator ? nullptr : m.text.c_str(), unsigned(m.id),
                                       !(m.flags & (MF_GRAYED | MF_DISABLED))});
    }
    host_status_icon_menu(items.data(), int(items.size()));
}

}   // namespace

BOOL WINAPI Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data)
{
    if (!data) return FALSE;
    window* owner = window_find(data->hWnd);
    switch (message) {
        case NIM_ADD:
            // As where the shell has no task bar: no panel, no icon.
            if (icon.added || !owner || !host_status_area()) return FALSE;
            icon = status_icon{};
            icon.added = true;
            icon.owner = owner;
            icon.id = data->uID;
            take_fields(*data);
            if (data->uFlags & NIF_INFO) send_notice(*data);
            return TRUE;
        case NIM_MODIFY:
            if (!icon.added || owner != icon.owner || data->uID != icon.id) return FALSE;
            if (data->uFlags & ~UINT(NIF_INFO)) take_fields(*data);
            if (data->uFlags & NIF_INFO) return send_notice(*data) ? TRUE : FALSE;
            return TRUE;
        case NIM_SETVERSION:
            if (!icon.added || owner != icon.owner || data->uID != icon.id) return FALSE;
            if (data->uVersion > NOTIFYICON_VERSION_4) return FALSE;
            icon.version = data->uVersion;
            return TRUE;
        case NIM_DELETE:
            if (!icon.added || owner != icon.owner || data->uID != icon.id) return FALSE;
            icon = status_icon{};
            host_status_icon_remove();
            return TRUE;
        default:
            return FALSE;
    }
}

bool status_icon_takes_menu(window* owner, const menu& m)
{
    if (!icon.collecting_menu || window_top_level(owner) != window_top_level(icon.owner))
        return false;
    icon.menu = m.items;
    return true;
}

TICK_PATH void status_icon_flush()
{
    if (!icon.added || !icon.changed) return;
    icon.changed = false;
    std::vector<host_icon_image> images;
    for (const auto& [size, pixels] : icon.images)
        images.push_back(host_icon_image{size, pixels.data()});
    window* top = window_top_level(icon.owner);
    std::string tip =
        icon.show_tip || icon.version < NOTIFYICON_VERSION_4 ? icon.tip : std::string();
    host_status_icon icon_shown{images.data(), int(images.size()), top->text.c_str(), tip.c_str()};
    host_status_icon_show(icon_shown);
    if (!icon.menu_asked) ask_for_menu();
}

void status_icon_take_event(const host_event& e)
{
    if (!icon.added) return;
    switch (e.type) {
        case HOST_STATUS_SELECT:
            post_callback(NIN_SELECT, e.x, e.y);
            return;
        case HOST_STATUS_MENU:
            post_callback(WM_CONTEXTMENU, e.x, e.y);
            return;
        case HOST_STATUS_COMMAND:
            PostMessageA(icon.owner->handle, WM_COMMAND, WPARAM(e.command), 0);
            return;
        case HOST_NOTICE_CLICKED:
            post_callback(NIN_BALLOONUSERCLICK, 0, 0);
            return;
        default:
            return;
    }
}

void status_icon_forget_window(window* w)
{
    if (!icon.added || icon.owner != w) return;
    icon = status_icon{};
    host_status_icon_remove();
}

void status_icon_reset()
{
    icon = status_icon{};
}
