/*
 * Cuts a simulated board into pieces and describes each piece by four strings of edge steps. One
 * generator draws wavy cuts, labels every board pixel with its cell and collects the outlines from
 * the labels; the other takes its masks from the practice cutter. Both end in assemble, which
 * reads the signatures and draws the pick-up points. The draws come from a seeded generator in
 * sequence, so adding or moving one changes what follows it for the same seed.
 */
#include "tools/PuzzleGenerator.h"

#include "common/Lcg.h"
#include "practice/CutLine.h"
#include "practice/PuzzleCutter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>

namespace tess {

namespace {

constexpr std::int32_t kBoardWidth = 500;
constexpr std::int32_t kBoardHeight = 400;

// Profile scans on a cropped outline, as the piece reading does them with
// findColour: the column profile takes, for each column x, the topmost pixel
// of the first column at or right of x that has one inside rows [y1, y2); the
// row profile the same with rows and columns exchanged.
std::string columnProfile(const OutlineMask& m, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2, int sign) {
    std::string out;
    bool first = true;
    std::int32_t previous = 0;
    for (std::int32_t x = x1; x < x2; ++x) {
        bool found = false;
        std::int32_t depth = 0;
        // A column without a pixel in the band borrows the depth of the next filled one to its
        // right, so the step between the two is 0.
        for (std::int32_t cx = x; cx < x2 && !found; ++cx) {
            for (std::int32_t cy = y1; cy < y2; ++cy) {
                if (m.at(cx, cy)) {
                    depth = cy;
                    found = true;
                    break;
                }
            }
        }
        // Nothing from x onwards means nothing further right either, so the profile ends here and
        // is shorter than the range.
        if (!found) {
            break;
        }
        // The first column has no predecessor and writes nothing. Steps are joined without a
        // separator: depths 4, 4, 6, 5 give "02-1" with sign 1.
        if (!first) {
            out += std::to_string((depth - previous) * sign);
        }
        first = false;
        previous = depth;
    }
    return out;
}

std::string rowProfile(const OutlineMask& m, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2, int sign) {
    std::string out;
    bool first = true;
    std::int32_t previous = 0;
    // Here x is the depth: each row takes its leftmost outline pixel, and an empty row borrows
    // from the next filled row below.
    for (std::int32_t y = y1; y < y2; ++y) {
        bool found = false;
        std::int32_t depth = 0;
        for (std::int32_t cy = y; cy < y2 && !found; ++cy) {
            for (std::int32_t cx = x1; cx < x2; ++cx) {
                if (m.at(cx, cy)) {
                    depth = cx;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            break;
        }
        if (!first) {
            out += std::to_string((depth - previous) * sign);
        }
        first = false;
        previous = depth;
    }
    return out;
}

// Lets columnProfile, which searches downwards, meet the bottom edge first. The columns keep their
// order from left to right.
OutlineMask flippedVertically(const OutlineMask& m) {
    OutlineMask out = m;
    for (std::int32_t y = 0; y < m.height; ++y) {
        for (std::int32_t x = 0; x < m.width; ++x) {
            out.on[static_cast<std::size_t>(y * m.width + x)] = m.at(x, m.height - 1 - y);
        }
    }
    return out;
}

// Does the same for rowProfile and the right edge; the rows keep their order from top to bottom.
OutlineMask mirroredHorizontally(const OutlineMask& m) {
    OutlineMask out = m;
    for (std::int32_t y = 0; y < m.height; ++y) {
        for (std::int32_t x = 0; x < m.width; ++x) {
            out.on[static_cast<std::size_t>(y * m.width + x)] = m.at(m.width - 1 - x, y);
        }
    }
    return out;
}

// The practice table's kind of cut line; this generator draws its own waves
// and tabs for it (makeCut below).
using practice::CutLine;
using practice::uniform;

CutLine makeCut(Lcg& rng, std::int32_t cellLength, std::int32_t cellCount, double tabDepth) {
    CutLine cut;
    // A braced list is evaluated from left to right, so the three draws have a fixed order. As
    // plain function arguments they would not, and a seed could give different puzzles on
    // different compilers.
    cut.waves[0] = {uniform(rng, 1.6, 2.4), uniform(rng, 17.0, 26.0), uniform(rng, 0.0, 6.28)};
    cut.waves[1] = {uniform(rng, 0.8, 1.4), uniform(rng, 9.0, 14.0), uniform(rng, 0.0, 6.28)};
    for (std::int32_t i = 0; i < cellCount; ++i) {
        // The tab sits near the middle of its cell, shifted by at most 8 % of the length: in the
        // first cell of length 100 the centre lies between 42 and 58.
        const double centre = (i + 0.5) * cellLength + uniform(rng, -0.08, 0.08) * cellLength;
        const double halfWidth = cellLength * uniform(rng, 0.16, 0.22);
        const double depth = tabDepth * uniform(rng, 0.85, 1.0) * (rng.next() % 2 == 0 ? 1 : -1);
        cut.tabs.push_back({centre, halfWidth, depth});
    }
    return cut;
}

} // namespace

namespace {

// The pieces of cut outlines: their signatures, and a pick-up point somewhere
// on the table around the board, moved onto the body of a border piece the
// way the piece reading moves it.
GeneratedPuzzle assemble(std::int32_t columns, std::int32_t rows, std::vector<OutlineMask> masks,
                         Lcg& rng) {
    const std::int32_t cellW = kBoardWidth / columns;
    const std::int32_t cellH = kBoardHeight / rows;
    GeneratedPuzzle puzzle;
    puzzle.columns = columns;
    puzzle.rows = rows;
    // The centre of cell 0 on a board whose corner is at (30, 65): cells of 100 x 50 give (80,
    // 90).
    puzzle.slotOrigin = {30 + cellW / 2, 65 + cellH / 2};
    puzzle.slotPitch = {cellW, cellH};
    // Half a cell's width for the two usual grids: 50 of 100 pixels with 5 columns, 25 of 50 with
    // 10.
    const std::int32_t borderGrab = columns == 5 ? 50 : 25;
    for (OutlineMask& mask : masks) {
        // Must come before the mask is moved into the puzzle on the next line.
        mainType piece = readSignatures(mask);
        puzzle.outlines.push_back(std::move(mask));
        const std::int32_t left = 20 + rng.next() % 480;
        const std::int32_t top = 60 + rng.next() % 320;
        const std::int32_t right = left + piece.width;
        const std::int32_t bottom = top + piece.height;
        piece.grabX = left + (right - left + 1) / 2;
        piece.grabY = top + (bottom - top + 1) / 2;
        // A tab on the inner side widens the box and pulls its centre off the body, so a border
        // piece is measured from its flat side instead. A corner piece is adjusted in both
        // directions. If opposite sides were both flat, the later test would win.
        if (piece.isRightFlat()) {
            piece.grabX = right - borderGrab;
        }
        if (piece.isLeftFlat()) {
            piece.grabX = left + borderGrab;
        }
        if (piece.isTopFlat()) {
            piece.grabY = top + 25;
        }
        if (piece.isBottomFlat()) {
            piece.grabY = bottom - 25;
        }
        puzzle.pieces.push_back(piece);
    }
    return puzzle;
}

} // namespace

GeneratedPuzzle generateClassicPuzzle(std::int32_t columns, std::uint32_t seed) {
    const practice::Puzzle cut = practice::cutPuzzle(columns, seed, practice::CutStyle::Classic);
    std::vector<OutlineMask> masks;
    for (const practice::PieceShape& shape : cut.pieces) {
        OutlineMask mask;
        mask.width = shape.size.width;
        mask.height = shape.size.height;
        mask.on.resize(shape.mask.size());
        for (std::size_t i = 0; i < shape.mask.size(); ++i) {
            // Only the value 2 counts as outline; any other mask value becomes false.
            mask.on[i] = shape.mask[i] == 2;
        }
        masks.push_back(std::move(mask));
    }
    // The cutter was given the seed itself, so this generator serves only the pick-up points.
    Lcg rng(seed);
    return assemble(columns, cut.rows, std::move(masks), rng);
}

mainType readSignatures(const OutlineMask& mask) {
    const std::int32_t w = mask.width - 1;
    const std::int32_t h = mask.height - 1;
    // Only a band along the edge is scanned, about a third of the piece, so that the opposite edge
    // is not read by mistake. A height h of 50 gives 51 - 2 * 16 = 19 rows.
    const std::int32_t h3 = h + 1 - 2 * (h / 3);
    const std::int32_t w3 = w + 1 - 2 * (w / 3);
    mainType piece;
    piece.width = w;
    piece.height = h;
    piece.topEdge = columnProfile(mask, 0, 0, w + 1, h3, 1);
    // Flipped depths are h - y, so sign -1 turns their steps back into steps of y. A cut that
    // drops by one pixel therefore reads as 1 both on the piece above it and on the piece below,
    // and the two strings can be compared directly.
    piece.bottomEdge = columnProfile(flippedVertically(mask), 0, 0, w + 1, h3, -1);
    piece.leftEdge = rowProfile(mask, 0, 0, w3, h + 1, 1);
    piece.rightEdge = rowProfile(mirroredHorizontally(mask), 0, 0, w3, h + 1, -1);
    return piece;
}

GeneratedPuzzle generatePuzzle(std::int32_t columns, std::int32_t rows, std::uint32_t seed) {
    // The divisions must leave no remainder, so that whole-pixel cells fill the board: 6 columns
    // are refused because 500 % 6 is 2. Testing for less than 2 first also keeps zero away from
    // the % operators.
    if (columns < 2 || rows < 2 || kBoardWidth % columns != 0 || kBoardHeight % rows != 0) {
        throw std::invalid_argument("the board cannot be cut into that grid");
    }
    const std::int32_t cellW = kBoardWidth / columns;
    const std::int32_t cellH = kBoardHeight / rows;
    const double tabDepth = 11.0;
    Lcg rng(seed);

    // Horizontal cuts i = 1..rows-1 run along x; vertical cuts along y.
    std::vector<CutLine> horizontal;
    std::vector<CutLine> vertical;
    // Only inner cuts are drawn, as the board's border is straight. Index i in the list holds cut
    // i + 1, which the position sums below rely on.
    for (std::int32_t i = 1; i < rows; ++i) {
        horizontal.push_back(makeCut(rng, cellW, columns, tabDepth));
    }
    for (std::int32_t i = 1; i < columns; ++i) {
        vertical.push_back(makeCut(rng, cellH, rows, tabDepth));
    }

    // Which piece every board pixel belongs to: its row is the number of
    // horizontal cuts at or above it, its column likewise.
    std::vector<std::vector<double>> horizontalAt(horizontal.size());
    // Each cut is sampled once per pixel, at the pixel's centre, so the pieces on both sides share
    // exactly the same boundary. With 8 rows, the cut at index 0 runs around y = 50.
    for (std::size_t i = 0; i < horizontal.size(); ++i) {
        for (std::int32_t x = 0; x < kBoardWidth; ++x) {
            horizontalAt[i].push_back(static_cast<double>(i + 1) * cellH +
                                      horizontal[i].offset(x + 0.5));
        }
    }
    std::vector<std::vector<double>> verticalAt(vertical.size());
    for (std::size_t i = 0; i < vertical.size(); ++i) {
        for (std::int32_t y = 0; y < kBoardHeight; ++y) {
            verticalAt[i].push_back(static_cast<double>(i + 1) * cellW +
                                    vertical[i].offset(y + 0.5));
        }
    }
    std::vector<std::int32_t> label(static_cast<std::size_t>(kBoardWidth * kBoardHeight));
    for (std::int32_t y = 0; y < kBoardHeight; ++y) {
        for (std::int32_t x = 0; x < kBoardWidth; ++x) {
            std::int32_t row = 0;
            // The last cut at or above the pixel decides; this equals the count as long as the
            // cuts do not cross.
            for (std::size_t i = 0; i < horizontal.size(); ++i) {
                if (y + 0.5 >= horizontalAt[i][static_cast<std::size_t>(x)]) {
                    row = static_cast<std::int32_t>(i + 1);
                }
            }
            std::int32_t col = 0;
            for (std::size_t i = 0; i < vertical.size(); ++i) {
                if (x + 0.5 >= verticalAt[i][static_cast<std::size_t>(y)]) {
                    col = static_cast<std::int32_t>(i + 1);
                }
            }
            // Cells are numbered row by row: row 2, column 3 of a 5-column puzzle is 13.
            label[static_cast<std::size_t>(y * kBoardWidth + x)] = row * columns + col;
        }
    }
    // No piece has the label -1, so pixels on the board's border differ from their outside
    // neighbour and become part of the outline.
    const auto labelAt = [&](std::int32_t x, std::int32_t y) {
        if (x < 0 || y < 0 || x >= kBoardWidth || y >= kBoardHeight) {
            return -1;
        }
        return label[static_cast<std::size_t>(y * kBoardWidth + x)];
    };

    // The outline of a piece: its own pixels that touch another piece or the
    // outside on one of their four sides.
    const auto cells = static_cast<std::size_t>(columns * rows);
    std::vector<std::vector<Point>> outlines(cells);
    // The boxes start inside out, so the first outline pixel sets all four sides through min and
    // max.
    std::vector<Rect> boxes(cells, Rect{kBoardWidth, kBoardHeight, -1, -1});
    for (std::int32_t y = 0; y < kBoardHeight; ++y) {
        for (std::int32_t x = 0; x < kBoardWidth; ++x) {
            const std::int32_t k = labelAt(x, y);
            if (labelAt(x - 1, y) != k || labelAt(x + 1, y) != k || labelAt(x, y - 1) != k ||
                labelAt(x, y + 1) != k) {
                const auto cell = static_cast<std::size_t>(k);
                outlines[cell].push_back({x, y});
                Rect& box = boxes[cell];
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }

    std::vector<OutlineMask> masks;
    for (std::int32_t k = 0; k < columns * rows; ++k) {
        const Rect& box = boxes[static_cast<std::size_t>(k)];
        OutlineMask mask;
        // The box sides are inclusive: left 100 and right 199 make 100 pixels.
        mask.width = box.right - box.left + 1;
        mask.height = box.bottom - box.top + 1;
        mask.on.assign(static_cast<std::size_t>(mask.width * mask.height), false);
        // Board coordinates become box coordinates, stored row by row as OutlineMask::at reads
        // them.
        for (const Point& p : outlines[static_cast<std::size_t>(k)]) {
            mask.on[static_cast<std::size_t>((p.y - box.top) * mask.width + (p.x - box.left))] =
                true;
        }
        // Masks are added in label order, which is what makes piece k belong in cell k.
        masks.push_back(std::move(mask));
    }
    // The same generator goes on, so the pick-up points depend on all the draws made for the cuts.
    return assemble(columns, rows, std::move(masks), rng);
}

} // namespace tess
