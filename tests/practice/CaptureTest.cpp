// The capture tool against what is carried: the reference pictures and the
// glyph table in the tree are exactly what the tool takes from today's
// frames, so a change to the drawing that is not captured again shows here.
#include "tools/capture/Capture.h"

#include "pixels/PixelOps.h"
#include "practice/Render.h"
#include "textrecog/GlyphTemplates.h"
#include "tools/capture/CaptureStates.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>

namespace tess {
namespace {

namespace fs = std::filesystem;

TEST(Capture, TheCarriedPicturesAreTheFramesCutAtTheirPlaces) {
    for (const practice::PictureSpot& spot : practice::pictureSpots()) {
        SCOPED_TRACE("picture " + std::to_string(spot.id));
        RgbImage frame;
        practice::renderFrame(capture::stateShowing(spot.id), frame);
        const Point tl = spot.topLeft();
        const BoardImage cut =
            cropImage(BoardImage(std::move(frame)),
                      {tl.x, tl.y, tl.x + spot.size.width - 1, tl.y + spot.size.height - 1});
        EXPECT_TRUE(cut == loadPicture(spot.id));
    }
}

TEST(Capture, TheLearningDumpOfTheScoreScreensGivesTheCarriedGlyphTable) {
    const fs::path work =
        fs::temp_directory_path() / ("tess-capture-" + std::to_string(std::random_device{}()));
    const std::vector<capture::CapturedTemplate> templates =
        capture::captureGlyphTemplates(work.string());
    std::error_code ignored;
    // The dump wrote one picture per glyph beside the cut executable path.
    EXPECT_TRUE(fs::exists(work / "unknown" / "new_lett_55.bmp"));
    fs::remove_all(work, ignored);
    ASSERT_EQ(templates.size(), 55u);
    std::vector<std::int32_t> table = {kScoreDigitsFont, 0, 0};
    for (const capture::CapturedTemplate& t : templates) {
        table.insert(table.end(), t.values.begin(), t.values.end());
    }
    table.push_back(kGlyphSectionEnd);
    EXPECT_EQ(table, std::vector<std::int32_t>(glyphTemplates.begin(), glyphTemplates.end()));
}

TEST(Capture, RewritesOnlyTheTemplateRowsOfTheGlyphTableSource) {
    // The source's own line ends stay, whichever they are and whichever the
    // platform's text files have.
    for (const std::string eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CRLF");
        auto lines = [&eol](std::initializer_list<const char*> all) {
            std::string text;
            for (const char* line : all) {
                text += line + eol;
            }
            return text;
        };
        const fs::path file =
            fs::temp_directory_path() / ("tess-glyphs-" + std::to_string(std::random_device{}()));
        std::ofstream(file, std::ios::binary)
            << lines({"// head", "constexpr int kTable[] = {", "    kScoreDigitsFont, 0, 0,",
                      "    9,0, -7,", "    kGlyphSectionEnd,", "};", "// tail"});
        capture::CapturedTemplate t;
        t.values = {1, 2, 1, 0, -9999};
        t.width = 4;
        t.height = 1;
        t.character = '0';
        ASSERT_TRUE(capture::writeGlyphTable(file.string(), {t}));
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        fs::remove(file);
        EXPECT_EQ(text,
                  lines({"// head", "constexpr int kTable[] = {", "    kScoreDigitsFont, 0, 0,", "",
                         "    // 1: \"0\", 1 rows, 4 columns.", "    1,2,1,0, -9999,", "",
                         "    kGlyphSectionEnd,", "};", "// tail"}));
        EXPECT_FALSE(capture::writeGlyphTable((file.string() + "-missing"), {t}));
    }
}

} // namespace
} // namespace tess
