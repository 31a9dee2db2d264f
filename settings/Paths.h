#pragma once

#include <string>
#include <string_view>

namespace tess {

// How a platform spells paths: the separator it writes, further characters it
// also reads as separators, and what makes a name absolute.
struct PathRules {
    char separator = '/';
    std::string_view otherSeparators; // turned into `separator` in directories
    bool driveLetters = false;        // "C:" at the start makes a name absolute
    bool rootIsAbsolute = false;      // a leading separator makes a name absolute

    bool isSeparator(char c) const {
        return c == separator || otherSeparators.find(c) != std::string_view::npos;
    }
};

inline constexpr PathRules kWindowsPathRules{'\\', "/", true, false};
inline constexpr PathRules kPosixPathRules{'/', "", false, true};

// The rules of the platform this program was built for (chosen by the build).
const PathRules& nativePathRules();

// The directory of the running executable, without a trailing separator;
// empty when its path has no separator.
std::string getModuleDirectory();
std::string getModuleDirectory(std::string_view executablePath, const PathRules& rules);

// The path under which `fileName` is opened, relative to `directory` unless it
// is absolute. Runs of separators in the directory collapse to one.
std::string combinePath(std::string_view directory, std::string_view fileName);
std::string combinePath(std::string_view directory, std::string_view fileName,
                        const PathRules& rules);

inline constexpr std::string_view kSettingsFileName = "Quorvanta.ini";

// "Quorvanta.ini" beside the running executable, unless the program chose
// another place at start-up (SettingsLocation.h).
std::string settingsFilePath();
std::string settingsFilePath(std::string_view executablePath, const PathRules& rules);

} // namespace tess
