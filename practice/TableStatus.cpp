/*
 * Turns the table's state into the text the tests read, and finds a piece they could press.
 * describe counts the placed pieces, notes that count when a game has ended, then writes the
 * lines, asking loosePiecePoint for the last one. It must run between a game's end and the next
 * deal to catch the finished board.
 */
#include "practice/TableStatus.h"

#include <sstream>

namespace tess::practice {

std::optional<Point> loosePiecePoint(const Table& table) {
    const TableState& t = table.state();
    // A card over the table takes every press itself.
    if (t.screen != Screen::Table || t.card != TableCard::None) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < t.pieces.size(); ++k) {
        const auto index = static_cast<std::int32_t>(k);
        const bool carried = t.carrying && index == t.picked;
        if (t.pieces[k].location != PieceLocation::Table || carried) {
            continue;
        }
        const std::optional<Point> body = table.bodyPoint(index);
        // Where another piece covers the body point, a press would pick that one, so the search
        // goes on to the next index.
        if (body && table.pieceAt(*body) == index) {
            return body;
        }
    }
    return std::nullopt;
}

std::string TableStatus::describe(const Table& table, const ToScreen& toScreen) {
    const TableCounts& c = table.counts();
    std::int32_t placed = 0;
    for (const auto& piece : table.state().pieces) {
        placed += piece.location == PieceLocation::Placed ? 1 : 0;
    }
    // The pieces stay as they lay until the next deal, so this still counts the finished board: 40
    // after a completed five-column puzzle, fewer after time ran out.
    if (c.gamesFinished != finishedSeen_) {
        finishedSeen_ = c.gamesFinished;
        placedAtLastFinish_ = placed;
    }
    std::ostringstream out;
    out << "screen " << screenName(table.screen()) << '\n'
        << "card " << cardName(table.state().card) << '\n'
        << "pieces " << table.state().pieces.size() << '\n'
        << "placed " << placed << '\n'
        << "placed_at_last_finish " << placedAtLastFinish_ << '\n'
        << "games_started " << c.gamesStarted << '\n'
        << "games_finished " << c.gamesFinished << '\n'
        << "games_abandoned " << c.gamesAbandoned << '\n'
        << "correct_drops " << c.correctDrops << '\n'
        << "wrong_drops " << c.wrongDrops << '\n'
        << "put_away " << c.putAway << '\n'
        << "best_score " << c.bestScore << '\n'
        << "shown_total " << c.shownTotal << '\n'
        << "picked ";
    if (table.state().picked >= 0) {
        out << table.state().picked << '\n';
    } else {
        out << "none\n";
    }
    if (const std::optional<Point> at = loosePiecePoint(table)) {
        const Point screen = toScreen(*at);
        // pieceAt has a value here, since loosePiecePoint returned this point only after matching
        // it to a piece.
        out << "loose_piece " << screen.x << ' ' << screen.y << ' ' << *table.pieceAt(*at) << '\n';
    }
    return out.str();
}

} // namespace tess::practice
