#include "practice/PuzzleCutter.h"

#include "common/Lcg.h"
#include "practice/CutLine.h"
#include "practice/PuzzlePicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tess::practice {

namespace {

constexpr std::int32_t kRows = 8;

// Where the boundary falls at whole position i along a cut at base `base`:
// the first pixel (by its centre) at or past the line.
std::int32_t boundaryAt(const CutLine& cut, double base, std::int32_t i) {
    return static_cast<std::int32_t>(std::ceil(base + cut.offset(i + 0.5) - 0.5));
}

std::int32_t longestRun(const CutLine& cut, double base, std::int32_t length) {
    std::int32_t longest = 0;
    std::int32_t run = 0;
    std::int32_t previous = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        const std::int32_t b = boundaryAt(cut, base, i);
        run = (i > 0 && b == previous) ? run + 1 : 1;
        previous = b;
        longest = std::max(longest, run);
    }
    return longest;
}

// Waves of at most 2.6 + 1.2 pixels either way; the tab takes the rest of the
// reach, so that neither side reaches further than `limit` past its cell.
// The reach stays at 11 even where the limit allows more: the piece reading's
// profile scan of a side starts with one straight step per pixel that the
// neighbouring side's tab sticks out, and 12 straight steps match too easily.
CutLine makeCut(Lcg& rng, std::int32_t cellLength, std::int32_t cellCount, double limit) {
    CutLine cut;
    cut.waves[0] = {uniform(rng, 1.8, 2.6), uniform(rng, 15.0, 22.0), uniform(rng, 0.0, 6.28)};
    cut.waves[1] = {uniform(rng, 0.8, 1.2), uniform(rng, 7.0, 11.0), uniform(rng, 0.0, 6.28)};
    const double waveReach = cut.waves[0].amplitude + cut.waves[1].amplitude;
    const double tabDepth = std::min(limit, 11.0) - waveReach - 0.6;
    for (std::int32_t i = 0; i < cellCount; ++i) {
        const double centre = (i + 0.5) * cellLength + uniform(rng, -0.08, 0.08) * cellLength;
        const double halfWidth = cellLength * uniform(rng, 0.16, 0.21);
        const double depth = tabDepth * uniform(rng, 0.8, 1.0) * (rng.next() % 2 == 0 ? 1 : -1);
        cut.tabs.push_back({centre, halfWidth, depth});
    }
    return cut;
}

// Straight shoulders and one bell-shaped tab per cell, a third to a half of
// the cell wide, kept near the middle so that no shoulder is as long as the
// thirty pixels that read as a border side.
CutLine makeClassicCut(Lcg& rng, std::int32_t cellLength, std::int32_t cellCount, double limit) {
    CutLine cut;
    // No waves (a period of zero would make them undefined).
    cut.waves[0] = {0.0, 1.0, 0.0};
    cut.waves[1] = {0.0, 1.0, 0.0};
    const double tabDepth = std::min(limit, 11.0) - 0.6;
    for (std::int32_t i = 0; i < cellCount; ++i) {
        const double centre = (i + 0.5) * cellLength + uniform(rng, -0.02, 0.02) * cellLength;
        const double halfWidth = cellLength * uniform(rng, 0.23, 0.27);
        const double depth = tabDepth * uniform(rng, 0.8, 1.0) * (rng.next() % 2 == 0 ? 1 : -1);
        cut.tabs.push_back({centre, halfWidth, depth});
    }
    return cut;
}

CutLine makeWavyCut(Lcg& rng, std::int32_t cellLength, std::int32_t cellCount, double limit,
                    double base, std::int32_t length) {
    CutLine cut = makeCut(rng, cellLength, cellCount, limit);
    for (std::int32_t attempt = 0; attempt < 200; ++attempt) {
        if (longestRun(cut, base, length) <= kMaxStraightRun) {
            break;
        }
        cut = makeCut(rng, cellLength, cellCount, limit);
    }
    return cut;
}

} // namespace

TabLimits tabLimitsFor(std::int32_t columns) {
    return columns == 5 ? TabLimits{14, 17} : TabLimits{14, 14};
}

