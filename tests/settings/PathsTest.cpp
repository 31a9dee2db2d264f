/*
 * Checks how combinePath joins a directory and a file name, using tables of inputs and exact
 * results. The path rules are an argument, so the Windows and the POSIX tables both run on
 * whichever platform builds the tests.
 */
#include "settings/Paths.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess {
namespace {

struct CombineCase {
    const char* directory;
    const char* file;
    const char* expected;
};

// A drive letter makes the file name stand alone, even without a backslash after it (`d:x.wav`).
// Runs of separators shrink to one in the directory only; the file name keeps its own slashes, so
// `Sounds/ding.wav` comes out unchanged.
TEST(CombinePath, WindowsRules) {
    const std::vector<CombineCase> cases = {
        {"C:/Games//App", "Sounds\\ding.wav", "C:\\Games\\App\\Sounds\\ding.wav"},
        {"C:\\Any\\Where", "D:\\x.wav", "D:\\x.wav"},
        {"C:\\Any", "d:x.wav", "d:x.wav"},
        // No drive: still relative to the directory, leading backslash and all.
        {"C:\\App", "\\snd\\x.wav", "C:\\App\\\\snd\\x.wav"},
        {"C:\\App\\\\\\", "x.wav", "C:\\App\\x.wav"},
        {"C:\\App", "Sounds/ding.wav", "C:\\App\\Sounds/ding.wav"},
        {"C:\\App", "noext", "C:\\App\\noext"},
        {"C:\\App", "a.b.wav", "C:\\App\\a.b.wav"},
        {"C:\\App", "", "C:\\App\\"},
        {"", "x.wav", "\\x.wav"},
        {"\\\\server\\share", "x.wav", "\\server\\share\\x.wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(combinePath(c.directory, c.file, kWindowsPathRules), c.expected)
            << c.directory << " + " << c.file;
    }
}

// Here a leading slash, not a drive letter, makes the name absolute, so `C:x.wav` is an ordinary
// relative name.
TEST(CombinePath, PosixRules) {
    const std::vector<CombineCase> cases = {
        {"/Games//App", "Sounds/ding.wav", "/Games/App/Sounds/ding.wav"},
        // An absolute name (a file chosen anywhere) is used as it stands.
        {"/Any/Where", "/x.wav", "/x.wav"},
        {"/App", "/snd/x.wav", "/snd/x.wav"},
        {"/App///", "x.wav", "/App/x.wav"},
        // A backslash is an ordinary character here.
        {"/App", "Sounds\\ding.wav", "/App/Sounds\\ding.wav"},
        {"/App", "C:x.wav", "/App/C:x.wav"},
        {"/App", ".hidden", "/App/.hidden"},
        {"/App", "noext", "/App/noext"},
        {"", "x.wav", "/x.wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(combinePath(c.directory, c.file, kPosixPathRules), c.expected)
            << c.directory << " + " << c.file;
    }
}

} // namespace
} // namespace tess
