/*
 * Runs the settings store against real files in a temporary folder, with a fake platform supplying
 * the path of the executable. Typical tests write raw text to the settings file, load it into the
 * process-wide settings, then compare those, or save changed values and compare the bytes on disk.
 * Since the settings are shared by the whole process, the fixture resets them before and after a
 * test. Several tests also reset between a save and the reload, so that the values checked can
 * only have come from the file.
 */
#include "settings/SettingsStore.h"

#include "platform/fake/FakePlatform.h"
#include "settings/AppSettings.h"
#include "settings/CConfig.h"
#include "settings/Paths.h"
#include "settings/PlayTime.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace tess {
namespace {

// Binary mode keeps carriage returns, zero bytes and encoding marks as they are on disk, which the
// byte comparisons rely on. A file that cannot be opened reads as empty text.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on disk before the next call reads it.
void writeAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fixture that is missing gives empty text, so the failure shows up in the test that compares
// it, not here.
std::string fixture(const std::string& name) {
    return readAll(std::filesystem::path(TESS_TEST_DATA_DIR) / "settings" / name);
}

// The program "runs" from a fresh temporary folder, so its settings file is
// <folder>/Quorvanta.ini.
class SettingsStore : public ::testing::Test {
  protected:
    // The executable's path has to be set before a test looks for the settings file, because the
    // default location is derived from it. The executable itself is never created; only its folder
    // matters.
    SettingsStore() : install_(fake_.platform) {
        fake_.process.executable = (dir_ / "tessarine").string();
        resetAppSettings();
    }
    // Keeps one test's values from reaching the next. The body runs while the folder and the fake
    // platform still exist.
    ~SettingsStore() override { resetAppSettings(); }

    std::filesystem::path ini() const { return dir_ / "Quorvanta.ini"; }

