#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing of private-profile (INI) text: "[section]" lines, each
// followed by "key=value" lines. Sections and keys are found without regard
// to case (ASCII), the first match wins, white space around keys and values is
// ignored, a value in matching single or double quotes loses its quotes, and
// lines starting with ';' are comments. Writing touches one line at most (or
// appends); every other byte of the text stays as it was, junk included, so
// that a damaged file never costs the user the keys that are still readable.
namespace tess::profile {

// The value of `key` in `section`, or nothing when the section or key is
// missing. A value stops at its first NUL byte, as a C string would.
std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// The integer of a profile value: its leading decimal digits after an
// optional minus sign, clamped to 32 bits; no digits gives 0.
std::int32_t parseProfileInt(std::string_view value);

// `text` with `key` in `section` set to `value`: the key's line is rewritten in
// place, or the key is appended to its section, or the section is appended
// at the end. A value is one line: it is cut at its first line break or NUL.
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

// Settings files are small; anything larger than this is not one of ours and
// is neither read nor rewritten.
inline constexpr std::uintmax_t kMaxProfileBytes = 16u * 1024u * 1024u;

enum class FileState { Missing, Read, Unreadable };

struct FileText {
    FileState state = FileState::Missing;
    std::string text; // when Read
};

// Reads a whole profile file. Larger than `maxBytes` counts as unreadable.
FileText readProfileFile(const std::filesystem::path& path,
                         std::uintmax_t maxBytes = kMaxProfileBytes);

// Replaces the file's contents as one step: the new text goes to a file
// beside it, which is then renamed over the old one, so a process that dies
// halfway leaves either the old file or the new one, never a damaged one.
// A file that cannot be written to (read-only) is left alone: false.
bool replaceProfileFile(const std::filesystem::path& path, std::string_view contents);

// One profile write on a file: read, change one key, replace. False, with the
// file untouched, when the file exists but cannot be read or written.
bool writeProfileValue(const std::filesystem::path& path, std::string_view section,
                       std::string_view key, std::string_view value,
                       std::uintmax_t maxBytes = kMaxProfileBytes);

} // namespace tess::profile
