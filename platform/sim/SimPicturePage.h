#pragma once

#include "platform/sim/SimPage.h"

#include <vector>

namespace tess::platform::sim {

// What a page was told, in order.
struct PageEvent {
    enum class Kind { Move, Down, Up, KeyDown, KeyUp };
    Kind kind = Kind::Move;
    Point at;                               // mouse events only
    MouseButton button = MouseButton::Left; // Down and Up only
    bool primary = false;                   // Down and Up only
    Key key = Key::Control;                 // KeyDown and KeyUp only

    friend bool operator==(const PageEvent&, const PageEvent&) = default;
};

// The smallest real page: a still picture drawn from the content area's
// top-left on a plain background, scaled by the zoom (nearest pixel), that
// records every event it gets. Used to put a known picture (a screenshot, a
// test pattern) in a browser and to see what reached it.
class SimPicturePage final : public SimPage {
  public:
    explicit SimPicturePage(RgbImage picture = {}, Rgb background = {255, 255, 255});

    void paint(RgbImage& canvas) override;
    void mouseMove(Point at) override;
    void mouseDown(Point at, MouseButton button, bool primary) override;
    void mouseUp(Point at, MouseButton button, bool primary) override;
    void keyDown(Key key) override;
    void keyUp(Key key) override;
    void setZoom(std::int32_t percent) override { zoomPercent = percent; }
    void advanceTime(Tick now) override { lastTick = now; }

    RgbImage picture;
    Rgb background;
    std::int32_t zoomPercent = 100;
    Tick lastTick = 0;
    std::vector<PageEvent> events;
};

} // namespace tess::platform::sim
