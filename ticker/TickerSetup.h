#pragma once

#include "common/Colour.h"
#include "common/WindowHandle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

class StatusBarTicker;

// The ticker's fixed set-up: the main window's control it covers, its
// colours and the audiences this program accepts.
inline constexpr std::int32_t kTickerControlId = 1010;
inline constexpr Rgb kTickerTextColour{255, 255, 255};
inline constexpr Rgb kTickerBackgroundColour{255, 0, 0};
std::vector<std::string> tickerKeywords();

// Where the ticker file lives unless the settings file says otherwise.
inline constexpr std::string_view kDefaultTickerUrl =
    "https://www.quorvanta.com/tickertext/ticker.txt";

// The ticker file's address: section "TICKER", key "Url" of the settings file
// (kept out of the options dialog; for administrators and tests), or the
// default when it is missing or empty.
std::string readTickerUrl();

// At start-up: sets the ticker up and starts it, each step unless the Control
// key is held at that moment. Holding Control thus keeps the ticker off, and
// nothing is fetched. Nothing here throws: a ticker that cannot start is
// simply off (its lastError says why).
void setUpAndStartTicker(StatusBarTicker& ticker, WindowHandle mainWindow);

} // namespace tess
