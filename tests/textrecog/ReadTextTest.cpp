/*
 * Paints digit templates into the snapshot of a fake window, reads them back with
 * TextRecog::readText and compares the text. A reading filters the pixels to ink and background,
 * cuts the rectangle into glyphs at blank columns and matches each against the font's templates; a
 * glyph that matches nothing becomes '.'. The fixture installs the fake platform and resets the
 * pixel, glyph dump and log state around each test, as that state is shared and lives outside the
 * fixture. With learning on, unknown glyphs are also saved as pictures and logged.
 */
#include "GlyphDrawing.h"
#include "input/DebugLog.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/fake/FakePlatform.h"
#include "textrecog/GlyphDump.h"
#include "textrecog/TextRecog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tess {
namespace {

namespace fs = std::filesystem;
using testing::drawGlyph;
using testing::kBlack;
using testing::kWhite;
using testing::paste;

std::span<const std::int32_t> rowsOfSeven() {
    return glyphTemplates.subspan(3, 53);
}
std::span<const std::int32_t> rowsOfOne() {
    return glyphTemplates.subspan(56, 51);
}

// Copies only the ink of `glyph`, so glyphs can be made to touch.
void pasteInk(BoardImage& target, const BoardImage& glyph, std::int32_t x, std::int32_t y) {
    // White pixels are passed over, so the blank columns of this glyph do not wipe out ink already
    // in the target, as paste would.
    for (std::int32_t gy = 0; gy < glyph.height(); ++gy) {
        for (std::int32_t gx = 0; gx < glyph.width(); ++gx) {
            if (glyph.pixel(gx, gy) != kWhite) {
                target.setPixel(x + gx, y + gy, glyph.pixel(gx, gy));
            }
        }
    }
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps the bytes as stored, which the fixed offsets into a BMP file depend on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text file the way it was written: line ends are "\r\n" on Windows.
std::string readTextFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReadTextTest : public ::testing::Test {
  protected:
    ReadTextTest() : install_(fake_.platform) {
        // Cleared here as well as in the destructor, so a test does not depend on what ran before
        // it in the same process, such as the number of glyphs already dumped.
        resetPixelState();
        resetGlyphDumpState();
        resetDebugLogState();
        game_ = fake_.desktop.add({.className = "Browser", .rect = {0, 0, 400, 120}}).handle;
        pixelState().windowSnapshot = BoardImage(400, 120, kWhite);
        recog_.init(game_, kAnchor.x, kAnchor.y, kScoreDigitsFont);
    }
    ~ReadTextTest() override {
        resetPixelState();
        resetGlyphDumpState();
        resetDebugLogState();
        if (!dir_.empty()) {
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    BoardImage& snapshot() { return pixelState().windowSnapshot; }

    // "7", "1", "7" sharing their blank columns, the tops at row 30 (the "1"
    // is a row shorter and sits one row lower, on the same baseline).
    void drawSevenOneSeven(std::int32_t x) {
        // The "7" is 9 columns wide and the "1" is 6, so the offsets 8 and 8 + 5 = 13 lay each
        // first column on the previous glyph's last one. Rows 30 to 42 hold the "7", rows 31 to 42
        // the "1".
        paste(snapshot(), drawGlyph(rowsOfSeven()), x, 30);
        paste(snapshot(), drawGlyph(rowsOfOne()), x + 8, 31);
        paste(snapshot(), drawGlyph(rowsOfSeven()), x + 13, 30);
    }

    // The fixed arguments are a colour tolerance of 25, a gap of 1 between glyphs and tightening
    // switched on.
    std::string readScoreLike(const Rect& rect, bool learn = false) {
        return recog_.readText(rect, kBlack, kWhite, learn, 25, 1, true);
    }

    // A scratch folder for files the reading writes; the executable is placed
    // in it at "<dir>/Rel/tessarine", so the learning dump goes to
    // "<dir>/unknown/" and the diagnostic log to "<dir>/Rel/".
    void useScratchFolder() {
        dir_ = fs::temp_directory_path() /
               ("tess-textrecog-" + std::to_string(std::random_device{}()));
        // The capital R matters: learningFilePrefix cuts the path before its last one, which
        // leaves "<dir>/". Without an R the prefix would be relative and the dumps would land in
        // the working directory. "unknown" is not created here, so tests can take its presence as
        // a sign of a dump.
        fs::create_directories(dir_ / "Rel");
        fake_.process.executable = (dir_ / "Rel" / "tessarine").string();
    }

    static constexpr Point kAnchor{300, 10};
    // Works out to columns 17 to 84 and rows 28 to 50, edges included. The anchor is already added
    // in, because readText takes window coordinates and does not add the origin given to init.
    static constexpr Rect kScoreRect{kAnchor.x - 283, kAnchor.y + 18, kAnchor.x - 216,
                                     kAnchor.y + 40};
    // Must stay before install_, which is built from it and has to be destroyed first.
    platform::fake::FakePlatform fake_;
    platform::ScopedInstall install_;
    WindowHandle game_ = kNoWindow;
    TextRecog recog_;
    fs::path dir_;
};

TEST_F(ReadTextTest, InitStoresItsFields) {
    recog_.init(42, -3, 7, 2002);
    EXPECT_EQ(recog_.sourceWindow(), 42u);
    EXPECT_EQ(recog_.originX(), -3);
    EXPECT_EQ(recog_.originY(), 7);
    EXPECT_EQ(recog_.fontId(), 2002);
}

TEST_F(ReadTextTest, ReadsGlyphsLeftToRight) {
    drawSevenOneSeven(kScoreRect.left + 10);
    const std::string text = readScoreLike(kScoreRect);
    EXPECT_EQ(text, "717");
    EXPECT_EQ(TextRecog::parseNumber(text), 717);
}

// The limit is inclusive and holds for each channel alone: 25 is still ink, 26 in a single channel
// is not. Losing its top pixel leaves the "1" a row short, so it turns into '.'. When all of it is
// too light, its columns are blank and it leaves no trace in the text.
TEST_F(ReadTextTest, InkWithinTheToleranceOnEveryChannel) {
    struct Case {
        Rgb oneInk;
        Rgb onePixel; // one pixel of the "1" in another shade
        const char* text;
    };
    const Case cases[] = {
        {{25, 25, 25}, {25, 25, 25}, "717"},
        {{0, 0, 0}, {25, 0, 25}, "717"},
        {{0, 0, 0}, {26, 0, 0}, "7.7"},
        {{0, 0, 0}, {0, 26, 0}, "7.7"},
        {{0, 0, 0}, {0, 0, 26}, "7.7"},
        {{26, 26, 26}, {26, 26, 26}, "77"}, // the "1" is no ink at all
    };
    const std::int32_t x = kScoreRect.left + 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        snapshot() = BoardImage(400, 120, kWhite);
        paste(snapshot(), drawGlyph(rowsOfSeven()), x, 30);
        paste(snapshot(), drawGlyph(rowsOfOne(), c.oneInk), x + 8, 31);
        paste(snapshot(), drawGlyph(rowsOfSeven()), x + 13, 30);
        // The top of the "1" (row "4,1,1") is its pixel at column 4.
        snapshot().setPixel(x + 8 + 4, 31, c.onePixel);
        EXPECT_EQ(readScoreLike(kScoreRect), c.text);
    }
}

TEST_F(ReadTextTest, WhereTheRectangleCutsAndWhereGlyphsTouch) {
    const std::int32_t x = kScoreRect.left + 10;
    struct Case {
        const char* name;
        Rect rect;
        std::string text;
    };
    // A glyph counts only with a blank column on both sides inside the rectangle, and the right
    // edge is inclusive. Starting at x + 3 cuts into the first "7" (x to x + 8), so the scan skips
    // to the "1". Ending at x + 18 cuts the last "7" (x + 13 to x + 21), which then has no end.
    // Cut glyphs are dropped without a '.'.
    const std::vector<Case> cases = {
        {"whole", kScoreRect, "717"},
        {"the left edge cuts the first glyph", {x + 3, 20, x + 60, 50}, "17"},
        {"the first blank column is the left edge", {x, 20, x + 60, 50}, "717"},
        {"the right edge cuts the last glyph", {x - 5, 20, x + 18, 50}, "71"},
        {"the last blank column is the right edge", {x - 5, 20, x + 21, 50}, "717"},
        {"no ink", {x + 30, 20, x + 60, 50}, ""},
        {"one column", {x + 2, 20, x + 2, 50}, ""},
    };
    drawSevenOneSeven(x);
    for (const Case& c : cases) {
        EXPECT_EQ(readScoreLike(c.rect), c.text) << c.name;
    }
    // After parsing, an empty reading cannot be told from a real 0.
    EXPECT_EQ(TextRecog::parseNumber(readScoreLike({x + 30, 20, x + 60, 50})), 0);

    // The "1" moved one column left touches the first "7": one glyph that
    // matches nothing.
    snapshot() = BoardImage(400, 120, kWhite);
    paste(snapshot(), drawGlyph(rowsOfSeven()), x, 30);
    // The first ink column of the "1" now fills x + 8, the blank column that ended the "7", so the
    // scan sees one wide shape. Plain paste would have erased the last ink column of the "7"
    // instead.
    pasteInk(snapshot(), drawGlyph(rowsOfOne()), x + 7, 31);
    paste(snapshot(), drawGlyph(rowsOfSeven()), x + 13, 30);
    EXPECT_EQ(readScoreLike(kScoreRect), ".7");
}

TEST_F(ReadTextTest, TightenCutsEachGlyphToItsInkRows) {
    const std::int32_t x = kScoreRect.left + 10;
    paste(snapshot(), drawGlyph(rowsOfSeven()), x, 30);
    struct Case {
        const char* name;
        Rect rect;
        bool tighten;
        std::string text;
    };
    // The glyph fills rows 30 to 42. Over rows 25 to 50 and without tightening, the 5 blank rows
    // above and 8 below become rows of the signature, so the 13-row template cannot match. Rows 30
    // to 42 fit it exactly, even untightened.
    const std::vector<Case> cases = {
        {"rows around the glyph, tightened", {x - 2, 25, x + 12, 50}, true, "7"},
        {"rows around the glyph, whole height", {x - 2, 25, x + 12, 50}, false, "."},
        {"exactly the glyph's rows, whole height", {x - 2, 30, x + 12, 42}, false, "7"},
        {"the glyph touches the bottom edge", {x - 2, 25, x + 12, 42}, true, "7"},
        {"the glyph touches the top edge", {x - 2, 30, x + 12, 50}, true, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recog_.readText(c.rect, kBlack, kWhite, false, 25, 1, c.tighten), c.text)
            << c.name;
    }
}

TEST_F(ReadTextTest, GapSetsWhereTheNextSearchStarts) {
    drawSevenOneSeven(kScoreRect.left + 10);
    struct Case {
        std::int32_t gap;
        std::string text;
    };
    // The glyphs share their blank columns, so with a gap above 1 the search
    // starts inside the "1", which is skipped.
    const Case cases[] = {{1, "717"}, {2, "77"}, {3, "77"}, {0, "717"}, {-40, "717"}};
    for (const Case& c : cases) {
        EXPECT_EQ(recog_.readText(kScoreRect, kBlack, kWhite, false, 25, c.gap, true), c.text)
            << "gap " << c.gap;
    }
}

TEST_F(ReadTextTest, TheDesktopWindowReadsTheScreen) {
    BoardImage screen(1920, 1080, kWhite);
    paste(screen, drawGlyph(rowsOfOne()), 1000, 500);
    paste(screen, drawGlyph(rowsOfSeven()), 1005, 499);
    fake_.desktop.screen = std::move(screen).release();
    recog_.init(fake_.desktop.desktopWindow(), 0, 0, kScoreDigitsFont);
    // Column 990 lies far outside the 400-column window snapshot, so this text can only come from
    // the screen.
    EXPECT_EQ(readScoreLike({990, 490, 1057, 512}), "17");
}

TEST_F(ReadTextTest, AnotherFontSectionReadsWithItsOwnTemplates) {
    // A three-glyph font of small synthetic shapes, drawn in blue on yellow.
    const std::vector<std::int32_t> table = {
        kScoreDigitsFont,
        0,
        0, //
        1,
        1,
        1,
        0,
        1,
        1,
        1,
        0,
        1,
        1,
        1,
        0,
        -2, // "2": a bar three rows high
        1,
        2,
        1,
        0,
        1,
        2,
        1,
        0,
        -9999, // "0": a 2 x 2 block
        1,
        1,
        1,
        1,
        1,
        0,
        2,
        1,
        2,
        0,
        -5, // "5": two dots over one
        kGlyphSectionEnd,
    };
    const Rgb blue{0, 0, 200};
    const Rgb yellow{250, 240, 0};
    snapshot() = BoardImage(400, 120, yellow);
    // The spans start after the header at 3, 16 and 25 and include each code. Columns 12 and 16
    // are shared blanks. In the "5" the lower dot fills the column between the upper two; without
    // it the scan would split the glyph in half.
    paste(snapshot(), drawGlyph(std::span(table).subspan(3, 13), blue, yellow), 10, 5);
    paste(snapshot(), drawGlyph(std::span(table).subspan(25, 11), blue, yellow), 12, 5);
    paste(snapshot(), drawGlyph(std::span(table).subspan(16, 9), blue, yellow), 16, 6);
    // The font id is the one the built-in table uses too, so the result shows that the table
    // passed here is the one searched.
    TextRecog recog(table);
    recog.init(game_, 0, 0, kScoreDigitsFont);
    // Tolerance 0 accepts the exact blue alone. Tightening is needed because the shapes are two or
    // three rows high and start on different rows.
    const std::string text = recog.readText({8, 0, 30, 12}, blue, yellow, false, 0, 1, true);
    EXPECT_EQ(text, "250");
    EXPECT_EQ(TextRecog::parseNumber(text), 250);
}

TEST_F(ReadTextTest, LearningDumpsEachUnknownGlyphOnceWithNumbersWithoutGaps) {
    useScratchFolder();
    // Three shapes no template has: a dot, a bar and a box, in dark grey.
    const std::int32_t dot[] = {1, 1, 1, 0, -1};
    const std::int32_t bar[] = {1, 3, 1, 0, -1};
    const std::int32_t box[] = {1, 2, 1, 0, 1, 2, 1, 0, -1};
    const Rgb grey{20, 20, 20};
    const BoardImage glyphs[] = {drawGlyph(dot, grey), drawGlyph(bar, grey), drawGlyph(dot, grey),
                                 drawGlyph(rowsOfSeven(), grey), drawGlyph(box, grey)};
    std::int32_t x = 20;
    for (const BoardImage& g : glyphs) {
        paste(snapshot(), g, x, 40);
        // One less than the width, so neighbours share a blank column: the glyphs start at 20, 22,
        // 26, 28 and 36.
        x += g.width() - 1;
    }
    const Rect rect{15, 30, 80, 55};

    // The grey of 20 is within the tolerance of 25, so the "7" is still recognised. The second dot
    // reads as '.' again but is not dumped again.
    EXPECT_EQ(readScoreLike(rect, true), "...7.");
    // A second reading of the same glyphs dumps nothing more.
    EXPECT_EQ(readScoreLike(rect, true), "...7.");
    EXPECT_EQ(glyphDumpState().dumpCount, 3);
    EXPECT_EQ(glyphDumpState().dumpedCodes.size(), 3u);

    const std::vector<std::string> signatures = {",1,1,1,0,-1", ",1,3,1,0,-1",
                                                 ",1,2,1,0,1,2,1,0,-1"};
    // Index 2 repeats the dot and index 3 is the known "7". Neither uses up a number, so the box,
    // fifth in the row, becomes picture 3.
    const std::vector<const BoardImage*> dumped = {&glyphs[0], &glyphs[1], &glyphs[4]};
    std::string expectedLog;
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const fs::path file = dir_ / "unknown" / ("new_lett_" + std::to_string(i + 1) + ".bmp");
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string bytes = readFile(file);
        // A BMP file has a 14-byte file header and a 40-byte info header, so pixels can start at
        // byte 54. Searching from there keeps a header byte of 0x14 (20, the grey) from passing as
        // ink.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        // The picture is saved as captured, before filtering: its ink is grey.
        EXPECT_NE(bytes.find('\x14', 54), std::string::npos);

        BoardImage filtered;
        // The logged fingerprint belongs to the filtered picture, in which the grey has become
        // black, and not to the grey one in the file. It covers both blank columns but no spare
        // rows.
        thresholdTwoColours(*dumped[i], kBlack, kWhite, 25, filtered);
        char line[256];
        std::snprintf(line, sizeof line, "case 0x%x: return 'new lett %d' ; %s\n",
                      imageFingerprint(filtered).value, static_cast<int>(i + 1),
                      signatures[i].c_str());
        expectedLog += line;
    }
    EXPECT_FALSE(fs::exists(dir_ / "unknown" / "new_lett_4.bmp"));
    // Comparing the whole log also proves that the repeated dot and the second reading added no
    // lines.
    EXPECT_EQ(readTextFile(dir_ / "Rel" / "tessarine-debug.log"), expectedLog);
}

TEST_F(ReadTextTest, WithoutLearningNothingIsWritten) {
    useScratchFolder();
    const std::int32_t dot[] = {1, 1, 1, 0, -1};
    paste(snapshot(), drawGlyph(dot), 20, 40);
    EXPECT_EQ(readScoreLike({15, 30, 80, 55}, false), ".");
    EXPECT_EQ(glyphDumpState().dumpCount, 0);
    EXPECT_FALSE(fs::exists(dir_ / "unknown"));
    EXPECT_FALSE(fs::exists(dir_ / "Rel" / "tessarine-debug.log"));
}

TEST_F(ReadTextTest, LearnGlyphSkipsAPictureWithoutInk) {
    useScratchFolder();
    // Called directly, as readText finds no glyph in a blank area and so has nothing to learn
    // there. The picture must neither use up a number nor be remembered as dumped.
    recog_.learnGlyph(BoardImage(5, 5, kWhite), kBlack, kWhite, 25,
                      (dir_ / "unknown" / "new_lett_").string());
    EXPECT_EQ(glyphDumpState().dumpCount, 0);
    EXPECT_TRUE(glyphDumpState().dumpedCodes.empty());
    EXPECT_FALSE(fs::exists(dir_ / "unknown"));
}

} // namespace
} // namespace tess
