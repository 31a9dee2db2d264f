/*
 * Splits and joins paths as plain text under a given PathRules, so the rules of either platform
 * can be applied on any build. combinePath tidies the directory, hands back an absolute file name
 * untouched and otherwise joins the two by way of splitPath. The overloads without rules supply
 * the native ones and, for the executable's folder and the settings file, the running program's
 * path.
 */
#include "settings/Paths.h"

#include "platform/Platform.h"
#include "settings/SettingsLocation.h"

namespace tess {

namespace {

struct PathParts {
    std::string_view drive;
    std::string_view directory; // up to and including the last separator
    std::string_view base;
    std::string_view extension; // from the last dot of the name on
};

// The parts are views into `path`, whose characters must outlive them. With Windows rules
// "C:\a\b.ini" gives "C:", "\a\", "b" and ".ini".
PathParts splitPath(std::string_view path, const PathRules& rules) {
    PathParts parts;
    if (rules.driveLetters && path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    std::size_t nameStart = 0;
    for (std::size_t i = path.size(); i > 0; --i) {
        if (rules.isSeparator(path[i - 1])) {
            nameStart = i;
            break;
        }
    }
    parts.directory = path.substr(0, nameStart);
    const std::string_view name = path.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    parts.base = dot == std::string_view::npos ? name : name.substr(0, dot);
    parts.extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    return parts;
}

std::size_t lastSeparator(std::string_view path, const PathRules& rules) {
    // Finds only the separator the platform writes; splitPath also accepts the others.
    return path.rfind(rules.separator);
}

} // namespace

std::string getModuleDirectory(std::string_view executablePath, const PathRules& rules) {
    const std::size_t cut = lastSeparator(executablePath, rules);
    return cut == std::string_view::npos ? std::string{}
                                         : std::string(executablePath.substr(0, cut));
}

std::string getModuleDirectory() {
    return getModuleDirectory(platform::current().process.executablePath(), nativePathRules());
}

std::string combinePath(std::string_view directory, std::string_view fileName,
                        const PathRules& rules) {
    const char sep = rules.separator;
    std::string dir;
    dir.reserve(directory.size() + 1);
    for (char c : directory) {
        const char normalised = rules.isSeparator(c) ? sep : c;
        // Appending one separator and collapsing runs is the same as never
        // writing a separator right after another.
        if (!(normalised == sep && !dir.empty() && dir.back() == sep)) {
            dir.push_back(normalised);
        }
    }
    // The closing separator makes splitPath count the last folder as directory. Without it
    // "/etc/app" would lose "app", as only the drive and directory of `base` are used below. An
    // empty directory becomes a lone separator.
    if (dir.empty() || dir.back() != sep) {
        dir.push_back(sep);
    }

    const PathParts name = splitPath(fileName, rules);
    // A drive alone is enough: under Windows rules "D:x.ini" comes back as it stands.
    if (!name.drive.empty()) {
        return std::string(fileName);
    }
    if (rules.rootIsAbsolute && !fileName.empty() && rules.isSeparator(fileName.front())) {
        return std::string(fileName);
    }
    const PathParts base = splitPath(dir, rules);

    std::string result(base.drive);
    std::string dirPart(base.directory);
    // Folders in the file name go below the directory: "/etc/" and "sub/a.ini" give "/etc/sub/",
    // then "a" and ".ini" follow.
    dirPart.append(name.directory);
    result.append(dirPart);
    if (!dirPart.empty() && !rules.isSeparator(dirPart.back())) {
        result.push_back(sep);
    }
    result.append(name.base);
    if (!name.extension.empty()) {
        if (name.extension.front() != '.') {
            result.push_back('.');
        }
        result.append(name.extension);
    }
    return result;
}

std::string combinePath(std::string_view directory, std::string_view fileName) {
    return combinePath(directory, fileName, nativePathRules());
}

std::string settingsFilePath(std::string_view executablePath, const PathRules& rules) {
    const std::size_t cut = lastSeparator(executablePath, rules);
    // Taking cut + 1 characters keeps the separator, so "/opt/app/run" leads to
    // "/opt/app/Quorvanta.ini". Without a separator the bare file name remains, a relative path.
    std::string path = cut == std::string_view::npos
                           ? std::string{}
                           : std::string(executablePath.substr(0, cut + 1));
    path.append(kSettingsFileName);
    return path;
}

std::string settingsFilePath() {
    // An empty string stands for no choice; only then is the executable's path asked for.
    if (const std::string& chosen = chosenSettingsFile(); !chosen.empty()) {
        return chosen;
    }
    return settingsFilePath(platform::current().process.executablePath(), nativePathRules());
}

} // namespace tess
