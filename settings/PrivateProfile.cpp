#include "settings/PrivateProfile.h"

#include <fstream>
#include <limits>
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
        line.kind = LineKind::Section;
        std::string_view inner = content.substr(1);
        const std::size_t close = inner.rfind(']');
        if (close != std::string_view::npos) {
            inner = inner.substr(0, close);
        }
        line.name = trim(inner);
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {FileState::Unreadable, {}};
    }
    std::string text;
    // The file may have grown since it was measured: never read past the cap.
    text.resize(static_cast<std::size_t>(maxBytes) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return {FileState::Unreadable, {}};
    }
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > maxBytes) {
        return {FileState::Unreadable, {}};
    }
    text.resize(got);
    return {FileState::Read, std::move(text)};
}

bool replaceProfileFile(const std::filesystem::path& path, std::string_view contents) {
    namespace fs = std::filesystem;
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
    const bool existed = fs::exists(target, ec);
    if (existed) {
        // The rename below would happily replace a read-only file; a file the
        // user made read-only is to be left as it is.
        std::ofstream probe(target, std::ios::binary | std::ios::app);
        if (!probe) {
            return false;
        }
    }
    fs::path fresh = target;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            fs::remove(fresh, ec);
            return false;
        }
    }
    if (existed) {
        fs::permissions(fresh, fs::status(target, ec).permissions(), ec);
    }
    fs::rename(fresh, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return false;
    }
    return true;
}

bool writeProfileValue(const std::filesystem::path& path, std::string_view section,
                       std::string_view key, std::string_view value, std::uintmax_t maxBytes) {
    const FileText file = readProfileFile(path, maxBytes);
    if (file.state == FileState::Unreadable) {
        return false;
    }
    return replaceProfileFile(path, withValue(file.text, section, key, value));
}

} // namespace tess::profile
