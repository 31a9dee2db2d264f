/*
 * Checks the INI-style profile code at three levels: finding, parsing and changing values in text
 * held in memory, then reading and replacing real files, then the encodings announced by a mark at
 * the start of a file. The text tests compare whole results, so a stray change elsewhere in the
 * text shows up. The file tests put known bytes into a temporary folder, call the profile
 * functions, and read the raw bytes back; several also look for leftover files. A write has to
 * keep what it was not asked to change: other lines, permissions, links and encoding.
 */
#include "settings/PrivateProfile.h"

#include "tests/settings/ClosedFolder.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tess::profile {
namespace {

// Binary mode keeps line breaks and mark bytes as they are on disk; text mode on Windows would
// turn CRLF into LF and hide a difference. A file that cannot be opened reads as an empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call looks at it. An existing file is emptied and refilled rather than replaced, so its
// other names and its permissions stay.
void writeAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// `text` is a std::string so that a case can hold a NUL byte. In `expected`, nullopt means the key
// was not found, while an empty string means it was found with nothing after the equals sign.
struct LookupCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

// Names match without regard to case, and blanks around names and values are dropped, but blanks
// inside a matching pair of quotes survive. Only the first section of a name is searched: with
// `[S] x=0 [S] k=2`, k is not found. The NUL case passes its length, 12, because a plain literal
// would end at the NUL and lose the bytes after it.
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
        // A header without its ']' opens no section: the real one below counts.
        {"unclosed header", "[S\nk=1\n[S]\nk=2\n", "S", "k", "2"},
        {"unclosed header hides nothing", "[T]\nk=3\n[S\nk=1\n", "T", "k", "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findValue(c.text, c.section, c.key), c.expected) << c.name;
    }
}

// Parsing takes an optional minus and then digits up to the first other character, so `1.9` gives
// 1 and `--1` gives 0. A plus sign is not accepted. Values beyond 32 bits stop at the nearest
// limit instead of wrapping round.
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

// `before` and `after` are the whole text, so a case also fails when a neighbouring line, blank or
// line break changes.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

// A replacement swaps just the value, quotes included, and leaves the key's spelling and the
// blanks around it. A new key goes after the last non-blank line of its section, with the line
// break the text already uses. A new section is set off by a blank line unless the text is empty.
// A value is cut at its first line break; otherwise `a\nz=evil` would add a line of its own.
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
        {"unclosed header is not the section", "[S\nk=1\n[S]\nk=2\n", "S", "k", "5",
         "[S\nk=1\n[S]\nk=5\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withValue(c.before, c.section, c.key, c.value), c.after) << c.name;
    }
}

TEST(PrivateProfile, WritingIntoJunkKeepsEveryOtherByte) {
    // 37 is odd, so 512 steps modulo 256 pass through each byte value exactly twice, including
    // NUL, line breaks and brackets. The sequence starts 11, 48, 85 and is the same on each run.
    std::string junk;
    for (int i = 0; i < 512; ++i) {
        junk.push_back(static_cast<char>((i * 37 + 11) % 256));
    }
    const std::string before = junk + "\n[USER]\nmine=keep me\n" + junk;
    const std::string after = withValue(before, "SPEED", "PlaySpeed:", "3");
    // The section is new, so its text must go after the old bytes, which stay as an unchanged
    // prefix. This also covers the junk on both sides of [USER].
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
    // Growing the file fills it with zero bytes. It ends up one byte over the default limit, the
    // smallest size that must be refused.
    std::filesystem::resize_file(huge, kMaxProfileBytes + 1); // sparse, cheap
    EXPECT_EQ(readProfileFile(huge).state, FileState::Unreadable);

    // The same file with the limit raised by one byte is accepted, so the limit itself is an
    // allowed size. The full length must come back, zero bytes included.
    const FileText small = readProfileFile(huge, kMaxProfileBytes + 1);
    ASSERT_EQ(small.state, FileState::Read);
    EXPECT_EQ(small.text().size(), kMaxProfileBytes + 1);
}

TEST(PrivateProfileFile, AFileTooLargeToReadIsNeverRewritten) {
    test::TempDir dir;
    const auto path = dir / "big.ini";
    writeAll(path, "[USER]\nmine=keep me\n" + std::string(100, 'x') + "\n");
    const std::string before = readAll(path);
    // The file holds 121 bytes against a limit of 64. Writing has to read the old text first, and
    // a rewrite based on a partial or empty reading would lose the user's other lines.
    EXPECT_FALSE(writeProfileValue(path, "S", "k", "1", /*maxBytes=*/64));
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "big.ini.new"));
}

