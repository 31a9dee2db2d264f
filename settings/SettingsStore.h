#pragma once

#include "settings/AppSettings.h"

namespace tess {

// Fills appSettings() from the settings file in one batch: a missing file,
// section or key gives that key's default, then PlaySpeed outside 1..10
// becomes 2 and a limited PlayTime forces AlwaysPlayAgain on.
void loadSettings();

// Writes every key in one batch (the options dialog's OK). False when a
// write failed; the file then keeps its old values for the next load.
bool saveSettings(const AppSettings& values);

// At start-up: plays the configured sound, found relative to the executable's
// directory, when PlaySoundOnStart is set and SoundFile is not empty.
void playStartupSound();

} // namespace tess
