#pragma once

#include <cstdint>
#include <vector>

namespace tess {

// Codes 0..17 click the screen element with that index inside its rectangle;
// kDragCurrentMove drags the solver's current move. An empty list means there
// is nothing to do now.
using ActionList = std::vector<std::int32_t>;
inline constexpr std::int32_t kDragCurrentMove = 18;

} // namespace tess
