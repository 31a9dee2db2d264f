// The hint picture: where the markers go, and how they blink.
#include "AssistantScene.h"
#include "canvas/SoftwareCanvas.h"

#include <gtest/gtest.h>

namespace tess::test {
namespace {

constexpr Size kControl{212, 177};
constexpr Point kNone{-1, -1};

class HintPicture : public ::testing::Test {
  protected:
    HintPicture() {
        ReadingState& r = gameScreenState().reading;
        r.boardPictureRect = {100, 50, 605, 456}; // 506 x 407
        r.boardPicture = BoardImage(506, 407, Rgb{30, 120, 60});
        display().setScreenState(emptyScreenState());
    }

    ZorvaDisplay& display() { return scene.dialog->display; }

    RgbImage paint() {
        SoftwareCanvas canvas(kControl);
        display().paintContent(canvas, kControl);
        return canvas.image();
    }

    // Whether a marker shows around `p` in `shown`, against a paint without
    // markers.
    static bool markerAt(const RgbImage& shown, const RgbImage& bare, Point p) {
        for (std::int32_t y = std::max(p.y - 11, 0); y <= std::min(p.y + 11, kControl.height - 1);
             ++y) {
            for (std::int32_t x = std::max(p.x - 11, 0);
                 x <= std::min(p.x + 11, kControl.width - 1); ++x) {
                if (shown.at(x, y) != bare.at(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Three paints in a row: X where the marker at `p` shows, . where not.
    std::string paints(const RgbImage& bare, Point p) {
        std::string shown;
        for (int i = 0; i < 3; ++i) {
            shown.push_back(markerAt(paint(), bare, p) ? 'X' : '.');
        }
        return shown;
    }

    void monitoringPass() { scene.dialog->onTimer(ids::TIMER_MONITOR); }

    void setMove(Point from, Point to) {
        solverState().currentMove.setTo(to);
        solverState().currentMove.setFrom(from);
    }

    // No game anywhere: a monitoring pass only says so.
    AssistantScene scene{{.emptyDesktop = true}};
};

TEST_F(HintPicture, AMoveBecomesTwoMarkersScaledOntoTheBoardCopy) {
    struct Case {
        Point from, to;
        Point marker0, marker1;
    };
    const Case cases[] = {
        {{100, 50}, {605, 456}, {1, 6}, {210, 165}},
        // sx = 210/506, sy = 160/407
        {{353, 253}, {200, 100}, {106, 85}, {42, 25}},
        {{-1, -1}, {200, 100}, kNone, {42, 25}},
    };
    for (const Case& c : cases) {
        setMove(c.from, c.to);
        display().showActions({kDragCurrentMove});
        EXPECT_EQ(display().markers()[0], c.marker0);
        EXPECT_EQ(display().markers()[1], c.marker1);
        EXPECT_EQ(display().markers()[2], kNone);
    }
}

TEST_F(HintPicture, AClickMarksTheElementAndOnlyTheFirstElementIsDrawn) {
    display().showActions({14});
    EXPECT_EQ(display().markers()[0], (Point{60, 60}));
    display().showActions({5});
    EXPECT_EQ(display().markers()[0], (Point{60, 80}));
    display().showActions({});
    EXPECT_EQ(display().markers()[0], kNone);

    ReadingState& r = gameScreenState().reading;
    r.elementPictures[3] = BoardImage(20, 10, Rgb{200, 10, 200});
    r.elementPictures[14] = BoardImage(20, 10, Rgb{10, 200, 200});
    ScreenState both = emptyScreenState();
    both[3] = 'X';
    both[14] = 'X';
    display().setScreenState(both);
    const RgbImage shown = paint();
    EXPECT_EQ(shown.at(65, 85), (Rgb{200, 10, 200})) << "element 3 at (60, 80)";
    EXPECT_NE(shown.at(65, 65), (Rgb{10, 200, 200})) << "element 14 is not drawn";
}

// The window is repainted for many reasons besides the hint (a pane's text,
// a button's lit face, the ticker's strip every 150 ms): the markers blink
// with the monitoring passes, and every paint within a pass shows the same.
TEST_F(HintPicture, WithAlwaysHintTheSameHintBlinksPassByPassAndANewOneShowsAtOnce) {
    appSettings().AlwaysHint = true;
    setMove({300, 200}, {500, 400});
    display().showActions({});
    const RgbImage bare = paint();

    // The same hint at every pass: shown at every other pass, in each of its
    // paints.
    std::vector<std::string> shownSame;
    for (int pass = 0; pass < 6; ++pass) {
        monitoringPass();
        display().showActions({kDragCurrentMove});
        shownSame.push_back(paints(bare, display().markers()[0]));
    }
    EXPECT_EQ(shownSame, (std::vector<std::string>{"XXX", "...", "XXX", "...", "XXX", "..."}));

    // A different hint at every pass: shown at once, every time.
    std::vector<std::string> shownNew;
    for (int pass = 0; pass < 4; ++pass) {
        monitoringPass();
        setMove({300 + 40 * pass, 200}, {500, 400});
        display().showActions({kDragCurrentMove});
        shownNew.push_back(paints(bare, display().markers()[0]));
    }
    EXPECT_EQ(shownNew, (std::vector<std::string>{"XXX", "XXX", "XXX", "XXX"}));

    // After the last hint the markers outlast six more passes, however often
    // the window is painted, and go at the seventh.
    const Point last = display().markers()[0];
    for (int pass = 0; pass < 6; ++pass) {
        monitoringPass();
        paints(bare, last);
    }
    EXPECT_EQ(display().markers()[0], last);
    monitoringPass();
    EXPECT_EQ(display().markers()[0], kNone);
    EXPECT_EQ(paints(bare, last), "...");
}

// Without AlwaysHint a hint shows until the next pass. A pass that was
// already due when the hint came runs before the window paints it: the hint
// stays for that pass and goes at the next.
TEST_F(HintPicture, WithoutAlwaysHintAHintShowsUntilThePassAfterItsPaint) {
    appSettings().AlwaysHint = false;
    setMove({300, 200}, {500, 400});
    display().showActions({});
    const RgbImage bare = paint();
    for (const bool paintedBeforePass : {true, false}) {
        SCOPED_TRACE(paintedBeforePass ? "painted before the pass" : "pass before the paint");
        display().showActions({});
        display().showActions({kDragCurrentMove});
        const Point m = display().markers()[1];
        if (paintedBeforePass) {
            EXPECT_EQ(paints(bare, m), "XXX");
        } else {
            monitoringPass();
            EXPECT_EQ(paints(bare, m), "XXX");
        }
        monitoringPass();
        EXPECT_EQ(display().markers()[1], kNone);
        EXPECT_EQ(paints(bare, m), "...");
    }
}

} // namespace
} // namespace tess::test
