#include "settings/SettingsLocation.h"

#include "settings/CConfig.h"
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
