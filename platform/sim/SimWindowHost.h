#pragma once

#include "platform/WindowHost.h"
#include "platform/sim/RecentLog.h"
#include "platform/sim/SimClock.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tess::platform::sim {

// The main window's host in virtual time. A timer is due at the virtual time
// it was armed plus its delay; pumpMessages delivers the timers that are due
// at the current virtual time, earliest first (ties in arming order), each
// once per arming. Time itself only moves by sleeping or by the world's
// driver (SimWorld::runFor), which jumps from one due timer to the next.
class SimWindowHost final : public WindowHost {
  public:
    // Delays below this are raised to it, as the platform does; it also
    // keeps a handler that re-arms itself at once from stalling virtual time.
    static constexpr std::uint32_t kMinimumDelay = 10;

    struct Firing {
        TimerId id = 0;
        Tick tick = 0;
        friend bool operator==(const Firing&, const Firing&) = default;
    };

    explicit SimWindowHost(SimClock& clock) : clock_(clock) {}

    void setTimerHandler(TimerHandler handler) override { handler_ = std::move(handler); }
    void armTimer(TimerId id, std::uint32_t milliseconds) override;
    void killTimer(TimerId id) override;
    // Delivers the timers due now. Timers armed while it runs wait for the
    // next pump, so a nested pump (a wait inside a handler) is safe too.
    void pumpMessages() override;
    void requestRepaint() override { ++repaintRequests_; }
    bool openUrl(const std::string& url) override;
    // Records the path; returns soundAvailable.
    bool playSound(const std::string& path) override;

    bool isArmed(TimerId id) const { return timers_.contains(id); }
    // When the timer is due, in virtual milliseconds since the clock started.
    std::optional<std::uint64_t> dueAt(TimerId id) const;
    // The earliest due time of any armed timer.
    std::optional<std::uint64_t> nextDue() const;

    // The latest firings (the log is bounded; see RecentLog).
    std::vector<Firing> firings() const { return firings_.entries(); }
    std::uint64_t firingCount() const { return firings_.total(); }
    std::int32_t repaintRequests() const { return repaintRequests_; }
    std::int32_t pumpCount() const { return pumpCount_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& playedSounds() const { return playedSounds_; }

    bool soundAvailable = true;

  private:
    struct Timer {
        std::uint64_t due = 0;
        std::uint64_t arming = 0; // tells one arming of an id from the next
    };

    SimClock& clock_;
    TimerHandler handler_;
    std::map<TimerId, Timer> timers_;
    std::uint64_t armings_ = 0;
    RecentLog<Firing> firings_{kKeptEntries};
    std::int32_t repaintRequests_ = 0;
    std::int32_t pumpCount_ = 0;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> playedSounds_;
};

} // namespace tess::platform::sim
