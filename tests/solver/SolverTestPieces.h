#pragma once

#include "common/Lcg.h"
#include "solver/MainType.h"

#include <cstdint>
#include <string>

namespace tess::testing {

// A straight side: forty '0's, which the flat test recognises.
inline std::string flat() {
    return std::string(40, '0');
}

// The signature of one join between two pieces: sixteen letters drawn from a
// seeded sequence, so that two different joins share no 12-character window.
// Both pieces of a join carry the same text, so they fit with 5 hits.
inline std::string join(std::int32_t n) {
    Lcg rng(static_cast<std::uint32_t>(n) * 7919u + 17u);
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += static_cast<char>('a' + rng.next() % 26);
    }
    return out;
}

inline mainType piece(std::string top, std::string bottom, std::string left, std::string right,
                      std::int32_t grabX = 10, std::int32_t grabY = 20, bool present = false) {
    mainType p;
    p.topEdge = std::move(top);
    p.bottomEdge = std::move(bottom);
    p.leftEdge = std::move(left);
    p.rightEdge = std::move(right);
    p.width = 100;
    p.height = 50;
    p.grabX = grabX;
    p.grabY = grabY;
    p.present = present;
    return p;
}

} // namespace tess::testing