TEST(PrivateProfileFile, ReplacesThroughAFileBesideIt) {
    test::TempDir dir;
    const auto path = dir / "q.ini";
    // Left over from a process that died before its rename: it must not win,
    // and it is not ours to remove (it may be another writer's, still busy).
    writeAll(dir / "q.ini.new", "[S]\nk=stale\n");
    writeAll(path, "[S]\nk=1\n");
    // Not what a new file gets by default, where the platform has such
    // permissions (Windows knows only "read-only", and this file is not).
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    // Taken from the file system rather than from the flags set above, since a platform may report
    // them differently.
    const auto permissions = std::filesystem::status(path).permissions();

    ASSERT_TRUE(writeProfileValue(path, "S", "k", "2"));
    EXPECT_EQ(readAll(path), "[S]\nk=2\n");
    EXPECT_EQ(readAll(dir / "q.ini.new"), "[S]\nk=stale\n");
    EXPECT_EQ(std::filesystem::status(path).permissions(), permissions);
    // Two entries are q.ini and the stale file, so the write's own temporary file must be gone.
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(dir.path()),
                                                 std::filesystem::directory_iterator())
                  .size(),
              2u);
}

TEST(PrivateProfileFile, TwoWritersAtOnceNeverMixTheirBytes) {
    test::TempDir dir;
    const auto path = dir / "q.ini";
    const std::string a(4000, 'a');
    const std::string b(4000, 'b');
    writeAll(path, "[S]\nk=" + a + "\n");
    auto writer = [&path](const std::string& value) {
        for (int i = 0; i < 30; ++i) {
            // Each replacement must succeed even while the other thread is replacing the same
            // path.
            EXPECT_TRUE(replaceProfileFile(path, "[S]\nk=" + value + "\n"));
        }
    };
    std::thread first(writer, a);
    std::thread second(writer, b);
    // Every reading in the meantime sees one whole version or the other.
    for (int i = 0; i < 200; ++i) {
        const FileText seen = readProfileFile(path);
        // EXPECT rather than ASSERT: a return from here would destroy threads not yet joined,
        // which ends the whole process. The state must be Read at each pass, so there may be no
        // moment when the path is missing.
        EXPECT_EQ(seen.state, FileState::Read) << i;
        EXPECT_TRUE(seen.text() == "[S]\nk=" + a + "\n" || seen.text() == "[S]\nk=" + b + "\n")
            << i << ": " << seen.text().size() << " bytes";
    }
    first.join();
    second.join();
    const std::string last = readAll(path);
    // Which writer finishes last is open, so either complete text is right.
    EXPECT_TRUE(last == "[S]\nk=" + a + "\n" || last == "[S]\nk=" + b + "\n");
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(dir.path()),
                                                 std::filesystem::directory_iterator())
                  .size(),
              1u);
}

TEST(PrivateProfileFile, AFileWithOtherNamesIsRewrittenInPlace) {
    test::TempDir dir;
    writeAll(dir / "q.ini", "[S]\nk=1\n");
    std::filesystem::create_hard_link(dir / "q.ini", dir / "other-name.ini");
    // Renaming a new file over q.ini would leave other-name.ini holding the old text, so the write
    // must go into the existing file.
    ASSERT_TRUE(writeProfileValue(dir / "q.ini", "S", "k", "2"));
    EXPECT_EQ(readAll(dir / "other-name.ini"), "[S]\nk=2\n");
    // Both names are still one file. (The C library of Windows counts every
    // file's names as 1, so the files speak for themselves.)
    writeAll(dir / "other-name.ini", "[S]\nk=3\n");
    // The text was written through the other name; seeing it here proves that the link was not
    // broken.
    EXPECT_EQ(readAll(dir / "q.ini"), "[S]\nk=3\n");
}

TEST(PrivateProfileFile, AFolderThatTakesNoNewFileStillLetsTheFileChange) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const auto folder = dir / "locked";
    fs::create_directory(folder);
    writeAll(folder / "q.ini", "[S]\nk=1\n");
    // Declared after `dir`, so it is destroyed first and the folder is open again before the
    // temporary folder goes, even if the test leaves early.
    test::ClosedFolder closed(folder);

    // No file can be added beside q.ini, so the change has to go into q.ini itself. A file that
    // does not exist yet has no such way out. Both results are kept and checked once the folder is
    // open again.
    const bool changed = writeProfileValue(folder / "q.ini", "S", "k", "2");
    const bool created = writeProfileValue(folder / "new.ini", "S", "k", "1");
    closed.reopen();

    EXPECT_TRUE(changed);
    EXPECT_EQ(readAll(folder / "q.ini"), "[S]\nk=2\n");
    EXPECT_FALSE(created);
    EXPECT_EQ(
        std::vector<fs::path>(fs::directory_iterator(folder), fs::directory_iterator()).size(), 1u);
}

