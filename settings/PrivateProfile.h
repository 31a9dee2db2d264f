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
// lines starting with ';' are comments. A line that opens with '[' but has no
// ']' is no section header. Writing touches one line at most (or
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

// How a profile file is stored. The profile functions this replaces skip a
// UTF-8 byte-order mark and read a UTF-16 file (marked as such) as usual; a
// file is written back the way it was found.
enum class TextEncoding { Bytes, Utf8Marked, Utf16Le, Utf16Be };

// A file's bytes as 8-bit profile text. UTF-16 becomes UTF-8, with unpaired
// surrogates kept as three-byte sequences so that encoding gives the same
// bytes back; a lone last byte of a UTF-16 file is kept in `oddTail`.
struct DecodedText {
    TextEncoding encoding = TextEncoding::Bytes;
    std::string text;
    std::string oddTail;
};
DecodedText decodeProfileText(std::string_view bytes);
// The inverse: the mark (if any), the text in that encoding, the odd tail. In
// UTF-16, a byte that is not part of a UTF-8 sequence stands for itself
// (U+0000..U+00FF) rather than being dropped.
std::string encodeProfileText(const DecodedText& decoded);

enum class FileState { Missing, Read, Unreadable };

struct FileText {
    FileState state = FileState::Missing;
    DecodedText content; // when Read
    const std::string& text() const { return content.text; }
};

// Reads a whole profile file, once, into a buffer of its size, and decodes
// it. Larger than `maxBytes` counts as unreadable.
FileText readProfileFile(const std::filesystem::path& path,
                         std::uintmax_t maxBytes = kMaxProfileBytes);

// Replaces the file's contents as one step: the new text goes to a file of a
// name of its own beside it, is flushed to the disk, and is then renamed over
// the old one, so a process that dies halfway leaves either the old file or
// the new one, and two writers at once never mix their bytes. The old file's
// permissions (and owner, where the platform lets us) carry over. A file with
// other hard links, or in a folder that refuses a new file, is rewritten in
// place instead, so that the links and the change survive.
// A file that may not be written (read-only, which here includes a file
// without any write permission even for an administrator) is left alone:
// false.
bool replaceProfileFile(const std::filesystem::path& path, std::string_view contents);

// One profile write on a file: read, change one key, replace, in the file's
// own encoding. False, with the file untouched, when the file exists but
// cannot be read or written.
bool writeProfileValue(const std::filesystem::path& path, std::string_view section,
                       std::string_view key, std::string_view value,
                       std::uintmax_t maxBytes = kMaxProfileBytes);

} // namespace tess::profile
