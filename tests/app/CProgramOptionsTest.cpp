// The options dialog's rules, on its model.
#include "AssistantScene.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

namespace tess::test {
namespace {

// GoogleTest builds a fresh fixture for each test, so the scene exists before the test body runs
// and outlives the models made in it. A test sets appSettings() first and then calls opened(),
// because onInitDialog fills the controls from the settings.
class Options : public ::testing::Test {
  protected:
    CProgramOptions opened() {
        CProgramOptions o;
        o.onInitDialog();
        return o;
    }
    AssistantScene scene{{.controlHeld = true}};
};

TEST_F(Options, OpeningRepairsAnImpossibleSpeedForGood) {
    appSettings().PlaySpeed = 0;
    const CProgramOptions o = opened();
    EXPECT_EQ(o.controls.playSpeed, 2);
    EXPECT_EQ(o.controls.speedGroupText, "Play Speed        2  ");
    EXPECT_EQ(appSettings().PlaySpeed, 2) << "even if the dialog is then cancelled";
}

TEST_F(Options, PlayAgainAndPlayTimeHangTogether) {
    appSettings().AlwaysPlayAgain = false;
    appSettings().PlayTime = 3;
    CProgramOptions o = opened();
    EXPECT_FALSE(o.controls.playTimeEnabled);

    // The tests play the toolkit's part: they write the control's new state into controls and then
    // call its handler, which updates the dependent controls.
    o.controls.alwaysPlayAgain = true;
    o.onPlayAgainClicked();
    EXPECT_TRUE(o.controls.playTimeEnabled);
    EXPECT_EQ(o.controls.playTime, 3);

    o.controls.alwaysPlayAgain = false;
    o.onPlayAgainClicked();
    EXPECT_FALSE(o.controls.playTimeEnabled);
    // Unchecking overwrites the selection with entry 6, so checking the box again further down
    // keeps 6 and does not bring back the 3.
    EXPECT_EQ(o.controls.playTime, 6) << "Never Stop";

    o.controls.alwaysPlayAgain = true;
    o.onPlayAgainClicked();
    EXPECT_EQ(o.controls.playTime, 6);

    // The rule also runs the other way: choosing a limited time checks the play-again box by
    // itself.
    o.controls.alwaysPlayAgain = false;
    o.controls.playTime = 2; // "4 hour"
    o.onPlayTimeChanged();
    EXPECT_TRUE(o.controls.alwaysPlayAgain);
}

TEST_F(Options, TheSoundControlsFollowTheirCheckBox) {
    appSettings().PlaySoundOnStart = true;
    appSettings().SoundFile = "chime.wav";
    CProgramOptions o = opened();
    EXPECT_TRUE(o.controls.soundControlsEnabled);
    o.onPlay();
    ASSERT_EQ(scene.host().playedSounds().size(), 1u);
    EXPECT_EQ(scene.host().playedSounds()[0],
              (scene.settingsFile().parent_path() / "chime.wav").string());

    o.controls.soundFile.clear();
    o.onPlay();
    // The count is still the 1 from the first onPlay.
    EXPECT_EQ(scene.host().playedSounds().size(), 1u) << "an empty file name plays nothing";

    o.controls.playSoundOnStart = false;
    o.onSoundClicked();
    EXPECT_FALSE(o.controls.soundControlsEnabled);

    scene.host().fileChoice = "/music/bell.wav";
    o.onBrowse();
    EXPECT_EQ(o.controls.soundFile, "/music/bell.wav");
    EXPECT_FALSE(o.controls.playSoundOnStart) << "browsing checks nothing";
}

TEST_F(Options, DefaultThenOkWritesTheDefaultsAndAnUnlistedTimeAsNone) {
    // 9 matches no entry of the list, so the dialog opens with no selection and OK stores -1.
    // loadSettings() then reads the settings back, so the checks see what was saved and not just
    // what is in memory.
    appSettings().PlayTime = 9;
    appSettings().AlwaysPlayAgain = false;
    appSettings().PlaySpeed = 8;
    CProgramOptions o = opened();
    EXPECT_EQ(o.controls.playTime, CProgramOptions::kNoSelection);
    EXPECT_TRUE(o.onOk());
    loadSettings();
    EXPECT_EQ(appSettings().PlayTime, -1);
    EXPECT_TRUE(appSettings().AlwaysPlayAgain) << "a limited play time plays on";

    CProgramOptions d = opened();
    d.onDefault();
    EXPECT_EQ(d.controls.playSpeed, 2);
    EXPECT_EQ(d.controls.playTime, 6);
    EXPECT_EQ(d.controls.soundFile, "Quorvanta.wav");
    EXPECT_TRUE(d.onOk());
    loadSettings();
    AppSettings defaults;
    // The whole settings object is compared, so a field that Default leaves changed fails here
    // too.
    EXPECT_EQ(appSettings(), defaults);
}

} // namespace
} // namespace tess::test
