/*
 * Stands between the simulated browser and the table: pointer input is mapped back through the
 * zoom and reaches the rules at once, while the picture may lag or stall. Input and visible
 * changes made by the clock go through changed(), which raises the revision and, with a lag,
 * queues a copy of the state. paint prefers the stalled state, then the late one, then the
 * present.
 */
#include "practice/sim/PracticePage.h"

#include "practice/Render.h"

#include <algorithm>
#include <utility>

namespace tess::practice {

PracticePage::PracticePage(const TableOptions& options, Drawing drawing)
    : table_(options), drawing_(std::move(drawing)) {
    if (!drawing_) {
        drawing_ = drawTable;
    }
}

RgbImage PracticePage::drawTable(const TableState& state) {
    RgbImage frame(kGameAreaSize.width, kGameAreaSize.height);
    renderFrame(state, frame);
    return frame;
}

Point PracticePage::toGameArea(Point at) const {
    const std::int64_t zoom = std::max(zoom_, 1);
    const auto unzoom = [zoom](std::int32_t v) {
        // Floor division, so that the pixels left of the content area map
        // to negative page pixels too.
        const std::int64_t scaled = std::int64_t{v} * 100;
        // At zoom 150, pixel 30 gives 3000 / 150 = 20, and pixel -1 gives -((100 + 149) / 150) =
        // -1, where plain division would give 0.
        return static_cast<std::int32_t>(scaled >= 0 ? scaled / zoom
                                                     : -((-scaled + zoom - 1) / zoom));
    };
    return {unzoom(at.x) - kGameAreaInPage.x, unzoom(at.y) - kGameAreaInPage.y};
}

void PracticePage::setLag(Tick ms) {
    lag_ = ms;
    frames_.clear();
    shownFrame_ = RgbImage{};
    if (lag_ > 0) {
        // Seeds the queue with the present, so that front() has something to show before the first
        // change; dropFramesPastDue leaves at least one frame for the same reason.
        frames_.emplace_back(now_, table_.state());
    }
    ++revision_;
}

void PracticePage::setStalls(Tick every, Tick length) {
    stallEvery_ = every;
    stallLength_ = std::min(length, every);
    stallState_.reset();
    stallFrame_ = RgbImage{};
    ++revision_;
}

const TableState& PracticePage::shownState() const {
    return lag_ > 0 ? frames_.front().second : table_.state();
}

bool PracticePage::inStall() const {
    // With every 1000 and length 200, ticks 1000 to 1199 stall and 1200 to 1999 do not.
    return stallEvery_ > 0 && now_ % stallEvery_ < stallLength_;
}

void PracticePage::changed() {
    ++revision_;
    if (lag_ == 0) {
        return;
    }
    // Several changes at one tick show as one frame.
    if (frames_.size() > 1 && frames_.back().first == now_) {
        frames_.back().second = table_.state();
    } else {
        // A lone frame is already on show, so even a change at its own tick is added behind it;
        // overwriting it would show the change with no lag.
        frames_.emplace_back(now_, table_.state());
    }
}

bool PracticePage::dropFramesPastDue() {
    // Ticks wrap: a frame is due once lag_ has passed since it was drawn.
    bool dropped = false;
    // The front frame shows until its successor is due, so the second one's age is tested. With
    // lag 100 and frames at 0, 40 and 90, tick 150 drops only the first: 40 is 110 old, 90 just
    // 60.
    while (frames_.size() > 1 && ticksSince(now_, frames_[1].first) >= lag_) {
        frames_.pop_front();
        shownFrame_ = RgbImage{};
        dropped = true;
    }
    return dropped;
}

void PracticePage::paint(RgbImage& canvas) {
    // A late or stalled frame is drawn only if it is ever shown.
    RgbImage frame;
    if (stallState_) {
        if (stallFrame_.empty()) {
            stallFrame_ = drawing_(*stallState_);
        }
        frame = stallFrame_;
    } else if (lag_ > 0) {
        if (shownFrame_.empty()) {
            shownFrame_ = drawing_(frames_.front().second);
        }
        frame = shownFrame_;
    } else {
        frame = drawing_(table_.state());
    }
    const std::int64_t zoom = std::max(zoom_, 1);
    for (std::int32_t y = 0; y < canvas.height; ++y) {
        const std::int32_t gy =
            static_cast<std::int32_t>(y * std::int64_t{100} / zoom) - kGameAreaInPage.y;
        for (std::int32_t x = 0; x < canvas.width; ++x) {
            const std::int32_t gx =
                static_cast<std::int32_t>(x * std::int64_t{100} / zoom) - kGameAreaInPage.x;
            if (gx >= 0 && gy >= 0 && gx < frame.width && gy < frame.height) {
                canvas.set(x, y, frame.at(gx, gy));
            } else {
                canvas.set(x, y, kPageBackground);
            }
        }
    }
}

void PracticePage::mouseMove(Point at) {
    if (buttonHeld_) {
        table_.mouseMove(toGameArea(at));
        changed();
    }
}

void PracticePage::mouseDown(Point at, platform::MouseButton, bool primary) {
    if (primary) {
        buttonHeld_ = true;
        table_.mouseDown(toGameArea(at));
        changed();
    }
}

void PracticePage::mouseUp(Point at, platform::MouseButton, bool primary) {
    if (primary) {
        buttonHeld_ = false;
        table_.mouseUp(toGameArea(at));
        changed();
    }
}

void PracticePage::setZoom(std::int32_t percent) {
    zoom_ = percent;
}

void PracticePage::advanceTime(Tick now) {
    // s refers to the live table, so the old values are copied out before the clock moves it;
    // comparing s with itself would find no change.
    const TableState& s = table_.state();
    const Screen screen = s.screen;
    const TableCard card = s.card;
    const bool drawerOpen = s.drawerOpen;
    const std::int32_t picked = s.picked;
    now_ = now;
    table_.advanceTime(now);
    // Time ends games, brings up cards and opens the drawer.
    if (s.screen != screen || s.card != card || s.drawerOpen != drawerOpen || s.picked != picked) {
        changed();
    }
    // A late frame falling due changes the picture too.
    if (dropFramesPastDue()) {
        ++revision_;
    }
    if (inStall() != stallState_.has_value()) {
        if (stallState_) {
            stallState_.reset();
            stallFrame_ = RgbImage{};
        } else {
            // A copy, taken after the due frames were dropped: the stall holds what a late page
            // shows at this tick, whatever input does to the table meanwhile.
            stallState_ = shownState();
        }
        ++revision_;
    }
}

} // namespace tess::practice
