#pragma once

#include <cstdint>

namespace tess {

// A window as the platform names it; 0 is no window.
using WindowHandle = std::uint64_t;
inline constexpr WindowHandle kNoWindow = 0;

} // namespace tess
