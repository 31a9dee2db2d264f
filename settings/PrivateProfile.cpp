#include "settings/PrivateProfile.h"

#include "settings/NativeFiles.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>

namespace tess::profile {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

enum class LineKind { Blank, Section, Comment, Key, Other };

// One line of the text: [begin, end) is its content without the line feed,
// next is where the following line begins (text.size() after the last line).
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    LineKind kind = LineKind::Other;
    std::string_view name;  // section or key name
    std::size_t equals = 0; // position of '=' for a key line
};

Line lineAt(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t lf = text.find('\n', begin);
    line.end = lf == std::string_view::npos ? text.size() : lf;
    line.next = lf == std::string_view::npos ? text.size() : lf + 1;

    const std::string_view content = trim(text.substr(begin, line.end - begin));
    if (content.empty()) {
        line.kind = LineKind::Blank;
    } else if (content.front() == '[') {
        // A header without its ']' is no header: taking it for one would hide
        // the real section of that name further down.
        const std::string_view inner = content.substr(1);
        const std::size_t close = inner.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = trim(inner.substr(0, close));
        }
    } else if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (const std::size_t eq = text.substr(begin, line.end - begin).find('=');
               eq != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.equals = begin + eq;
        line.name = trim(text.substr(begin, eq));
    }
    return line;
}

// Calls visit(line) for every line until it returns false.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Line line = lineAt(text, pos);
        if (!visit(line)) {
            return;
        }
        pos = line.next;
    }
}

// The bounds of a key line's value, without the white space around it.
std::pair<std::size_t, std::size_t> valueBounds(std::string_view text, const Line& line) {
    std::size_t s = line.equals + 1;
    std::size_t e = line.end;
    while (e > s && isBlank(text[e - 1])) {
        --e;
    }
    while (s < e && isBlank(text[s])) {
        ++s;
    }
    return {s, e};
}

std::string_view lineBreakOf(std::string_view text) {
    return text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

} // namespace

std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
    std::optional<std::string> found;
    bool inSection = false;
    bool sectionSeen = false;
    forEachLine(text, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            if (inSection) {
                return false; // only the first section of that name counts
            }
            inSection = equalsNoCase(line.name, section);
            sectionSeen = sectionSeen || inSection;
            return true;
        }
        if (inSection && line.kind == LineKind::Key && equalsNoCase(line.name, key)) {
            const auto [s, e] = valueBounds(text, line);
            std::string_view value = text.substr(s, e - s);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            found = std::string(value.substr(0, value.find('\0')));
            return false;
        }
        return true;
    });
    return found;
}

std::int32_t parseProfileInt(std::string_view value) {
    std::size_t i = 0;
    const bool negative = i < value.size() && value[i] == '-';
    if (negative) {
        ++i;
    }
    std::int64_t magnitude = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (value[i] - '0');
        if (magnitude > kLimit) {
            magnitude = kLimit; // keep going through the digits, clamped
        }
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(signedValue);
}

std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    const std::string_view br = lineBreakOf(text);

    bool inSection = false;
    bool sectionFound = false;
    std::optional<Line> keyLine;
    std::optional<Line> lastFilled; // last non-blank line of the section
    forEachLine(text, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            if (inSection) {
                return false;
            }
            inSection = equalsNoCase(line.name, section);
            if (inSection) {
                sectionFound = true;
                lastFilled = line;
            }
            return true;
        }
        if (!inSection) {
            return true;
        }
        if (line.kind == LineKind::Key && equalsNoCase(line.name, key)) {
            keyLine = line;
            return false;
        }
        if (line.kind != LineKind::Blank) {
            lastFilled = line;
        }
        return true;
    });

    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (keyLine) {
        const auto [s, e] = valueBounds(text, *keyLine);
        out.append(text.substr(0, s)).append(value).append(text.substr(e));
        return out;
    }
    const std::string keyText = std::string(key) + "=" + std::string(value);
    if (sectionFound) {
        const Line& after = *lastFilled;
        out.append(text.substr(0, after.next));
        if (after.next == after.end) { // the last line of the text has no line break
            out.append(br);
        }
        out.append(keyText).append(br).append(text.substr(after.next));
        return out;
    }
    out.append(text);
    if (!text.empty()) {
        if (text.back() != '\n') {
            out.append(br);
        }
        out.append(br);
    }
    out.append("[").append(section).append("]").append(br).append(keyText).append(br);
    return out;
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

