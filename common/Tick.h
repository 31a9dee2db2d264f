#pragma once

#include <cstdint>

namespace tess {

// Millisecond tick of the platform clock. It wraps after about 49.7 days, so
// ticks are only ever compared as "now minus then".
using Tick = std::uint32_t;

constexpr Tick ticksSince(Tick now, Tick then) {
    return now - then;
}

} // namespace tess
