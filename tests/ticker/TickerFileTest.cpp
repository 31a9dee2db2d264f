/*
 * Checks the ticker file parser from the bottom up: calendar arithmetic in localSeconds(), then
 * single date and duration lines, then whole files through the parse() helper. The expected times
 * of the later tests are built with localSeconds(), so that function is first checked against
 * plain numbers. A file is cut into lines at its breaks, five lines make an item, and a bad date
 * line ends the reading while the items before it stay.
 */
#include "ticker/StatusBarTicker.h"
#include "ticker/TickerTime.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace tess {
namespace {

TEST(TickerTime, CalendarArithmeticRunsOver) {
    // The count runs from the start of 1970 with no time zone applied, so these numbers hold
    // wherever the test runs.
    EXPECT_EQ(localSeconds(1970, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(localSeconds(2000, 3, 1, 0, 0, 0), 951'868'800);
    EXPECT_EQ(localSeconds(2019, 7, 4, 0, 0, 0), 1'562'198'400);
    EXPECT_EQ(localSeconds(1969, 12, 31, 23, 59, 59), -1);

    struct Same {
        std::int64_t a[5];
        std::int64_t b[5];
    };
    // Fields outside their range carry over: month 13 is the next January and day 0 the last day
    // of the month before. 2000 was a leap year and 1900 was not, so February 30 and February 29
    // both land on March 1.
    const std::vector<Same> cases = {
        {{2019, 7, 4, 24, 30}, {2019, 7, 5, 0, 30}}, {{2019, 12, 31, 23, 60}, {2020, 1, 1, 0, 0}},
        {{2019, 13, 1, 0, 0}, {2020, 1, 1, 0, 0}},   {{2019, 0, 1, 0, 0}, {2018, 12, 1, 0, 0}},
        {{2019, 3, 0, 0, 0}, {2019, 2, 28, 0, 0}},   {{2020, 3, 0, 0, 0}, {2020, 2, 29, 0, 0}},
        {{2000, 2, 30, 0, 0}, {2000, 3, 1, 0, 0}},   {{1900, 2, 29, 0, 0}, {1900, 3, 1, 0, 0}},
        {{2019, 7, 4, -1, 0}, {2019, 7, 3, 23, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localSeconds(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], 0),
                  localSeconds(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], 0))
            << c.a[0] << "-" << c.a[1] << "-" << c.a[2] << " " << c.a[3] << ":" << c.a[4];
    }
}

TEST(TickerTime, DateLines) {
    struct Case {
        const char* line;
        bool ok;
        std::int64_t expected[5]; // year, month, day, hour, minute
    };
    // PM adds 12 to the hour only in capitals and unbroken: pm and P M are ignored, not refused.
    // Day overflow is accepted too, so February 30, 2019 becomes March 2.
    const std::vector<Case> cases = {
        {"7/4/2019 9:30 PM", true, {2019, 7, 4, 21, 30}},
        {"7/4/2019 9:30 AM", true, {2019, 7, 4, 9, 30}},
        {"7/4/2019 9:30", true, {2019, 7, 4, 9, 30}},
        {"12/31/2019-23:59", true, {2019, 12, 31, 23, 59}},
        // 12 is added to any hour followed by PM, and none to 12 AM.
        {"7/4/2019 12:30 PM", true, {2019, 7, 5, 0, 30}},
        {"7/4/2019 12:30 AM", true, {2019, 7, 4, 12, 30}},
        {"7/4/2019 9:30PM", true, {2019, 7, 4, 21, 30}},
        {"7/4/2019 9:30 pm", true, {2019, 7, 4, 9, 30}},
        {"7/4/2019   - -9:30", true, {2019, 7, 4, 9, 30}},
        {"7/4/2019 - 9:30 P M", true, {2019, 7, 4, 9, 30}},
        {"7/4/2019 9:30 MP", true, {2019, 7, 4, 9, 30}},
        // The first space marks the separator even when a dash comes earlier,
        // so the time would be read from "PM".
        {"7/4/2019-9:30 PM", false, {}},
        {"07/04/2019 09:05", true, {2019, 7, 4, 9, 5}},
        {"2/30/2019 0:00", true, {2019, 3, 2, 0, 0}},
        {"7/4/2019", false, {}},
        {"7/4/2019 PM", false, {}},
        {"x/4/2019 9:30", false, {}},
        {"7-4-2019 9:30", false, {}},
        {"7/4/2019 9.30", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // The start value is none of the expected times, so a success that writes nothing would be
        // noticed.
        LocalSeconds got = -7;
        ASSERT_EQ(parseTickerDateTime(c.line, got), c.ok) << c.line;
        if (c.ok) {
            const auto& e = c.expected;
            EXPECT_EQ(got, localSeconds(e[0], e[1], e[2], e[3], e[4], 0)) << c.line;
        }
    }
}

TEST(TickerTime, DurationLines) {
    // Leading spaces and a sign are accepted, reading stops at the first character that is no
    // digit, no digits at all give 0, and too large a number is held at the int32 maximum.
    const std::vector<std::pair<const char*, std::int32_t>> cases = {
        {"5", 5},   {"  30 seconds", 30},
        {"+7", 7},  {"-3", -3},
        {"abc", 0}, {"", 0},
        {"- 4", 0}, {"99999999999", std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(leadingInteger(line), expected) << line;
    }
}

std::vector<TickerItem> parse(const std::string& content, bool* ok = nullptr) {
    std::vector<TickerItem> items;
    const bool result = StatusBarTicker::parseTickerFile(content, items);
    if (ok != nullptr) {
        *ok = result;
    }
    return items;
}

const char* const kItemA = "7/1/2019 9:00 AM\n7/31/2019 11:59 PM\n5\nVELMOOR\nfirst\n";
const char* const kItemB = "7/1/2019-00:00\n7/31/2019-23:59\n30\nCHESS\nsecond\n";

TEST(TickerFile, ItemsAreGroupsOfFiveLines) {
    // Binary mode keeps the file's line breaks as they are, so the parser sees the real bytes.
    std::ifstream in(std::string(TESS_TEST_DATA_DIR) + "/ticker/two-audiences.txt",
                     std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool ok = false;
    const std::vector<TickerItem> items = parse(content, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0],
              (TickerItem{localSeconds(2019, 7, 1, 9, 0, 0), localSeconds(2019, 7, 31, 23, 59, 0),
                          5, "VELMOOR", "Welcome to the summer tournament!"}));
    EXPECT_EQ(items[1],
              (TickerItem{localSeconds(2019, 7, 1, 0, 0, 0), localSeconds(2019, 7, 31, 23, 59, 0),
                          30, "CHESS", "Chess players only"}));
}

TEST(TickerFile, LineBreaksAndEndOfContent) {
    const std::vector<TickerItem> plain = parse(std::string(kItemA) + kItemB);
    ASSERT_EQ(plain.size(), 2u);

    struct Case {
        const char* name;
        std::string content;
        std::size_t items;
    };
    // Any run of CR and LF counts as one break, and the first NUL ends the content. The length 22
    // covers a line of 16 characters, its break, the four characters 7/31 and the NUL, which a
    // plain literal would lose.
    const std::vector<Case> cases = {
        {"crlf and blank lines",
         "\r\n\r\n7/1/2019 9:00 AM\r\n\r\n7/31/2019 11:59 PM\r\r5\n\n\nVELMOOR\r\nfirst\r\n", 1},
        {"no final break", "7/1/2019 9:00 AM\n7/31/2019 11:59 PM\n5\nVELMOOR\nfirst", 1},
        {"cut at NUL", std::string(kItemA) + std::string(1, '\0') + kItemB, 1},
        {"NUL inside the first item", std::string("7/1/2019 9:00 AM\n7/31\0", 22) + kItemB, 0},
        {"incomplete last group ignored", std::string(kItemA) + "7/1/2019\nnot a date\n3\n", 1},
        {"empty", "", 0},
        {"only breaks", "\n\r\n\r", 0},
    };
    for (const auto& c : cases) {
        const std::vector<TickerItem> items = parse(c.content);
        ASSERT_EQ(items.size(), c.items) << c.name;
        if (!items.empty()) {
            EXPECT_EQ(items[0], plain[0]) << c.name;
        }
    }
}

TEST(TickerFile, ABadDateLineEndsTheFileButKeepsEarlierItems) {
    bool ok = true;
    // The good item after the bad one must not appear, as the parser does not look for a fresh
    // start further down.
    std::vector<TickerItem> items =
        parse(std::string(kItemA) + "7/4/2019\n7/31/2019 1:00\n5\nALL\nlost\n" + kItemB, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "first");

    items = parse(std::string(kItemA) + "7/4/2019 1:00\n7/31/2019\n5\nALL\nlost\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(items.size(), 1u);
}

TEST(TickerFile, KeywordAndTextAreTakenAsTheyStand) {
    const std::vector<TickerItem> items =
        parse("7/1/2019 9:00\n7/2/2019 9:00\nabc\n VELMOOR \n  spaced text  \n");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].duration, 0);
    // The spaces stay, so this keyword would not equal VELMOOR.
    EXPECT_EQ(items[0].keyword, " VELMOOR ");
    EXPECT_EQ(items[0].text, "  spaced text  ");
}

} // namespace
} // namespace tess
