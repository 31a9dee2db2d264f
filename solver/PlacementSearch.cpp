#include "solver/PlacementSearch.h"

#include "solver/EdgeWindows.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace tess {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kTop = 1;
constexpr unsigned kBottom = 2;
constexpr unsigned kLeft = 4;
constexpr unsigned kRight = 8;

// What the cell rules ask of a piece in a cell, tested in the rules' order.
enum class CellKind : std::uint8_t {
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
    TopEdge,
    BottomEdge,
    LeftEdge,
    RightEdge,
    Inner,
};
constexpr std::size_t kKindCount = 9;

bool fitsKind(std::uint8_t flats, CellKind kind) {
    switch (kind) {
    case CellKind::TopLeft:
        return (flats & kTop) != 0 && (flats & kLeft) != 0;
    case CellKind::TopRight:
        return (flats & kTop) != 0 && (flats & kRight) != 0;
    case CellKind::BottomRight:
        return (flats & kBottom) != 0 && (flats & kRight) != 0;
    case CellKind::BottomLeft:
        return (flats & kBottom) != 0 && (flats & kLeft) != 0;
    case CellKind::TopEdge:
        return flats == kTop;
    case CellKind::BottomEdge:
        return flats == kBottom;
    case CellKind::LeftEdge:
        return flats == kLeft;
    case CellKind::RightEdge:
        return flats == kRight;
    case CellKind::Inner:
        return flats == 0;
    }
    return false;
}

// Longer edges than this (in total, per side) are not indexed: the index
// would take more memory than a search should, and such snapshots are made
// by hand, never read from the screen.
constexpr std::size_t kMaxIndexedCharacters = 1'000'000;

// Placements between two looks at the clock.
constexpr std::int64_t kClockEvery = 1024;

// Positions remembered per stage; beyond it the search goes on without
// remembering more.
constexpr std::size_t kMemoCapacity = 1'000'000;

} // namespace

struct PlacementSearch::Impl {
    Impl(const PieceList& list, std::int32_t cellCount, std::int32_t columnCount,
         std::int32_t rowCount, SearchLimits searchLimits)
        : pieces(list), n(static_cast<std::int32_t>(list.size())), cells(cellCount),
          columns(columnCount), rows(rowCount), limits(searchLimits) {}

    const PieceList& pieces;
    const std::int32_t n;
    const std::int32_t cells;
    const std::int32_t columns;
    const std::int32_t rows;
    const SearchLimits limits;

    // --- per search ---
    std::vector<std::uint8_t> flats;
    std::vector<bool> placeable;
    // Pair scores, n x n, [candidate * n + neighbour]: the candidate's left
    // edge against the neighbour's right edge, and so on.
    std::vector<std::int32_t> leftRight, rightLeft, topBottom, bottomTop;
    // Per candidate: its best score on that side against any piece.
    std::vector<std::int32_t> maxLeftRight, maxRightLeft, maxTopBottom, maxBottomTop;
    std::vector<CellKind> kind;
    // The neighbour cells the rules consult, -1 where they consult none.
    std::vector<std::int32_t> upCell, downCell, leftCell, rightCell;

    // --- the placement being built ---
    std::vector<std::int32_t> grid;
    std::vector<char> used;
    std::int32_t depth = 0;
    std::int32_t score = 0;

    // --- per stage ---
    std::vector<std::int32_t> stageCells;
    std::vector<std::int32_t> stageSlot; // cell -> position in stageCells, -1 outside
    // Per stage cell: the pieces that can fit it at all in this stage, in
    // index order, and what each can score there at most.
    std::vector<std::vector<std::int32_t>> stageCandidates;
    std::vector<std::vector<std::int32_t>> stageCeiling;
    std::int32_t bestDepth = 0;
    std::int32_t bestScore = 0;
    std::vector<std::int32_t> bestGrid;
    std::vector<char> bestUsed;
    bool stageFound = false;
    std::unordered_map<std::string, std::int32_t> memo;
    std::string key;
    std::vector<std::uint32_t> consulted; // per cell: generation mark
    std::uint32_t generation = 0;
    std::vector<std::uint32_t> counted; // per piece: generation mark

    // --- limits: of the whole search while the tables are built, then of the
    // running stage ---
    Clock::time_point deadline;
    std::int64_t stepLimit = 0;
    std::int64_t steps = 0;
    std::int64_t work = 0;
    bool aborted = false;