TEST(PrivateProfileFile, WritesThroughALinkToItsTarget) {
    test::TempDir dir;
    writeAll(dir / "real.ini", "[S]\nk=1\n");
    std::error_code linkError;
    std::filesystem::create_symlink(dir / "real.ini", dir / "link.ini", linkError);
    // Creating symbolic links can need a special right, on Windows for example. The error_code
    // form reports that without throwing, and the test is then skipped.
    if (linkError) {
        GTEST_SKIP() << "no symbolic links here: " << linkError.message();
    }
    ASSERT_TRUE(writeProfileValue(dir / "link.ini", "S", "k", "2"));
    // Renaming over link.ini would put a plain file in its place and leave real.ini with the old
    // value.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(readAll(dir / "real.ini"), "[S]\nk=2\n");
}

TEST(PrivateProfileFile, AWriteThatCannotHappenChangesNothing) {
    test::TempDir dir;
    // The parent folders do not exist, and a failed write must not create them on the way.
    EXPECT_FALSE(writeProfileValue(dir / "no" / "such" / "dir.ini", "S", "k", "1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST(PrivateProfileFile, AReadOnlyFileIsLeftAlone) {
    test::TempDir dir;
    const auto path = dir / "ro.ini";
    writeAll(path, "[S]\nk=1\n");
    // No write permission for anyone: left alone even by an administrator,
    // whom the system would let write it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_FALSE(writeProfileValue(path, "S", "k", "2"));
    EXPECT_EQ(readAll(path), "[S]\nk=1\n");
}

// Writes the byte order mark and then two bytes for each unit: `S` (0x0053) becomes 53 00 in
// little-endian and 00 53 in big-endian. Units are not checked, so callers can also build text
// with unpaired surrogates.
std::string utf16(std::u16string_view units, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t u : units) {
        const auto hi = static_cast<char>(u >> 8);
        const auto lo = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

TEST(PrivateProfileEncoding, MarkedFilesReadAndWriteInTheirOwnEncoding) {
    struct Case {
        const char* name;
        std::string before;
        std::string after; // once PlaySpeed: is 5
    };
    const Case cases[] = {
        {"utf-8 mark", "\xEF\xBB\xBF[SPEED]\r\nPlaySpeed:=3\r\n",
         "\xEF\xBB\xBF[SPEED]\r\nPlaySpeed:=5\r\n"},
        {"utf-16 little-endian", utf16(u"[SPEED]\r\nPlaySpeed:=3\r\n", false),
         utf16(u"[SPEED]\r\nPlaySpeed:=5\r\n", false)},
        {"utf-16 big-endian", utf16(u"[SPEED]\r\nPlaySpeed:=3\r\n", true),
         utf16(u"[SPEED]\r\nPlaySpeed:=5\r\n", true)},
        {"utf-16 new key, other text kept",
         utf16(u"[SOUND]\r\nSoundFile:=Gl\u00f6ckchen \U0001F514.wav\r\n", false),
         utf16(u"[SOUND]\r\nSoundFile:=Gl\u00f6ckchen \U0001F514.wav\r\n\r\n[SPEED]\r\n"
               u"PlaySpeed:=5\r\n",
               false)},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto path = dir / "q.ini";
        writeAll(path, c.before);
        const FileText file = readProfileFile(path);
        // The new-key case has no 3 in its bytes and no PlaySpeed: to find, so the old value is
        // looked up only in the other cases.
        if (c.before.find("3") != std::string::npos) {
            EXPECT_EQ(findValue(file.text(), "SPEED", "PlaySpeed:"), "3") << c.name;
        }
        ASSERT_TRUE(writeProfileValue(path, "SPEED", "PlaySpeed:", "5")) << c.name;
        // Comparing raw bytes shows that the mark, the byte order and the CRLF breaks survive, and
        // that the new key is written in the file's encoding.
        EXPECT_EQ(readAll(path), c.after) << c.name;
    }
    // A UTF-16 value reads as UTF-8 text.
    EXPECT_EQ(
        findValue(decodeProfileText(utf16(u"[S]\nk=\u00e9\U0001F514\n", false)).text, "S", "k"),
        "\xC3\xA9\xF0\x9F\x94\x94");
}

// A write decodes the file and encodes it again, so whatever decoding dropped would be lost from
// parts nobody edited. That includes input with no proper UTF-8 form, such as unpaired surrogates
// or half a unit at the end. A mark counts only at the very start; later on, the same bytes are
// ordinary text.
TEST(PrivateProfileEncoding, DecodingThenEncodingGivesTheSameBytes) {
    const std::string cases[] = {
        "",
        "plain [S]\nk=1\n\xFF\xFE not at the start",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF\xFF\x80 junk after the mark",
        utf16(u"[S]\nk=1\n", false),
        // unpaired surrogates, a reversed pair, and an odd last byte
        utf16(u"\xD800x\xDC00\xDC00\xD800", false) + "\x41",
        utf16(u"\xDBFF\xDFFF\xD800", true),
        "\xFF\xFE",
        "\xFE\xFF\x01",
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(encodeProfileText(decodeProfileText(bytes)), bytes);
    }
}

} // namespace
} // namespace tess::profile
