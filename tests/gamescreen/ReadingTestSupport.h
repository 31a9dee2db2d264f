/*
 * SimFrame puts a browser with one still picture on a simulated desktop, so that a test can paint
 * a frame and let the screen reading look at it. Its constructor resets the shared reading,
 * solver, flag, settings and pixel state before the picture is made, and one stored offset turns
 * window positions into page positions. A test paints first and reads afterwards, because a
 * reading sees the picture as it stands at that moment.
 */
#pragma once

#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "gamescreen/ScreenElements.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"
#include "settings/AppSettings.h"
#include "solver/SolverState.h"
#include "tests/gamescreen/WindowDrawing.h"

#include <gtest/gtest.h>

namespace tess::testing {

inline constexpr Rgb kPageGrey{236, 236, 236};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kPieceBlue{40, 90, 200};
inline constexpr Rgb kYellow{255, 220, 0};

// A browser on the simulated desktop showing a still frame that the test
// draws in window coordinates of the browser window (100 % zoom).
class SimFrame : public test::WindowDrawing<SimFrame> {
  public:
    SimFrame() {
        resetGameScreenState();
        resetSolverState();
        resetControllerFlags();
        resetAppSettings();
        resetPixelState();
        scene_ = world_.addStandardDesktop({.page = &page_, .zoomPercent = 100});
        offset_ = world_.desktop().pageOffset(scene_.browser);
        page_.picture = RgbImage(1300, 900, kPageGrey);
        page_.background = kPageGrey;
    }
    ~SimFrame() {
        resetSolverState();
        resetPixelState();
    }

    platform::sim::SimWorld& world() { return world_; }
    WindowHandle browser() const { return scene_.browser; }

    void clear() { page_.picture = RgbImage(1300, 900, kPageGrey); }
    void set(Point window, Rgb c) {
        const Point p{window.x - offset_.x, window.y - offset_.y};
        // Pixels outside the picture are dropped, so a shape may run over the page's edge.
        if (p.x >= 0 && p.y >= 0 && p.x < page_.picture.width && p.y < page_.picture.height) {
            page_.picture.set(p.x, p.y, c);
        }
    }
    // A one-pixel red rectangle outline with w = right - left, h = bottom - top.
    void outline(Rect box, Rgb c = kRed) {
        fill({box.left, box.top, box.right, box.top}, c);
        fill({box.left, box.bottom, box.right, box.bottom}, c);
        fill({box.left, box.top, box.left, box.bottom}, c);
        fill({box.right, box.top, box.right, box.bottom}, c);
    }

  private:
    platform::sim::SimPicturePage page_;
    platform::sim::SimWorld world_;
    // Declared after world_ so that it is built from a finished world and undone before that world
    // is destroyed.
    platform::ScopedInstall install_{world_.platform()};
    platform::sim::StandardDesktop scene_;
    Point offset_;
};

} // namespace tess::testing
