// The practice table on the simulated desktop: the page's zoom mapping, the
// scripted game played through the desktop's input, and frames that depend on
// nothing but the seed and the input; and the options of the table's window.
#include "tools/practice/PracticeRun.h"

#include "practice/sim/PracticePage.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace tess::practice {
namespace {

// Drives the practice table at several levels: the page with its zoom, a whole scripted game, the
// bare table, and the command line that opens the window. Input goes in as mouse events and
// passing time, and the results are read from the screen, the counters, the drawn frames or the
// exit status. Each run builds its own table from a seed, so runs share no state and their frames
// can be compared byte for byte. The command tests put a callback in place of the real window.
TEST(PracticePage, MapsContentPixelsToTheGameAreaAtAnyZoom) {
    struct Case {
        std::int32_t zoom;
        Point content;
        Point gameArea;
    };
    // The expected values follow content * 100 / zoom, rounded down, minus a margin of 8. At 110
    // %, 9 gives 8 - 8 = 0 and 8 gives 7 - 8 = -1. Points outside the game area are mapped on, not
    // clamped: -5 at 125 % gives -4 - 8 = -12.
    const Case cases[] = {
        {100, {8, 8}, {0, 0}},        {100, {0, 0}, {-8, -8}},     {100, {967, 587}, {959, 579}},
        {110, {9, 9}, {0, 0}},        {110, {8, 8}, {-1, -1}},     {110, {1100, 220}, {992, 192}},
        {50, {100, 100}, {192, 192}}, {125, {-5, -5}, {-12, -12}},
    };
    for (const Case& c : cases) {
        PracticePage page;
        page.setZoom(c.zoom);
        EXPECT_EQ(page.toGameArea(c.content), c.gameArea) << c.zoom << "% " << c.content.x;
    }
}

TEST(PracticePage, PaintsTheGameAreaScaledByTheZoomAndPlaysOnlyThePrimaryButton) {
    const PracticePage::Drawing drawing = tableDrawing();
    PracticePage page({.seed = 4}, drawing);
    // Drawn from the page's own table state with the same drawing, this is the unscaled picture
    // that each painted pixel is looked up in.
    const RgbImage frame = drawing(page.table().state());
    for (const std::int32_t zoom : {100, 110, 80}) {
        page.setZoom(zoom);
        // A new canvas for each zoom, so that pixels left from the previous painting cannot
        // satisfy the checks.
        RgbImage canvas(1200, 800, {255, 255, 255});
        page.paint(canvas);
        // (3, 700) lies left of the game area at all three zooms, while (8, 8) is inside at 100
        // and 80 % but maps to (-1, -1) at 110 %.
        for (const Point c : {Point{8, 8}, Point{500, 300}, Point{1000, 600}, Point{3, 700}}) {
            const Point g = page.toGameArea(c);
            // The frame is read only when this holds; other points must show the page's
            // background.
            const bool inside = g.x >= 0 && g.y >= 0 && g.x < frame.width && g.y < frame.height;
            EXPECT_EQ(canvas.at(c.x, c.y),
                      inside ? frame.at(g.x, g.y) : PracticePage::kPageBackground)
                << zoom << "% at " << c.x << ',' << c.y;
        }
    }
    // "Play" at 110 %: the secondary button does nothing, the primary one plays.
    page.setZoom(110);
    const Rect play = layout::kPlayButton;
    // The mapping in reverse: add the margin of 8, then scale. With a left edge of 100, (100 + 8 +
    // 20) * 110 / 100 is 140, which maps back to 119. Aiming 20 and 10 pixels into the button
    // leaves room for this rounding.
    const Point at{(play.left + 8 + 20) * 110 / 100, (play.top + 8 + 10) * 110 / 100};
    // The last argument tells whether the buttons are swapped. Without the swap the right button
    // is the secondary one, and the lobby stays.
    page.mouseDown(at, platform::MouseButton::Right, false);
    page.mouseUp(at, platform::MouseButton::Right, false);
    EXPECT_EQ(page.table().screen(), Screen::Lobby);
    // The picture changes only with what the player does or what time brings
    // about, so captures may reuse the last painting in between.
    page.advanceTime(500);
    // Taken after some time has passed, so the comparison covers just the further time and a move
    // to the place already clicked.
    const std::uint64_t before = page.paintRevision();
    page.advanceTime(1500);
    page.mouseMove(at);
    EXPECT_EQ(page.paintRevision(), before);
    page.mouseDown(at, platform::MouseButton::Right, true); // swapped buttons
    page.mouseUp(at, platform::MouseButton::Right, true);
    EXPECT_EQ(page.table().screen(), Screen::Chooser);
    EXPECT_NE(page.paintRevision(), before);
}

TEST(ScriptedGame, FinishesAFortyPiecePuzzleWithEveryPieceScored) {
    for (const std::uint32_t seed : {1u, 3u}) {
        std::ostringstream progress;
        const ScriptedGameResult r = playScriptedGame(seed, progress);
        // The log is complete only after the game has been played, so the trace is set up here and
        // goes with each failure below.
        SCOPED_TRACE(progress.str());
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.endScreen, Screen::ResultsCard);
        // Forty correct drops and no wrong one make 400, ten for each piece.
        EXPECT_EQ(r.score, 400);
        EXPECT_EQ(r.counts.correctDrops, 40);
        EXPECT_EQ(r.counts.wrongDrops, 0);
        EXPECT_EQ(r.counts.putAway, 18);
        EXPECT_EQ(r.counts.gamesStarted, 1);
        EXPECT_EQ(r.counts.gamesFinished, 1);
        EXPECT_EQ(r.counts.clicks[11], 1); // the drawer was closed with its handle
        EXPECT_EQ(r.counts.clicks[13], 1); // "Start"
        // The wording of the progress log is checked too, so a changed message has to be changed
        // here as well.
        EXPECT_NE(progress.str().find("zoom reset to 100 %"), std::string::npos);
        EXPECT_NE(progress.str().find("placed 40 of 40, score 400"), std::string::npos);
    }
}

