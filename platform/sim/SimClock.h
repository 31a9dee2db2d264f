#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace tess::platform::sim {

// A virtual millisecond clock. Time stands still until something sleeps or
// the world's driver runs it on; nothing here reads the real clock, so a run
// takes the same virtual time however long its real work takes.
//
// The tick count starts at a chosen value and wraps like the real 32-bit
// counter; elapsed() counts the virtual milliseconds since the start without
// wrapping, and the local date and time follow from it.
class SimClock final : public Clock {
  public:
    SimClock(Tick startTick, LocalDateTime startTime);

    Tick tickCount() const override;
    // Moves virtual time on; does not dispatch anything (a real sleep does
    // not either).
    void sleep(std::uint32_t milliseconds) override;
    LocalDateTime localNow() const override;

    std::uint64_t elapsed() const { return elapsed_.load(std::memory_order_acquire); }
    void advance(std::uint64_t milliseconds);
    // Moves on to `elapsedMs` since the start; a time in the past is ignored.
    void advanceTo(std::uint64_t elapsedMs);

    // Runs before time moves on: a test can make the clock wait there for
    // work that must finish "at this moment" (a worker thread), so that
    // virtual time never depends on real time.
    void setBeforeAdvance(std::function<void()> hook) { beforeAdvance_ = std::move(hook); }
    // Runs after time moved on, with the new tick count.
    void setAfterAdvance(std::function<void(Tick)> hook) { afterAdvance_ = std::move(hook); }

  private:
    Tick startTick_;
    std::int64_t startSeconds_; // the start date and time, in seconds since 1970-01-01
    std::atomic<std::uint64_t> elapsed_{0};
    std::function<void()> beforeAdvance_;
    std::function<void(Tick)> afterAdvance_;
};

} // namespace tess::platform::sim
