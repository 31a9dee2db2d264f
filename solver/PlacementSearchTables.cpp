#include "solver/EdgeWindows.h"
#include "solver/PlacementSearch.h"
#include "solver/PlacementSearchImpl.h"

#include <algorithm>

namespace tess {

using namespace placement;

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

} // namespace tess