void appendUtf8(std::string& out, std::uint32_t cp) {
    auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

// The code point of the UTF-8 sequence at `pos` (surrogates allowed, so that
// what decoding kept comes back), and its length; a byte that starts no
// well-formed sequence stands for itself.
std::pair<std::uint32_t, std::size_t> nextCodePoint(std::string_view s, std::size_t pos) {
    const auto at = [&s](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint32_t b0 = at(pos);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    std::uint32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return {b0, 1};
    }
    if (pos + length > s.size()) {
        return {b0, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint32_t b = at(pos + k);
        if ((b & 0xC0) != 0x80) {
            return {b0, 1};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF) {
        return {b0, 1};
    }
    return {cp, length};
}

std::uint32_t unitAt(std::string_view bytes, std::size_t i, bool bigEndian) {
    const auto lo = static_cast<std::uint8_t>(bytes[bigEndian ? i + 1 : i]);
    const auto hi = static_cast<std::uint8_t>(bytes[bigEndian ? i : i + 1]);
    return (std::uint32_t{hi} << 8) | lo;
}

void appendUnit(std::string& out, std::uint32_t unit, bool bigEndian) {
    const auto hi = static_cast<char>(unit >> 8);
    const auto lo = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
}

} // namespace

DecodedText decodeProfileText(std::string_view bytes) {
    DecodedText out;
    if (bytes.starts_with(kUtf8Mark)) {
        out.encoding = TextEncoding::Utf8Marked;
        out.text = bytes.substr(kUtf8Mark.size());
        return out;
    }
    const bool le = bytes.starts_with(kUtf16LeMark);
    if (!le && !bytes.starts_with(kUtf16BeMark)) {
        out.text = bytes;
        return out;
    }
    out.encoding = le ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
    const std::string_view units = bytes.substr(2);
    const std::size_t even = units.size() & ~std::size_t{1};
    out.text.reserve(even);
    for (std::size_t i = 0; i < even; i += 2) {
        const std::uint32_t u = unitAt(units, i, !le);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < even) {
            const std::uint32_t low = unitAt(units, i + 2, !le);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out.text, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out.text, u);
    }
    out.oddTail = units.substr(even);
    return out;
}

std::string encodeProfileText(const DecodedText& decoded) {
    std::string out;
    switch (decoded.encoding) {
    case TextEncoding::Bytes:
        out = decoded.text;
        break;
    case TextEncoding::Utf8Marked:
        out.append(kUtf8Mark).append(decoded.text);
        break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const bool be = decoded.encoding == TextEncoding::Utf16Be;
        out.append(be ? kUtf16BeMark : kUtf16LeMark);
        out.reserve(2 + decoded.text.size() * 2);
        const std::string_view text = decoded.text;
        for (std::size_t pos = 0; pos < text.size();) {
            const auto [cp, length] = nextCodePoint(text, pos);
            pos += length;
            if (cp >= 0x10000) {
                appendUnit(out, 0xD800 + ((cp - 0x10000) >> 10), be);
                appendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), be);
            } else {
                appendUnit(out, cp, be);
            }
        }
        break;
    }
    }
    out.append(decoded.oddTail);
    return out;
}

