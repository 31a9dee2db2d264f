#include "practice/Table.h"

#include "practice/PuzzleCutter.h"

#include <algorithm>
#include <cstdlib>

namespace tess::practice {

namespace {

constexpr std::int32_t kTableRows = 8;

std::size_t index(std::int32_t k) {
    return static_cast<std::size_t>(k);
}

std::int32_t overlapArea(const Rect& a, const Rect& b) {
    const std::int32_t w = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
    const std::int32_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
    return w > 0 && h > 0 ? w * h : 0;
}

bool near(Point a, Point b, std::int32_t tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

} // namespace

Table::Table(const TableOptions& options) : options_(options) {
    variant_ = variantFor(0);
    state_.screen = Screen::Lobby;
}

Table::Variant Table::variantFor(std::int32_t game) const {
    // Each choice cycles through all its values over consecutive games,
    // starting at a point drawn from the seed, so that a few games show every
    // variant.
    Lcg rng(options_.seed * 7919u + 3u);
    const auto cycle = [&](std::int32_t n) { return (rng.next() + game) % n; };
    Variant v;
    const std::int32_t size = cycle(4);
    v.pieceCount = options_.pieceCount != 0 ? options_.pieceCount : (size == 3 ? 80 : 40);
    v.largePieceMark = v.pieceCount == 80 && (game / 4) % 2 == 1;
    switch (cycle(4)) {
    case 0:
        v.startCard = TableCard::None;
        break;
    case 1:
        v.startCard = TableCard::Shuffle;
        break;
    case 2:
        v.startCard = TableCard::Shuffle;
        v.cardKeepButton = false;
        break;
    default:
        v.startCard = TableCard::Tip;
        break;
    }
    v.stillThere = cycle(2) == 0;
    // The bonus screen shows a non-empty subset of its three buttons.
    const std::int32_t subset = 1 + cycle(7);
    v.bonusCollect = (subset & 1) != 0;
    v.bonusNoThanks = (subset & 2) != 0;
    v.bonusClose = (subset & 4) != 0;
    v.bonusDimmed = cycle(3) == 0;
    v.chooserLayout = cycle(3);
    v.buttonLook = cycle(2);
    v.scoreFont = cycle(kScoreFonts);
    Lcg prizes(options_.seed + 31u * static_cast<std::uint32_t>(game));
    v.prize = 10 + prizes.next() % 41;
    return v;
}

// --- input --------------------------------------------------------------

void Table::mouseDown(Point at) {
    if (buttonDown_) {
        return;
    }
    buttonDown_ = true;
    moved_ = false;
    pressedElement_ = -1;
    for (std::int32_t k = 0; k < layout::kElementCount; ++k) {
        const std::optional<Rect> area = elementArea(k);
        if (area && layout::contains(*area, at)) {
            pressedElement_ = k;
            return;
        }
    }
    if (state_.screen != Screen::Table || state_.card != TableCard::None) {
        return;
    }
    // A tile of the side tray: its first piece comes out, held by its centre.
    const std::int32_t tiles = std::min<std::int32_t>(static_cast<std::int32_t>(state_.tray.size()),
                                                      layout::kTrayTilesShown);
    for (std::int32_t t = 0; t < tiles; ++t) {
        if (layout::contains(layout::trayTile(t), at)) {
            slideRailPieceIntoTray();
            const std::int32_t k = state_.tray.front();
            state_.tray.erase(state_.tray.begin());
            const PieceShape& shape = state_.puzzle.pieces[index(k)];
            PieceState& piece = state_.pieces[index(k)];
            piece.location = state_.drawerOpen ? PieceLocation::Drawer : PieceLocation::Table;
            grabOffset_ = {shape.size.width / 2, shape.size.height / 2};
            const Point board = layout::toBoard(at);
            piece.position = clampPosition(k, {board.x - grabOffset_.x, board.y - grabOffset_.y},
                                           piece.location);
            state_.drawOrder.push_back(k);
            pick(k);
            state_.carrying = true;
            moved_ = true; // wherever it is let go, it is a drop
            return;
        }
    }
    if (const std::optional<std::int32_t> k = pieceAt(at)) {
        pick(*k);
        const Point board = layout::toBoard(at);
        const Point position = state_.pieces[index(*k)].position;
        grabOffset_ = {board.x - position.x, board.y - position.y};
        state_.carrying = true;
    }
}

void Table::mouseMove(Point at) {
    if (!buttonDown_ || !state_.carrying) {
        return;
    }
    PieceState& piece = state_.pieces[index(state_.picked)];
    const Point board = layout::toBoard(at);
    const Point position = clampPosition(
        state_.picked, {board.x - grabOffset_.x, board.y - grabOffset_.y}, piece.location);
    if (position != piece.position) {
        moved_ = true;
    }
    piece.position = position;
}

void Table::mouseUp(Point at) {
    if (!buttonDown_) {
        return;
    }
    // A carried piece is let go where the pointer is let go, even when no
    // move reported that point first.
    mouseMove(at);
    buttonDown_ = false;
    if (pressedElement_ >= 0) {
        const std::int32_t k = pressedElement_;
        pressedElement_ = -1;
        const std::optional<Rect> area = elementArea(k);
        if (area && layout::contains(*area, at)) {
            ++counts_.clicks[index(k)];
            activate(k);
        }
        return;
    }
    if (state_.carrying) {
        state_.carrying = false;
        if (moved_) {
            drop(at);
        }
        maybeOpenDrawer();
    }
}

void Table::advanceTime(Tick now) {
    if (!timeKnown_) {
        timeKnown_ = true;
        puzzleStart_ = now;
    }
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
        state_.card = TableCard::StillThere;
        stillThereShown_ = true;
    }
    maybeOpenDrawer();
}

// --- elements -----------------------------------------------------------

std::optional<Rect> Table::elementArea(std::int32_t k) const {
    const TableState& s = state_;
    switch (s.screen) {
    case Screen::Lobby:
        if (k == 1)
            return layout::kPlayButton;
        break;
    case Screen::Chooser:
        if (k == 6 && s.chooserPageHasPuzzle)
            return layout::kChooseButton;
        if (k == 7 && s.chooserHasNextPage)
            return layout::kNextPageArrow;
        break;
    case Screen::StartDialog:
        if (k == 13)
            return layout::kStartButton;
        break;
    case Screen::Table:
        if (k == 4)
            return layout::kNewGameButton;
        if (k == 12)
            return layout::kRulersToggle;
        if (k == 5 && s.bonusIcon)
            return layout::kBonusIcon;
        if (s.card == TableCard::Shuffle) {
            if (k == 2)
                return layout::kCardShuffleButton;
            if (k == 3 && s.cardKeepButton)
                return layout::kCardKeepButton;
        }
        if (s.card == TableCard::Tip && k == 3)
            return layout::kCardKeepButton;
        if (s.card == TableCard::StillThere && k == 8)
            return layout::kCardContinueButton;
        if (s.card == TableCard::None && k == 11 && s.drawerOpen && !s.carrying)
            return layout::kDrawerHandle;
        break;
    case Screen::ResultsCard:
        if (k == 14)
            return layout::kPlayAgainButton;
        break;
    case Screen::TimesUp:
        if (k == 14)
            return layout::kTimesUpContinue;
        break;
    case Screen::Bonus:
        if (k == 0 && s.bonusCollect)
            return layout::kBonusCollect;
        if (k == 9 && s.bonusClose)
            return layout::kBonusCloseBox;
        if (k == 10 && s.bonusNoThanks)
            return layout::kBonusNoThanks;
        break;
    case Screen::Tokens:
        if (k == 14)
            return layout::kTokensOk;
        break;
    }
    return std::nullopt;
}

std::vector<std::int32_t> Table::shownElements() const {
    std::vector<std::int32_t> shown;
    for (std::int32_t k = 0; k < layout::kElementCount; ++k) {
        if (elementArea(k)) {
            shown.push_back(k);
        }
    }
    if (state_.screen == Screen::Table && state_.drawerOpen) {
        shown.push_back(16); // the drawer's brass screw
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

void Table::activate(std::int32_t element) {
    switch (element) {
    case 0: // Collect
        state_.tokens += variant_.prize;
        state_.screen = Screen::Tokens;
        counts_.bestScore = std::max(counts_.bestScore, state_.tokens);
        counts_.shownTotal += state_.tokens;
        break;
    case 1: // Play
        variant_ = variantFor(counts_.gamesStarted);
        chooserPages_.clear();
        switch (variant_.chooserLayout) {
        case 0:
            chooserPages_ = {{true, false}};
            break;
        case 1:
            chooserPages_ = {{false, true}, {true, false}};
            break;
        default:
            chooserPages_ = {{true, true}, {true, false}};
            break;
        }
        state_.screen = Screen::Chooser;
        state_.buttonLook = variant_.buttonLook;
        state_.scoreFont = variant_.scoreFont;
        showChooserPage(0);
        break;
    case 2: // Shuffle
    {
        std::vector<std::int32_t> loose;
        for (const std::int32_t k : state_.drawOrder) {
            if (state_.pieces[index(k)].location == PieceLocation::Table) {
                loose.push_back(k);
            }
        }
        scatter(loose, PieceLocation::Table, scatterRng_);
    }
        state_.card = TableCard::None;
        break;
    case 3: // Keep, Got it
    case 8: // Continue
        state_.card = TableCard::None;
        break;
    case 4: // New game
        ++counts_.gamesAbandoned;
        variant_ = variantFor(counts_.gamesStarted);
        state_.screen = Screen::StartDialog;
        break;
    case 5:
        state_.bonusIcon = false;
        state_.tokens += 5;
        break;
    case 6: // Choose
        state_.screen = Screen::StartDialog;
        break;
    case 7: // next page
        showChooserPage(state_.chooserPage + 1);
        break;
    case 9:
    case 10:
        state_.screen = Screen::Lobby;
        break;
    case 11: // the drawer's handle: it closes, for good
        slideRailPieceIntoTray();
        state_.drawerOpen = false;
        if (state_.picked >= 0 &&
            state_.pieces[index(state_.picked)].location == PieceLocation::Drawer) {
            state_.picked = -1;
        }
        break;
    case 12:
        state_.rulersOn = !state_.rulersOn;
        break;
    case 13: // Start
        startPuzzle();
        break;
    case 14:
        if (state_.screen == Screen::Tokens) {
            state_.screen = Screen::Lobby;
        } else {
            state_.bonusCollect = variant_.bonusCollect;
            state_.bonusNoThanks = variant_.bonusNoThanks;
            state_.bonusClose = variant_.bonusClose;
            state_.bonusDimmed = variant_.bonusDimmed;
            state_.screen = Screen::Bonus;
        }
        break;
    default:
        break;
    }
}

void Table::showChooserPage(std::int32_t page) {
    if (page < 0 || page >= static_cast<std::int32_t>(chooserPages_.size())) {
        return;
    }
    state_.chooserPage = page;
    state_.chooserPageHasPuzzle = chooserPages_[index(page)].hasPuzzle;
    state_.chooserHasNextPage = chooserPages_[index(page)].hasNext;
}

// --- a puzzle -----------------------------------------------------------

void Table::startPuzzle() {
    const std::int32_t game = counts_.gamesStarted;
    ++counts_.gamesStarted;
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
    shuffle(border);
    shuffle(inner);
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

// A few pieces lie across the centre zone; the others keep clear of it and of
// the board's top rows. Among a handful of candidate places each piece takes
// the one that overlaps the pieces already laid least.
void Table::scatter(const std::vector<std::int32_t>& pieces, PieceLocation where, Lcg& rng) {
    const std::int32_t inCentre = state_.puzzle.columns == 5 ? 3 : 4;
    const std::int32_t bottomLimit =
        where == PieceLocation::Drawer ? layout::kDrawerRailTop : kBoardSize.height;
    const Rect& zone = layout::kCentreZone;
    std::vector<Rect> laid;
    std::int32_t n = 0;
    for (const std::int32_t k : pieces) {
        const Size size = state_.puzzle.pieces[index(k)].size;
        const std::int32_t spanX = kBoardSize.width - size.width + 1;
        const std::int32_t spanY = bottomLimit - layout::kFreeTopRows - size.height + 1;
        const bool centre = n++ < inCentre;
        Point best{0, layout::kFreeTopRows};
        std::int32_t bestCost = -1;
        for (std::int32_t attempt = 0; attempt < 60; ++attempt) {
            Point p;
            if (centre) {
                p = {zone.left + rng.next() % (zone.width() + 1) - size.width / 2,
                     zone.top + rng.next() % (zone.height() + 1) - size.height / 2};
                p = clampPosition(k, p, where);
                p.y = std::min(std::max(p.y, layout::kFreeTopRows), bottomLimit - size.height);
            } else {
                p = {rng.next() % spanX, layout::kFreeTopRows + rng.next() % spanY};
            }
            const Rect box{p.x, p.y, p.x + size.width - 1, p.y + size.height - 1};
            std::int32_t cost = 0;
            for (const Rect& other : laid) {
                cost += overlapArea(box, other);
            }
            if (!centre && overlapArea(box, zone) > 0) {
                cost += 1000000;
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = p;
            }
            if (cost == 0) {
                break;
            }
        }
        state_.pieces[index(k)].position = best;
        laid.push_back({best.x, best.y, best.x + size.width - 1, best.y + size.height - 1});
    }
}

Point Table::clampPosition(std::int32_t k, Point position, PieceLocation where) const {
    const Size size = state_.puzzle.pieces[index(k)].size;
    const std::int32_t bottom =
        where == PieceLocation::Drawer ? layout::kDrawerRailBottom + 1 : kBoardSize.height;
    return {std::clamp(position.x, 0, kBoardSize.width - size.width),
            std::clamp(position.y, 0, bottom - size.height)};
}

void Table::removeFromDrawOrder(std::int32_t k) {
    state_.drawOrder.erase(std::remove(state_.drawOrder.begin(), state_.drawOrder.end(), k),
                           state_.drawOrder.end());
}

// The piece on the rail slides into the side tray once another piece is
// picked, a piece is taken from the tray or the drawer is closed: until then
// it shows, picked, so that the last piece handled stays in view.
void Table::slideRailPieceIntoTray() {
    const std::int32_t k = railPiece_;
    railPiece_ = -1;
    if (k < 0 || state_.pieces[index(k)].location != PieceLocation::Drawer) {
        return;
    }
    state_.pieces[index(k)].location = PieceLocation::Tray;
    removeFromDrawOrder(k);
    state_.tray.push_back(k);
    if (state_.picked == k) {
        state_.picked = -1;
    }
    ++counts_.putAway;
}

void Table::pick(std::int32_t k) {
    if (k == railPiece_) {
        railPiece_ = -1; // taken off the rail again
    }
    slideRailPieceIntoTray();
    state_.picked = k;
    state_.pieces[index(k)].handled = true;
    removeFromDrawOrder(k);
    state_.drawOrder.push_back(k);
}

void Table::drop(Point at) {
    const std::int32_t k = state_.picked;
    PieceState& piece = state_.pieces[index(k)];
    const Point board = layout::toBoard(at);
    if (piece.location == PieceLocation::Drawer) {
        const bool onRail = board.y >= layout::kDrawerRailTop &&
                            board.y <= layout::kDrawerRailBottom && board.x >= 0 &&
                            board.x < kBoardSize.width &&
                            !layout::contains(layout::kDrawerHandle, at);
        if (onRail) {
            // It rests on the rail, still picked, and slides into the tray
            // when something else happens (see slideRailPieceIntoTray).
            slideRailPieceIntoTray();
            railPiece_ = k;
        }
        return;
    }
    // With the rulers on the table is in sorting mode: pieces lie where they
    // are put, nothing snaps and no drop counts. The reading clears the
    // middle of the table with the rulers on, and a piece parked by chance
    // on its own place must not vanish from the table unread.
    if (state_.rulersOn) {
        return;
    }
    // On the table: the place of the piece's cell, where the box now lies,
    // against the cells.
    const Puzzle& puzzle = state_.puzzle;
    const PieceShape& shape = puzzle.pieces[index(k)];
    if (near(piece.position, shape.home, kSnap)) {
        piece.location = PieceLocation::Placed;
        piece.position = shape.home;
        removeFromDrawOrder(k);
        state_.picked = -1;
        ++counts_.correctDrops;
        state_.score += kPointsPerPiece;
        const bool done =
            std::all_of(state_.pieces.begin(), state_.pieces.end(),
                        [](const PieceState& p) { return p.location == PieceLocation::Placed; });
        if (done) {
            endPuzzle(Screen::ResultsCard);
        }
        return;
    }
    const Point cellOrigin{(k % puzzle.columns) * puzzle.cellSize.width,
                           (k / puzzle.columns) * puzzle.cellSize.height};
    const Point cellPlace{piece.position.x - (shape.home.x - cellOrigin.x),
                          piece.position.y - (shape.home.y - cellOrigin.y)};
    // A wrong drop is one aimed at another empty cell: the pointer let go
    // near that cell's centre and the piece lying on its place. A piece that
    // merely passes over a cell's place on its way to the middle of the table
    // does not count.
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(puzzle.pieces.size()); ++j) {
        if (j == k || state_.pieces[index(j)].location == PieceLocation::Placed) {
            continue;
        }
        const Point other{(j % puzzle.columns) * puzzle.cellSize.width,
                          (j / puzzle.columns) * puzzle.cellSize.height};
        const Point centre{other.x + puzzle.cellSize.width / 2,
                           other.y + puzzle.cellSize.height / 2};
        if (near(cellPlace, other, kSnap) && near(board, centre, kSnap)) {
            ++counts_.wrongDrops;
            return;
        }
    }
}

bool Table::touchesCentreZone(std::int32_t k) const {
    const PieceShape& shape = state_.puzzle.pieces[index(k)];
    const Point at = state_.pieces[index(k)].position;
    const Rect& zone = layout::kCentreZone;
    for (std::int32_t y = std::max(0, zone.top - at.y);
         y < shape.size.height && at.y + y <= zone.bottom; ++y) {
        for (std::int32_t x = std::max(0, zone.left - at.x);
             x < shape.size.width && at.x + x <= zone.right; ++x) {
            if (shape.at(x, y) != 0) {
                return true;
            }
        }
    }
    return false;
}

void Table::maybeOpenDrawer() {
    TableState& s = state_;
    if (s.screen != Screen::Table || drawerOpenedOnce_ || s.drawerOpen || s.carrying ||
        buttonDown_) {
        return;
    }
    bool drawerHasPieces = false;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(s.pieces.size()); ++k) {
        const PieceState& piece = s.pieces[index(k)];
        if (piece.location == PieceLocation::Drawer) {
            drawerHasPieces = true;
        }
        if (piece.location == PieceLocation::Table && (!piece.handled || touchesCentreZone(k))) {
            return;
        }
    }
    if (!drawerHasPieces) {
        return;
    }
    s.drawerOpen = true;
    drawerOpenedOnce_ = true;
    // The table's pieces are under the drawer now, the picked one too.
    if (s.picked >= 0 && s.pieces[index(s.picked)].location == PieceLocation::Table) {
        s.picked = -1;
    }
}

// --- looking at the table -----------------------------------------------

bool Table::visible(std::int32_t k) const {
    if (state_.screen != Screen::Table && state_.screen != Screen::ResultsCard) {
        return false;
    }
    const PieceLocation where = state_.pieces[index(k)].location;
    return state_.drawerOpen ? where == PieceLocation::Drawer : where == PieceLocation::Table;
}

std::optional<std::int32_t> Table::pieceAt(Point at) const {
    if (state_.screen != Screen::Table) {
        return std::nullopt;
    }
    const Point board = layout::toBoard(at);
    const auto covers = [&](std::int32_t k, Point p) {
        const PieceShape& shape = state_.puzzle.pieces[index(k)];
        const Point position = state_.pieces[index(k)].position;
        const std::int32_t x = p.x - position.x;
        const std::int32_t y = p.y - position.y;
        return x >= 0 && y >= 0 && x < shape.size.width && y < shape.size.height &&
               shape.at(x, y) != 0;
    };
    for (auto it = state_.drawOrder.rbegin(); it != state_.drawOrder.rend(); ++it) {
        if (visible(*it) && covers(*it, board)) {
            return *it;
        }
    }
    // A bare pixel right beside a piece's outline picks that piece too: a
    // point found on the outline's extreme row and moved one pixel inwards
    // can miss the piece where the outline steps diagonally.
    const Point neighbours[] = {{board.x - 1, board.y},
                                {board.x + 1, board.y},
                                {board.x, board.y - 1},
                                {board.x, board.y + 1}};
    for (auto it = state_.drawOrder.rbegin(); it != state_.drawOrder.rend(); ++it) {
        if (!visible(*it)) {
            continue;
        }
        for (const Point& n : neighbours) {
            if (covers(*it, n)) {
                return *it;
            }
        }
    }
    return std::nullopt;
}

std::optional<Point> Table::bodyPoint(std::int32_t k) const {
    if (!visible(k)) {
        return std::nullopt;
    }
    const PieceShape& shape = state_.puzzle.pieces[index(k)];
    const Point p = state_.pieces[index(k)].position;
    const std::int32_t cx = shape.size.width / 2;
    const std::int32_t cy = shape.size.height / 2;
    std::optional<Point> best;
    std::int32_t bestDistance = 0;
    for (std::int32_t y = 0; y < shape.size.height; ++y) {
        for (std::int32_t x = 0; x < shape.size.width; ++x) {
            const std::int32_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (shape.at(x, y) == 1 && (!best || d < bestDistance)) {
                best = layout::toGameArea({p.x + x, p.y + y});
                bestDistance = d;
            }
        }
    }
    return best;
}

Point Table::homeInGameArea(std::int32_t k) const {
    return layout::toGameArea(state_.puzzle.pieces[index(k)].home);
}

void Table::placePiece(std::int32_t k, PieceLocation location, Point boardPosition) {
    PieceState& piece = state_.pieces[index(k)];
    if (k == railPiece_) {
        railPiece_ = -1;
    }
    const bool wasInTray = piece.location == PieceLocation::Tray;
    if (wasInTray) {
        state_.tray.erase(std::remove(state_.tray.begin(), state_.tray.end(), k),
                          state_.tray.end());
    }
    removeFromDrawOrder(k);
    piece.location = location;
    piece.position = boardPosition;
    if (location == PieceLocation::Table || location == PieceLocation::Drawer) {
        state_.drawOrder.push_back(k);
    } else if (location == PieceLocation::Tray) {
        state_.tray.push_back(k);
    }
    if (state_.picked == k && location != PieceLocation::Table &&
        location != PieceLocation::Drawer) {
        state_.picked = -1;
    }
}

const char* cardName(TableCard card) {
    switch (card) {
    case TableCard::None:
        return "none";
    case TableCard::Shuffle:
        return "shuffle";
    case TableCard::Tip:
        return "tip";
    case TableCard::StillThere:
        return "still there";
    }
    return "?";
}

const char* screenName(Screen s) {
    switch (s) {
    case Screen::Lobby:
        return "lobby";
    case Screen::Chooser:
        return "chooser";
    case Screen::StartDialog:
        return "start dialog";
    case Screen::Table:
        return "table";
    case Screen::ResultsCard:
        return "results card";
    case Screen::TimesUp:
        return "time's up";
    case Screen::Bonus:
        return "bonus";
    case Screen::Tokens:
        return "tokens";
    }
    return "?";
}

} // namespace tess::practice
