/*
 * Carries the options between the live settings, the private values_ and the public controls that
 * a front-end edits. onInitDialog fills both copies from the settings, the checkbox handlers read
 * the controls back and apply the rules that tie them together, and onOk builds the new settings
 * and saves them. Play time and speed have no copy in values_; they live in controls alone.
 */
#include "app/CProgramOptions.h"

#include "app/AppIds.h"
#include "platform/Platform.h"
#include "settings/Paths.h"
#include "settings/PlayTime.h"
#include "settings/SettingsStore.h"
#include "solver/SolverState.h"

#include <cstdio>

namespace tess {

bool CProgramOptions::doModal() {
    // The model is filled before the host runs the dialog, so the front-end finds it ready. The
    // return value only tells how the dialog closed; writing the settings is the work of onOk.
    onInitDialog();
    return platform::current().host.runModalDialog(ids::kOptionsDialog) == ids::kCmdOk;
}

std::string CProgramOptions::speedText(std::int32_t position) {
    char text[64];
    std::snprintf(text, sizeof text, "Play Speed        %d  ", position);
    return text;
}

const char* CProgramOptions::playTimeEntry(std::int32_t index) {
    // An index outside the list, such as kNoSelection (-1), gives an empty text and not null.
    if (index < 0 || index >= static_cast<std::int32_t>(kPlayTimes.size())) {
        return "";
    }
    // Handed out as a C string, so each text in the table must end in a null character.
    return kPlayTimes[static_cast<std::size_t>(index)].text.data();
}

void CProgramOptions::readControls() {
    values_.alwaysOnTop = controls.alwaysOnTop;
    values_.alwaysHint = controls.alwaysHint;
    values_.minimiseToTray = controls.minimiseToTray;
    values_.alwaysPlayAgain = controls.alwaysPlayAgain;
    values_.playSoundOnStart = controls.playSoundOnStart;
    values_.soundFile = controls.soundFile;
    values_.newGameWhenStuck = controls.newGameWhenStuck;
    values_.read80Pieces = controls.read80Pieces;
}

void CProgramOptions::writeControls() {
    controls.alwaysOnTop = values_.alwaysOnTop;
    controls.alwaysHint = values_.alwaysHint;
    controls.minimiseToTray = values_.minimiseToTray;
    controls.alwaysPlayAgain = values_.alwaysPlayAgain;
    controls.playSoundOnStart = values_.playSoundOnStart;
    controls.soundFile = values_.soundFile;
    controls.newGameWhenStuck = values_.newGameWhenStuck;
    controls.read80Pieces = values_.read80Pieces;
}

void CProgramOptions::onInitDialog() {
    AppSettings& s = appSettings();
    values_ = {.alwaysOnTop = s.AlwaysOnTop,
               .alwaysHint = s.AlwaysHint,
               .minimiseToTray = s.MinimizeToTray,
               .alwaysPlayAgain = s.AlwaysPlayAgain,
               .playSoundOnStart = s.PlaySoundOnStart,
               .soundFile = s.SoundFile,
               .newGameWhenStuck = s.NewGameWhenStuck,
               .read80Pieces = s.Read80Pieces};
    const bool listed =
        s.PlayTime >= 0 && s.PlayTime < static_cast<std::int32_t>(kPlayTimes.size());
    controls.playTime = listed ? s.PlayTime : kNoSelection;
    // A speed the slider cannot show is repaired for good, even on Cancel.
    if (s.PlaySpeed < kSliderMin || s.PlaySpeed > kSliderMax) {
        s.PlaySpeed = 2;
    }
    controls.playSpeed = s.PlaySpeed;
    controls.speedGroupText = speedText(controls.playSpeed);
    // Must come before the two rules: they start by reading the controls back, and would overwrite
    // the fresh values_ with old control states.
    writeControls();
    applySoundRule();
    applyPlayAgainRule();
}

void CProgramOptions::applySoundRule() {
    readControls();
    controls.soundControlsEnabled = values_.playSoundOnStart;
}

void CProgramOptions::applyPlayAgainRule() {
    // Remembered before readControls replaces it, because only a change from checked to unchecked
    // resets the play time. Opening the dialog with the box already clear leaves the stored time
    // as it is.
    const bool wasChecked = values_.alwaysPlayAgain;
    readControls();
    controls.playTimeEnabled = values_.alwaysPlayAgain;
    if (wasChecked && !values_.alwaysPlayAgain) {
        controls.playTime = kNeverStop;
    }
}

void CProgramOptions::onSoundClicked() {
    applySoundRule();
}

void CProgramOptions::onPlayAgainClicked() {
    applyPlayAgainRule();
}

void CProgramOptions::onPlayTimeChanged() {
    // Reads the checkboxes first, so that writeControls below does not undo changes the user has
    // made since the last exchange. Choosing a time ticks the play-again box, since a time limit
    // only matters if play goes on after a game.
    readControls();
    values_.alwaysPlayAgain = true;
    writeControls();
}

void CProgramOptions::onSliderMoved() {
    controls.speedGroupText = speedText(controls.playSpeed);
}

void CProgramOptions::onBrowse() {
    const std::string chosen = platform::current().host.chooseFileToOpen("wav", "*.wav");
    // An empty answer means no file was chosen; the current one stays.
    if (chosen.empty()) {
        return;
    }
    values_.soundFile = chosen;
    // Both copies are set, so the next readControls does not bring the old name back.
    controls.soundFile = chosen;
}

void CProgramOptions::onPlay() {
    readControls();
    if (!controls.soundControlsEnabled || values_.soundFile.empty()) {
        return;
    }
    // The name is joined to the module directory, so a bare file name such as the default is
    // looked for there.
    platform::current().host.playSound(combinePath(getModuleDirectory(), values_.soundFile));
}

void CProgramOptions::onDefault() {
    // Changes only the model; the settings file is not written until onOk runs.
    values_ = {.alwaysOnTop = true,
               .alwaysHint = true,
               .minimiseToTray = false,
               .alwaysPlayAgain = true,
               .playSoundOnStart = false,
               .soundFile = "Quorvanta.wav",
               .newGameWhenStuck = true,
               .read80Pieces = false};
    controls.playTime = kNeverStop;
    controls.playSpeed = 2;
    controls.speedGroupText = speedText(controls.playSpeed);
    writeControls();
    applySoundRule();
    // The box was checked before and after the exchange, so this enables the play time list and
    // leaves the selection alone.
    applyPlayAgainRule();
}

bool CProgramOptions::onOk() {
    readControls();
    // Starts from a copy of the live settings, so that fields this dialog does not show keep their
    // values.
    AppSettings written = appSettings();
    written.PlaySpeed = controls.playSpeed;
    written.AlwaysHint = values_.alwaysHint;
    written.MinimizeToTray = values_.minimiseToTray;
    written.AlwaysOnTop = values_.alwaysOnTop;
    written.AlwaysPlayAgain = values_.alwaysPlayAgain;
    written.PlayTime = controls.playTime;
    written.PlaySoundOnStart = values_.playSoundOnStart;
    written.SoundFile = values_.soundFile;
    written.NewGameWhenStuck = values_.newGameWhenStuck;
    written.Read80Pieces = values_.read80Pieces;
    const bool saved = saveSettings(written);
    // Requested even when saving failed; the result only tells the caller about the file.
    solverState().resolveRequested = true;
    return saved;
}

} // namespace tess
