// SPDX-License-Identifier: MIT
// An XEmbed system tray manager of the tests' own: it owns _NET_SYSTEM_TRAY_S0 on its display,
// announces itself with MANAGER on the root window, offers a 32-bit visual in
// _NET_SYSTEM_TRAY_VISUAL where asked, and docks each icon that asks (reparented into its own
// panel window, sized, mapped, told with XEMBED_EMBEDDED_NOTIFY). Stopping it closes its
// connection, as a tray that dies.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

class tray_manager {
public:
    tray_manager() = default;
    tray_manager(const tray_manager&) = delete;
    tray_manager& operator=(const tray_manager&) = delete;
    ~tray_manager() { stop(); }

    // Starts on display with a panel at (x, y) on the screen whose icons are side pixels square.
    bool start(const std::string& display, bool offer_argb_visual, int x = 1000, int y = 0,
               int side = 24);
    void stop();
    // Handles what came for it: dock requests.
    void process();
    const std::vector<Window>& docked() const { return docked_; }
    Window panel() const { return panel_; }
    // Where icon k sits on the screen: its top-left corner.
    int icon_x(std::size_t k) const { return x_ + int(k) * side_; }
    int icon_y() const { return y_; }
    int side() const { return side_; }

private:
    Display* d_ = nullptr;
    Window panel_ = 0;
    Atom selection_ = 0, opcode_ = 0, xembed_ = 0;
    int x_ = 0, y_ = 0, side_ = 24;
    std::vector<Window> docked_;
};
