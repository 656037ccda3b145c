// SPDX-License-Identifier: MIT
// A test's own X client: it looks at other clients' windows from outside (properties, geometry,
// pixels), types and clicks through XTest, and can stand in for a window manager.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

struct window_geometry {
    int x, y;   // the window's inside corner on the screen
    int width, height;
    bool viewable;
    bool override_redirect;
};

struct size_hints {
    bool found;
    long flags;   // USPosition, PMinSize ...
    int x, y, min_width, min_height, max_width, max_height, win_gravity;
};

class x_probe {
public:
    x_probe() = default;
    x_probe(const x_probe&) = delete;
    x_probe& operator=(const x_probe&) = delete;
    ~x_probe();

    bool open(const std::string& display);
    void close();   // before the server goes: Xlib's I/O error handler is process-wide
    Display* display() const { return d_; }
    Window root() const { return DefaultRootWindow(d_); }
    Atom atom(const char* name);

    // Top-level windows: children of the root (and of their children, for a manager's frames).
    std::vector<Window> windows();
    // The first viewable window whose WM_CLASS class is res_class (and WM_NAME name, unless
    // null), other than those of except; 0 when none.
    Window find(const char* res_class, const char* name = nullptr,
                const std::vector<Window>& except = {});
    // The first viewable override-redirect window (a menu); 0 when none.
    Window find_popup();

    std::string class_name(Window w);                   // "res_name/res_class"
    std::string text(Window w, const char* property);   // bytes of an 8-bit property
    std::string property_type(Window w, const char* property);
    std::vector<long> cardinals(Window w, const char* property);   // 32-bit items
    std::vector<std::string> atom_names(Window w, const char* property);
    size_hints normal_hints(Window w);
    Window transient_for(Window w);
    window_geometry geometry(Window w);

    // Pixels 0x00RRGGBB of a rectangle of the window, rows top down, each channel scaled to 8
    // bits from the server's true-colour masks; empty when it cannot.
    std::vector<std::uint32_t> pixels(Window w, int x, int y, int width, int height);

    // Input as a user gives it, through XTest, at screen coordinates.
    void move_pointer(int x, int y);
    void click(int x, int y, int button);
    void press_key(unsigned long keysym, bool shift = false, bool alt = false);
    // The window manager's close: WM_PROTOCOLS / WM_DELETE_WINDOW to the window.
    void send_delete_window(Window w);

    void sync() { XSync(d_, False); }

private:
    void collect(Window parent, int depth, std::vector<Window>* out);
    Display* d_ = nullptr;
};
