/*
 * Wraps a practice table for a page that shows frames and sends mouse events and time. Input goes
 * to the table and raises a revision number, which tells the caller when the picture may have
 * changed. Drawing is put off until a frame is asked for and is done at most once per revision.
 * The same table state can also be written out as JSON, so that what the picture shows can be
 * checked against it.
 */
#include "web/WebTable.h"

#include "practice/Render.h"

#include <cstddef>
#include <sstream>

namespace tess::web {

namespace {

const char* locationName(practice::PieceLocation location) {
    switch (location) {
    case practice::PieceLocation::Table:
        return "table";
    case practice::PieceLocation::Drawer:
        return "drawer";
    case practice::PieceLocation::Tray:
        return "tray";
    case practice::PieceLocation::Placed:
        return "placed";
    }
    // Reached only by a value outside the four cases; it keeps the JSON string well formed.
    return "?";
}

void writePoint(std::ostream& out, Point p) {
    out << '[' << p.x << ',' << p.y << ']';
}

} // namespace

// Every byte of rgba_ starts at 255. frame() writes only the three colour bytes of each pixel, so
// the alpha set here is what keeps the picture opaque.
WebTable::WebTable(const practice::TableOptions& options)
    : table_(options), rgb_(practice::kGameAreaSize.width, practice::kGameAreaSize.height),
      rgba_(static_cast<std::size_t>(practice::kGameAreaSize.width) *
                static_cast<std::size_t>(practice::kGameAreaSize.height) * 4,
            255) {}

// A press raises the revision whether or not it hit something, so it can cost a redraw of an
// unchanged picture.
void WebTable::mouseDown(Point at) {
    buttonHeld_ = true;
    table_.mouseDown(at);
    ++revision_;
}

void WebTable::mouseMove(Point at) {
    // The table follows the pointer only while the button is held; a hover
    // changes nothing, so it costs no frame.
    if (buttonHeld_) {
        table_.mouseMove(at);
        ++revision_;
    }
}

// A release without a press before it is dropped, so the table gets at most one release per press.
void WebTable::mouseUp(Point at) {
    if (buttonHeld_) {
        buttonHeld_ = false;
        table_.mouseUp(at);
        ++revision_;
    }
}

// Ticks that change nothing visible here leave the revision alone. The four values are copied
// first because s is read again after the call, when it must show the new state. A change by time
// to some other field alone wouldn't trigger a redraw.
void WebTable::advanceTime(Tick now) {
    const practice::TableState& s = table_.state();
    const practice::Screen screen = s.screen;
    const practice::TableCard card = s.card;
    const bool drawerOpen = s.drawerOpen;
    const std::int32_t picked = s.picked;
    table_.advanceTime(now);
    // Time ends games, brings up cards and opens the drawer.
    if (s.screen != screen || s.card != card || s.drawerOpen != drawerOpen || s.picked != picked) {
        ++revision_;
    }
}

// The returned buffer is reused: the next call after a change overwrites it in place, so a caller
// that wants to keep a frame must copy it.
const std::vector<std::uint8_t>& WebTable::frame() {
    if (drawnRevision_ != revision_) {
        practice::renderFrame(table_.state(), rgb_);
        const std::size_t pixels = rgba_.size() / 4;
        // Widens three bytes per pixel to four. Pixel 2, for example, is read from bytes 6 to 8
        // and written to bytes 8 to 10, and its alpha at byte 11 stays untouched.
        for (std::size_t i = 0; i < pixels; ++i) {
            rgba_[i * 4] = rgb_.data[i * 3];
            rgba_[i * 4 + 1] = rgb_.data[i * 3 + 1];
            rgba_[i * 4 + 2] = rgb_.data[i * 3 + 2];
        }
        drawnRevision_ = revision_;
    }
    return rgba_;
}

std::string WebTable::groundTruthJson() const {
    const practice::TableState& s = table_.state();
    const practice::TableCounts& c = table_.counts();
    std::ostringstream out;
    out << "{\"revision\":" << revision_ << ",\"screen\":\"" << practice::screenName(s.screen)
        << "\",\"card\":\"" << practice::cardName(s.card)
        << "\",\"drawerOpen\":" << (s.drawerOpen ? "true" : "false") << ",\"score\":" << s.score
        << ",\"tokens\":" << s.tokens << ",\"picked\":" << s.picked;
    // Counted from the piece locations, so it agrees with the pieces array below.
    std::int32_t placed = 0;
    for (const practice::PieceState& p : s.pieces) {
        placed += p.location == practice::PieceLocation::Placed ? 1 : 0;
    }
    out << ",\"placed\":" << placed << ",\"pieceCount\":" << s.pieces.size();
    out << ",\"counts\":{\"gamesStarted\":" << c.gamesStarted
        << ",\"gamesFinished\":" << c.gamesFinished << ",\"gamesAbandoned\":" << c.gamesAbandoned
        << ",\"correctDrops\":" << c.correctDrops << ",\"wrongDrops\":" << c.wrongDrops
        << ",\"putAway\":" << c.putAway << ",\"bestScore\":" << c.bestScore
        << ",\"shownTotal\":" << c.shownTotal << ",\"clicks\":[";
    for (std::size_t k = 0; k < c.clicks.size(); ++k) {
        out << (k == 0 ? "" : ",") << c.clicks[k];
    }
    out << "]},\"elements\":[";
    // An element without an area is skipped, so the comma depends on what was written and not on
    // the loop position. If the first element is skipped, the second must start without a comma.
    bool first = true;
    for (const std::int32_t k : table_.shownElements()) {
        const std::optional<Rect> area = table_.elementArea(k);
        if (!area) {
            continue;
        }
        out << (first ? "" : ",") << "{\"k\":" << k << ",\"area\":[" << area->left << ','
            << area->top << ',' << area->right << ',' << area->bottom << "]}";
        first = false;
    }
    out << "],\"pieces\":[";
    for (std::size_t k = 0; k < s.pieces.size(); ++k) {
        const auto index = static_cast<std::int32_t>(k);
        const practice::PieceState& p = s.pieces[k];
        out << (k == 0 ? "" : ",") << "{\"location\":\"" << locationName(p.location)
            << "\",\"box\":";
        // Where the piece's box lies now, in game-area coordinates like
        // everything else here.
        writePoint(out, {p.position.x + practice::kBoardOrigin.x,
                         p.position.y + practice::kBoardOrigin.y});
        out << ",\"home\":";
        writePoint(out, table_.homeInGameArea(index));
        out << ",\"body\":";
        // A piece without a body point gets null, so each piece still has the same keys.
        if (const std::optional<Point> body = table_.bodyPoint(index)) {
            writePoint(out, *body);
        } else {
            out << "null";
        }
        out << '}';
    }
    out << "]}";
    return out.str();
}

} // namespace tess::web
