#pragma once

#include <cstdint>

namespace tess {

// The pseudo-random sequence every backend draws from: the classic C runtime
// linear congruential generator (15-bit results, 0..32767), so a run that is
// seeded the same way repeats exactly on every platform.
class Lcg {
  public:
    explicit constexpr Lcg(std::uint32_t seed = 1) : state_(seed) {}

    constexpr void seed(std::uint32_t seed) { state_ = seed; }

    constexpr std::int32_t next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<std::int32_t>((state_ >> 16) & 0x7FFFu);
    }

  private:
    std::uint32_t state_;
};

} // namespace tess
