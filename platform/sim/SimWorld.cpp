/*
 * Builds a simulated platform and drives its virtual time. The constructor joins the backends to
 * one clock and one desktop, and addStandardDesktop fills that desktop and gives the host its main
 * window. The run methods then take turns with the host: they jump the clock to its next due timer
 * and pump, so handlers run in time order.
 */
#include "platform/sim/SimWorld.h"

namespace tess::platform::sim {

// Members are built in the header's order, not this list's: clock_ and desktop_ must stay declared
// before host_, which keeps references to them, and platform_ after all the backends it is given.
SimWorld::SimWorld(const SimConfig& config)
    : clock_(config.startTick, config.startTime), desktop_(config.screen),
      input_(desktop_, clock_, config.buttonsSwapped, config.dpi), host_(clock_, desktop_),
      process_(config.executablePath, config.randomSeed), platform_{desktop_, input_,   clock_,
                                                                    host_,    process_, web_} {
    // The captured pointer stays good because a world can be neither copied nor moved.
    clock_.setAfterAdvance([this](Tick now) { desktop_.timeChanged(now); });
}

StandardDesktop SimWorld::addStandardDesktop(const StandardDesktopOptions& options) {
    const Size screen = desktop_.screenSize();
    StandardDesktop d;
    d.programManager = desktop_.addWindow({.className = "Progman",
                                           .title = "Program Manager",
                                           .rect = {0, 0, screen.width, screen.height},
                                           .activatable = false,
                                           .background = palette::kDesktopBackground});
    d.notepad = desktop_.addWindow({.className = "Notepad",
                                    .title = "notes.txt - Notepad",
                                    .rect = {200, 150, 900, 650},
                                    .border = 4,
                                    .titleBarHeight = 30,
                                    .background = {252, 252, 252}});
    d.explorer = desktop_.addWindow({.className = "CabinetWClass",
                                     .title = "Downloads",
                                     .rect = {900, 300, 1700, 900},
                                     .border = 4,
                                     .titleBarHeight = 30,
                                     .background = {246, 246, 246}});
    // With the default rectangle of 233 x 360, the borders and title bar leave 233 - 2*3 = 227 by
    // 360 - 26 - 2*3 = 328 for the client area.
    d.assistant = desktop_.addWindow({.className = options.assistantClassName,
                                      .title = options.assistantTitle,
                                      .rect = options.assistantRect,
                                      .border = 3,
                                      .titleBarHeight = 26,
                                      .background = {214, 218, 224}});
    host_.attachMainWindow(d.assistant);
    d.browser = desktop_.addBrowser({.title = options.browserTitle,
                                     .rect = options.browserRect,
                                     .zoomPercent = options.zoomPercent,
                                     .page = options.page});
    d.browserView = desktop_.contentView(d.browser);
    d.taskbar = desktop_.addWindow({.className = "Shell_TrayWnd",
                                    .rect = {0, screen.height - 40, screen.width, screen.height},
                                    .topmost = true,
                                    .activatable = false,
                                    .background = {44, 48, 56}});
    // Comes after the last window is added, so that the browser ends as the foreground window.
    desktop_.setForegroundWindow(d.browser);
    return d;
}

// Timers due exactly at the end still fire. From 0, runFor(25) with a 10 ms timer just armed pumps
// at 0, 10 and 20, then stops at 25 with the timer due at 30.
void SimWorld::runFor(std::uint64_t milliseconds) {
    const std::uint64_t end = clock_.elapsed() + milliseconds;
    host_.pumpMessages();
    // Asked afresh after each pump, since handlers may arm or kill timers.
    for (auto next = host_.nextDue(); next && *next <= end; next = host_.nextDue()) {
        clock_.advanceTo(*next);
        host_.pumpMessages();
    }
    clock_.advanceTo(end);
}

bool SimWorld::runUntil(const std::function<bool()>& done, std::uint64_t limitMilliseconds) {
    const std::uint64_t end = clock_.elapsed() + limitMilliseconds;
    if (done()) {
        return true;
    }
    host_.pumpMessages();
    if (done()) {
        return true;
    }
    for (auto next = host_.nextDue(); next && *next <= end; next = host_.nextDue()) {
        clock_.advanceTo(*next);
        host_.pumpMessages();
        // Tested between pumps, not between handlers: timers due at the same moment all run before
        // time stops.
        if (done()) {
            return true;
        }
    }
    clock_.advanceTo(end);
    // The last advance may itself have made the condition true, for instance one that reads the
    // clock.
    return done();
}

} // namespace tess::platform::sim
