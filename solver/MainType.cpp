#include "solver/MainType.h"

#include "solver/EdgeWindows.h"

#include <algorithm>
#include <cstddef>

namespace tess {

namespace {
constexpr std::size_t kFlatRun = 30;
// Above this product of the two lengths the plain search per window would
// take quadratic time.
constexpr std::size_t kPlainSearchLimit = 256 * 256;
} // namespace

bool isFlatEdge(const std::string& edge) {
    return edge.find(std::string(kFlatRun, '0')) != std::string::npos;
}

bool mainType::isTopFlat() const {
    return isFlatEdge(topEdge);
}
bool mainType::isBottomFlat() const {
    return isFlatEdge(bottomEdge);
}
bool mainType::isLeftFlat() const {
    return isFlatEdge(leftEdge);
}
bool mainType::isRightFlat() const {
    return isFlatEdge(rightEdge);
}

bool operator==(const mainType& a, const mainType& b) {
    return a.height == b.height && a.width == b.width && a.topEdge == b.topEdge &&
           a.bottomEdge == b.bottomEdge && a.leftEdge == b.leftEdge && a.rightEdge == b.rightEdge;
}

bool isBlank(const mainType& piece) {
    return piece.height == 0 && piece.width == 0 && piece.topEdge.empty() &&
           piece.bottomEdge.empty() && piece.leftEdge.empty() && piece.rightEdge.empty();
}

std::int32_t matchEdges(std::string candidateEdge, std::string neighbourEdge) {
    using namespace edgewindows;
    const std::size_t lenA = candidateEdge.size();
    const std::size_t lenB = neighbourEdge.size();
    std::int32_t hits = 0;
    if (lenA < kWindow) {
        return 0;
    }
    // Edges read from the screen are a few hundred characters at most, where
    // a plain search per window is quickest; longer ones (hand-made snapshots)
    // are looked up in an index of the neighbour's windows instead.
    if (lenA * lenB <= kPlainSearchLimit) {
        for (std::size_t i = 0; i + kWindow <= lenA; ++i) {
            const std::size_t pos = neighbourEdge.find(candidateEdge.data() + i, 0, kWindow);
            if (pos != std::string::npos && nearSamePlace(i, lenA, pos, lenB)) {
                ++hits;
            }
        }
        return hits;
    }
    const std::vector<FirstOccurrence> index = firstOccurrences(neighbourEdge);
    for (std::size_t i = 0; i + kWindow <= lenA; ++i) {
        const Key key = keyAt(candidateEdge.data() + i);
        const auto it =
            std::lower_bound(index.begin(), index.end(), key,
                             [](const FirstOccurrence& e, const Key& k) { return e.key < k; });
        if (it != index.end() && it->key == key && nearSamePlace(i, lenA, it->pos, lenB)) {
            ++hits;
        }
    }
    return hits;
}

} // namespace tess