namespace {

// Closes the stream on every way out.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

FileText readProfileFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {FileState::Missing, {}};
    }
    if (ec || status.type() != std::filesystem::file_type::regular) {
        return {FileState::Unreadable, {}};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) {
        return {FileState::Unreadable, {}};
    }
    const File in(native::openToRead(path));
    if (!in) {
        return {FileState::Unreadable, {}};
    }
    // A buffer of the size just measured; the file may have changed since,
    // so whatever follows is read on, but never past the cap.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in.get());
    bytes.resize(got);
    char chunk[4096];
    while (got <= maxBytes) {
        const std::size_t more = std::fread(chunk, 1, sizeof chunk, in.get());
        if (more == 0) {
            break;
        }
        bytes.append(chunk, more);
        got += more;
    }
    if (std::ferror(in.get()) != 0 || got > maxBytes) {
        return {FileState::Unreadable, {}};
    }
    return {FileState::Read, decodeProfileText(bytes)};
}

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kAnyWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

bool writeAllAndSync(std::FILE* f, std::string_view contents) {
    return std::fwrite(contents.data(), 1, contents.size(), f) == contents.size() &&
           native::syncToDisk(f);
}

// A new file beside `target` with a name no other writer uses: created
// exclusively, so that two saves at once each get their own.
File createBeside(const fs::path& target, fs::path& created) {
    static std::atomic<std::uint32_t> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path candidate = target;
        candidate += "." + std::to_string(random()) + "-" + std::to_string(counter++) + ".tmp";
        if (std::FILE* f = native::createNew(candidate)) {
            created = candidate;
            return File(f);
        }
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

// The fallback: the file itself is emptied and written. Not one step, but the
// only way when the folder takes no new file or other names link to it.
bool rewriteInPlace(const fs::path& target, std::string_view contents) {
    const File f(native::openToRewrite(target));
    return f && writeAllAndSync(f.get(), contents);
}

// --- process-wide state -----------------------------------------------------
// One profile write at a time in this process: a write reads the file, changes
// one key and replaces the file, and two threads doing that at once would each
// drop the other's key. (Between processes, each replacement is still whole.)
std::recursive_mutex& writeLock() {
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

bool replaceProfileFile(const std::filesystem::path& path, std::string_view contents) {
    const std::lock_guard<std::recursive_mutex> serialised(writeLock());
    std::error_code ec;
    fs::path target = path;
    // Replacing a link by a file would cut it off from what it points at.
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (ec) {
            return false;
        }
        target = resolved;
    }
    const fs::file_status status = fs::status(target, ec);
    const bool existed = fs::exists(status);
    if (existed) {
        // A file the user made read-only is to be left as it is, even by an
        // administrator whom the system would let write it; the rename below
        // would replace it regardless.
        if ((status.permissions() & kAnyWrite) == fs::perms::none) {
            return false;
        }
        std::ofstream probe(target, std::ios::binary | std::ios::app);
        if (!probe) {
            return false;
        }
        if (native::linkCount(target) > 1) {
            return rewriteInPlace(target, contents);
        }
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::path fresh;
    File out = native::folderTakesNewFiles(folder) ? createBeside(target, fresh) : nullptr;
    if (!out) {
        // The folder refuses a new file; a file that is there may still take
        // the change.
        return existed && rewriteInPlace(target, contents);
    }
    bool ok = writeAllAndSync(out.get(), contents);
    if (ok && existed) {
        native::copyOwner(out.get(), target);
        fs::permissions(fresh, status.permissions(), ec);
    }
    ok = std::fclose(out.release()) == 0 && ok;
    ok = ok && native::replaceFile(fresh, target);
    if (!ok) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
    }
    return ok;
}

bool writeProfileValue(const std::filesystem::path& path, std::string_view section,
                       std::string_view key, std::string_view value, std::uintmax_t maxBytes) {
    const std::lock_guard<std::recursive_mutex> serialised(writeLock());
    FileText file = readProfileFile(path, maxBytes);
    if (file.state == FileState::Unreadable) {
        return false;
    }
    file.content.text = withValue(file.content.text, section, key, value);
    return replaceProfileFile(path, encodeProfileText(file.content));
}

} // namespace tess::profile
