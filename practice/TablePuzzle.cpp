/*
 * Takes one game from deal to finish. Dealing cuts a puzzle from a seed, resets the table and
 * scatters border pieces on the table and inner ones in the drawer. A game ends through endPuzzle,
 * which books its score, either when drop places the last piece or when the clock reaches the
 * limit.
 */
#include "practice/PuzzleCutter.h"
#include "practice/Table.h"
#include "practice/TableInternals.h"

#include <algorithm>

namespace tess::practice {

using detail::index;

namespace {

constexpr std::int32_t kTableRows = 8;

} // namespace

void Table::startPuzzle() {
    const std::int32_t game = counts_.gamesStarted;
    ++counts_.gamesStarted;
    // The game's number goes into the seed, so each game gets its own while the same options
    // replay the same series; unsigned arithmetic wraps on overflow.
    const std::uint32_t puzzleSeed = options_.seed * 1000003u + static_cast<std::uint32_t>(game);
    const std::int32_t columns = variant_.pieceCount == 80 ? 10 : 5;

    TableState& s = state_;
    s.screen = Screen::Table;
    s.puzzle = cutPuzzle(columns, puzzleSeed, options_.cut);
    const std::int32_t count = columns * kTableRows;
    s.pieces.assign(index(count), PieceState{});
    s.drawOrder.clear();
    s.tray.clear();
    s.picked = -1;
    s.carrying = false;
    s.card = variant_.startCard;
    s.cardKeepButton = variant_.cardKeepButton;
    s.rulersOn = false;
    s.drawerOpen = false;
    s.bonusIcon = variant_.pieceCount == 80;
    s.largePieceMark = variant_.largePieceMark;
    s.score = 0;
    s.buttonLook = variant_.buttonLook;
    s.scoreFont = variant_.scoreFont;

    // Border pieces on the table, inner pieces in the drawer, in a shuffled
    // order so that the drawing order tells nothing.
    std::vector<std::int32_t> border;
    std::vector<std::int32_t> inner;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t c = k % columns;
        const std::int32_t r = k / columns;
        const bool isBorder = c == 0 || r == 0 || c == columns - 1 || r == kTableRows - 1;
        (isBorder ? border : inner).push_back(k);
    }
    scatterRng_.seed(puzzleSeed ^ 0xC0FFEEu);
    const auto shuffle = [&](std::vector<std::int32_t>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::swap(v[i - 1], v[static_cast<std::size_t>(scatterRng_.next()) % i]);
        }
    };
    // From here on one generator serves both shuffles and both scatters in turn: reordering or
    // adding a draw shifts the later positions for a given seed.
    shuffle(border);
    shuffle(inner);
    // The assign above left each piece on the table, so only the inner ones need a location: 18 of
    // 40 with five columns, 48 of 80 with ten.
    for (const std::int32_t k : inner) {
        s.pieces[index(k)].location = PieceLocation::Drawer;
        s.drawOrder.push_back(k);
    }
    for (const std::int32_t k : border) {
        s.drawOrder.push_back(k);
    }
    scatter(border, PieceLocation::Table, scatterRng_);
    scatter(inner, PieceLocation::Drawer, scatterRng_);

    puzzleStart_ = s.now;
    drawerOpenedOnce_ = false;
    stillThereShown_ = false;
    railPiece_ = -1;
}

void Table::endPuzzle(Screen to) {
    ++counts_.gamesFinished;
    counts_.bestScore = std::max(counts_.bestScore, state_.score);
    counts_.shownTotal += state_.score;
    state_.screen = to;
    state_.carrying = false;
    state_.card = TableCard::None;
    buttonDown_ = false;
}

void Table::advanceTime(Tick now) {
    if (!timeKnown_) {
        timeKnown_ = true;
        puzzleStart_ = now;
    }
    // Stored on other screens too, because startPuzzle takes its start time from here.
    state_.now = now;
    if (state_.screen != Screen::Table) {
        return;
    }
    if (ticksSince(now, puzzleStart_) >= kTimeLimit) {
        endPuzzle(Screen::TimesUp);
        return;
    }
    if (variant_.stillThere && !stillThereShown_ && state_.card == TableCard::None &&
        !buttonDown_ && ticksSince(now, puzzleStart_) >= kStillThereAfter) {
        // May come later than kStillThereAfter, once no other card is up and no button is held;
        // stillThereShown_ then keeps it to once a game.
        state_.card = TableCard::StillThere;
        stillThereShown_ = true;
    }
    maybeOpenDrawer();
}

} // namespace tess::practice
