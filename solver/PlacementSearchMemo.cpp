#include "solver/PlacementSearch.h"
#include "solver/PlacementSearchImpl.h"

namespace tess {

using namespace placement;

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

} // namespace tess
