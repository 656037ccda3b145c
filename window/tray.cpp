// SPDX-License-Identifier: MIT
#include "window/tray.h"

#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "panel/coming_phases.h"
#include "panel/panel.h"
#include "panel/phase_name.h"
#include "window/about_text.h"
#include "window/main_window.h"
#include "window/notice_memory.h"
#include "window/phase_notice.h"
#include "window/tick_pace.h"
#include "window/tray_icon_pixels.h"
#include "window/window_state.h"

namespace {

constexpr int BASE_ICON_SIZES[] = {16, 22, 24, 32, 48, 64};
constexpr int DPI_ICON_SIZES[] = {16, 22, 32};
constexpr int NOTICE_ICON_SIZE = 64;
constexpr std::uint64_t HASH_START = 14695981039346656037ull;   // FNV-1a, 64 bits
constexpr std::uint64_t HASH_PRIME = 1099511628211ull;

bool running;
bool notices_wanted;
HMENU menu;
int icon_sizes[TRAY_ICON_SIZE_LIMIT];
int icon_size_count;
std::uint64_t icon_hashes[TRAY_ICON_SIZE_LIMIT];   // of the pixels last sent, per size; 0: none
std::uint32_t scratch[TRAY_LARGEST_ICON * TRAY_LARGEST_ICON];
char tooltip_shown[sizeof NOTIFYICONDATAA{}.szTip];
std::time_t noticed_phase;   // the last phase told of; 0 for none
std::time_t notice_wake;     // when the next notice falls due between refreshes; -1 for none

// The phases' titles, translated where they are shown.
const char* const PRINCIPAL_TITLES[LUNATION_PHASE_COUNT] = {
    N_("New moon"), N_("First quarter"), N_("Full moon"), N_("Last quarter"), N_("New moon")};
// The tooltip's last line: the next principal phase and its local date and time.
const char* const COMING_LINES[COMING_PHASE_COUNT] = {
    // TRANSLATORS: the tray tooltip's last line, the next first quarter's local date and time
    // ("First quarter: 21 Mar 2024 07:00"). The whole tooltip holds at most 127 bytes: shorten
    // the phase's name here where the language's is long.
    N_("First quarter: %s"), N_("Full moon: %s"), N_("Last quarter: %s"), N_("New moon: %s")};

NOTIFYICONDATAA icon_data(HWND window, UINT flags)
{
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = TRAY_ICON_ID;
    data.uFlags = flags;
    return data;
}

std::uint64_t hash_pixels(const std::uint32_t* pixels, int count)
{
    std::uint64_t h = HASH_START;
    for (int i = 0; i < count; ++i) {
        h = (h ^ pixels[i]) * HASH_PRIME;
    }
    return h == 0 ? 1 : h;
}

void add_size(int size)
{
    if (size < 1 || size > TRAY_LARGEST_ICON || icon_size_count == TRAY_ICON_SIZE_LIMIT) {
        return;
    }
    int at = 0;
    while (at < icon_size_count && icon_sizes[at] < size) {
        ++at;
    }
    if (at < icon_size_count && icon_sizes[at] == size) {
        return;
    }
    for (int k = icon_size_count; k > at; --k) {
        icon_sizes[k] = icon_sizes[k - 1];
    }
    icon_sizes[at] = size;
    ++icon_size_count;
}

void choose_icon_sizes(HWND window)
{
    icon_size_count = 0;
    for (int size : BASE_ICON_SIZES) {
        add_size(size);
    }
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    for (int size : DPI_ICON_SIZES) {
        add_size(MulDiv(size, dpi, 96));
    }
}

// An alpha icon of pixels (side x side, 0xAARRGGBB) through a DIB section; null where it cannot
// be made.
HICON make_icon(const std::uint32_t* pixels, int side)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;   // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (colour == nullptr) {
        return nullptr;
    }
    std::memcpy(bits, pixels, sizeof(std::uint32_t) * std::size_t(side) * std::size_t(side));
    ICONINFO icon_info = {};
    icon_info.fIcon = TRUE;
    icon_info.hbmMask = colour;   // not read for a 32-bit colour bitmap
    icon_info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&icon_info);
    DeleteObject(colour);
    return icon;
}

