#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tess::platform {

using TimerId = std::uint32_t;

// The services of the main window's host: its timers, its message queue and
// what the shell does for it. The front-end issue adds control placement, the
// tray and modal dialogs here when it needs them.
class WindowHost {
  public:
    using TimerHandler = std::function<void(TimerId)>;

    virtual ~WindowHost() = default;

    // Where a firing timer is delivered (the controller's onTimer).
    virtual void setTimerHandler(TimerHandler handler) = 0;
    // Timers are one-shots by use: a handler kills its timer first and arms it
    // again when it wants another round. Arming a running id restarts it.
    virtual void armTimer(TimerId id, std::uint32_t milliseconds) = 0;
    virtual void killTimer(TimerId id) = 0;

    // Dispatches every pending message (timers included) and returns.
    virtual void pumpMessages() = 0;
    virtual void requestRepaint() = 0;

    // Opens a web address in the user's browser.
    virtual bool openUrl(const std::string& url) = 0;
    // Starts playing a sound file and returns at once; false when it cannot.
    virtual bool playSound(const std::string& path) = 0;
};

} // namespace tess::platform