    bool overBudget() {
        if (steps > stepLimit) {
            aborted = true;
        } else if (work >= kClockEvery) {
            work = 0;
            if (Clock::now() >= deadline) {
                aborted = true;
            }
        }
        return aborted;
    }

    std::int32_t pair(const std::vector<std::int32_t>& table, std::int32_t candidate,
                      std::int32_t neighbour) const {
        return table[static_cast<std::size_t>(candidate) * static_cast<std::size_t>(n) +
                     static_cast<std::size_t>(neighbour)];
    }

    std::int32_t pieceAt(std::int32_t cell) const {
        return cell < 0 ? -1 : grid[static_cast<std::size_t>(cell)];
    }

    void classify();
    bool buildTables();
    bool matchAll(const std::vector<std::int32_t>& candidates, std::string mainType::*candidateEdge,
                  std::string mainType::*neighbourEdge, std::vector<std::int32_t>& table,
                  std::vector<std::int32_t>& maxima);
    bool fits(std::int32_t piece, std::int32_t cell, std::int32_t& gain) const;
    std::int32_t ceiling(std::int32_t piece, std::int32_t cell) const;
    void runStage(std::int32_t start, std::int32_t count, std::int32_t step);
    bool mayBeatBest();
    bool seenWithNoLowerScore();
    void visit();
};

void PlacementSearch::Impl::classify() {
    flats.resize(static_cast<std::size_t>(n));
    placeable.assign(static_cast<std::size_t>(n), false);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const mainType& piece = pieces[p];
        unsigned f = 0;
        f |= piece.isTopFlat() ? kTop : 0u;
        f |= piece.isBottomFlat() ? kBottom : 0u;
        f |= piece.isLeftFlat() ? kLeft : 0u;
        f |= piece.isRightFlat() ? kRight : 0u;
        flats[p] = static_cast<std::uint8_t>(f);
    }

    const std::int32_t lastColumn = columns - 1;
    const std::int32_t lastRow = rows - 1;
    kind.resize(static_cast<std::size_t>(cells));
    upCell.assign(static_cast<std::size_t>(cells), -1);
    downCell.assign(static_cast<std::size_t>(cells), -1);
    leftCell.assign(static_cast<std::size_t>(cells), -1);
    rightCell.assign(static_cast<std::size_t>(cells), -1);
    const auto inGrid = [&](std::int32_t c) { return c >= 0 && c < cells ? c : -1; };
    for (std::int32_t c = 0; c < cells; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const std::int32_t col = c % columns;
        const std::int32_t row = c / columns;
        upCell[i] = row > 0 ? inGrid(c - columns) : -1;
        downCell[i] = row < lastRow ? inGrid(c + columns) : -1;
        leftCell[i] = col > 0 ? inGrid(c - 1) : -1;
        rightCell[i] = col < lastColumn ? inGrid(c + 1) : -1;
        if (col == 0 && row == 0) {
            kind[i] = CellKind::TopLeft;
        } else if (col == lastColumn && row == 0) {
            kind[i] = CellKind::TopRight;
        } else if (col == lastColumn && row == lastRow) {
            kind[i] = CellKind::BottomRight;
        } else if (col == 0 && row == lastRow) {
            kind[i] = CellKind::BottomLeft;
        } else if (row == 0) {
            kind[i] = CellKind::TopEdge;
        } else if (row == lastRow) {
            kind[i] = CellKind::BottomEdge;
        } else if (col == 0) {
            kind[i] = CellKind::LeftEdge;
        } else if (col == lastColumn) {
            kind[i] = CellKind::RightEdge;
        } else {
            kind[i] = CellKind::Inner;
        }
    }

    // A piece that fits no kind of cell (the blank piece among them) is
    // never placed and never a neighbour.
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        for (std::size_t k = 0; k < kKindCount && !placeable[p]; ++k) {
            placeable[p] = fitsKind(flats[p], static_cast<CellKind>(k));
        }
    }
}

