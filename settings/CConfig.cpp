#include "settings/CConfig.h"

#include "settings/Paths.h"
#include "settings/PrivateProfile.h"

#include <optional>
#include <utility>

namespace tess {

namespace {

std::optional<std::string> lookUp(const std::string& path, const std::string& section,
                                  const std::string& key) {
    const profile::FileText file = profile::readProfileFile(path);
    if (file.state != profile::FileState::Read) {
        return std::nullopt;
    }
    return profile::findValue(file.text, section, key);
}

} // namespace

CConfig::CConfig() : path_(settingsFilePath()) {}

CConfig::CConfig(std::string path) : path_(std::move(path)) {}

std::int32_t CConfig::getInt(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const {
    const std::optional<std::string> value = lookUp(path_, section, key);
    // An empty value counts as missing, as with the platform's profile calls.
    if (!value || value->empty()) {
        return defaultValue;
    }
    return profile::parseProfileInt(*value);
}

std::string CConfig::getString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
    std::optional<std::string> value = lookUp(path_, section, key);
    return value ? std::move(*value) : defaultValue;
}

bool CConfig::writeInt(const std::string& section, const std::string& key, std::int32_t value) {
    return profile::writeProfileValue(path_, section, key, std::to_string(value));
}

bool CConfig::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    return profile::writeProfileValue(path_, section, key, value);
}

} // namespace tess
