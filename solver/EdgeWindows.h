#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tess::edgewindows {

// The edge matching compares 12-character windows of two signatures. Both the
// single comparison (matchEdges) and the placement search's table of every
// pair go through the helpers here, so that they count exactly the same hits.
inline constexpr std::size_t kWindow = 12;

// A window, exactly: its first eight bytes and its last four.
struct Key {
    std::uint64_t head = 0;
    std::uint32_t tail = 0;
    friend auto operator<=>(const Key&, const Key&) = default;
    friend bool operator==(const Key&, const Key&) = default;
};

inline Key keyAt(const char* p) {
    Key k;
    std::memcpy(&k.head, p, sizeof k.head);
    std::memcpy(&k.tail, p + sizeof k.head, sizeof k.tail);
    return k;
}

// Whether window i of a candidate of length lenA, first found at `pos` in a
// neighbour of length lenB, lies at nearly the same relative place. The
// positions are compared in single precision, so a difference that lands
// exactly on the limit is decided the same way everywhere.
inline bool nearSamePlace(std::size_t i, std::size_t lenA, std::size_t pos, std::size_t lenB) {
    const auto pa = static_cast<float>(static_cast<double>(i) / static_cast<double>(lenA) * 100.0);
    const auto pb =
        static_cast<float>(static_cast<double>(pos) / static_cast<double>(lenB) * 100.0);
    const float d = pa - pb;
    return std::fabs(d) < 25.0f;
}

// Where each distinct window of an edge first occurs, sorted by window, for
// lookups in logarithmic time: building it is O(n log n) in the edge length,
// where a plain substring search per window would be O(n^2) on long edges.
struct FirstOccurrence {
    Key key;
    std::uint32_t pos = 0;
};

inline std::vector<FirstOccurrence> firstOccurrences(std::string_view edge) {
    std::vector<FirstOccurrence> out;
    if (edge.size() < kWindow) {
        return out;
    }
    out.reserve(edge.size() - kWindow + 1);
    for (std::size_t p = 0; p + kWindow <= edge.size(); ++p) {
        out.push_back({keyAt(edge.data() + p), static_cast<std::uint32_t>(p)});
    }
    std::stable_sort(
        out.begin(), out.end(),
        [](const FirstOccurrence& a, const FirstOccurrence& b) { return a.key < b.key; });
    // Stable: among equal windows the earliest position comes first.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const FirstOccurrence& a, const FirstOccurrence& b) {
                              return a.key == b.key;
                          }),
              out.end());
    return out;
}

} // namespace tess::edgewindows