// Every score matchEdges would give for a candidate's edge against a
// neighbour's facing edge, at once: an index of where each window first
// occurs in each neighbour edge, then one lookup per candidate window. The
// work grows with the number of windows the edges share, not with the
// product of their lengths.
bool PlacementSearch::Impl::matchAll(const std::vector<std::int32_t>& candidates,
                                     std::string mainType::*candidateEdge,
                                     std::string mainType::*neighbourEdge,
                                     std::vector<std::int32_t>& table,
                                     std::vector<std::int32_t>& maxima) {
    using namespace edgewindows;
    const auto nn = static_cast<std::size_t>(n);
    table.assign(nn * nn, 0);
    maxima.assign(nn, 0);
    if (candidates.empty()) {
        return true;
    }

    std::size_t total = 0;
    for (std::int32_t q = 0; q < n; ++q) {
        if (placeable[static_cast<std::size_t>(q)]) {
            total += (pieces[static_cast<std::size_t>(q)].*neighbourEdge).size();
        }
    }
    if (total > kMaxIndexedCharacters) {
        aborted = true;
        return false;
    }

    // An open-addressing table from each window to the list of neighbour
    // edges it occurs in, with its first position in each. Neighbours are
    // entered in order, each edge from its start, so a window already listed
    // for the neighbour being entered sits at the head of its list.
    struct Posting {
        std::int32_t piece;
        std::uint32_t pos;
        std::int32_t next;
    };
    struct Slot {
        Key key;
        std::int32_t head = -1;
    };
    std::size_t capacity = 16;
    int bits = 4;
    while (capacity < 2 * total) {
        capacity *= 2;
        ++bits;
    }
    std::vector<Slot> slots(capacity);
    std::vector<Posting> postings;
    postings.reserve(total);
    const auto slotOf = [&](const Key& k) -> Slot& {
        std::uint64_t h =
            k.head * 0x9E3779B97F4A7C15ull ^ std::uint64_t{k.tail} * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        std::size_t i = static_cast<std::size_t>(h >> (64 - bits));
        while (slots[i].head >= 0 && slots[i].key != k) {
            i = (i + 1) & (capacity - 1);
        }
        return slots[i];
    };
    for (std::int32_t q = 0; q < n; ++q) {
        if (!placeable[static_cast<std::size_t>(q)]) {
            continue;
        }
        const std::string& b = pieces[static_cast<std::size_t>(q)].*neighbourEdge;
        for (std::size_t pos = 0; pos + kWindow <= b.size(); ++pos) {
            const Key k = keyAt(b.data() + pos);
            Slot& slot = slotOf(k);
            if (slot.head >= 0 && postings[static_cast<std::size_t>(slot.head)].piece == q) {
                continue;
            }
            slot.key = k;
            postings.push_back({q, static_cast<std::uint32_t>(pos), slot.head});
            slot.head = static_cast<std::int32_t>(postings.size() - 1);
        }
        work += static_cast<std::int64_t>(b.size());
        if (overBudget()) {
            return false;
        }
    }

    for (const std::int32_t p : candidates) {
        const std::string& a = pieces[static_cast<std::size_t>(p)].*candidateEdge;
        const std::size_t lenA = a.size();
        if (lenA < kWindow) {
            continue;
        }
        std::int32_t* row = &table[static_cast<std::size_t>(p) * nn];
        for (std::size_t i = 0; i + kWindow <= lenA; ++i) {
            for (std::int32_t e = slotOf(keyAt(a.data() + i)).head; e >= 0;) {
                const Posting& hit = postings[static_cast<std::size_t>(e)];
                const std::size_t lenB =
                    (pieces[static_cast<std::size_t>(hit.piece)].*neighbourEdge).size();
                if (nearSamePlace(i, lenA, hit.pos, lenB)) {
                    ++row[hit.piece];
                }
                e = hit.next;
                ++work;
            }
            ++work;
        }
        if (overBudget()) {
            return false;
        }
        std::int32_t best = 0;
        for (std::size_t q = 0; q < nn; ++q) {
            best = std::max(best, row[q]);
        }
        maxima[static_cast<std::size_t>(p)] = best;
    }
    return true;
}

bool PlacementSearch::Impl::buildTables() {
    // Which pieces consult which side: pieces of the top and bottom rows and
    // inner pieces look left and right; pieces of the side columns look up
    // and down; inner pieces look up too. Corners look at nothing.
    std::vector<std::int32_t> rowPieces;
    std::vector<std::int32_t> columnPieces;
    std::vector<std::int32_t> upPieces;
    for (std::int32_t p = 0; p < n; ++p) {
        const std::uint8_t f = flats[static_cast<std::size_t>(p)];
        if (f == kTop || f == kBottom || f == 0) {
            rowPieces.push_back(p);
        }
        if (f == kLeft || f == kRight) {
            columnPieces.push_back(p);
        }
        if (f == kLeft || f == kRight || f == 0) {
            upPieces.push_back(p);
        }
    }
    return matchAll(rowPieces, &mainType::leftEdge, &mainType::rightEdge, leftRight,
                    maxLeftRight) &&
           matchAll(rowPieces, &mainType::rightEdge, &mainType::leftEdge, rightLeft,
                    maxRightLeft) &&
           matchAll(upPieces, &mainType::topEdge, &mainType::bottomEdge, topBottom, maxTopBottom) &&
           matchAll(columnPieces, &mainType::bottomEdge, &mainType::topEdge, bottomTop,
                    maxBottomTop);
}

