#pragma once

// Closing a reader by the close box of its window, as a user does: a virtual
// X server of the test's own (Xvfb, no window manager), and a client of it
// that finds a process's windows and sends one the WM_DELETE_WINDOW message
// a window manager sends when its close box is pressed. Qt's xcb platform
// turns that message into the window's close event.
//
//   TVirtualDisplay display;          // skip the test when !Installed()
//   (start the reader with display.Variables() in its environment)
//   TDisplayClient client(display.Name());
//   std::optional<xcb_window_t> main = client.WaitForMainWindow(pid);
//   client.WaitForTitle(*main, "[study]");   // once it shows its study
//   client.PressCloseBox(*main);
//   std::vector<std::string> boxes =
//       AnswerMessageBoxesUntil(client, pid, *main, [&] { return ended(); });
//
// Links libxcb.

#include "support/CloseSignalDefaults.h"
#include "support/HangBound.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// An Xvfb server on a display number that was free, started with the object
// and ended with it. Access needs no cookie (no -auth): only local clients
// reach it, through its Unix socket.
class TVirtualDisplay {
public:
    // The Xvfb program on PATH, or empty.
    static std::string Program() {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin:/bin";
        for (std::size_t begin = 0; begin <= folders.size();) {
            std::size_t end = folders.find(':', begin);
            if (end == std::string::npos)
                end = folders.size();
            const std::string candidate = folders.substr(begin, end - begin) + "/Xvfb";
            if (end > begin && ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
            begin = end + 1;
        }
        return "";
    }
    static bool Installed() { return !Program().empty(); }

    // Waits until the server names its display (at most Bound: only a hang).
    explicit TVirtualDisplay(int width = 1280, int height = 1024,
                             std::chrono::milliseconds bound = TestBounds::HangBound(std::chrono::seconds(30))) {
        const std::string program = Program();
        int pipe[2];
        if (program.empty() || ::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        // Xvfb writes the number it chose to descriptor 3, then a newline.
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> arguments = {program,    "-displayfd", "3", "-nolisten", "tcp",
                                              "-noreset", "-screen",    "0", screen};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        TCloseSignalDefaults attributes;
        if (::posix_spawn(&MPid, program.c_str(), &actions, attributes.Get(), argv.data(), environ) != 0)
            MPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        std::string number;
        const auto end = std::chrono::steady_clock::now() + bound;
        while (MPid > 0 && number.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd wait{pipe[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[16];
            const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
            if (n <= 0)
                break; // it ended without naming a display
            number.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipe[0]);
        if (number.find('\n') != std::string::npos)
            MNumber = std::atoi(number.c_str());
    }
    ~TVirtualDisplay() {
        if (MPid <= 0)
            return;
        ::kill(MPid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(MPid, nullptr, WNOHANG) == MPid)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(MPid, SIGKILL);
        ::waitpid(MPid, nullptr, 0);
    }
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    bool Running() const { return MNumber >= 0; }
    // The DISPLAY value, ":N".
    std::string Name() const { return ":" + std::to_string(MNumber); }
    // What a reader on it wants in its environment: Qt's xcb platform and this display.
    std::vector<std::string> Variables() const { return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + Name()}; }

private:
    pid_t MPid = -1;
    int MNumber = -1;
};

// A top-level window as a window manager would see it.
struct TTopLevelWindow {
    xcb_window_t Id = XCB_WINDOW_NONE;
    std::string Title;
    bool Transient = false; // WM_TRANSIENT_FOR: a dialog or message box of another window
    bool Normal = true;     // _NET_WM_WINDOW_TYPE is NORMAL, or not set
};

// A connection to a display that finds the mapped top-level windows of a
// process (by _NET_WM_PID, which Qt sets on each of its windows) and closes
// them by their close box.
class TDisplayClient {
public:
    explicit TDisplayClient(const std::string& display) {
        MConnection = ::xcb_connect(display.c_str(), nullptr);
        if (::xcb_connection_has_error(MConnection))
            return;
        MRoot = ::xcb_setup_roots_iterator(::xcb_get_setup(MConnection)).data->root;
        MPidAtom = Atom("_NET_WM_PID");
        MProtocols = Atom("WM_PROTOCOLS");
        MDeleteWindow = Atom("WM_DELETE_WINDOW");
        MWindowType = Atom("_NET_WM_WINDOW_TYPE");
        MTypeNormal = Atom("_NET_WM_WINDOW_TYPE_NORMAL");
        MName = Atom("_NET_WM_NAME");
        MUtf8 = Atom("UTF8_STRING");
    }
    ~TDisplayClient() { ::xcb_disconnect(MConnection); }
    TDisplayClient(const TDisplayClient&) = delete;
    TDisplayClient& operator=(const TDisplayClient&) = delete;

    bool Connected() const { return !::xcb_connection_has_error(MConnection); }

    // The process's top-level windows that are mapped, bottom to top; windows
    // that bypass a window manager (menus, tool tips) are left out.
    std::vector<TTopLevelWindow> WindowsOf(pid_t pid) {
        std::vector<TTopLevelWindow> windows;
        if (!Connected())
            return windows;
        xcb_query_tree_reply_t* tree =
            ::xcb_query_tree_reply(MConnection, ::xcb_query_tree(MConnection, MRoot), nullptr);
        if (!tree)
            return windows;
        const xcb_window_t* children = ::xcb_query_tree_children(tree);
        const int count = ::xcb_query_tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            const xcb_window_t window = children[i];
            xcb_get_window_attributes_reply_t* attributes = ::xcb_get_window_attributes_reply(
                MConnection, ::xcb_get_window_attributes(MConnection, window), nullptr);
            const bool shown =
                attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect;
            std::free(attributes);
            if (!shown)
                continue;
            const std::vector<std::uint32_t> owner = Values(window, MPidAtom, XCB_ATOM_CARDINAL);
            if (owner.empty() || owner[0] != static_cast<std::uint32_t>(pid))
                continue;
            TTopLevelWindow found;
            found.Id = window;
            found.Transient = !Values(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).empty();
            const std::vector<std::uint32_t> types = Values(window, MWindowType, XCB_ATOM_ATOM);
            found.Normal = types.empty() || types[0] == MTypeNormal;
            found.Title = TitleOf(window);
            windows.push_back(found);
        }
        std::free(tree);
        return windows;
    }

    // The process's main window (a mapped normal top-level window that is no
    // other's dialog), once it is there; nothing when it is not within Bound
    // (only a hang).
    std::optional<xcb_window_t>
    WaitForMainWindow(pid_t pid, std::chrono::milliseconds bound = TestBounds::HangBound(std::chrono::seconds(30))) {
        const auto end = std::chrono::steady_clock::now() + bound;
        do {
            for (const TTopLevelWindow& window : WindowsOf(pid))
                if (window.Normal && !window.Transient)
                    return window.Id;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (Connected() && std::chrono::steady_clock::now() < end);
        return std::nullopt;
    }

    // The window's title (_NET_WM_NAME, else WM_NAME); empty when it has none.
    std::string TitleOf(xcb_window_t window) {
        const std::string title = Text(window, MName, MUtf8);
        return title.empty() ? Text(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
    }

    // Waits until the window's title holds Part; false when it does not
    // within Bound (only a hang).
    bool WaitForTitle(xcb_window_t window, const std::string& part,
                      std::chrono::milliseconds bound = TestBounds::HangBound(std::chrono::seconds(30))) {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (TitleOf(window).find(part) == std::string::npos) {
            if (!Connected() || std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The process's mapped top-level windows besides its main window: a
    // message box (or a progress window) while it shows one.
    std::vector<TTopLevelWindow> OtherWindowsOf(pid_t pid, xcb_window_t main) {
        std::vector<TTopLevelWindow> others;
        for (const TTopLevelWindow& window : WindowsOf(pid))
            if (window.Id != main)
                others.push_back(window);
        return others;
    }
    bool ShowsMessageBox(pid_t pid, xcb_window_t main) { return !OtherWindowsOf(pid, main).empty(); }

    // Presses the close box of each window, as a window manager does: a
    // WM_PROTOCOLS client message with WM_DELETE_WINDOW, sent to the window's
    // owner. The messages leave together, so that windows of several
    // processes are closed at the same moment. False when a window does not
    // take the message (a window manager would end its client instead) or the
    // connection failed.
    bool PressCloseBox(const std::vector<xcb_window_t>& windows) {
        if (!Connected())
            return false;
        for (const xcb_window_t window : windows) {
            const std::vector<std::uint32_t> protocols = Values(window, MProtocols, XCB_ATOM_ATOM);
            bool takesDelete = false;
            for (const std::uint32_t protocol : protocols)
                takesDelete = takesDelete || protocol == MDeleteWindow;
            if (!takesDelete)
                return false;
        }
        for (const xcb_window_t window : windows) {
            xcb_client_message_event_t message;
            std::memset(&message, 0, sizeof message);
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = MProtocols;
            message.data.data32[0] = MDeleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            ::xcb_send_event(MConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        }
        return ::xcb_flush(MConnection) > 0;
    }
    bool PressCloseBox(xcb_window_t window) { return PressCloseBox(std::vector<xcb_window_t>{window}); }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = ::xcb_intern_atom_reply(
            MConnection, ::xcb_intern_atom(MConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A property of 32-bit values (CARDINAL, ATOM, WINDOW); empty when unset.
    std::vector<std::uint32_t> Values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        std::vector<std::uint32_t> values;
        xcb_get_property_reply_t* reply = ::xcb_get_property_reply(
            MConnection, ::xcb_get_property(MConnection, 0, window, property, type, 0, 1024), nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(::xcb_get_property_value(reply));
            values.assign(data, data + ::xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    std::string Text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        std::string text;
        xcb_get_property_reply_t* reply = ::xcb_get_property_reply(
            MConnection, ::xcb_get_property(MConnection, 0, window, property, type, 0, 1024), nullptr);
        if (reply && reply->format == 8)
            text.assign(static_cast<const char*>(::xcb_get_property_value(reply)),
                        static_cast<std::size_t>(::xcb_get_property_value_length(reply)));
        std::free(reply);
        return text;
    }

    xcb_connection_t* MConnection = nullptr;
    xcb_window_t MRoot = XCB_WINDOW_NONE;
    xcb_atom_t MPidAtom = XCB_ATOM_NONE, MProtocols = XCB_ATOM_NONE, MDeleteWindow = XCB_ATOM_NONE,
               MWindowType = XCB_ATOM_NONE, MTypeNormal = XCB_ATOM_NONE, MName = XCB_ATOM_NONE, MUtf8 = XCB_ATOM_NONE;
};

// Waits until Ended() is true, at most Bound (only a hang), and answers each
// message box the process shows meanwhile by its close box, so that the
// process can end; the titles of the boxes it showed.
template <class FEnded>
std::vector<std::string>
AnswerMessageBoxesUntil(TDisplayClient& client, pid_t pid, xcb_window_t main, FEnded ended,
                        std::chrono::milliseconds bound = TestBounds::HangBound(std::chrono::seconds(30))) {
    std::vector<std::string> titles;
    std::vector<xcb_window_t> answered;
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!ended() && std::chrono::steady_clock::now() < end) {
        for (const TTopLevelWindow& box : client.OtherWindowsOf(pid, main)) {
            bool seen = false;
            for (const xcb_window_t id : answered)
                seen = seen || id == box.Id;
            if (seen)
                continue;
            answered.push_back(box.Id);
            titles.push_back(box.Title);
            client.PressCloseBox(box.Id);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return titles;
}
