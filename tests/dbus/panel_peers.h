// SPDX-License-Identifier: MIT
// The other side of the status icon, for tests: a StatusNotifierWatcher that reads the item and
// its dbusmenu as a panel does, and a notification server, each on its own connection to a
// private session bus, speaking the real protocols through sd-bus.
//
// A peer's calls wait for their replies while the pump given at open turns, so that the item's
// side can run in the same thread (the host's bus in a test process) or in another process.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class bus_peer {
public:
    bus_peer() = default;
    bus_peer(const bus_peer&) = delete;
    bus_peer& operator=(const bus_peer&) = delete;
    virtual ~bus_peer() { close(); }

    // Connects to the bus at address; pump is called between the peer's own turns while it
    // waits for a reply (the other side's processing), or is empty.
    bool open(const std::string& address, std::function<void()> pump = {});
    void close();   // the connection goes, and the names it owned with it
    // Handles what came for this peer.
    void process();
    // Turns this peer and the pump until condition holds or timeout_ms passes.
    bool pump_until(const std::function<bool()>& condition, int timeout_ms);
    sd_bus* bus() const { return bus_; }
    bool own(const char* name);

    // A method call to destination, its reply waited for with both sides turning; null reply
    // (and false) on an error or when none comes in time. The caller unrefs *reply.
    bool call(const char* destination, const char* path, const char* interface, const char* member,
              sd_bus_message** reply, const std::function<int(sd_bus_message*)>& append = {});

private:
    sd_bus* bus_ = nullptr;
    std::function<void()> pump_;
};

struct pixmap {
    int width, height;
    std::vector<std::uint8_t> argb;   // network order
};

struct menu_entry_seen {
    int id;
    std::string label, type;
    bool enabled;
};

// Owns org.kde.StatusNotifierWatcher; records the items registered, and reads them as a panel.
class status_watcher : public bus_peer {
public:
    // How its RegisterStatusNotifierItem answers: as the protocol says, with an error, or
    // with a reply of the wrong signature.
    enum answer { ANSWER_RIGHT, ANSWER_ERROR, ANSWER_MALFORMED };
    bool start(const std::string& address, std::function<void()> pump = {},
               answer how = ANSWER_RIGHT);
    const std::vector<std::string>& registered() const { return registered_; }

    // The last registered item's properties.
    std::string item_string(const char* property);
    std::vector<pixmap> item_pixmaps(const char* property = "IconPixmap");
    bool item_tooltip(std::string* title, std::string* description);
    std::string item_menu_path();
    bool call_item(const char* method, int x, int y);
    // Its menu as GetLayout gives it, and a click on an item.
    std::vector<menu_entry_seen> menu_layout();
    bool click_menu(int id);

    answer how_ = ANSWER_RIGHT;
    std::vector<std::string> registered_;
    std::vector<std::string> registered_by_;   // the unique names of the callers

private:
    // The item's bus name and object, from what it registered.
    void item_address(std::string* name, std::string* path);
};

struct notice_seen {
    std::uint32_t id;
    std::string app_name, summary, body;
    std::vector<std::string> actions;
    int image_width = 0, image_height = 0;
};

// Owns org.freedesktop.Notifications; records each Notify and can invoke a notice's action.
class notification_server : public bus_peer {
public:
    bool start(const std::string& address, std::function<void()> pump = {},
               bool malformed_reply = false);
    const std::vector<notice_seen>& notices() const { return notices_; }
    // Emits ActionInvoked(id, action) from this server.
    bool invoke(std::uint32_t id, const char* action);

    std::vector<notice_seen> notices_;
    bool malformed_ = false;
};