// The cell rules, on indexes and tables.
bool PlacementSearch::Impl::fits(std::int32_t piece, std::int32_t cell, std::int32_t& gain) const {
    const auto c = static_cast<std::size_t>(cell);
    const CellKind k = kind[c];
    gain = 0;
    if (!fitsKind(flats[static_cast<std::size_t>(piece)], k)) {
        return false;
    }
    switch (k) {
    case CellKind::TopLeft:
    case CellKind::TopRight:
    case CellKind::BottomRight:
    case CellKind::BottomLeft:
        return true;
    case CellKind::TopEdge:
    case CellKind::BottomEdge: {
        const std::int32_t left = pieceAt(leftCell[c]);
        if (left < 0) {
            return false;
        }
        const std::int32_t matchLeft = pair(leftRight, piece, left);
        if (matchLeft < 1) {
            return false;
        }
        std::int32_t matchRight = 0;
        const std::int32_t right = pieceAt(rightCell[c]);
        if (right >= 0) {
            matchRight = pair(rightLeft, piece, right);
            if (matchRight < 1) {
                return false;
            }
        }
        gain = matchLeft + matchRight;
        return true;
    }
    case CellKind::LeftEdge:
    case CellKind::RightEdge: {
        const std::int32_t upper = pieceAt(upCell[c]);
        if (upper < 0) {
            return false;
        }
        const std::int32_t matchTop = pair(topBottom, piece, upper);
        if (matchTop < 1) {
            return false;
        }
        std::int32_t matchBottom = 0;
        const std::int32_t lower = pieceAt(downCell[c]);
        if (lower >= 0) {
            matchBottom = pair(bottomTop, piece, lower);
            if (matchBottom < 1) {
                return false;
            }
        }
        gain = matchTop + matchBottom;
        return true;
    }
    case CellKind::Inner: {
        const std::int32_t upper = pieceAt(upCell[c]);
        const std::int32_t left = pieceAt(leftCell[c]);
        if (upper < 0 || left < 0) {
            return false;
        }
        const std::int32_t matchTop = pair(topBottom, piece, upper);
        if (matchTop < 1) {
            return false;
        }
        const std::int32_t matchLeft = pair(leftRight, piece, left);
        if (matchLeft < 1) {
            return false;
        }
        std::int32_t matchRight = 0;
        const std::int32_t right = pieceAt(rightCell[c]);
        if (right >= 0) {
            matchRight = pair(rightLeft, piece, right);
            if (matchRight < 1) {
                return false;
            }
        }
        gain = matchTop + matchLeft + matchRight;
        return true;
    }
    }
    return false;
}

// The most `piece` can score in `cell` during the current stage, or -1 when
// it can never fit there in this stage. A neighbour outside the stage keeps
// its piece (or stays empty) for the whole stage, so its side is exact; a
// neighbour inside the stage may still change, so its side counts at its
// best against any piece.
std::int32_t PlacementSearch::Impl::ceiling(std::int32_t piece, std::int32_t cell) const {
    const auto c = static_cast<std::size_t>(cell);
    const CellKind k = kind[c];
    if (!fitsKind(flats[static_cast<std::size_t>(piece)], k)) {
        return -1;
    }
    const auto p = static_cast<std::size_t>(piece);
    // One side: `required` sides must end up filled and fitting; optional
    // ones must fit when filled.
    const auto side = [&](std::int32_t neighbourCell, const std::vector<std::int32_t>& table,
                          const std::vector<std::int32_t>& maxima, bool required) -> std::int32_t {
        if (neighbourCell < 0) {
            return required ? -1 : 0;
        }
        const bool changes =
            stageSlot[static_cast<std::size_t>(neighbourCell)] >= 0 && pieceAt(neighbourCell) < 0;
        if (changes) {
            return maxima[p] >= 1 || !required ? maxima[p] : -1;
        }
        const std::int32_t there = pieceAt(neighbourCell);
        if (there < 0) {
            return required ? -1 : 0;
        }
        const std::int32_t m = pair(table, piece, there);
        return m >= 1 ? m : -1;
    };
    const auto sum = [](std::initializer_list<std::int32_t> parts) {
        std::int32_t total = 0;
        for (const std::int32_t v : parts) {
            if (v < 0) {
                return -1;
            }
            total += v;
        }
        return total;
    };
    switch (k) {
    case CellKind::TopLeft:
    case CellKind::TopRight:
    case CellKind::BottomRight:
    case CellKind::BottomLeft:
        return 0;
    case CellKind::TopEdge:
    case CellKind::BottomEdge:
        return sum({side(leftCell[c], leftRight, maxLeftRight, true),
                    side(rightCell[c], rightLeft, maxRightLeft, false)});
    case CellKind::LeftEdge:
    case CellKind::RightEdge:
        return sum({side(upCell[c], topBottom, maxTopBottom, true),
                    side(downCell[c], bottomTop, maxBottomTop, false)});
    case CellKind::Inner:
        return sum({side(upCell[c], topBottom, maxTopBottom, true),
                    side(leftCell[c], leftRight, maxLeftRight, true),
                    side(rightCell[c], rightLeft, maxRightLeft, false)});
    }
    return -1;
}

