#pragma once

#include "platform/Platform.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimWeb.h"
#include "platform/sim/SimWindowHost.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tess::platform::sim {

struct SimConfig {
    Size screen{1920, 1080};
    std::uint32_t dpi = 96;
    bool buttonsSwapped = false;
    // Where the 32-bit tick count starts; near 0xFFFFFFFF to cross its wrap.
    Tick startTick = 0;
    LocalDateTime startTime{2026, 3, 14, 9, 30, 0};
    std::string executablePath = "/opt/tessarine/tessarine";
    std::uint32_t randomSeed = 1;
};

// The usual scene: the desktop's own windows, two ordinary windows, the
// assistant's window and a browser showing a page.
struct StandardDesktopOptions {
    SimPage* page = nullptr; // not owned
    // Not 100, so that a zoom reset has something to fix.
    std::int32_t zoomPercent = 110;
    Rect browserRect{40, 10, 1440, 1030};
    std::string browserTitle = "Velmoor Jigsaw - Google Chrome";
    Rect assistantRect{1560, 120, 1793, 480}; // a client area of 227 x 328
    std::string assistantClassName = "#32770";
    std::string assistantTitle = "Tessarine";
};

struct StandardDesktop {
    WindowHandle programManager = kNoWindow; // "Progman", the desktop's icon window, at the back
    WindowHandle notepad = kNoWindow;
    WindowHandle explorer = kNoWindow; // "CabinetWClass", partly behind the browser
    WindowHandle assistant = kNoWindow;
    WindowHandle browser = kNoWindow; // the foreground window
    WindowHandle browserView = kNoWindow;
    WindowHandle taskbar = kNoWindow; // "Shell_TrayWnd", topmost, along the bottom
};

// Every simulated backend, wired together, and the driver that runs virtual
// time. A world is one thread's: the one that installs it and runs it (only
// SimWeb and the clock's readings may be used from other threads).
class SimWorld {
  public:
    explicit SimWorld(const SimConfig& config = {});
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    Platform& platform() { return platform_; }
    SimDesktop& desktop() { return desktop_; }
    SimInput& input() { return input_; }
    SimClock& clock() { return clock_; }
    SimWindowHost& host() { return host_; }
    SimProcess& process() { return process_; }
    SimWeb& web() { return web_; }

    StandardDesktop addStandardDesktop(const StandardDesktopOptions& options = {});

    // Runs virtual time on by `milliseconds`: delivers what is due now, then
    // jumps to each next due timer and pumps, and ends at the given time (or
    // later, if a handler slept past it).
    void runFor(std::uint64_t milliseconds);
    // As runFor, stopping as soon as `done` holds (checked before the first
    // pump and after each one). Returns whether it held; time stops at the
    // limit when it never does.
    bool runUntil(const std::function<bool()>& done, std::uint64_t limitMilliseconds);

  private:
    SimClock clock_;
    SimDesktop desktop_;
    SimInput input_;
    SimWindowHost host_;
    SimProcess process_;
    SimWeb web_;
    Platform platform_;
};

} // namespace tess::platform::sim
