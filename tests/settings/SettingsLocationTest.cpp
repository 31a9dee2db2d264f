#include "settings/SettingsLocation.h"

#include "settings/CConfig.h"
#include "tests/settings/ClosedFolder.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tess {
namespace {

namespace fs = std::filesystem;

// A folder that can never be written, for root too: its path runs through a
// plain file.
fs::path unwritableFolder(const test::TempDir& dir) {
    const fs::path file = dir / "plain-file";
    std::ofstream(file) << "x";
    return file / "program";
}

TEST(SettingsLocation, StaysBesideTheProgramOrMovesToTheUsersFolder) {
    test::TempDir dir;
    const fs::path programFolder = dir / "program";
    fs::create_directories(programFolder);
    const std::string beside = (programFolder / "Quorvanta.ini").string();
    const std::string blocked = (unwritableFolder(dir) / "Quorvanta.ini").string();
    const std::string user = (dir / "config" / "tessarine").string();

    // Writable program folder: nothing moves, no user folder is made.
    EXPECT_EQ(chooseSettingsFile(beside, user), beside);
    EXPECT_FALSE(fs::exists(user));

    // Program folder not writable: the user's folder is made and used.
    EXPECT_EQ(chooseSettingsFile(blocked, user), (fs::path(user) / "Quorvanta.ini").string());
    EXPECT_TRUE(fs::is_directory(user));

    // Neither writable, or no user folder known: the file stays where it is
    // read from.
    const std::string blockedUser = (unwritableFolder(dir) / "tessarine").string();
    EXPECT_EQ(chooseSettingsFile(blocked, blockedUser), blocked);
    EXPECT_EQ(chooseSettingsFile(blocked, ""), blocked);
}

// An installed program's folder (Program Files, /usr/bin) takes no new file
// from the player; the settings then go to the user's folder and are saved
// there, administrator or not.
TEST(SettingsLocation, AProgramFolderClosedToNewFilesSendsTheSettingsToTheUsersFolder) {
    test::TempDir dir;
    const fs::path programFolder = dir / "program";
    fs::create_directories(programFolder);
    const fs::path user = dir / "config" / "Tessarine";
    test::ClosedFolder closed(programFolder);
    const std::string chosen =
        chooseSettingsFile((programFolder / "Quorvanta.ini").string(), user.string());
    EXPECT_EQ(chosen, (user / "Quorvanta.ini").string());
    EXPECT_TRUE(CConfig(chosen).writeInt("SPEED", "PlaySpeed:", 4));
    EXPECT_EQ(CConfig(chosen).getInt("SPEED", "PlaySpeed:", 2), 4);
    EXPECT_FALSE(fs::exists(programFolder / "Quorvanta.ini"));
}

// The file beside the program (the player's own from before the folder was
// closed, or an administrator's) is where the user's file starts from, once:
// later changes beside the program do not undo the player's own.
TEST(SettingsLocation, TheFileBesideTheProgramIsCarriedOverOnce) {
    test::TempDir dir;
    const fs::path programFolder = dir / "program";
    fs::create_directories(programFolder);
    const fs::path beside = programFolder / "Quorvanta.ini";
    std::ofstream(beside) << "[SPEED]\nPlaySpeed:=7\n[SOUND]\nSoundFile:=chime.wav\n";
    const fs::path user = dir / "config" / "tessarine";
    test::ClosedFolder closed(programFolder);

    const std::string chosen = chooseSettingsFile(beside.string(), user.string());
    ASSERT_EQ(chosen, (user / "Quorvanta.ini").string());
    EXPECT_EQ(CConfig(chosen).getInt("SPEED", "PlaySpeed:", 2), 7);
    EXPECT_EQ(CConfig(chosen).getString("SOUND", "SoundFile:", ""), "chime.wav");
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 1)
        << "nothing but the settings file is left in the user's folder";

    EXPECT_TRUE(CConfig(chosen).writeInt("SPEED", "PlaySpeed:", 3));
    closed.reopen();
    std::ofstream(beside) << "[SPEED]\nPlaySpeed:=9\n";
    test::ClosedFolder closedAgain(programFolder);
    EXPECT_EQ(chooseSettingsFile(beside.string(), user.string()), chosen);
    EXPECT_EQ(CConfig(chosen).getInt("SPEED", "PlaySpeed:", 2), 3);
}

TEST(SettingsLocation, TheChosenFileIsTheOneTheStoreWrites) {
    test::TempDir dir;
    const std::string chosen = (dir / "Quorvanta.ini").string();
    useSettingsFile(chosen);
    EXPECT_EQ(CConfig().path(), chosen);
    EXPECT_TRUE(CConfig().writeInt("SPEED", "PlaySpeed:", 7));
    EXPECT_EQ(CConfig(chosen).getInt("SPEED", "PlaySpeed:", 2), 7);
    useSettingsFile({});
    EXPECT_TRUE(chosenSettingsFile().empty());
}

TEST(SettingsLocation, WritableDirectoryIsTriedNotGuessed) {
    test::TempDir dir;
    EXPECT_TRUE(isWritableDirectory(dir.path().string()));
    EXPECT_FALSE(isWritableDirectory(unwritableFolder(dir).string()));
    EXPECT_FALSE(isWritableDirectory((dir / "missing").string()));
    EXPECT_FALSE(isWritableDirectory(""));
    // The probe leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace tess
