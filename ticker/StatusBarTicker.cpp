#include "ticker/StatusBarTicker.h"

#include "common/Tick.h"
#include "platform/Platform.h"
#include "ticker/Marquee.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace tess {

StatusBarTicker::~StatusBarTicker() {
    stop();
}

void StatusBarTicker::init(WindowHandle parentWindow, std::int32_t controlId, std::string url,
                           std::vector<std::string> keywords, Rgb textColour,
                           Rgb backgroundColour) {
    parentWindow_ = parentWindow;
    controlId_ = controlId;
    url_ = std::move(url);
    keywords_ = std::move(keywords);
    textColour_ = textColour;
    backgroundColour_ = backgroundColour;
    const std::lock_guard lock(errorMutex_);
    lastError_.clear();
}

bool StatusBarTicker::start() {
    if (thread_.joinable()) {
        return true;
    }
    stopRequested_ = false;
    fetchCancel_ = std::make_unique<platform::FetchCancel>();
    // An exception leaving the thread's body, or thread creation failing,
    // would end the whole program; either only ends the ticker.
    auto body = [this] {
        try {
            run();
        } catch (const std::exception&) {
            fail(tickerError::kInternal);
        }
    };
    try {
        thread_ = startThread_(body);
    } catch (const std::exception&) {
        fail(tickerError::kNoThread);
        return false;
    }
    return true;
}

void StatusBarTicker::stop() {
    stopRequested_ = true;
    fetchCancel_->cancel();
    join();
}

void StatusBarTicker::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string StatusBarTicker::lastError() const {
    const std::lock_guard lock(errorMutex_);
    return lastError_;
}

void StatusBarTicker::fail(std::string_view reason) {
    const std::lock_guard lock(errorMutex_);
    lastError_ = reason;
}

std::string StatusBarTicker::composeText(const std::vector<TickerItem>& items,
                                         std::int32_t elapsed) const {
    const LocalSeconds now = localSeconds(platform::current().clock.localNow());
    std::string text;
    for (const TickerItem& item : items) {
        const bool forUs =
            std::find(keywords_.begin(), keywords_.end(), item.keyword) != keywords_.end();
        if (forUs && item.startTime <= now && item.endTime >= now && elapsed < item.duration) {
            if (!text.empty()) {
                text.append(" ... ");
            }
            text.append(item.text);
        }
    }
    return text;
}

void StatusBarTicker::run() {
    const platform::Download download = platform::current().web.fetch(url_, *fetchCancel_);
    if (!download.ok) {
        fail(tickerError::kDownload);
        return;
    }
    std::vector<TickerItem> items;
    parseTickerFile(download.body, items);
    if (items.empty()) {
        fail(tickerError::kEmpty);
        return;
    }
    if (strip_ == nullptr) {
        fail(tickerError::kNoControl);
        return;
    }
    switch (strip_->create(parentWindow_, controlId_, backgroundColour_)) {
    case TickerStrip::Result::Created:
        break;
    case TickerStrip::Result::NoControl:
        fail(tickerError::kNoControl);
        return;
    case TickerStrip::Result::NoControlRect:
        fail(tickerError::kNoControlRect);
        return;
    case TickerStrip::Result::NoWindow:
        fail(tickerError::kNoWindow);
        return;
    }
    showItems(items, *strip_);
}

// The strip's two timers run on the platform clock: every 150 ms the strip is
// repainted (and a long text moves on by one character), every second the
// text is composed afresh. The first time it comes out empty, the strip goes
// and the thread ends.
void StatusBarTicker::showItems(const std::vector<TickerItem>& items, TickerStrip& strip) {
    platform::Clock& clock = platform::current().clock;
    Marquee marquee;
    std::int32_t elapsed = 0;
    std::string text = composeText(items, elapsed);
    // A strip that was hidden at the start stays hidden; it only waits for
    // its first empty text.
    const bool visible = !text.empty();
    if (visible) {
        strip.show();
    }
    bool paintPending = visible;

    // Milliseconds since the strip was set up, wide enough never to wrap.
    std::uint64_t now = 0;
    Tick last = clock.tickCount();
    auto catchUp = [&] {
        const Tick tick = clock.tickCount();
        now += ticksSince(tick, last);
        last = tick;
    };
    // A timer that fell behind fires once, as a coalesced platform timer does.
    auto fire = [&now](std::uint64_t& due, std::uint64_t period) {
        if (now < due) {
            return false;
        }
        due += ((now - due) / period + 1) * period;
        return true;
    };
    std::uint64_t paintDue = kPaintPeriodMs;
    std::uint64_t composeDue = kComposePeriodMs;

    for (;;) {
        if (stopRequested_) {
            strip.destroy();
            return;
        }
        if (paintPending) {
            strip.paint(marquee.next(text, strip.charactersThatFit(text)), textColour_);
            paintPending = false;
        }
        catchUp();
        const std::uint64_t due = std::min(paintDue, composeDue);
        if (now < due) {
            clock.sleep(static_cast<std::uint32_t>(due - now));
            catchUp();
        }
        if (fire(paintDue, kPaintPeriodMs)) {
            paintPending = visible;
        }
        if (fire(composeDue, kComposePeriodMs)) {
            text = composeText(items, elapsed);
            if (text.empty()) {
                strip.destroy();
                return;
            }
            ++elapsed;
        }
    }
}

} // namespace tess
