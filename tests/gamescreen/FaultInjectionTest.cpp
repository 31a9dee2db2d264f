// Faults injected into the simulated desktop while the game screen works:
// each must end in a clear state, with no crash and no button left down.
#include "ReadingTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace tess {
namespace {

using platform::Key;

class GameScreenFaults : public ::testing::Test, public testing::SimFrame {
  protected:
    GameScreenFaults() {
        controllerFlags().autoPlayActive = true;
        world().desktop().setForegroundWindow(browser());
        screen.gameWindow = browser();
        screen.anchor = {700, 200};
        screen.elementRects = elementRectsFor(screen.anchor);
        solverState().currentMove.setFrom({300, 400});
        solverState().currentMove.setTo({500, 450});
    }
    // Runs `fault` once, the first time virtual time has moved `afterMs` on.
    void injectAfter(std::uint64_t afterMs, std::function<void()> fault) {
        const std::uint64_t at = world().clock().elapsed() + afterMs;
        world().clock().setAfterAdvance([this, at, fault, done = false](Tick) mutable {
            if (!done && world().clock().elapsed() >= at) {
                done = true;
                fault();
            }
        });
    }
    bool buttonHeld() { return world().input().isKeyDown(Key::LeftButton); }

    // Plays two drags with `fault` striking 30 ms into the first: the call
    // ends, the button is up, and the next reading sees no game element.
    void dragThrough(std::function<void()> fault) {
        injectAfter(30, std::move(fault));
        EXPECT_TRUE(screen.playActions({kDragCurrentMove, kDragCurrentMove}));
        EXPECT_FALSE(buttonHeld());
        const ScreenState state = screen.readScreen();
        EXPECT_EQ(state.size(), 19u);
        EXPECT_EQ(state.find('X'), std::string::npos);
    }

    GameScreen screen;
};

TEST_F(GameScreenFaults, TheGameWindowClosedMidDragLeavesNoButtonDown) {
    dragThrough([this] { world().desktop().removeWindow(browser()); });
}

TEST_F(GameScreenFaults, TheGameWindowMinimisedMidDragLeavesNoButtonDown) {
    dragThrough([this] { world().desktop().minimise(browser()); });
}

TEST_F(GameScreenFaults, TheGameWindowCoveredMidDragLeavesNoButtonDown) {
    dragThrough([this] {
        world().desktop().addWindow(
            {.className = "Notepad", .title = "cover", .rect = {0, 0, 1920, 1040}});
    });
}

TEST_F(GameScreenFaults, ACaptureThatFailsReadsAsNoGame) {
    world().desktop().setCapturesFail(true);
    screen.anchor = {};
    const ScreenState state = screen.readScreen();
    EXPECT_EQ(state.size(), 19u);
    EXPECT_EQ(state.find('X'), std::string::npos);
    EXPECT_FALSE(screen.isGameAreaKnown());
    world().desktop().setCapturesFail(false);
}

TEST_F(GameScreenFaults, TheUserMovingTheMouseDuringADragLeavesNoButtonDown) {
    // The user moves the mouse in the middle of the drag.
    injectAfter(30, [this] { world().input().moveCursorAbsolute({10, 10}); });
    EXPECT_TRUE(screen.playActions({kDragCurrentMove}));
    EXPECT_FALSE(buttonHeld());
}

} // namespace
} // namespace tess
