/*
 * Runs the debug log against real files in a temporary directory and compares the whole file text.
 * The log finds its place through the fake process's executable path, so changing that path moves
 * the log. Its state outlives a single test, so the fixture resets it before and after each one; a
 * reset in mid-test stands for a new run.
 */
#include "input/DebugLog.h"

#include "platform/fake/FakePlatform.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace tess {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    // Text mode, as the log writes it: line ends are "\r\n" on Windows.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugLogTest : public ::testing::Test {
  protected:
    DebugLogTest() : install_(fake_.platform) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("tess-debuglog-") + info->name() + "-" +
                                            std::to_string(fake_.process.random()));
        // Clears what an interrupted earlier run may have left under the same name, so that each
        // test begins without a log file.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fake_.process.executable = (dir_ / "tessarine").string();
        resetDebugLogState();
    }
    ~DebugLogTest() override {
        resetDebugLogState();
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path logFile() const { return dir_ / "tessarine-debug.log"; }

    platform::fake::FakePlatform fake_;
    // Must stay declared after fake_: it is built from fake_.platform and is destroyed first.
    platform::ScopedInstall install_;
    fs::path dir_;
};

TEST_F(DebugLogTest, LivesBesideTheExecutable) {
    EXPECT_EQ(fs::path(debugLogPath()), logFile());
}

TEST_F(DebugLogTest, FirstLineOfARunReplacesTheOldFileAndLaterLinesAppend) {
    std::ofstream(logFile()) << "from the last run\n";

    appendDebugLog("case 0x%x: return 'new lett %d' ; %s", 0xbeefu, 1, ",1,2,0,-1");
    appendDebugLog("second %s", "line");
    EXPECT_EQ(readFile(logFile()), "case 0xbeef: return 'new lett 1' ; ,1,2,0,-1\nsecond line\n");

    // A new run starts a fresh file again.
    resetDebugLogState();
    appendDebugLog("next run");
    EXPECT_EQ(readFile(logFile()), "next run\n");
}

TEST_F(DebugLogTest, LongLinesAreCutAt65535Characters) {
    const std::string longText(70000, 'x');
    appendDebugLog("%s", longText.c_str());
    // The newline comes on top of the limit, so 70000 characters leave 65535 plus one line end.
    EXPECT_EQ(readFile(logFile()), std::string(65535, 'x') + "\n");
}

TEST_F(DebugLogTest, AnUnwritableLogIsSkippedQuietly) {
    fake_.process.executable = (dir_ / "missing" / "tessarine").string();
    appendDebugLog("nowhere to go");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    // The failed first line still marks the run as started, although it created neither file nor
    // directory.
    EXPECT_TRUE(debugLogState().started);

    // The run goes on; once the place exists again, lines arrive.
    fake_.process.executable = (dir_ / "tessarine").string();
    appendDebugLog("arrives");
    EXPECT_EQ(readFile(logFile()), "arrives\n");
}

} // namespace
} // namespace tess
