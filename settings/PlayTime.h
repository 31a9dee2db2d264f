#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tess {

// The play-time choices, by the index stored under "PlayTime:": the text of
// the options dialog's list entry and how long auto-play keeps starting games.
struct PlayTimeChoice {
    std::string_view text;
    std::optional<std::uint32_t> limitMs; // none: no limit
};

inline constexpr std::int32_t kNeverStop = 6;

inline constexpr std::array<PlayTimeChoice, 7> kPlayTimes{{
    {"1 hour", 3'600'000u},
    {"2 hour", 7'200'000u},
    {"4 hour", 14'400'000u},
    {"8 hour", 28'800'000u},
    {"16 hour", 57'600'000u},
    {"24 hour", 86'400'000u},
    {"Never Stop", std::nullopt},
}};

// The limit for a stored index; none for "Never Stop" and for indexes that
// are not in the list (a hand-edited file may hold any number).
constexpr std::optional<std::uint32_t> playTimeLimitMs(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(kPlayTimes.size())) {
        return std::nullopt;
    }
    return kPlayTimes[static_cast<std::size_t>(index)].limitMs;
}

} // namespace tess
