#include "solver/MainType.h"

#include <cmath>
#include <cstddef>

namespace tess {

namespace {
constexpr std::size_t kFlatRun = 30;
constexpr std::size_t kWindow = 12;
constexpr float kMaxPercentApart = 25.0f;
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
    const std::size_t lenA = candidateEdge.size();
    const std::size_t lenB = neighbourEdge.size();
    std::int32_t hits = 0;
    if (lenA < kWindow) {
        return 0;
    }
    for (std::size_t i = 0; i + kWindow <= lenA; ++i) {
        const std::size_t pos = neighbourEdge.find(candidateEdge.data() + i, 0, kWindow);
        if (pos == std::string::npos) {
            continue;
        }
        // The positions are compared in single precision, so a difference that
        // lands exactly on the limit is decided the same way everywhere.
        const auto pa =
            static_cast<float>(static_cast<double>(i) / static_cast<double>(lenA) * 100.0);
        const auto pb =
            static_cast<float>(static_cast<double>(pos) / static_cast<double>(lenB) * 100.0);
        const float d = pa - pb;
        if (std::fabs(d) < kMaxPercentApart) {
            ++hits;
        }
    }
    return hits;
}

} // namespace tess