// Whether anything below the current placement could still beat the best of
// the stage: at most one more piece per empty cell that some unused piece
// can fill (and no more than there are such pieces), each scoring at most
// its ceiling. A tie cannot beat the best, since the best was found first.
bool PlacementSearch::Impl::mayBeatBest() {
    ++generation;
    std::int32_t fillable = 0;
    std::int32_t fillers = 0;
    std::int32_t gainCeiling = 0;
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        if (grid[static_cast<std::size_t>(stageCells[s])] >= 0) {
            continue;
        }
        std::int32_t best = -1;
        const std::vector<std::int32_t>& list = stageCandidates[s];
        for (std::size_t j = 0; j < list.size(); ++j) {
            const auto p = static_cast<std::size_t>(list[j]);
            if (used[p]) {
                continue;
            }
            best = std::max(best, stageCeiling[s][j]);
            if (counted[p] != generation) {
                counted[p] = generation;
                ++fillers;
            }
        }
        if (best >= 0) {
            ++fillable;
            gainCeiling += best;
        }
        work += static_cast<std::int64_t>(list.size());
    }
    const std::int32_t depthCeiling = depth + std::min(fillable, fillers);
    if (depthCeiling != bestDepth) {
        return depthCeiling > bestDepth;
    }
    return score + gainCeiling > bestScore;
}

// The stage's position: which pieces are used, which stage cells are
// filled, and the piece of every filled cell that an empty stage cell
// consults. Everything below depends on these alone, and on the score only
// by adding it: a position reached again with no higher score can give
// nothing that the first visit did not already give as well or better, and
// it would give it later, so it could not become the best.
bool PlacementSearch::Impl::seenWithNoLowerScore() {
    ++generation;
    for (const std::int32_t cell : stageCells) {
        const auto c = static_cast<std::size_t>(cell);
        if (grid[c] >= 0) {
            continue;
        }
        for (const std::int32_t x : {upCell[c], downCell[c], leftCell[c], rightCell[c]}) {
            if (x >= 0) {
                consulted[static_cast<std::size_t>(x)] = generation;
            }
        }
    }
    key.clear();
    std::uint8_t bits = 0;
    for (std::size_t p = 0; p < used.size(); ++p) {
        bits = static_cast<std::uint8_t>(bits | (used[p] ? 1u << (p % 8) : 0u));
        if (p % 8 == 7 || p + 1 == used.size()) {
            key.push_back(static_cast<char>(bits));
            bits = 0;
        }
    }
    for (const std::int32_t cell : stageCells) {
        const auto c = static_cast<std::size_t>(cell);
        std::int32_t code = -2; // empty
        if (grid[c] >= 0) {
            code = consulted[c] == generation ? grid[c] : -1;
        }
        key.append(reinterpret_cast<const char*>(&code), sizeof code);
    }

    const auto found = memo.find(key);
    if (found != memo.end()) {
        if (score <= found->second) {
            return true;
        }
        found->second = score;
    } else if (memo.size() < kMemoCapacity) {
        memo.emplace(key, score);
    }
    return false;
}