// Every screen of a run, drawn twice from the same seed and input: the same
// bytes; from another seed the table looks different.
TEST(Frames, TheSameSeedGivesByteIdenticalFrames) {
    const PracticePage::Drawing draw = tableDrawing();
    const auto run = [&](std::uint32_t seed) {
        Table table({.seed = seed, .pieceCount = 40});
        table.advanceTime(0);
        std::vector<RgbImage> frames{draw(table.state())};
        const auto click = [&](std::int32_t k) {
            // value() throws when the element is not on the current screen, so a wrong step ends
            // the test instead of clicking somewhere else. The click goes to the middle of the
            // element's area, and each click adds one frame.
            const Rect r = table.elementArea(k).value();
            const Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            table.mouseDown(p);
            table.mouseUp(p);
            frames.push_back(draw(table.state()));
        };
        click(1);
        // Element 7 is clicked until element 6 appears, so the number of frames depends on how
        // many clicks that takes.
        while (!table.elementArea(6)) {
            click(7);
        }
        click(6);
        click(13);
        click(12);
        const Point grab = table.bodyPoint(table.state().drawOrder.back()).value();
        table.mouseDown(grab);
        table.mouseMove({grab.x + 30, grab.y + 20});
        // Drawn between press and release, so the frame shows the table with the piece still held.
        frames.push_back(draw(table.state()));
        table.mouseUp({grab.x + 30, grab.y + 20});
        // Moves the clock by the whole time limit, so that the last frame also covers what the
        // passing of time changes.
        table.advanceTime(Table::kTimeLimit);
        frames.push_back(draw(table.state()));
        return frames;
    };
    const std::vector<RgbImage> a = run(42);
    const std::vector<RgbImage> b = run(42);
    // Fatal, because the loop uses the same index for both runs.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a[i] == b[i]) << "frame " << i;
    }
    const std::vector<RgbImage> c = run(43);
    // Index 0 is the frame before any click, so index 4 is the one after the fourth click. Each
    // run has at least seven frames, which keeps the index in range.
    EXPECT_FALSE(a[4] == c[4]); // the table screens differ
}

// argv for `tessarine-practice --window ARGS...`.
std::vector<const char*> windowCommand(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"tessarine-practice", "--window"};
    // Only the pointers are copied. The callers pass string literals, which outlive the returned
    // vector.
    argv.insert(argv.end(), args);
    return argv;
}

