#pragma once

#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "settings/AppSettings.h"
#include "solver/SolverState.h"
#include "tests/gamescreen/WindowDrawing.h"

#include <gtest/gtest.h>

namespace tess::testing {

inline constexpr Rgb kDesktopTeal{24, 80, 100};
inline constexpr Rgb kLabelGrey{33, 33, 33};
inline constexpr Rgb kRimOrange{255, 150, 0};

// A fake desktop with one browser window in front and in the foreground, and
// a screen picture that the test draws on in window coordinates of that
// browser. Every process-wide value starts from its start-up state.
class FakeGameDesktop : public ::testing::Test, public test::WindowDrawing<FakeGameDesktop> {
  protected:
    friend class test::WindowDrawing<FakeGameDesktop>;
    static constexpr Rect kBrowserRect{100, 50, 1300, 950}; // 1200 x 900

    FakeGameDesktop() : install_(fake_.platform) {
        resetAll();
        fake_.desktop.screen = RgbImage(1920, 1080, kDesktopTeal);
        browser_ = addWindow("Chrome_WidgetWin_1", "Velmoor Jigsaw - Google Chrome", kBrowserRect);
        fake_.desktop.foreground = browser_;
    }
    ~FakeGameDesktop() override { resetAll(); }

    static void resetAll() {
        resetGameScreenState();
        resetSolverState();
        resetControllerFlags();
        resetAppSettings();
        resetPixelState();
    }

    WindowHandle addWindow(std::string className, std::string title, Rect rect,
                           WindowHandle parent = kNoWindow) {
        platform::fake::FakeWindow w;
        w.className = std::move(className);
        w.title = std::move(title);
        w.rect = rect;
        w.parent = parent;
        return fake_.desktop.add(w).handle;
    }

    Rect windowRect() const { return fake_.desktop.find(browser_)->rect; }

    void set(Point window, Rgb c) {
        const Rect r = windowRect();
        const std::int32_t x = r.left + window.x;
        const std::int32_t y = r.top + window.y;
        if (x >= 0 && y >= 0 && x < fake_.desktop.screen.width && y < fake_.desktop.screen.height) {
            fake_.desktop.screen.set(x, y, c);
        }
    }
    // A yellow button's left end at p with the label and rim that make it one.
    void putYellowButton(Point p, std::int32_t picture = 998) {
        put(picture, p);
        fill({p.x + 40, p.y - 6, p.x + 60, p.y + 6}, kLabelGrey);
        fill({p.x + 22, p.y + 14, p.x + 28, p.y + 20}, kRimOrange);
    }

    platform::fake::FakePlatform fake_;
    platform::ScopedInstall install_;
    WindowHandle browser_ = kNoWindow;
};

} // namespace tess::testing
