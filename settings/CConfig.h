#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tess {

// The settings store: one batch of reads or writes on "Quorvanta.ini" beside
// the executable. It caches nothing; every call goes to the file.
class CConfig {
  public:
    // One reading of the whole file. A batch of look-ups made on it all see
    // the same text, even when the file is replaced meanwhile, and the file
    // is opened once instead of once per key.
    class Reading {
      public:
        std::int32_t getInt(const std::string& section, const std::string& key,
                            std::int32_t defaultValue) const;
        std::string getString(const std::string& section, const std::string& key,
                              const std::string& defaultValue) const;

      private:
        friend class CConfig;
        std::optional<std::string> lookUp(const std::string& section, const std::string& key) const;
        std::optional<std::string> text_; // nothing: missing or unreadable
    };

    // The settings file beside the running executable. Opens nothing.
    CConfig();
    // Another file, for tools and tests.
    explicit CConfig(std::string path);
    virtual ~CConfig() = default;

    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    const std::string& path() const { return path_; }

    // Reads the file now, for a batch of look-ups.
    Reading read() const;

    // Each of these two reads the file afresh (see `read` for a batch).
    // `defaultValue` when the file, section or key is missing or the value is
    // empty; otherwise the leading digits (after an optional minus), 0 without.
    std::int32_t getInt(const std::string& section, const std::string& key,
                        std::int32_t defaultValue) const;
    // `defaultValue` when the file, section or key is missing.
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;

    // Both create the file and section when missing and keep every other line.
    // False when the file could not be written; the file is then unchanged.
    bool writeInt(const std::string& section, const std::string& key, std::int32_t value);
    bool writeString(const std::string& section, const std::string& key, const std::string& value);

  private:
    std::string path_;
};

} // namespace tess
