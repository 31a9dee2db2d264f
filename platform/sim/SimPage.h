#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "common/Tick.h"
#include "platform/Input.h"

#include <cstdint>

namespace tess::platform::sim {

// What a simulated browser shows in its content area: the page of a web game,
// as the browser would hand events to it and draw it.
//
// Page coordinates are pixels of the content area as the screen shows it:
// (0, 0) is the content area's top-left pixel, and the zoom is already
// applied (at 110 % a page that lays itself out in 100 px draws 110 px).
// Drawing and hit-testing at the current zoom are the page's own business.
//
// Every operation is called on the thread that drives the simulated desktop.
// Only paint is required; the rest may be ignored by a page that shows a still
// picture.
class SimPage {
  public:
    virtual ~SimPage() = default;

    // Draws the content area. `canvas` has the content area's current size and
    // arrives filled white; the page must not change its size.
    virtual void paint(RgbImage& canvas) = 0;
    // A number that changes whenever the page would paint differently (its
    // state, not the size or zoom, which the desktop watches itself). While it
    // stays the same, a capture reuses the last painting. 0, the default,
    // means "do not know": paint for every capture.
    virtual std::uint64_t paintRevision() const { return 0; }

    // The pointer moved to `at`. While a button is held after a press on this
    // page, every move comes here even outside the content area (negative or
    // beyond the size), the way a browser keeps the mouse captured in a drag.
    virtual void mouseMove(Point /*at*/) {}
    // A physical button went down or up at `at`. `primary` says whether it is
    // the user's primary button (the right one when the buttons are swapped).
    virtual void mouseDown(Point /*at*/, MouseButton /*button*/, bool /*primary*/) {}
    virtual void mouseUp(Point /*at*/, MouseButton /*button*/, bool /*primary*/) {}

    // Keys pressed while the browser is the foreground window. The browser
    // keeps its own shortcuts (Control+'0') to itself.
    virtual void keyDown(Key /*key*/) {}
    virtual void keyUp(Key /*key*/) {}

    // The browser's zoom, in percent: once when the page is shown and again
    // whenever it changes.
    virtual void setZoom(std::int32_t /*percent*/) {}

    // The virtual clock moved on; `now` is the new tick count. Lets a page run
    // its own time (animations, time limits) without a clock of its own.
    virtual void advanceTime(Tick /*now*/) {}
};

} // namespace tess::platform::sim
