#include "settings/SettingsLocation.h"

#include "settings/NativeFiles.h"
#include "settings/Paths.h"

#include <filesystem>
#include <fstream>

namespace tess {

namespace {
std::string& chosen() {
    static std::string path;
    return path;
}
} // namespace

bool isWritableDirectory(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (directory.empty() || !fs::is_directory(directory, ec)) {
        return false;
    }
    // A folder closed to new files is closed for the settings too, even where
    // an administrator's probe would get through: the store will not put a
    // new file there either.
    if (!profile::native::folderTakesNewFiles(directory)) {
        return false;
    }
    const fs::path probe = fs::path(directory) / ".tessarine-write-probe";
    bool ok = false;
    {
        std::ofstream file(probe, std::ios::trunc);
        ok = static_cast<bool>(file << 'x');
    }
    fs::remove(probe, ec);
    return ok;
}

namespace {

// The player's choices so far, from the file beside the program, become the
// start of the file in the user's folder. Copied under another name and
// renamed, so that a copy cut short is never read as the settings.
void carryOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(from, ec) || fs::exists(to, ec)) {
        return;
    }
    fs::path fresh = to;
    fresh += ".new";
    if (fs::copy_file(from, fresh, fs::copy_options::overwrite_existing, ec)) {
        fs::rename(fresh, to, ec);
    }
    if (ec) {
        fs::remove(fresh, ec);
    }
}

} // namespace

std::string chooseSettingsFile(const std::string& besideProgram, const std::string& userFolder) {
    namespace fs = std::filesystem;
    const fs::path beside(besideProgram);
    const fs::path programFolder = beside.has_parent_path() ? beside.parent_path() : fs::path(".");
    if (isWritableDirectory(programFolder.string()) || userFolder.empty()) {
        return besideProgram;
    }
    std::error_code ec;
    fs::create_directories(userFolder, ec);
    if (!isWritableDirectory(userFolder)) {
        return besideProgram;
    }
    const fs::path inUserFolder = fs::path(userFolder) / beside.filename();
    carryOver(beside, inUserFolder);
    return inUserFolder.string();
}

std::string userSettingsFolder() {
    return profile::native::userSettingsFolder();
}

void useSettingsFile(std::string path) {
    chosen() = std::move(path);
}

const std::string& chosenSettingsFile() {
    return chosen();
}

std::string chooseSettingsFileAtStartup() {
    // The default is asked for before any choice stands.
    useSettingsFile({});
    const std::string path = chooseSettingsFile(settingsFilePath(), userSettingsFolder());
    useSettingsFile(path);
    return path;
}

} // namespace tess
