#pragma once

#include <string>

namespace tess::platform::win32 {

// What the shell does for the main window's host.

// Opens a web address in the user's browser (ShellExecuteA, "open"). Only
// http and https addresses are handed over: anything else could start a
// program or open a file. False when refused or when the shell failed.
bool openWebAddress(const std::string& url);

// Starts playing a WAV file asynchronously (sndPlaySoundA) and returns at
// once; false when the file cannot be played (missing, no sound device).
bool playSoundFile(const std::string& path);

// Whether `url` is an http or https address the shell may open.
bool isWebAddress(const std::string& url);

} // namespace tess::platform::win32
