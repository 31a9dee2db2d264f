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
    const fs::path probe = fs::path(directory) / ".tessarine-write-probe";
    bool ok = false;
    {
        std::ofstream file(probe, std::ios::trunc);
        ok = static_cast<bool>(file << 'x');
    }
    fs::remove(probe, ec);
    return ok;
}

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
    return (fs::path(userFolder) / beside.filename()).string();
}

std::string userSettingsFolder() {
    return profile::native::userConfigFolder("tessarine");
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
