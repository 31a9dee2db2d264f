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
    const fs::path file =
        fs::temp_directory_path() / ("tess-glyphs-" + std::to_string(std::random_device{}()));
    {
        std::ofstream out(file);
        out << "// head\nconstexpr int kTable[] = {\n    kScoreDigitsFont, 0, 0,\n    9,0, -7,\n"
               "    kGlyphSectionEnd,\n};\n// tail\n";
    }
    capture::CapturedTemplate t;
    t.values = {1, 2, 1, 0, -9999};
    t.width = 4;
    t.height = 1;
    t.character = '0';
    ASSERT_TRUE(capture::writeGlyphTable(file.string(), {t}));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    EXPECT_EQ(text, "// head\nconstexpr int kTable[] = {\n    kScoreDigitsFont, 0, 0,\n\n"
                    "    // 1: \"0\", 1 rows, 4 columns.\n    1,2,1,0, -9999,\n\n"
                    "    kGlyphSectionEnd,\n};\n// tail\n");
    EXPECT_FALSE(capture::writeGlyphTable((file.string() + "-missing"), {t}));
}

} // namespace
} // namespace tess
