// The picture buttons: which face shows, and when a button lights up.
#include "AssistantScene.h"

#include <gtest/gtest.h>

namespace tess::test {
namespace {

TEST(BitmapButton, FaceSelectionPressedThenLitThenDisabled) {
    AssistantScene s({.controlHeld = true});
    CBitmapBtn& b = s.dialog->playHintButton;
    struct Case {
        bool pressed, hover, disabled;
        CBitmapBtn::Face face;
    };
    const Case cases[] = {
        {false, false, false, CBitmapBtn::Normal},  {true, true, true, CBitmapBtn::Pressed},
        {false, true, false, CBitmapBtn::Hover},    {false, true, true, CBitmapBtn::Hover},
        {false, false, true, CBitmapBtn::Disabled},
    };
    for (const Case& c : cases) {
        b.hover = c.hover;
        EXPECT_EQ(b.selectFace(c.pressed, c.disabled), c.face)
            << c.pressed << c.hover << c.disabled;
    }
}

TEST(BitmapButton, LightsUnderTheMouseAndHoldsItWhilePressed) {
    AssistantScene s({.controlHeld = true});
    CBitmapBtn& b = s.dialog->playHintButton;
    platform::sim::SimWindowHost& host = s.host();
    const Point on = s.buttonCentre(ids::kPlayHintButton);
    const Rect browser = s.world().desktop().outerRect(s.scene.browser);
    const Point off{browser.left + 100, browser.top + 300};
    ASSERT_TRUE(host.hasActiveWindow());

    b.onMouseMove(false, on);
    EXPECT_TRUE(b.hover);
    EXPECT_EQ(host.captureHolder(), ids::kPlayHintButton);
    b.onMouseMove(false, off);
    EXPECT_FALSE(b.hover);
    EXPECT_EQ(host.captureHolder(), 0);

    // Pressed and slid off with the button held: unlit, but it keeps the
    // mouse until the button comes up; a release outside is no click.
    b.onMouseMove(false, on);
    b.onButtonDown();
    b.onMouseMove(true, off);
    EXPECT_FALSE(b.hover);
    EXPECT_EQ(host.captureHolder(), ids::kPlayHintButton);
    EXPECT_FALSE(b.onButtonUp(false));
    b.onMouseMove(false, off);
    EXPECT_EQ(host.captureHolder(), 0);

    // A press and release on the button is a click.
    b.onMouseMove(false, on);
    b.onButtonDown();
    EXPECT_TRUE(b.onButtonUp(true));

    // Losing the focus unlights it; new faces start unlit.
    b.onKillFocus();
    EXPECT_FALSE(b.hover);
    b.onMouseMove(false, on);
    b.setFaces(144, 145, 146, 162);
    EXPECT_FALSE(b.hover);
    EXPECT_EQ(host.captureHolder(), 0);
}

TEST(BitmapButton, NoLightWhileAnotherProgramIsActive) {
    AssistantScene s({.controlHeld = true});
    s.world().desktop().activateByClick(s.scene.notepad);
    CBitmapBtn& b = s.dialog->autoPlayButton;
    b.onMouseMove(false, s.buttonCentre(ids::kAutoPlayButton));
    EXPECT_FALSE(b.hover);
    EXPECT_EQ(s.host().captureHolder(), 0);
}

TEST(BitmapButton, DisabledUnderTheMouseKeepsItsLitFaceUntilTheMouseLeaves) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    s.world().desktop().activateByClick(s.scene.assistant);
    CBitmapBtn& b = s.dialog->playHintButton;
    b.onMouseMove(false, s.buttonCentre(ids::kPlayHintButton));
    ASSERT_TRUE(b.hover);
    // Auto-play starts (here from the AutoPlay button's command): Play Hint is
    // disabled but stays lit; the new faces of AutoPlay do not touch it.
    s.dialog->onAutoPlay();
    EXPECT_FALSE(s.host().isControlEnabled(ids::kPlayHintButton));
    EXPECT_EQ(b.selectFace(false, true), CBitmapBtn::Hover);
    b.onMouseMove(false, s.buttonCentre(ids::kAutoPlayButton));
    EXPECT_EQ(b.selectFace(false, true), CBitmapBtn::Disabled);
    s.dialog->onAutoPlay();
}

} // namespace
} // namespace tess::test
