/*
 * Turns look-ups and writes of settings into profile calls on one file path, fixed at
 * construction. A read loads the decoded text into a Reading, whose look-ups then search that
 * text; the single getters make a fresh Reading for each call. Writes go straight to the file, so
 * a Reading taken earlier keeps giving the old values.
 */
#include "settings/CConfig.h"

#include "settings/Paths.h"
#include "settings/PrivateProfile.h"

#include <optional>
#include <utility>

namespace tess {

CConfig::CConfig() : path_(settingsFilePath()) {}

CConfig::CConfig(std::string path) : path_(std::move(path)) {}

CConfig::Reading CConfig::read() const {
    Reading reading;
    profile::FileText file = profile::readProfileFile(path_);
    // Missing and unreadable files both leave text_ unset, so each look-up on this reading gives
    // its caller's default.
    if (file.state == profile::FileState::Read) {
        reading.text_ = std::move(file.content.text);
    }
    return reading;
}

std::optional<std::string> CConfig::Reading::lookUp(const std::string& section,
                                                    const std::string& key) const {
    if (!text_) {
        return std::nullopt;
    }
    return profile::findValue(*text_, section, key);
}

std::int32_t CConfig::Reading::getInt(const std::string& section, const std::string& key,
                                      std::int32_t defaultValue) const {
    const std::optional<std::string> value = lookUp(section, key);
    // An empty value counts as missing, as with the platform's profile calls.
    if (!value || value->empty()) {
        return defaultValue;
    }
    // Text that is present but not a number does not fall back to the default: "abc" gives 0,
    // "12ms" gives 12, and "99999999999" is clamped to 2147483647.
    return profile::parseProfileInt(*value);
}

std::string CConfig::Reading::getString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const {
    std::optional<std::string> value = lookUp(section, key);
    // Unlike getInt, an empty value counts as present: "Key=" gives an empty string.
    return value ? std::move(*value) : defaultValue;
}

std::int32_t CConfig::getInt(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const {
    return read().getInt(section, key, defaultValue);
}

std::string CConfig::getString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
    return read().getString(section, key, defaultValue);
}

bool CConfig::writeInt(const std::string& section, const std::string& key, std::int32_t value) {
    return profile::writeProfileValue(path_, section, key, std::to_string(value));
}

bool CConfig::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    return profile::writeProfileValue(path_, section, key, value);
}

} // namespace tess
