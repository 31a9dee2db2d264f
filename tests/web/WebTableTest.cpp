/*
 * Drives the web table as a page would, with mouse calls and the ground-truth JSON, and checks its
 * pixels, its revision counter and a complete drag. Small helpers find fields by plain text
 * search, and walkToPuzzle clicks through the opening screens with their help. Because each click
 * can change the screen, the JSON is fetched anew after input, and positions found in an older
 * text are not reused.
 */
#include "web/WebTable.h"

#include "practice/Render.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tess::web {
namespace {

// The few ground-truth fields the browser test reads, taken out of the JSON
// text as that test's script would see them.
std::int32_t intField(const std::string& json, const std::string& key, std::size_t from = 0) {
    // The quotes and colon make this match a key, not the value "placed" of a location. Three
    // characters beyond the key's length lie before the number, and stoi stops at the first
    // character after it.
    const std::size_t at = json.find("\"" + key + "\":", from);
    EXPECT_NE(at, std::string::npos) << key;
    // A failed EXPECT does not leave the function, so the missing key needs a return value of its
    // own.
    return at == std::string::npos ? -1 : std::stoi(json.substr(at + key.size() + 3));
}

std::string stringField(const std::string& json, const std::string& key, std::size_t from = 0) {
    const std::size_t at = json.find("\"" + key + "\":\"", from);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size() + 4;
    return json.substr(start, json.find('"', start) - start);
}

// A missing key or a value that is no array gives an empty result instead of a test failure, so a
// caller can skip a piece without a point. The search does not stop at the end of an entry, so the
// key has to be present in the one that starts at `from`.
std::optional<Point> pointField(const std::string& json, const std::string& key, std::size_t from) {
    const std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos || json[at + key.size() + 3] != '[') {
        return std::nullopt;
    }
    const std::size_t start = at + key.size() + 4;
    const std::size_t comma = json.find(',', start);
    return Point{std::stoi(json.substr(start, comma - start)), std::stoi(json.substr(comma + 1))};
}

// Where piece k's entry starts in the "pieces" array.
std::size_t pieceEntry(const std::string& json, std::int32_t k) {
    std::size_t at = json.find("\"pieces\":[");
    for (std::int32_t i = 0; i <= k; ++i) {
        at = json.find("{\"location\"", at + 1);
    }
    return at;
}

// Draws the state separately with renderFrame and widens each three-byte pixel to four with full
// opacity, to give the bytes that frame() should return.
std::vector<std::uint8_t> rgbaOf(const practice::TableState& state) {
    RgbImage rgb(practice::kGameAreaSize.width, practice::kGameAreaSize.height);
    practice::renderFrame(state, rgb);
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < rgb.data.size(); i += 3) {
        rgba.insert(rgba.end(), {rgb.data[i], rgb.data[i + 1], rgb.data[i + 2], 255});
    }
    return rgba;
}

void click(WebTable& table, Point at) {
    table.mouseDown(at);
    table.mouseUp(at);
}

// Clicks the lowest element the ground truth lists, as the browser test
// does, until a puzzle lies on the table with no card over it.
void walkToPuzzle(WebTable& table) {
    for (int i = 0; i < 12; ++i) {
        const std::string json = table.groundTruthJson();
        if (stringField(json, "screen") == "table" && stringField(json, "card") == "none") {
            return;
        }
        const std::size_t area = json.find("\"area\":[");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(area, std::string::npos) << json;
        std::vector<std::int32_t> v;
        // Skips the eight characters of "area":[ to reach the first number; each turn below then
        // moves past the comma or bracket that ends a number.
        std::size_t at = area + 8;
        for (int j = 0; j < 4; ++j) {
            v.push_back(std::stoi(json.substr(at)));
            at = json.find_first_of(",]", at) + 1;
        }
        // The numbers are left, top, right and bottom, so 400, 250, 480, 290 is clicked at (440,
        // 270).
        click(table, {(v[0] + v[2]) / 2, (v[1] + v[3]) / 2});
    }
    FAIL() << "no puzzle after 12 clicks";
}

TEST(WebTable, FrameIsTheTablesOwnDrawingOnEveryScreen) {
    WebTable table(practice::TableOptions{.seed = 3, .pieceCount = 40});
    EXPECT_EQ(table.frame(), rgbaOf(table.table().state())) << "lobby";
    walkToPuzzle(table);
    EXPECT_EQ(table.frame(), rgbaOf(table.table().state())) << "table";
}

TEST(WebTable, RevisionChangesWithInputAndScreensButNotWithTheClockAlone) {
    WebTable table(practice::TableOptions{.seed = 1, .pieceCount = 40});
    const std::uint64_t start = table.revision();
    table.mouseMove({400, 270}); // a hover is not input to the table
    table.advanceTime(1000);
    EXPECT_EQ(table.revision(), start);
    // Fetched before the click, so that a frame kept from the lobby would show up as equal
    // afterwards.
    const std::vector<std::uint8_t> lobby = table.frame();
    click(table, {440, 270}); // "Play"
    EXPECT_NE(table.revision(), start);
    EXPECT_NE(table.frame(), lobby) << "the frame follows the revision";
    EXPECT_EQ(stringField(table.groundTruthJson(), "screen"), "chooser");
}

TEST(WebTable, GroundTruthCoordinatesCarryADragToThePiecesPlace) {
    for (const std::uint32_t seed : {1u, 2u, 7u}) {
        SCOPED_TRACE(seed);
        WebTable table(practice::TableOptions{.seed = seed, .pieceCount = 40});
        walkToPuzzle(table);
        const std::string before = table.groundTruthJson();
        EXPECT_EQ(intField(before, "placed"), 0);
        EXPECT_EQ(intField(before, "pieceCount"), 40);
        // The first loose piece with a body point, moved by the difference
        // between where its box lies and where it belongs.
        std::int32_t k = 0;
        std::optional<Point> body;
        for (; k < 40; ++k) {
            const std::size_t entry = pieceEntry(before, k);
            if (stringField(before, "location", entry) == "table" &&
                (body = pointField(before, "body", entry))) {
                break;
            }
        }
        ASSERT_TRUE(body);
        const std::size_t entry = pieceEntry(before, k);
        const Point box = *pointField(before, "box", entry);
        const Point home = *pointField(before, "home", entry);
        // Shifting the grabbed point by home minus box keeps its place within the piece: body
        // (120, 90), box (100, 80) and home (300, 200) give a drop at (320, 210).
        const Point drop{body->x + home.x - box.x, body->y + home.y - box.y};
        table.mouseDown(*body);
        // The last reported move stops halfway, so the release point itself has to bring the piece
        // home.
        table.mouseMove({(body->x + drop.x) / 2, (body->y + drop.y) / 2});
        table.mouseUp(drop);

        const std::string after = table.groundTruthJson();
        // The entry is located again because the new text may have different offsets; k still
        // names the same piece as long as the array keeps its order.
        EXPECT_EQ(stringField(after, "location", pieceEntry(after, k)), "placed");
        EXPECT_EQ(intField(after, "placed"), 1);
        EXPECT_EQ(intField(after, "correctDrops"), 1);
        EXPECT_EQ(intField(after, "wrongDrops"), 0);
        EXPECT_EQ(intField(after, "score"), practice::Table::kPointsPerPiece);
    }
}

} // namespace
} // namespace tess::web
