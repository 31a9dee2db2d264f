#pragma once

#include "common/Lcg.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tess::practice {

// A uniform number in [low, high] from the classic generator.
inline double uniform(Lcg& rng, double low, double high) {
    return low + (high - low) * static_cast<double>(rng.next()) / 32767.0;
}

// One cut between two rows or columns of cells, as an offset from its straight
// base line as a function of the position t along it: two waves that keep it
// from running straight, plus one bell-shaped tab per cell it separates
// (depth > 0 bulges towards larger coordinates).
struct CutLine {
    struct Wave {
        double amplitude, period, phase;
    };
    struct Tab {
        double centre, halfWidth, depth;
    };
    Wave waves[2]{};
    std::vector<Tab> tabs;

    double offset(double t) const {
        double v = 0.0;
        for (const Wave& w : waves) {
            v += w.amplitude * std::sin(2.0 * std::numbers::pi * t / w.period + w.phase);
        }
        for (const Tab& tab : tabs) {
            const double u = (t - tab.centre) / tab.halfWidth;
            if (u > -1.0 && u < 1.0) {
                v += tab.depth * 0.5 * (1.0 + std::cos(std::numbers::pi * u));
            }
        }
        return v;
    }
};

} // namespace tess::practice
