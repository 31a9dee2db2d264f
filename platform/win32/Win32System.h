#pragma once

#include "common/Lcg.h"
#include "platform/Clock.h"
#include "platform/Process.h"

namespace tess::platform::win32 {

// The system's millisecond tick (GetTickCount, which wraps after 49.7 days
// as the core expects), Sleep and the local time (GetLocalTime).
class Win32Clock final : public Clock {
  public:
    Tick tickCount() const override;
    void sleep(std::uint32_t milliseconds) override;
    LocalDateTime localNow() const override;
};

// The running program, and the process's one pseudo-random source: the
// same generator as every backend, starting from seed 1 until someone seeds
// it.
class Win32Process final : public Process {
  public:
    // GetModuleFileNameA of the executable; empty when it cannot be read.
    std::string executablePath() const override;
    std::int32_t random() override { return rng_.next(); }
    void seedRandom(std::uint32_t seed) override { rng_.seed(seed); }

  private:
    Lcg rng_{1};
};

} // namespace tess::platform::win32