// Each size whose pixels differ from those last sent goes to the panel.
void update_icon(HWND window)
{
    for (int k = 0; k < icon_size_count; ++k) {
        const int side = icon_sizes[k];
        draw_tray_icon(side, phase_fraction, scratch);
        const std::uint64_t h = hash_pixels(scratch, side * side);
        if (h == icon_hashes[k]) {
            continue;
        }
        HICON icon = make_icon(scratch, side);
        if (icon == nullptr) {
            continue;
        }
        NOTIFYICONDATAA data = icon_data(window, NIF_ICON);
        data.hIcon = icon;
        if (Shell_NotifyIconA(NIM_MODIFY, &data)) {
            icon_hashes[k] = h;
        }
        DestroyIcon(icon);
    }
}

void update_tooltip(HWND window, std::time_t now)
{
    NOTIFYICONDATAA data = icon_data(window, NIF_TIP | NIF_SHOWTIP);
    write_tooltip(now, data.szTip, sizeof data.szTip);
    if (std::strcmp(data.szTip, tooltip_shown) == 0) {
        return;
    }
    if (Shell_NotifyIconA(NIM_MODIFY, &data)) {
        std::memcpy(tooltip_shown, data.szTip, sizeof tooltip_shown);
    }
}

void give_due_notice(HWND window, std::time_t now)
{
    phase_notice notice;
    notice_wake = -1;
    if (!notices_wanted) {
        return;
    }
    // A phase before 09:00 is told of at its instant, which need not be a refresh's second.
    const std::time_t next = next_notice_due(now, phase_times, LUNATION_PHASE_COUNT, noticed_phase);
    if (next != -1 && next < next_refresh + 1) {
        notice_wake = next;
    }
    const char* titles[LUNATION_PHASE_COUNT];
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        titles[k] = gettext(PRINCIPAL_TITLES[k]);
    }
    if (!phase_notice_due(now, phase_times, titles, LUNATION_PHASE_COUNT, noticed_phase,
                          visible_percent(illuminated_fraction), &notice)) {
        return;
    }
    NOTIFYICONDATAA data = icon_data(window, NIF_INFO | NIF_SHOWTIP);
    std::snprintf(data.szInfoTitle, sizeof data.szInfoTitle, "%s", notice.summary);
    std::snprintf(data.szInfo, sizeof data.szInfo, "%s", notice.body);
    draw_tray_icon(NOTICE_ICON_SIZE, phase_fraction, scratch);
    data.hBalloonIcon = make_icon(scratch, NOTICE_ICON_SIZE);
    data.dwInfoFlags = data.hBalloonIcon != nullptr ? NIIF_USER | NIIF_NOSOUND : NIIF_NONE;
    // Remembered only once it was given: with nobody to show it, the next refresh tries again.
    if (Shell_NotifyIconA(NIM_MODIFY, &data)) {
        noticed_phase = notice.instant;
        write_noticed_phase(notice.instant);
    }
    if (data.hBalloonIcon != nullptr) {
        DestroyIcon(data.hBalloonIcon);
    }
}

void show_window(HWND window)
{
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    // The tick at once: the texts of now, and the timer of a window that is shown.
    SendMessageA(window, WM_TIMER, REFRESH_TIMER_ID, 0);
}

void hide_window(HWND window)
{
    ShowWindow(window, SW_HIDE);
    pace_refresh_timer(window, std::time(nullptr), notice_wake);
}

}   // namespace

