/*
 * Turns snapshot text into a Snapshot and back, and works out the grid's drop points. Parsing goes
 * line by line: splitFields cuts a line into views, its keyword picks a branch, and the branch
 * checks the field count before converting numbers through toInt. Lines may come in any order, so
 * checks that need the whole text wait until the loop has ended. The first problem ends the parse
 * with ok still false, so callers must test ok before they use the snapshot.
 */
#include "tools/Snapshot.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <sstream>

namespace tess {

namespace {

constexpr std::string_view kEmptyEdge = "~";

// The fields are views into `line`, not copies, so they hold only while the parsed text lives.
// Runs of blanks count as one separator: "a  b " gives two fields.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    // '\r' is a separator too, so a file with "\r\n" line ends parses like one with "\n".
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) {
            ++i;
        }
        const std::size_t begin = i;
        while (i < line.size() && !space(line[i])) {
            ++i;
        }
        if (i > begin) {
            fields.push_back(line.substr(begin, i - begin));
        }
    }
    return fields;
}

// from_chars also succeeds on a leading number, so "12x" is turned down only because ptr stops
// before the end. An empty, '+'-signed or out-of-range text fails as well and leaves `value` as it
// was.
bool toInt(std::string_view text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

// A field as an error message shows it: at most a short prefix (counted in
// characters shown, so that a field of control bytes is no longer), with
// bytes that a terminal would act on written as \xNN.
std::string quoted(std::string_view field) {
    constexpr std::size_t kShown = 40;
    std::string out = "'";
    std::size_t taken = 0;
    for (const char c : field) {
        // Unsigned first: where char is signed, a byte from 0x80 up would otherwise be negative
        // and index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = byte >= 0x20 && byte < 0x7F;
        // out.size() - 1 leaves out the opening quote. An escape takes four characters, so 38
        // plain ones followed by a control byte stop at 38, and a field of control bytes alone
        // shows ten.
        if (out.size() - 1 + (plain ? 1 : 4) > kShown) {
            break;
        }
        ++taken;
        if (plain) {
            out.push_back(c);
        } else {
            constexpr const char* kHex = "0123456789abcdef";
            out.append("\\x").push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    out.push_back('\'');
    if (taken < field.size()) {
        out.append(" (" + std::to_string(field.size()) + " characters)");
    }
    return out;
}

// Whether origin + (count - 1) * pitch stays within 32 bits.
bool lastSlotFits(std::int32_t origin, std::int32_t pitch, std::int32_t count) {
    // Widened before multiplying: origin 100, pitch 2000000000 and count 5 give 8000000100, which
    // 32-bit arithmetic could not hold. Slots are evenly spaced from a 32-bit origin, so the last
    // one answers for those between, with a negative pitch too.
    const std::int64_t last = std::int64_t{origin} + std::int64_t{count - 1} * pitch;
    return last >= std::numeric_limits<std::int32_t>::min() &&
           last <= std::numeric_limits<std::int32_t>::max();
}

// An empty edge needs a visible mark, since splitFields would drop it and leave the piece line one
// field short.
std::string edgeText(const std::string& edge) {
    return edge.empty() ? std::string(kEmptyEdge) : edge;
}

} // namespace

std::vector<Point> Snapshot::slots() const {
    std::vector<Point> out;
    // With 5 columns, k = 7 is column 2 of row 1. The sums are plain 32-bit ones, which
    // parseSnapshot has checked with lastSlotFits; a snapshot filled by hand must keep to the same
    // range. A 0x0 grid gives an empty list.
    for (std::int32_t k = 0; k < columns * rows; ++k) {
        out.push_back({slotOrigin.x + (k % columns) * slotPitch.x,
                       slotOrigin.y + (k / columns) * slotPitch.y});
    }
    return out;
}

SnapshotParse parseSnapshot(std::string_view text) {
    SnapshotParse result;
    Snapshot& snap = result.snapshot;
    bool haveGrid = false;
    bool haveSlots = false;
    std::size_t lineNumber = 0;

    const auto fail = [&](const std::string& message) {
        result.ok = false;
        result.error = "line " + std::to_string(lineNumber) + ": " + message;
        return result;
    };

    std::size_t pos = 0;
    // `<=` lets an empty text, or the rest after a final newline, pass through once as a blank
    // line. When no newline is left, `end` is the text size and pos moves one past it, which ends
    // the loop.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        const std::vector<std::string_view> f = splitFields(line);
        // Fields are never empty, so front() is valid. The test looks at the first field, so an
        // indented '#' also starts a comment, but one later in a line counts as a field.
        if (f.empty() || f[0].front() == '#') {
            continue;
        }
        // Cutting at 16 bounds the copy of a very long word without turning it into a keyword, as
        // the longest keyword has five letters.
        const std::string keyword = std::string(f[0].substr(0, 16));
        // Reads field i as a number, naming it in the message when it is not one.
        const auto number = [&](std::size_t i, const char* name, std::int32_t& value) {
            return toInt(f[i], value) ? std::string{}
                                      : std::string(name) + " is not a number: " + quoted(f[i]);
        };
        // Must pass before number() or f[i] is used, because neither checks its index.
        const auto count = [&](std::size_t expected, const char* form) {
            if (f.size() < expected) {
                return keyword + " has too few fields (expected '" + form + "')";
            }
            if (f.size() > expected) {
                return keyword + " has too many fields (expected '" + form + "')";
            }
            return std::string{};
        };

        if (keyword == "grid") {
            if (auto e = count(3, "grid COLUMNS ROWS"); !e.empty()) {
                return fail(e);
            }
            if (haveGrid) {
                return fail("a second grid line");
            }
            std::int32_t c = 0;
            std::int32_t r = 0;
            // Both conversions run before the loop looks at the messages, so when both fields are
            // bad the one for COLUMNS is reported.
            for (auto e : {number(1, "COLUMNS", c), number(2, "ROWS", r)}) {
                if (!e.empty()) {
                    return fail(e);
                }
            }
            if (!((c == 5 && r == 8) || (c == 10 && r == 8))) {
                return fail("grid " + std::to_string(c) + "x" + std::to_string(r) +
                            " is not a puzzle of 5x8 or 10x8");
            }
            snap.columns = c;
            snap.rows = r;
            haveGrid = true;
        } else if (keyword == "slots") {
            if (auto e = count(5, "slots X0 Y0 PITCHX PITCHY"); !e.empty()) {
                return fail(e);
            }
            if (haveSlots) {
                return fail("a second slots line");
            }
            for (auto e :
                 {number(1, "X0", snap.slotOrigin.x), number(2, "Y0", snap.slotOrigin.y),
                  number(3, "PITCHX", snap.slotPitch.x), number(4, "PITCHY", snap.slotPitch.y)}) {
                if (!e.empty()) {
                    return fail(e);
                }
            }
            haveSlots = true;
        } else if (keyword == "piece") {
            if (auto e = count(10, "piece PRESENT GRABX GRABY WIDTH HEIGHT TOP BOTTOM LEFT RIGHT");
                !e.empty()) {
                return fail(e);
            }
            mainType piece;
            std::int32_t present = 0;
            for (auto e : {number(1, "PRESENT", present), number(2, "GRABX", piece.grabX),
                           number(3, "GRABY", piece.grabY), number(4, "WIDTH", piece.width),
                           number(5, "HEIGHT", piece.height)}) {
                if (!e.empty()) {
                    return fail(e);
                }
            }
            if (present != 0 && present != 1) {
                return fail("PRESENT must be 0 or 1, not " + std::to_string(present));
            }
            piece.present = present == 1;
            std::string* edges[] = {&piece.topEdge, &piece.bottomEdge, &piece.leftEdge,
                                    &piece.rightEdge};
            for (std::size_t i = 0; i < 4; ++i) {
                // For '~' the string stays empty, as it was constructed. The array above follows
                // the field order TOP, BOTTOM, LEFT, RIGHT, so the two must change together.
                if (f[6 + i] != kEmptyEdge) {
                    *edges[i] = std::string(f[6 + i]);
                }
            }
            // File order is kept, and solveSnapshot prints indexes into this list.
            snap.pieces.push_back(std::move(piece));
        } else {
            return fail("unknown keyword " + quoted(f[0]));
        }
    }

    lineNumber = 0;
    // The remaining messages concern the whole file, so they are stored without a line number.
    if (!haveGrid) {
        result.error = "no grid line (expected 'grid COLUMNS ROWS')";
        return result;
    }
    if (!haveSlots) {
        result.error = "no slots line (expected 'slots X0 Y0 PITCHX PITCHY')";
        return result;
    }
    if (!lastSlotFits(snap.slotOrigin.x, snap.slotPitch.x, snap.columns) ||
        !lastSlotFits(snap.slotOrigin.y, snap.slotPitch.y, snap.rows)) {
        result.error = "the slots run outside the 32-bit range";
        return result;
    }
    // Fewer pieces than cells is fine, as a snapshot may hold only those read so far; 41 pieces on
    // a 5x8 grid are refused.
    if (snap.pieces.size() > static_cast<std::size_t>(snap.columns * snap.rows)) {
        result.error = std::to_string(snap.pieces.size()) + " pieces for a grid of " +
                       std::to_string(snap.columns * snap.rows) + " cells";
        return result;
    }
    result.ok = true;
    return result;
}

// Writes the fields in the order parseSnapshot reads them. An edge text must hold no blanks and
// must not be "~" itself, or it would not read back the same.
std::string formatSnapshot(const Snapshot& snapshot) {
    std::ostringstream out;
    out << "grid " << snapshot.columns << ' ' << snapshot.rows << '\n';
    out << "slots " << snapshot.slotOrigin.x << ' ' << snapshot.slotOrigin.y << ' '
        << snapshot.slotPitch.x << ' ' << snapshot.slotPitch.y << '\n';
    for (const mainType& p : snapshot.pieces) {
        out << "piece " << (p.present ? 1 : 0) << ' ' << p.grabX << ' ' << p.grabY << ' ' << p.width
            << ' ' << p.height << ' ' << edgeText(p.topEdge) << ' ' << edgeText(p.bottomEdge) << ' '
            << edgeText(p.leftEdge) << ' ' << edgeText(p.rightEdge) << '\n';
    }
    return out.str();
}

} // namespace tess