void PlacementSearch::Impl::visit() {
    ++steps;
    ++work;
    if (overBudget() || !mayBeatBest() || seenWithNoLowerScore()) {
        return;
    }
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        const std::int32_t cell = stageCells[s];
        const auto c = static_cast<std::size_t>(cell);
        if (grid[c] >= 0) {
            continue;
        }
        for (const std::int32_t piece : stageCandidates[s]) {
            const auto p = static_cast<std::size_t>(piece);
            std::int32_t gain = 0;
            if (used[p] || !fits(piece, cell, gain)) {
                continue;
            }
            grid[c] = piece;
            used[p] = 1;
            ++depth;
            score += gain;
            if (depth > bestDepth || (depth == bestDepth && score > bestScore)) {
                bestDepth = depth;
                bestScore = score;
                bestGrid = grid;
                bestUsed = used;
                stageFound = true;
            }
            visit();
            score -= gain;
            --depth;
            used[p] = 0;
            grid[c] = -1;
            if (aborted) {
                return;
            }
        }
    }
}

void PlacementSearch::Impl::runStage(std::int32_t start, std::int32_t count, std::int32_t step) {
    stageCells.clear();
    for (std::int32_t c = start; c < start + count * step; c += step) {
        if (c < 0 || c >= cells) {
            break;
        }
        stageCells.push_back(c);
    }
    std::fill(stageSlot.begin(), stageSlot.end(), -1);
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        stageSlot[static_cast<std::size_t>(stageCells[s])] = static_cast<std::int32_t>(s);
    }
    stageCandidates.assign(stageCells.size(), {});
    stageCeiling.assign(stageCells.size(), {});
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        if (grid[static_cast<std::size_t>(stageCells[s])] >= 0) {
            continue;
        }
        for (std::int32_t p = 0; p < n; ++p) {
            if (!placeable[static_cast<std::size_t>(p)] || used[static_cast<std::size_t>(p)]) {
                continue;
            }
            const std::int32_t most = ceiling(p, stageCells[s]);
            if (most >= 0) {
                stageCandidates[s].push_back(p);
                stageCeiling[s].push_back(most);
            }
        }
    }

    memo.clear();
    depth = 0;
    score = 0;
    bestDepth = 0;
    bestScore = 0;
    stageFound = false;
    visit();
    // A stage that places nothing leaves the grid as it was.
    if (stageFound) {
        grid = bestGrid;
        used = bestUsed;
    }
}

PlacementSearch::PlacementSearch(const PieceList& pieces, std::int32_t cells, std::int32_t columns,
                                 std::int32_t rows, SearchLimits limits)
    : impl_(std::make_unique<Impl>(pieces, cells, columns, rows, limits)) {}

PlacementSearch::~PlacementSearch() = default;

PlacementSearch::Result PlacementSearch::run() {
    Impl& m = *impl_;
    Result result;
    if (m.cells < 1 || m.columns < 1 || m.rows < 1) {
        return result;
    }
    const Clock::time_point end = Clock::now() + m.limits.time;
    m.deadline = end;
    m.stepLimit = m.limits.steps;
    m.classify();
    m.grid.assign(static_cast<std::size_t>(m.cells), -1);
    m.used.assign(static_cast<std::size_t>(m.n), 0);
    m.stageSlot.assign(static_cast<std::size_t>(m.cells), -1);
    m.consulted.assign(static_cast<std::size_t>(m.cells), 0);
    m.counted.assign(static_cast<std::size_t>(m.n), 0);

    if (!m.buildTables()) {
        result.grid = m.grid;
        result.cutShort = true;
        return result;
    }

    struct Stage {
        std::int32_t start, count, step;
    };
    std::vector<Stage> stages = {{0, m.columns, 1},
                                 {m.cells - m.columns, m.columns, 1},
                                 {0, m.rows, m.columns},
                                 {m.columns - 1, m.rows, m.columns}};
    for (std::int32_t start = m.columns + 1; start < m.cells - m.columns + 1; start += m.columns) {
        stages.push_back({start, m.columns - 2, 1});
    }
    // Each stage may use an equal share of what the stages before it left,
    // so that one stage with too many ways to fill it cannot leave the later
    // ones (and the piece in hand) without a place.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto left = static_cast<std::int64_t>(stages.size() - i);
        const Clock::time_point now = Clock::now();
        m.deadline = now >= end ? now : now + (end - now) / left;
        m.stepLimit = m.steps + std::max<std::int64_t>(m.limits.steps - m.steps, 0) / left;
        m.aborted = false;
        m.work = 0;
        m.runStage(stages[i].start, stages[i].count, stages[i].step);
        result.placedAny = result.placedAny || m.stageFound;
        result.cutShort = result.cutShort || m.aborted;
    }

    result.grid = m.grid;
    result.bestDepth = m.bestDepth;
    result.bestScore = m.bestScore;
    result.steps = m.steps;
    return result;
}

} // namespace tess