TEST(WindowCommand, ReadsTheWindowsOptionsAndRefusesAnythingElse) {
    struct Case {
        // The lists stay valid as long as cases does because Case is filled as an aggregate. A
        // constructor taking the list would leave it pointing at an array that is gone.
        std::initializer_list<const char*> args;
        std::optional<WindowRequest> expected; // nothing: refused
    };
    // Accepted cases name the fields in order: seed, pieces, status file, place, lag. The refused
    // ones sit at the limits: 2147483647 is the largest seed and one more fails, and a lag of -1
    // or 60001 is out of range. Half-written values such as "12x" or "260," are refused whole, not
    // read in part.
    const Case cases[] = {
        {{}, WindowRequest{}},
        {{"--seed", "7", "--pieces", "80", "--status", "s.txt", "--at", "260,0"},
         WindowRequest{7, 80, "s.txt", Point{260, 0}}},
        {{"--pieces", "0", "--at", "-5,-7"}, WindowRequest{1, 0, "", Point{-5, -7}}},
        {{"--seed", "2147483647"}, WindowRequest{2147483647u, 40, "", std::nullopt}},
        {{"--lag", "800"}, WindowRequest{1, 40, "", std::nullopt, 800}},
        {{"--lag", "-1"}, std::nullopt},
        {{"--lag", "60001"}, std::nullopt},
        {{"--seed", "-1"}, std::nullopt},
        {{"--seed", "2147483648"}, std::nullopt},
        {{"--seed", "12x"}, std::nullopt},
        {{"--pieces", "30"}, std::nullopt},
        {{"--at", "260"}, std::nullopt},
        {{"--at", "260,"}, std::nullopt},
        {{"--at", ",0"}, std::nullopt},
        {{"--status"}, std::nullopt},
        {{"--seed", "3", "--pieces"}, std::nullopt},
        {{"--play", "1"}, std::nullopt},
        {{"--zoom", "110"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<const char*> argv = windowCommand(c.args);
        std::ostringstream err;
        const std::optional<WindowRequest> r =
            parseWindowRequest(static_cast<int>(argv.size()), argv.data(), err);
        SCOPED_TRACE(::testing::Message()
                     << (c.args.size() > 0 ? *c.args.begin() : "(none)") << ' ' << c.args.size());
        // Fatal, so that the expected request is not read below when only one of the two has a
        // value.
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        // A refusal has to say something on the error stream, and an accepted command has to leave
        // it empty.
        EXPECT_EQ(err.str().empty(), r.has_value()) << err.str();
        if (r) {
            EXPECT_EQ(r->seed, c.expected->seed);
            EXPECT_EQ(r->pieceCount, c.expected->pieceCount);
            EXPECT_EQ(r->statusFile, c.expected->statusFile);
            EXPECT_EQ(r->at, c.expected->at);
            EXPECT_EQ(r->lagMs, c.expected->lagMs);
        }
    }
}

TEST(WindowCommand, OnlyAWellFormedWindowCommandOpensTheWindow) {
    struct Case {
        std::vector<const char*> argv;
        bool opens;
        int status; // the window's own status is 5
    };
    const Case cases[] = {
        {{"tessarine-practice", "--window", "--seed", "4"}, true, 5},
        {{"tessarine-practice", "--window", "--seed"}, false, 2},
        // The headless tool's own options are not the window's.
        {{"tessarine-practice", "--seed", "4", "--window"}, false, 2},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        int opened = 0;
        // The callback stands for the window. Its return value of 5 must come back as the exit
        // status, while a refused command returns 2 without calling it.
        const int status = runPracticeCommand(static_cast<int>(c.argv.size()), c.argv.data(), out,
                                              err, [&opened](const WindowRequest& r) {
                                                  ++opened;
                                                  // Shows that the option was parsed before the window
                                                  // opened: the request carries the seed from the
                                                  // command line, not the default of 1.
                                                  EXPECT_EQ(r.seed, 4u);
                                                  return 5;
                                              });
        EXPECT_EQ(opened, c.opens ? 1 : 0) << c.argv.size();
        EXPECT_EQ(status, c.status) << c.argv.size();
    }
}

} // namespace
} // namespace tess::practice