void write_tooltip(std::time_t now, char* tip, std::size_t size)
{
    const char* name = phase_title(phase_name_at(now, phase_times));
    std::time_t times[COMING_PHASE_COUNT];
    bool known[COMING_PHASE_COUNT];
    coming_phase_times(now, times, known);
    int next = -1;
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        if (known[k] && (next < 0 || times[k] < times[next])) {
            next = k;
        }
    }
    // TRANSLATORS: the tray icon's tooltip: the phase's name, "57% visible" and the moon's age
    // ("12d, 3h, 4m") on a line of its own; %1$s, %2$s, %3$s to reorder them. The whole tooltip
    // holds at most 127 bytes.
    const int n = std::snprintf(tip, size, gettext("%s, %s\nAge %s"), name,
                                panel_text[SLOT_PERCENT], panel_text[SLOT_AGE]);
    if (next >= 0 && n > 0 && std::size_t(n) + 1 < size) {
        tip[n] = '\n';
        std::snprintf(tip + n + 1, size - std::size_t(n) - 1, gettext(COMING_LINES[next]),
                      format_stamp(times[next]));
    }
    cut_at_character(tip);
}

bool tray_start(HWND window, bool notices)
{
    NOTIFYICONDATAA data = icon_data(window, NIF_MESSAGE | NIF_SHOWTIP);
    data.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
    if (!Shell_NotifyIconA(NIM_ADD, &data)) {
        return false;
    }
    data.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconA(NIM_SETVERSION, &data);
    running = true;
    notices_wanted = notices;
    menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, TRAY_SHOW_COMMAND, gettext(TRAY_SHOW_TEXT));
    AppendMenuA(menu, MF_STRING, TRAY_ABOUT_COMMAND, gettext(TRAY_ABOUT_TEXT));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, TRAY_QUIT_COMMAND, gettext(TRAY_QUIT_TEXT));
    choose_icon_sizes(window);
    for (std::uint64_t& h : icon_hashes) {
        h = 0;
    }
    tooltip_shown[0] = '\0';
    noticed_phase = 0;
    notice_wake = -1;
    if (notices_wanted) {
        read_noticed_phase(&noticed_phase);
    }
    pace_refresh_timer_reset();
    tray_after_tick(window, std::time(nullptr), true);
    return true;
}

bool tray_running()
{
    return running;
}

void tray_after_tick(HWND window, std::time_t now, bool full_refresh)
{
    if (!running) {
        return;
    }
    if (full_refresh) {
        update_icon(window);
        update_tooltip(window, now);
    }
    if (full_refresh || (notice_wake != -1 && now >= notice_wake)) {
        give_due_notice(window, now);
    }
    pace_refresh_timer(window, now, notice_wake);
}

void tray_stop(HWND window)
{
    if (!running) {
        return;
    }
    NOTIFYICONDATAA data = icon_data(window, 0);
    Shell_NotifyIconA(NIM_DELETE, &data);
    DestroyMenu(menu);
    menu = nullptr;
    running = false;
}

LRESULT on_tray_callback(HWND window, WPARAM wparam, LPARAM lparam)
{
    switch (LOWORD(static_cast<UINT_PTR>(lparam))) {
        case NIN_SELECT:
            if (IsWindowVisible(window) && !IsIconic(window)) {
                hide_window(window);
            } else {
                show_window(window);
            }
            break;
        case WM_CONTEXTMENU:
            // The menu opens at the anchor point that the panel gives, above it.
            SetForegroundWindow(window);
            TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN,
                           static_cast<short>(LOWORD(wparam)), static_cast<short>(HIWORD(wparam)),
                           0, window, nullptr);
            break;
        case NIN_BALLOONUSERCLICK:
            show_window(window);
            break;
        default:
            break;
    }
    return 0;
}

LRESULT on_command(HWND window, WPARAM wparam, LPARAM lparam)
{
    switch (LOWORD(wparam)) {
        case TRAY_SHOW_COMMAND:
            show_window(window);
            return 0;
        case TRAY_ABOUT_COMMAND:
            MessageBoxA(window, about_text(), about_caption(), MB_OK);
            return 0;
        case TRAY_QUIT_COMMAND:
            DestroyWindow(window);
            return 0;
        default:
            return DefWindowProcA(window, WM_COMMAND, wparam, lparam);
    }
}

LRESULT on_close(HWND window, WPARAM wparam, LPARAM lparam)
{
    // In the panel, closing the window hides it; the program ends with Quit.
    if (running) {
        hide_window(window);
        return 0;
    }
    return DefWindowProcA(window, WM_CLOSE, wparam, lparam);
}
