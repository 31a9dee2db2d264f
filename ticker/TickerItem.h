#pragma once

#include "ticker/TickerTime.h"

#include <cstdint>
#include <string>

namespace tess {

// One announcement of the ticker file.
struct TickerItem {
    LocalSeconds startTime = 0; // first moment it may show
    LocalSeconds endTime = 0;   // last moment it may show
    std::int32_t duration = 0;  // seconds of ticker time it shows for
    std::string keyword;        // audience, matched exactly
    std::string text;           // shown as it stands

    friend bool operator==(const TickerItem&, const TickerItem&) = default;
};

} // namespace tess
