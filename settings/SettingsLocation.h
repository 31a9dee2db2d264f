#pragma once

#include <string>
#include <string_view>

namespace tess {

// The settings file lives beside the program. A program installed where its
// user may not write (a system folder) would lose every change, so at
// start-up the program may move it to the user's own configuration folder.

// Whether a file can be created in `directory` now: tried (a read-only mount
// and access lists answer for themselves), and refused for a folder closed to
// new files by its own rights even where an administrator could get through.
bool isWritableDirectory(const std::string& directory);

// `besideProgram` (a settings file path) when its folder is writable;
// otherwise the same file name in `userFolder`, which is made when missing.
// The first time the user's folder is used, a file beside the program is
// copied there, so that what the player chose before stays in force.
// When neither can be written, `besideProgram`: reading still works there.
std::string chooseSettingsFile(const std::string& besideProgram, const std::string& userFolder);

// The program's folder among the user's own settings (~/.config/tessarine,
// %APPDATA%\Tessarine); empty when the environment names none.
std::string userSettingsFolder();

// ---------------------------------------------------------------------------
// Process-wide state: the settings file chosen at start-up; empty means the
// default beside the executable (settingsFilePath). User-interface thread.
// ---------------------------------------------------------------------------
void useSettingsFile(std::string path);
const std::string& chosenSettingsFile();

// At start-up: keeps the file beside the program, or moves to the user's
// folder when the program's folder cannot be written. Returns the path used.
std::string chooseSettingsFileAtStartup();

} // namespace tess
