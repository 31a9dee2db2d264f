#include "practice/sim/PracticePage.h"

#include "practice/sim/StandInDrawing.h"

#include <algorithm>
#include <utility>

namespace tess::practice {

PracticePage::PracticePage(const TableOptions& options, Drawing drawing)
    : table_(options), drawing_(std::move(drawing)) {
    if (!drawing_) {
        drawing_ = drawStandIn;
    }
}

Point PracticePage::toGameArea(Point at) const {
    const std::int64_t zoom = std::max(zoom_, 1);
    const auto unzoom = [zoom](std::int32_t v) {
        // Floor division, so that the pixels left of the content area map
        // to negative page pixels too.
        const std::int64_t scaled = std::int64_t{v} * 100;
        return static_cast<std::int32_t>(scaled >= 0 ? scaled / zoom
                                                     : -((-scaled + zoom - 1) / zoom));
    };
    return {unzoom(at.x) - kGameAreaInPage.x, unzoom(at.y) - kGameAreaInPage.y};
}

void PracticePage::paint(RgbImage& canvas) {
    const RgbImage frame = drawing_(table_.state());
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
    table_.mouseMove(toGameArea(at));
}

void PracticePage::mouseDown(Point at, platform::MouseButton, bool primary) {
    if (primary) {
        table_.mouseDown(toGameArea(at));
    }
}

void PracticePage::mouseUp(Point at, platform::MouseButton, bool primary) {
    if (primary) {
        table_.mouseUp(toGameArea(at));
    }
}

void PracticePage::setZoom(std::int32_t percent) {
    zoom_ = percent;
}

void PracticePage::advanceTime(Tick now) {
    table_.advanceTime(now);
}

} // namespace tess::practice
