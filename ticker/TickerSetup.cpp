/*
 * Gathers the ticker's fixed and configurable settings and hands them to the ticker before
 * starting it.
 */
#include "ticker/TickerSetup.h"

#include "platform/Platform.h"
#include "settings/CConfig.h"
#include "ticker/StatusBarTicker.h"

namespace tess {

std::vector<std::string> tickerKeywords() {
    return {"ALL", "JIGSAW", "PUZZLE", "VELMOOR"};
}

std::string readTickerUrl() {
    std::string url = CConfig().getString("TICKER", "Url", std::string(kDefaultTickerUrl));
    return url.empty() ? std::string(kDefaultTickerUrl) : url;
}

void setUpAndStartTicker(StatusBarTicker& ticker, WindowHandle mainWindow) {
    const platform::Input& input = platform::current().input;
    if (!input.isKeyDown(platform::Key::Control)) {
        ticker.init(mainWindow, kTickerControlId, readTickerUrl(), tickerKeywords(),
                    kTickerTextColour, kTickerBackgroundColour);
    }
    // The key is read afresh instead of reusing the first answer, so Control pressed while init
    // runs still keeps start from being called.
    if (!input.isKeyDown(platform::Key::Control)) {
        ticker.start();
    }
}

} // namespace tess