    // The order of these members matters: the platform must exist before it is installed, and in
    // destruction it is uninstalled before it goes away, with the folder removed last.
    test::TempDir dir_;
    platform::fake::FakePlatform fake_;
    platform::ScopedInstall install_;
};

TEST_F(SettingsStore, TheFileLiesBesideTheExecutable) {
    EXPECT_EQ(CConfig().path(), ini().string());
    EXPECT_EQ(getModuleDirectory(), dir_.path().string());

    // Passing the path rules explicitly lets both spellings be checked on either platform. The
    // file name replaces whatever follows the last separator; the separator stays, so a program in
    // the root gives a path in the root, and a bare name gives a bare name.
    EXPECT_EQ(settingsFilePath("C:\\Games\\Tess\\tess.exe", kWindowsPathRules),
              "C:\\Games\\Tess\\Quorvanta.ini");
    EXPECT_EQ(settingsFilePath("/opt/tess/tess", kPosixPathRules), "/opt/tess/Quorvanta.ini");
    EXPECT_EQ(settingsFilePath("/tess", kPosixPathRules), "/Quorvanta.ini");
    EXPECT_EQ(settingsFilePath("tess", kPosixPathRules), "Quorvanta.ini");

    // Unlike the settings path, the directory comes back without its closing separator, and is
    // empty when the path names no folder.
    EXPECT_EQ(getModuleDirectory("C:\\Games\\Tess\\tess.exe", kWindowsPathRules),
              "C:\\Games\\Tess");
    EXPECT_EQ(getModuleDirectory("tess.exe", kWindowsPathRules), "");
    EXPECT_EQ(getModuleDirectory("/opt/tess/tess", kPosixPathRules), "/opt/tess");
    EXPECT_EQ(getModuleDirectory("tess", kPosixPathRules), "");
}

TEST_F(SettingsStore, NoFileGivesTheDefaultsAndCreatesNothing) {
    // Values other than the defaults are put in first, so the test fails if loading leaves old
    // values standing when there is no file.
    appSettings().PlaySpeed = 9;
    appSettings().SoundFile = "x";
    loadSettings();
    const AppSettings& s = appSettings();
    EXPECT_EQ(s.PlaySpeed, 2);
    EXPECT_TRUE(s.AlwaysHint);
    EXPECT_FALSE(s.MinimizeToTray);
    EXPECT_TRUE(s.AlwaysOnTop);
    EXPECT_TRUE(s.AlwaysPlayAgain);
    EXPECT_EQ(s.PlayTime, 6);
    EXPECT_FALSE(s.PlaySoundOnStart);
    EXPECT_EQ(s.SoundFile, "Quorvanta.wav");
    EXPECT_TRUE(s.NewGameWhenStuck);
    EXPECT_FALSE(s.Read80Pieces);
    EXPECT_FALSE(std::filesystem::exists(ini()));
}

// The whole settings object is compared, so a case also fails when loading disturbs a field its
// text does not mention.
struct LoadCase {
    const char* file;
    AppSettings expected;
};

TEST_F(SettingsStore, LoadingNormalisesSpeedAndPlayAgain) {
    const AppSettings d;
    // Builds an expectation from the defaults plus the given change, so a case states just what
    // its text should alter.
    auto with = [&](auto change) {
        AppSettings s = d;
        change(s);
        return s;
    };
    // Speeds 1 to 10 are kept; 0, 11, -3 and an empty value all give the default 2.
    // AlwaysPlayAgain=0 survives only with a play time that has no limit: 6 and 9 keep it off,
    // while 3 and -1 turn it on again, which is why those two cases expect nothing but the
    // PlayTime change.
    const std::vector<LoadCase> cases = {
        {"[SPEED]\nPlaySpeed:=0\n", d},
        {"[SPEED]\nPlaySpeed:=11\n", d},
        {"[SPEED]\nPlaySpeed:=-3\n", d},
        {"[SPEED]\nPlaySpeed:=1\n", with([](AppSettings& s) { s.PlaySpeed = 1; })},
        {"[SPEED]\nPlaySpeed:=10\n", with([](AppSettings& s) { s.PlaySpeed = 10; })},
        {"[SPEED]\nPlaySpeed:=\n", d},
        {"[AUTO-PLAY]\nPlayTime:=3\nAlwaysPlayAgain:=0\n",
         with([](AppSettings& s) { s.PlayTime = 3; })},
        {"[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n",
         with([](AppSettings& s) { s.AlwaysPlayAgain = false; })},
        {"[AUTO-PLAY]\nPlayTime:=9\nAlwaysPlayAgain:=0\n", with([](AppSettings& s) {
             // An index past the end of the list is kept as read, not pulled back to 6, and counts
             // as unlimited.
             s.PlayTime = 9;
             s.AlwaysPlayAgain = false;
         })},
        {"[AUTO-PLAY]\nPlayTime:=-1\nAlwaysPlayAgain:=0\n",
         with([](AppSettings& s) { s.PlayTime = -1; })},
        {"[GENERAL]\nMinimizeToTray:=5\nAlwaysOnTop:=abc\n", with([](AppSettings& s) {
             // Switches are read as numbers: 5 is not zero and so is on, while text without digits
             // reads as 0 and turns off a switch that is on by default.
             s.MinimizeToTray = true;
             s.AlwaysOnTop = false;
         })},
        {"[general]\nalwayshint:=0\n[Game]\nNEWSTUCK=0\n", with([](AppSettings& s) {
             // Section and key names match whatever their case.
             s.AlwaysHint = false;
             s.NewGameWhenStuck = false;
         })},
        {"[GAME]\nRead80Pieces=1\n", with([](AppSettings& s) { s.Read80Pieces = true; })},
        {"[GAME]\nRead80Pieces:=1\nread80pieces=abc\n", d},
        {"[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=\n", with([](AppSettings& s) {
             // A key that is present but empty gives an empty sound name; the default name is for
             // a missing key.
             s.PlaySoundOnStart = true;
             s.SoundFile = "";
         })},
        // The key names are exact: the old key without the 2, and keys
        // without their colon, are other keys.
        {"[SOUND]\nPlaySoundOnStart:=1\n[SPEED]\nPlaySpeed=5\n", d},
    };
    for (const auto& c : cases) {
        writeAll(ini(), c.file);
        resetAppSettings();
        loadSettings();
        EXPECT_EQ(appSettings(), c.expected) << c.file;
    }
}

TEST_F(SettingsStore, RoundTripKeepsUnrelatedLinesAndComments) {
    writeAll(ini(), fixture("roundtrip.ini"));
    loadSettings();
    AppSettings loaded = appSettings();
    EXPECT_EQ(loaded.PlaySpeed, 4);
    EXPECT_FALSE(loaded.AlwaysHint);
    EXPECT_TRUE(loaded.MinimizeToTray);
    EXPECT_EQ(loaded.SoundFile, "My Sounds/ding.wav");

    loaded.PlaySpeed = 7;
    loaded.AlwaysHint = true;
    loaded.PlayTime = 2;
    loaded.SoundFile = "chime.wav";
    loaded.NewGameWhenStuck = false;
    loaded.Read80Pieces = true;
    // Saving edits the text already on disk, so the expected fixture covers untouched lines as
    // well as the changed values.
    ASSERT_TRUE(saveSettings(loaded));
    EXPECT_EQ(readAll(ini()), fixture("roundtrip.expected.ini"));

    resetAppSettings();
    loadSettings();
    EXPECT_EQ(appSettings(), loaded);
}

TEST_F(SettingsStore, SavingToNoFileWritesTheKeysInOrder) {
    AppSettings values;
    values.PlaySpeed = 3;
    values.MinimizeToTray = true;
    values.PlayTime = -1;
    values.AlwaysPlayAgain = false;
    values.SoundFile = "C:\\Sounds\\ding.wav";
    ASSERT_TRUE(saveSettings(values));
    EXPECT_EQ(readAll(ini()), fixture("fresh.expected.ini"));

    loadSettings();
    // PlayTime -1 is "limited", so playing again is switched back on.
    values.AlwaysPlayAgain = true;
    EXPECT_EQ(appSettings(), values);
}

TEST_F(SettingsStore, JunkNeverCostsTheUserTheirOtherKeys) {
    // The original bytes are kept to compare with the saved file piece by piece.
    const std::string junk = fixture("junk.ini");
    writeAll(ini(), junk);
    loadSettings();
    EXPECT_EQ(appSettings().PlaySpeed, 9);
    EXPECT_TRUE(appSettings().AlwaysHint);

    AppSettings values = appSettings();
    values.PlaySpeed = 5;
    ASSERT_TRUE(saveSettings(values));
    const std::string saved = readAll(ini());
    EXPECT_EQ(CConfig(ini().string()).getString("USER", "mine", ""), "keep me");
    // Everything before the one rewritten value is byte for byte as it was.
    const std::size_t speedValue = junk.find("PlaySpeed:=") + 11;
    // The offset is where the value starts: the 11 added above is the length of "PlaySpeed:=".
    EXPECT_EQ(saved.substr(0, speedValue), junk.substr(0, speedValue));
    // and so is everything after that line.
    const std::string tail = junk.substr(junk.find('\n', speedValue));
    // The tail is searched for, not expected at a fixed offset, because a new value may differ in
    // length and keys may be added after it. It must still occur in one piece.
    EXPECT_NE(saved.find(tail), std::string::npos);

    resetAppSettings();
    loadSettings();
    EXPECT_EQ(appSettings(), values);
}

TEST_F(SettingsStore, AFileThatCannotBeReadGivesDefaultsAndIsNotOverwritten) {
    writeAll(ini(), "[SPEED]\nPlaySpeed:=5\n");
    // Growing the file keeps its first bytes and fills the rest with zeros, so a valid PlaySpeed
    // of 5 still stands at the front. The load must give the defaults all the same, not a partly
    // read file.
    std::filesystem::resize_file(ini(), 64u * 1024u * 1024u); // sparse
    loadSettings();
    EXPECT_EQ(appSettings(), AppSettings{});

    AppSettings values;
    values.PlaySpeed = 8;
    // Saving has to fail here: writing from text that could not be read would lose the user's
    // lines.
    EXPECT_FALSE(saveSettings(values));
    EXPECT_EQ(std::filesystem::file_size(ini()), 64u * 1024u * 1024u);
    std::ifstream in(ini(), std::ios::binary);
    // 21 is the length of the two original lines, 8 and 13 bytes with their line ends; reading
    // only those avoids loading 64 MiB.
    std::string head(21, '\0');
    in.read(head.data(), 21);
    EXPECT_EQ(head, "[SPEED]\nPlaySpeed:=5\n");
}

TEST_F(SettingsStore, ConfigReadsAndWritesSingleKeys) {
    CConfig config;
    // With no file yet, the caller's fallback is returned; the first write below creates the file.
    EXPECT_EQ(config.getInt("A", "n", 42), 42);
    EXPECT_EQ(config.getString("A", "s", "dflt"), "dflt");
    ASSERT_TRUE(config.writeInt("A", "n", -17));
    ASSERT_TRUE(config.writeString("A", "s", "  spaced  "));
    EXPECT_EQ(config.getInt("A", "n", 42), -17);
    // White space around a value is not kept by the file format.
    EXPECT_EQ(config.getString("A", "s", "dflt"), "spaced");
    // The number is stored as plain text, so it can be read as a string too, and "a" and "N" find
    // what was written under "A" and "n".
    EXPECT_EQ(config.getString("a", "N", ""), "-17");

    // Nothing is cached: a change by someone else shows at the next read.
    writeAll(ini(), "[A]\nn=5\n");
    EXPECT_EQ(config.getInt("A", "n", 42), 5);
}

TEST_F(SettingsStore, OneLoadReadsOneVersionOfTheFile) {
    writeAll(ini(), "[SPEED]\nPlaySpeed:=4\n[GAME]\nnewstuck=0\n");
    const CConfig::Reading reading = CConfig().read();
    // Replaced between two look-ups of the same batch: the batch keeps what it
    // read.
    writeAll(ini(), "[SPEED]\nPlaySpeed:=7\n");
    EXPECT_EQ(reading.getInt("SPEED", "PlaySpeed:", 2), 4);
    // The replacement has no GAME section, so a second read of the file would give the fallback 1
    // instead of 0.
    EXPECT_EQ(reading.getInt("GAME", "newstuck", 1), 0);
    EXPECT_EQ(CConfig().getInt("SPEED", "PlaySpeed:", 2), 7);
}

TEST_F(SettingsStore, MarkedAndUtf16FilesLoadAndSaveInTheirOwnEncoding) {
    // The first section right after the mark is read, and a save keeps the
    // mark and the encoding (the value has been changed from 3 to 6).
    struct Case {
        const char* name;
        std::string mark;
        bool utf16;
    };
    const Case cases[] = {
        {"utf-8 with mark", "\xEF\xBB\xBF", false},
        {"utf-16 little-endian", "\xFF\xFE", true},
    };
    const std::string text = "[SPEED]\r\nPlaySpeed:=3\r\n[GENERAL]\r\nAlwaysHint:=0\r\n";
    // Widening by a zero byte after each character is valid UTF-16 little-endian for ASCII text
    // only, which the sample keeps to: "[" becomes 5B 00. The mark is already in its final bytes
    // and is copied as it is.
    auto encode = [](const Case& c, const std::string& t) {
        std::string out = c.mark;
        for (const char ch : t) {
            out.push_back(ch);
            if (c.utf16) {
                out.push_back('\0');
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        writeAll(ini(), encode(c, text));
        resetAppSettings();
        loadSettings();
        EXPECT_EQ(appSettings().PlaySpeed, 3) << c.name;
        EXPECT_FALSE(appSettings().AlwaysHint) << c.name;

        AppSettings values = appSettings();
        values.PlaySpeed = 6;
        ASSERT_TRUE(saveSettings(values)) << c.name;
        const std::string saved = readAll(ini());
        std::string expected = text;
        expected.replace(expected.find("=3"), 2, "=6");
        // Only the start is compared, since the save may append keys that the sample lacks. A mark
        // that was dropped or a change of encoding would already differ within this part.
        EXPECT_EQ(saved.substr(0, encode(c, expected).size()), encode(c, expected)) << c.name;
        resetAppSettings();
        loadSettings();
        EXPECT_EQ(appSettings(), values) << c.name;
    }
}

TEST_F(SettingsStore, AnUnclosedHeaderDoesNotHideTheRealSection) {
    writeAll(ini(), "[GENERAL\nAlwaysHint:=1\n[GENERAL]\nAlwaysHint:=0\n");
    loadSettings();
    // If the unclosed line opened a section, its AlwaysHint of 1 would be found first and this
    // would be true.
    EXPECT_FALSE(appSettings().AlwaysHint);
    AppSettings values = appSettings();
    values.AlwaysHint = true;
    ASSERT_TRUE(saveSettings(values));
    resetAppSettings();
    loadSettings();
    EXPECT_TRUE(appSettings().AlwaysHint);
    // The save must change the second AlwaysHint, from 0 to 1, and leave the broken line alone.
    // The keys missing from the section follow directly after it, hence the start of the next key
    // name.
    const std::string head = "[GENERAL\nAlwaysHint:=1\n[GENERAL]\nAlwaysHint:=1\nMinimize";
    EXPECT_EQ(readAll(ini()).substr(0, head.size()), head);
}

// The file changes under the program between the load at start-up and the
// save from the options dialog.
TEST_F(SettingsStore, AFileDeletedBeforeTheSaveIsWrittenAnewWithEveryValue) {
    writeAll(ini(), "[SPEED]\nPlaySpeed:=4\n[USER]\nmine=1\n");
    loadSettings();
    AppSettings values = appSettings();
    values.AlwaysOnTop = false;
    std::filesystem::remove(ini());

    ASSERT_TRUE(saveSettings(values));
    resetAppSettings();
    loadSettings();
    EXPECT_EQ(appSettings(), values);
    // 4 was only ever in the deleted file and in memory, so the save must write all values, not
    // just the one that changed.
    EXPECT_EQ(appSettings().PlaySpeed, 4);
}

TEST_F(SettingsStore, AFileMadeReadOnlyBeforeTheSaveIsLeftAsItWas) {
    const std::string before = "[SPEED]\nPlaySpeed:=4\n";
    writeAll(ini(), before);
    loadSettings();
    AppSettings values = appSettings();
    values.PlaySpeed = 9;
    // Replaces the permissions with read access alone, taking away the owner's right to write.
    std::filesystem::permissions(ini(), std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read);

    EXPECT_FALSE(saveSettings(values)); // reported, so the caller can say so
    EXPECT_EQ(readAll(ini()), before);
    // One entry in the folder means the failed save left no temporary file beside the settings.
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(dir_.path()),
                                                 std::filesystem::directory_iterator())
                  .size(),
              1u);
    resetAppSettings();
    loadSettings();
    EXPECT_EQ(appSettings().PlaySpeed, 4);
}

TEST_F(SettingsStore, StartupSoundIsFoundBesideTheExecutable) {
    struct Case {
        bool enabled;
        const char* file;
        std::vector<std::string> played;
    };
    // In the platform's own spelling: the folder is joined with its
    // separator, and a name is absolute by its rules.
    const PathRules& rules = nativePathRules();
    // The folder ends in a separator here, so the expected paths are made by plain joining.
    const std::string exeDir = dir_.path().string() + rules.separator;
    const std::string absolute =
        rules.driveLetters ? "C:\\Media\\x.wav" : "/usr/share/sounds/x.wav";
    // The doubled separator must reach the player unchanged: the name is joined to the folder, not
    // tidied.
    const std::string sub = std::string("sounds") + rules.separator + rules.separator + "ding.wav";
    // The cases borrow pointers from the two strings above, which therefore have to outlive them.
    // An empty name plays nothing even with the sound enabled.
    const std::vector<Case> cases = {
        {true, "Quorvanta.wav", {exeDir + "Quorvanta.wav"}},
        {true, sub.c_str(), {exeDir + sub}},
        {true, absolute.c_str(), {absolute}},
        {true, "", {}},
        {false, "Quorvanta.wav", {}},
    };
    for (const auto& c : cases) {
        // The fake host collects the sounds played, so the list is emptied to keep an earlier case
        // out of the comparison.
        fake_.host.playedSounds.clear();
        appSettings().PlaySoundOnStart = c.enabled;
        appSettings().SoundFile = c.file;
        playStartupSound();
        EXPECT_EQ(fake_.host.playedSounds, c.played) << c.file;
    }
}

TEST(PlayTimes, ListAndLimits) {
    ASSERT_EQ(kPlayTimes.size(), 7u);
    EXPECT_EQ(kPlayTimes[0].text, "1 hour");
    EXPECT_EQ(kPlayTimes[6].text, "Never Stop");
    // Indexes run from 0 to 6: the first is one hour, 3,600 seconds in milliseconds, and index 5
    // is 24 hours. The last entry has no limit, and neither has an index outside the list, so a
    // value straight from the file can be passed without a range check.
    EXPECT_EQ(playTimeLimitMs(0), 3'600'000u);
    EXPECT_EQ(playTimeLimitMs(5), 86'400'000u);
    EXPECT_EQ(playTimeLimitMs(6), std::nullopt);
    EXPECT_EQ(playTimeLimitMs(9), std::nullopt);
    EXPECT_EQ(playTimeLimitMs(-1), std::nullopt);
}

} // namespace
} // namespace tess
