#pragma once

#include "platform/sim/SimPage.h"

#include <cmath>
#include <cstdint>

namespace tess::platform::sim {

// A page in a browser whose display scale is not 1 (a desktop at 125, 150 or
// 200 %, or a browser told its own scale): every page pixel is drawn at
// scale x zoom screen pixels. It passes everything on to the page it wraps
// (not owned) and tells it the zoom the screen really shows. Chromium's
// 33 % and 67 % steps are a third and two thirds exactly, so 150 % at 67 %
// zoom shows the page at its real size.
class SimScaledPage final : public SimPage {
  public:
    SimScaledPage(SimPage& page, std::int32_t scalePercent)
        : page_(page), scalePercent_(scalePercent) {}

    void paint(RgbImage& canvas) override { page_.paint(canvas); }
    std::uint64_t paintRevision() const override { return page_.paintRevision(); }
    void mouseMove(Point at) override { page_.mouseMove(at); }
    void mouseDown(Point at, MouseButton button, bool primary) override {
        page_.mouseDown(at, button, primary);
    }
    void mouseUp(Point at, MouseButton button, bool primary) override {
        page_.mouseUp(at, button, primary);
    }
    void keyDown(Key key) override { page_.keyDown(key); }
    void keyUp(Key key) override { page_.keyUp(key); }
    void advanceTime(Tick now) override { page_.advanceTime(now); }

    void setZoom(std::int32_t percent) override {
        const double zoom = percent == 33 ? 1.0 / 3 : percent == 67 ? 2.0 / 3 : percent / 100.0;
        page_.setZoom(static_cast<std::int32_t>(std::lround(zoom * scalePercent_)));
    }

  private:
    SimPage& page_;
    std::int32_t scalePercent_;
};

} // namespace tess::platform::sim
