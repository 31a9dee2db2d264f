#pragma once

#include <cstddef>
#include <string>

namespace tess {

// What one screen reading saw: one character per screen element 0..18, 'X'
// when the element shows and '.' when it does not. Position 14 is the
// end-of-game screen and 16 the open drawer; 15, 17 and 18 are never set.
inline constexpr std::size_t kScreenElementCount = 19;
inline constexpr std::size_t kEndOfGameElement = 14;
inline constexpr std::size_t kDrawerOpenElement = 16;

using ScreenState = std::string;

inline ScreenState emptyScreenState() {
    return ScreenState(kScreenElementCount, '.');
}

inline bool elementShows(const ScreenState& state, std::size_t element) {
    return element < state.size() && state[element] == 'X';
}

} // namespace tess
