#include "settings/PrivateProfile.h"

#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tess::profile {
namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct LookupCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(PrivateProfile, FindsValuesTheWayTheProfileCallsDo) {
    const std::vector<LookupCase> cases = {
        {"plain", "[SPEED]\nPlaySpeed:=3\n", "SPEED", "PlaySpeed:", "3"},
        {"section case", "[speed]\nPlaySpeed:=3\n", "SPEED", "PlaySpeed:", "3"},
        {"key case", "[SPEED]\nplayspeed:=3\n", "SPEED", "PlaySpeed:", "3"},
        {"blanks around", "  [ SPEED ]  \n\t PlaySpeed:  =  3 \t\n", "SPEED", "PlaySpeed:", "3"},
        {"crlf", "[SPEED]\r\nPlaySpeed:=3\r\n", "SPEED", "PlaySpeed:", "3"},
        {"no final break", "[SPEED]\nPlaySpeed:=3", "SPEED", "PlaySpeed:", "3"},
        {"double quotes", "[S]\nk=\" a b \"\n", "S", "k", " a b "},
        {"single quotes", "[S]\nk='x'\n", "S", "k", "x"},
        {"unmatched quotes kept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        {"lone quote kept", "[S]\nk=\"\n", "S", "k", "\""},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
        {"value with equals", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"missing key", "[S]\nother=1\n", "S", "k", std::nullopt},
        {"missing section", "[T]\nk=1\n", "S", "k", std::nullopt},
        {"key in another section", "[S]\n[T]\nk=1\n", "S", "k", std::nullopt},
        {"key before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
        {"comment is no key", "[S]\n;k=1\n", "S", "k", std::nullopt},
        {"first key wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"first section wins", "[S]\nx=0\n[S]\nk=2\n", "S", "k", std::nullopt},
        {"line without equals", "[S]\nk\nk=5\n", "S", "k", "5"},
        {"stops at NUL", std::string("[S]\nk=ab\0cd\n", 12), "S", "k", "ab"},
        {"empty text", "", "S", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findValue(c.text, c.section, c.key), c.expected) << c.name;
    }
}

TEST(PrivateProfile, IntegersComeFromTheLeadingDigits) {
    const std::vector<std::pair<const char*, std::int32_t>> cases = {
        {"5", 5},
        {"-3", -3},
        {"007", 7},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"--1", 0},
        {"+4", 0},
        {"1.9", 1},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(parseProfileInt(value), expected) << value;
    }
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(PrivateProfile, WritesChangeOneLineOrAppend) {
    const std::vector<WriteCase> cases = {
        {"replace in place", "; c\n[S]\nk=1\nz=2\n", "S", "k", "9", "; c\n[S]\nk=9\nz=2\n"},
        {"replace keeps spelling and blanks", "[s]\n  K = 1  \n", "S", "k", "22",
         "[s]\n  K = 22  \n"},
        {"replace keeps crlf", "[S]\r\nk=1\r\nz=2\r\n", "S", "k", "9", "[S]\r\nk=9\r\nz=2\r\n"},
        {"replace quoted", "[S]\nk=\"a b\"\n", "S", "k", "c", "[S]\nk=c\n"},
        {"replace empty value", "[S]\r\nk=\r\n", "S", "k", "4", "[S]\r\nk=4\r\n"},
        {"append to section before blank line", "[S]\na=1\n\n[T]\nb=2\n", "S", "k", "3",
         "[S]\na=1\nk=3\n\n[T]\nb=2\n"},
        {"append after comment of section", "[S]\n; note\n[T]\n", "S", "k", "3",
         "[S]\n; note\nk=3\n[T]\n"},
        {"append to empty section", "[S]\n[T]\n", "S", "k", "3", "[S]\nk=3\n[T]\n"},
        {"append at end without break", "[S]\na=1", "S", "k", "3", "[S]\na=1\nk=3\n"},
        {"append with crlf", "[S]\r\na=1\r\n", "S", "k", "3", "[S]\r\na=1\r\nk=3\r\n"},
        {"new section", "[T]\nb=2\n", "S", "k", "3", "[T]\nb=2\n\n[S]\nk=3\n"},
        {"new section without break", "[T]\nb=2", "S", "k", "3", "[T]\nb=2\n\n[S]\nk=3\n"},
        {"new file", "", "S", "k", "3", "[S]\nk=3\n"},
        {"only first section", "[S]\nk=1\n[S]\nk=2\n", "S", "k", "5", "[S]\nk=5\n[S]\nk=2\n"},
        {"value is one line", "[S]\nk=1\nz=2\n", "S", "k", "a\nz=evil", "[S]\nk=a\nz=2\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withValue(c.before, c.section, c.key, c.value), c.after) << c.name;
    }
}

TEST(PrivateProfile, WritingIntoJunkKeepsEveryOtherByte) {
    std::string junk;
    for (int i = 0; i < 512; ++i) {
        junk.push_back(static_cast<char>((i * 37 + 11) % 256));
    }
    const std::string before = junk + "\n[USER]\nmine=keep me\n" + junk;
    const std::string after = withValue(before, "SPEED", "PlaySpeed:", "3");
    ASSERT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(findValue(after, "SPEED", "PlaySpeed:"), "3");
    EXPECT_EQ(findValue(after, "USER", "mine"), "keep me");
}

TEST(PrivateProfileFile, ReportsMissingUnreadableAndTooLarge) {
    test::TempDir dir;
    EXPECT_EQ(readProfileFile(dir / "none.ini").state, FileState::Missing);
    EXPECT_EQ(readProfileFile(dir.path()).state, FileState::Unreadable); // a folder

    const auto huge = dir / "huge.ini";
    writeAll(huge, "[S]\nk=1\n");
    std::filesystem::resize_file(huge, kMaxProfileBytes + 1); // sparse, cheap
    EXPECT_EQ(readProfileFile(huge).state, FileState::Unreadable);

    const FileText small = readProfileFile(huge, kMaxProfileBytes + 1);
    ASSERT_EQ(small.state, FileState::Read);
    EXPECT_EQ(small.text.size(), kMaxProfileBytes + 1);
}

TEST(PrivateProfileFile, AFileTooLargeToReadIsNeverRewritten) {
    test::TempDir dir;
    const auto path = dir / "big.ini";
    writeAll(path, "[USER]\nmine=keep me\n" + std::string(100, 'x') + "\n");
    const std::string before = readAll(path);
    EXPECT_FALSE(writeProfileValue(path, "S", "k", "1", /*maxBytes=*/64));
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "big.ini.new"));
}

TEST(PrivateProfileFile, ReplacesThroughAFileBesideIt) {
    test::TempDir dir;
    const auto path = dir / "q.ini";
    // Left over from a process that died before its rename: it must neither
    // win nor stay behind.
    writeAll(dir / "q.ini.new", "[S]\nk=stale\n");
    writeAll(path, "[S]\nk=1\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);

    ASSERT_TRUE(writeProfileValue(path, "S", "k", "2"));
    EXPECT_EQ(readAll(path), "[S]\nk=2\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "q.ini.new"));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(dir.path()),
                                                 std::filesystem::directory_iterator())
                  .size(),
              1u);
}

TEST(PrivateProfileFile, WritesThroughALinkToItsTarget) {
    test::TempDir dir;
    writeAll(dir / "real.ini", "[S]\nk=1\n");
    std::filesystem::create_symlink(dir / "real.ini", dir / "link.ini");
    ASSERT_TRUE(writeProfileValue(dir / "link.ini", "S", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(readAll(dir / "real.ini"), "[S]\nk=2\n");
}

TEST(PrivateProfileFile, AWriteThatCannotHappenChangesNothing) {
    test::TempDir dir;
    EXPECT_FALSE(writeProfileValue(dir / "no" / "such" / "dir.ini", "S", "k", "1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(PrivateProfileFile, AReadOnlyFileIsLeftAlone) {
    test::TempDir dir;
    const auto path = dir / "ro.ini";
    writeAll(path, "[S]\nk=1\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    if (std::ofstream(path, std::ios::app)) {
        GTEST_SKIP() << "this user may write read-only files (root)";
    }
    EXPECT_FALSE(writeProfileValue(path, "S", "k", "2"));
    EXPECT_EQ(readAll(path), "[S]\nk=1\n");
}

} // namespace
} // namespace tess::profile