Puzzle cutPuzzle(std::int32_t columns, std::uint32_t seed, CutStyle style) {
    if (columns != 5 && columns != 10) {
        throw std::invalid_argument("a practice puzzle has 5 or 10 columns");
    }
    const std::int32_t boardW = kBoardSize.width;
    const std::int32_t boardH = kBoardSize.height;
    const std::int32_t cellW = boardW / columns;
    const std::int32_t cellH = boardH / kRows;
    const TabLimits limits = tabLimitsFor(columns);
    Lcg rng(seed * 2654435761u + 17u);

    // Horizontal cuts (between rows) run along x and bulge up or down, so
    // they reach past the top or bottom sides; vertical cuts the left or
    // right sides.
    std::vector<CutLine> horizontal;
    std::vector<CutLine> vertical;
    const auto makeCutFor = [&](std::int32_t cellLength, std::int32_t cellCount, double limit,
                                double base, std::int32_t length) {
        return style == CutStyle::Classic
                   ? makeClassicCut(rng, cellLength, cellCount, limit)
                   : makeWavyCut(rng, cellLength, cellCount, limit, base, length);
    };
    for (std::int32_t i = 1; i < kRows; ++i) {
        horizontal.push_back(
            makeCutFor(cellW, columns, limits.topBottom, double(i * cellH), boardW));
    }
    for (std::int32_t i = 1; i < columns; ++i) {
        vertical.push_back(makeCutFor(cellH, kRows, limits.leftRight, double(i * cellW), boardH));
    }

    // The piece of every board pixel: its row is the number of horizontal
    // cuts at or above its centre, its column likewise.
    std::vector<std::int32_t> label(static_cast<std::size_t>(boardW * boardH));
    std::vector<std::int32_t> rowAt(static_cast<std::size_t>(boardW * (kRows - 1)));
    for (std::int32_t i = 0; i < kRows - 1; ++i) {
        for (std::int32_t x = 0; x < boardW; ++x) {
            rowAt[static_cast<std::size_t>(i * boardW + x)] =
                boundaryAt(horizontal[static_cast<std::size_t>(i)], double((i + 1) * cellH), x);
        }
    }
    std::vector<std::int32_t> colAt(static_cast<std::size_t>(boardH * (columns - 1)));
    for (std::int32_t i = 0; i < columns - 1; ++i) {
        for (std::int32_t y = 0; y < boardH; ++y) {
            colAt[static_cast<std::size_t>(i * boardH + y)] =
                boundaryAt(vertical[static_cast<std::size_t>(i)], double((i + 1) * cellW), y);
        }
    }
    for (std::int32_t y = 0; y < boardH; ++y) {
        for (std::int32_t x = 0; x < boardW; ++x) {
            std::int32_t row = 0;
            for (std::int32_t i = 0; i < kRows - 1; ++i) {
                if (y >= rowAt[static_cast<std::size_t>(i * boardW + x)]) {
                    row = i + 1;
                }
            }
            std::int32_t col = 0;
            for (std::int32_t i = 0; i < columns - 1; ++i) {
                if (x >= colAt[static_cast<std::size_t>(i * boardH + y)]) {
                    col = i + 1;
                }
            }
            label[static_cast<std::size_t>(y * boardW + x)] = row * columns + col;
        }
    }
    const auto labelAt = [&](std::int32_t x, std::int32_t y) {
        if (x < 0 || y < 0 || x >= boardW || y >= boardH) {
            return -1;
        }
        return label[static_cast<std::size_t>(y * boardW + x)];
    };

    const std::int32_t count = columns * kRows;
    std::vector<Rect> boxes(static_cast<std::size_t>(count), Rect{boardW, boardH, -1, -1});
    for (std::int32_t y = 0; y < boardH; ++y) {
        for (std::int32_t x = 0; x < boardW; ++x) {
            Rect& box = boxes[static_cast<std::size_t>(labelAt(x, y))];
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }

    Puzzle puzzle;
    puzzle.columns = columns;
    puzzle.rows = kRows;
    puzzle.cellSize = {cellW, cellH};
    puzzle.picture = makePuzzlePicture(seed);
    for (std::int32_t k = 0; k < count; ++k) {
        const Rect& box = boxes[static_cast<std::size_t>(k)];
        PieceShape shape;
        shape.cell = k;
        shape.home = {box.left, box.top};
        shape.size = {box.right - box.left + 1, box.bottom - box.top + 1};
        shape.mask.assign(static_cast<std::size_t>(shape.size.width * shape.size.height), 0);
        for (std::int32_t y = box.top; y <= box.bottom; ++y) {
            for (std::int32_t x = box.left; x <= box.right; ++x) {
                if (labelAt(x, y) != k) {
                    continue;
                }
                const bool edge = labelAt(x - 1, y) != k || labelAt(x + 1, y) != k ||
                                  labelAt(x, y - 1) != k || labelAt(x, y + 1) != k;
                shape.mask[static_cast<std::size_t>((y - box.top) * shape.size.width +
                                                    (x - box.left))] = edge ? 2 : 1;
            }
        }
        puzzle.pieces.push_back(std::move(shape));
    }
    return puzzle;
}

} // namespace tess::practice
