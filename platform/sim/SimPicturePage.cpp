/*
 * Draws the picture into the canvas at the current zoom and appends each pointer or key callback
 * to events. setZoom stores the percentage that the next paint reads. paintRevision is left at the
 * base class's 0, so changes to the public picture or background need no notice to be drawn.
 */
#include "platform/sim/SimPicturePage.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tess::platform::sim {

SimPicturePage::SimPicturePage(RgbImage picture_, Rgb background_)
    : picture(std::move(picture_)), background(background_) {}

void SimPicturePage::paint(RgbImage& canvas) {
    if (zoomPercent == 100) {
        // The common case, row by row.
        const std::int32_t w = std::min(canvas.width, picture.width);
        for (std::int32_t y = 0; y < canvas.height; ++y) {
            std::int32_t x = 0;
            // Rows below the picture skip the copy and leave x at 0, so the loop after it fills
            // them entirely with background; in other rows it fills what lies right of the
            // picture. The copy takes three bytes per pixel.
            if (y < picture.height && w > 0) {
                std::memcpy(canvas.data.data() + canvas.offset(0, y),
                            picture.data.data() + picture.offset(0, y),
                            static_cast<std::size_t>(w) * 3);
                x = w;
            }
            for (; x < canvas.width; ++x) {
                canvas.set(x, y, background);
            }
        }
        return;
    }
    // Keeps the divisions below from dividing by zero or a negative zoom.
    const std::int64_t zoom = std::max(zoomPercent, 1);
    for (std::int32_t y = 0; y < canvas.height; ++y) {
        // Maps a canvas row back to a picture row, rounding down: at 200 % rows 2 and 3 both read
        // row 1, at 50 % row 3 reads row 6. The 64-bit product cannot overflow.
        const std::int64_t py = y * std::int64_t{100} / zoom;
        for (std::int32_t x = 0; x < canvas.width; ++x) {
            const std::int64_t px = x * std::int64_t{100} / zoom;
            if (px < picture.width && py < picture.height) {
                canvas.set(
                    x, y, picture.at(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)));
            } else {
                canvas.set(x, y, background);
            }
        }
    }
}

void SimPicturePage::mouseMove(Point at) {
    events.push_back({.kind = PageEvent::Kind::Move, .at = at});
}

void SimPicturePage::mouseDown(Point at, MouseButton button, bool primary) {
    events.push_back(
        {.kind = PageEvent::Kind::Down, .at = at, .button = button, .primary = primary});
}

void SimPicturePage::mouseUp(Point at, MouseButton button, bool primary) {
    events.push_back({.kind = PageEvent::Kind::Up, .at = at, .button = button, .primary = primary});
}

void SimPicturePage::keyDown(Key key) {
    events.push_back({.kind = PageEvent::Kind::KeyDown, .key = key});
}

void SimPicturePage::keyUp(Key key) {
    events.push_back({.kind = PageEvent::Kind::KeyUp, .key = key});
}

} // namespace tess::platform::sim
