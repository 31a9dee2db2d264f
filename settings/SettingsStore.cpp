#include "settings/SettingsStore.h"

#include "platform/Platform.h"
#include "settings/CConfig.h"
#include "settings/Paths.h"
#include "settings/PlayTime.h"

namespace tess {

namespace {

// Section and key names as they stand in the file; most keys end in a colon.
constexpr const char* kSpeed = "SPEED";
constexpr const char* kGeneral = "GENERAL";
constexpr const char* kAutoPlay = "AUTO-PLAY";
constexpr const char* kSound = "SOUND";
constexpr const char* kGame = "GAME";

constexpr const char* kPlaySpeed = "PlaySpeed:";
constexpr const char* kAlwaysHint = "AlwaysHint:";
constexpr const char* kMinimizeToTray = "MinimizeToTray:";
constexpr const char* kAlwaysOnTop = "AlwaysOnTop:";
constexpr const char* kAlwaysPlayAgain = "AlwaysPlayAgain:";
constexpr const char* kPlayTime = "PlayTime:";
constexpr const char* kPlaySoundOnStart = "PlaySoundOnStart2:";
constexpr const char* kSoundFile = "SoundFile:";
constexpr const char* kNewGameWhenStuck = "newstuck";
constexpr const char* kRead80Pieces = "Read80Pieces";

constexpr const char* kDefaultSoundFile = "Quorvanta.wav";

} // namespace

void loadSettings() {
    // One reading for all nine keys: a file replaced during the load gives
    // either its old values or its new ones, never a mix.
    const CConfig::Reading config = CConfig().read();
    AppSettings& s = appSettings();
    s.PlaySpeed = config.getInt(kSpeed, kPlaySpeed, 2);
    s.AlwaysHint = config.getInt(kGeneral, kAlwaysHint, 1) != 0;
    s.MinimizeToTray = config.getInt(kGeneral, kMinimizeToTray, 0) != 0;
    s.AlwaysOnTop = config.getInt(kGeneral, kAlwaysOnTop, 1) != 0;
    s.AlwaysPlayAgain = config.getInt(kAutoPlay, kAlwaysPlayAgain, 1) != 0;
    s.PlayTime = config.getInt(kAutoPlay, kPlayTime, kNeverStop);
    s.PlaySoundOnStart = config.getInt(kSound, kPlaySoundOnStart, 0) != 0;
    s.SoundFile = config.getString(kSound, kSoundFile, kDefaultSoundFile);
    s.NewGameWhenStuck = config.getInt(kGame, kNewGameWhenStuck, 1) != 0;
    s.Read80Pieces = config.getInt(kGame, kRead80Pieces, 0) != 0;

    if (s.PlaySpeed < 1 || s.PlaySpeed > 10) {
        s.PlaySpeed = 2;
    }
    // A play-time limit only means something when auto-play goes on from game
    // to game.
    if (s.PlayTime < kNeverStop && !s.AlwaysPlayAgain) {
        s.AlwaysPlayAgain = true;
    }
}

bool saveSettings(const AppSettings& v) {
    CConfig config;
    bool ok = true;
    ok = config.writeInt(kSpeed, kPlaySpeed, v.PlaySpeed) && ok;
    ok = config.writeInt(kGeneral, kAlwaysHint, v.AlwaysHint ? 1 : 0) && ok;
    ok = config.writeInt(kGeneral, kMinimizeToTray, v.MinimizeToTray ? 1 : 0) && ok;
    ok = config.writeInt(kGeneral, kAlwaysOnTop, v.AlwaysOnTop ? 1 : 0) && ok;
    ok = config.writeInt(kAutoPlay, kAlwaysPlayAgain, v.AlwaysPlayAgain ? 1 : 0) && ok;
    ok = config.writeInt(kAutoPlay, kPlayTime, v.PlayTime) && ok;
    ok = config.writeInt(kSound, kPlaySoundOnStart, v.PlaySoundOnStart ? 1 : 0) && ok;
    ok = config.writeString(kSound, kSoundFile, v.SoundFile) && ok;
    ok = config.writeInt(kGame, kNewGameWhenStuck, v.NewGameWhenStuck ? 1 : 0) && ok;
    ok = config.writeInt(kGame, kRead80Pieces, v.Read80Pieces ? 1 : 0) && ok;
    return ok;
}

void playStartupSound() {
    const AppSettings& s = appSettings();
    if (!s.PlaySoundOnStart || s.SoundFile.empty()) {
        return;
    }
    // Whether it plays is of no consequence: a missing file is not reported.
    platform::current().host.playSound(combinePath(getModuleDirectory(), s.SoundFile));
}

} // namespace tess
