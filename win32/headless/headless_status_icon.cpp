// SPDX-License-Identifier: MIT
// The headless host's status icon and notices: what the layer hands over is recorded for the
// tests, and the tests' clicks on the icon, its menu and a notice come back as host events.
#include "headless.h"
#include "headless_state.h"

namespace {

// Where the headless panel has the icon: the screen's bottom right corner.
constexpr int ICON_INSET = 12;

headless::status_icon_record icon;
std::vector<headless::status_menu_record> menu;
std::vector<headless::notice_record> sent_notices;
// These two switches start false, so a panel exists and notices are accepted until a test says
// otherwise.
bool notices_refused;
bool no_panel;

host_event status_event(host_event_type type)
{
    // Zeroing leaves the window at 0, so the event belongs to no host window.
    host_event e = {};
    e.type = type;
    host_rect screen = headless_now().screen;
    // A 1920 x 1080 screen at (0, 0) gives (1908, 1068).
    e.x = screen.x + screen.width - ICON_INSET;
    e.y = screen.y + screen.height - ICON_INSET;
    return e;
}

}   // namespace

// Replacing the whole record also zeroes its counters, which host_status_icon_remove keeps.
void headless_status_icon_reset()
{
    icon = headless::status_icon_record{};
    menu.clear();
    sent_notices.clear();
    notices_refused = false;
    no_panel = false;
}

extern "C" {

bool host_status_area()
{
    return !no_panel;
}

void host_status_icon_show(const host_status_icon& shown)
{
    // The caller's pointers end with the call, so pixels and texts are copied: a 32 x 32 image
    // becomes 1024 values.
    std::vector<int> sizes;
    std::vector<std::vector<std::uint32_t>> images;
    for (int i = 0; i < shown.image_count; ++i) {
        const host_icon_image& image = shown.images[i];
        sizes.push_back(image.size);
        images.emplace_back(image.pixels,
                            image.pixels + std::size_t(image.size) * std::size_t(image.size));
    }
    // Must run before icon.images is overwritten. Resending equal images raises sends but not
    // pixel_changes; after a removal the list is empty, so the same images count as a change
    // again.
    if (images != icon.images) ++icon.pixel_changes;
    icon.shown = true;
    icon.title = shown.title ? shown.title : "";
    icon.tooltip = shown.tooltip ? shown.tooltip : "";
    icon.sizes = sizes;
    icon.images = images;
    ++icon.sends;
}

void host_status_icon_menu(const host_menu_item* items, int count)
{
    menu.clear();
    // A separator's null label is stored as an empty string, since std::string cannot be built
    // from null.
    for (int i = 0; i < count; ++i)
        menu.push_back(headless::status_menu_record{items[i].label ? items[i].label : "",
                                                    items[i].command, items[i].enabled});
}

// The title and both counters survive, so a test can still read them after the removal.
void host_status_icon_remove()
{
    icon.shown = false;
    icon.images.clear();
    icon.sizes.clear();
    icon.tooltip.clear();
    menu.clear();
}

bool host_send_notice(const host_notice& notice)
{
    // A refused notice leaves no record, so notices() lists accepted ones only, oldest first.
    if (notices_refused) return false;
    headless::notice_record r;
    r.app_name = notice.app_name ? notice.app_name : "";
    r.summary = notice.summary ? notice.summary : "";
    r.body = notice.body ? notice.body : "";
    for (int i = 0; i < notice.image_count; ++i) r.icon_sizes.push_back(notice.images[i].size);
    r.ms = headless_now().monotonic_ms;
    r.wall = host_wall_clock();
    sent_notices.push_back(r);
    return true;
}

}   // extern "C"

namespace headless {

const status_icon_record& status_icon()
{
    return icon;
}

const std::vector<status_menu_record>& status_icon_menu()
{
    return menu;
}

const std::vector<notice_record>& notices()
{
    return sent_notices;
}

void refuse_notices(bool refused)
{
    notices_refused = refused;
}

void remove_panel(bool removed)
{
    no_panel = removed;
}

void click_status_icon(int button)
{
    if (!icon.shown) return;
    // Button 3 asks for the menu; every other number counts as a select.
    headless_queue(status_event(button == 3 ? HOST_STATUS_MENU : HOST_STATUS_SELECT));
}

bool choose_status_menu_item(const char* label)
{
    if (!icon.shown || !label) return false;
    // Disabled items are passed over, so with duplicate labels the first enabled one is chosen.
    for (const status_menu_record& item : menu)
        if (item.label == label && item.enabled) {
            host_event e = status_event(HOST_STATUS_COMMAND);
            e.command = item.command;
            headless_queue(e);
            return true;
        }
    return false;
}

void click_notice()
{
    // Needs an accepted notice but no shown icon. The event does not tell which notice was
    // clicked, and the list stays as it was.
    if (!sent_notices.empty()) headless_queue(status_event(HOST_NOTICE_CLICKED));
}

}   // namespace headless
