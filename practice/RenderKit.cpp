/*
 * Basic drawing for the practice screens: clipped pixels, boxes, frames and discs, a repeatable
 * noise value, colour shifts with a ceiling, and text in a built-in 5 x 7 font. Shapes end in
 * putPixel() or fillBox(), which drop whatever lies outside the image, so callers may draw across
 * its edges. Text is built from fillBox() squares and gets the same clipping. Nothing here keeps
 * state between calls, so equal arguments on equal images give equal pixels.
 */
#include "practice/RenderKit.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tess::practice {

namespace {

// One character as seven rows of five, top to bottom, '#' for ink. drawWords() indexes the rows
// without checking their length, so a new glyph must fill all seven with five characters each.
struct WordGlyph {
    char c;
    std::array<const char*, 7> rows;
};

// clang-format off
constexpr WordGlyph kWordFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..#..", ".#..."}},
    {':', {".....", "..#..", ".....", ".....", ".....", "..#..", "....."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
};
// clang-format on

const WordGlyph* findWordGlyph(char c) {
    // The table holds capitals, digits and a few marks. Anything else, such as a space or a small
    // letter, gives null, which drawWords() turns into a gap.
    for (const WordGlyph& g : kWordFont) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

// Takes a wider signed value so that a sum below 0 or above the limit is caught before it is
// narrowed to a byte.
std::uint8_t clampChannel(std::int32_t value, std::uint8_t limit) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, static_cast<std::int32_t>(limit)));
}

} // namespace

void putPixel(RgbImage& image, std::int32_t x, std::int32_t y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
        image.set(x, y, colour);
    }
}

// Both corners belong to the box. Clipping comes before the loops, so a box from column -5 to 3
// fills columns 0 to 3, and one wholly outside or with its corners reversed fills nothing.
void fillBox(RgbImage& image, Box box, Rgb colour) {
    const std::int32_t x1 = std::max(box.x1, 0);
    const std::int32_t y1 = std::max(box.y1, 0);
    const std::int32_t x2 = std::min(box.x2, image.width - 1);
    const std::int32_t y2 = std::min(box.y2, image.height - 1);
    for (std::int32_t y = y1; y <= y2; ++y) {
        for (std::int32_t x = x1; x <= x2; ++x) {
            image.set(x, y, colour);
        }
    }
}

// Grows inwards, one ring of four lines per step: with thickness 2, a box from 10 to 19 gets lines
// at 10 and 19, then at 11 and 18. The outer size therefore stays that of the box.
void frameBox(RgbImage& image, Box box, Rgb colour, std::int32_t thickness) {
    for (std::int32_t t = 0; t < thickness; ++t) {
        fillBox(image, {box.x1 + t, box.y1 + t, box.x2 - t, box.y1 + t}, colour);
        fillBox(image, {box.x1 + t, box.y2 - t, box.x2 - t, box.y2 - t}, colour);
        fillBox(image, {box.x1 + t, box.y1 + t, box.x1 + t, box.y2 - t}, colour);
        fillBox(image, {box.x2 - t, box.y1 + t, box.x2 - t, box.y2 - t}, colour);
    }
}

void fillDisc(RgbImage& image, std::int32_t cx, std::int32_t cy, std::int32_t radius, Rgb colour) {
    for (std::int32_t dy = -radius; dy <= radius; ++dy) {
        for (std::int32_t dx = -radius; dx <= radius; ++dx) {
            // The extra radius / 2 rounds the outline out. For radius 4 the bound is 18 instead of
            // 16, which takes in (3, 3) and (4, 1), so the disc does not end in single-pixel tips.
            // Radius 0 draws one pixel.
            if (dx * dx + dy * dy <= radius * radius + radius / 2) {
                putPixel(image, cx + dx, cy + dy, colour);
            }
        }
    }
}

// Hashes position and salt to a value from 0 to 255. It depends on nothing else, so a texture made
// from it comes out the same on each drawing, and another salt gives another pattern at the same
// place.
std::uint32_t grain(std::int32_t x, std::int32_t y, std::uint32_t salt) {
    // The casts to unsigned make the products wrap by definition, for negative coordinates too.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(y) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    // Multiplying carries bits only upwards, so the shifts bring high bits back down; without them
    // the low eight bits returned would depend only on the low bits of the inputs.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h & 0xFFu;
}

// Adds the same delta to the three channels and caps each at its own limit. The wood face (220,
// 178, 58) lightened by 20 under a limit of (255, 255, 64) gives (240, 198, 64), which keeps blue
// within the bound set for buttons over the board. A channel already above its limit is lowered
// even when delta is 0.
Rgb shade(Rgb colour, std::int32_t delta, Rgb limit) {
    return {clampChannel(colour.r + delta, limit.r), clampChannel(colour.g + delta, limit.g),
            clampChannel(colour.b + delta, limit.b)};
}

// The given point is the top-left corner of the first character's cell. Only ink is painted, so
// the background shows through between the strokes.
void drawWords(RgbImage& image, std::int32_t x, std::int32_t y, std::string_view text, Rgb colour,
               std::int32_t scale) {
    std::int32_t penX = x;
    for (const char c : text) {
        if (const WordGlyph* g = findWordGlyph(c)) {
            for (std::int32_t row = 0; row < 7; ++row) {
                for (std::int32_t col = 0; col < 5; ++col) {
                    if (g->rows[static_cast<std::size_t>(row)][col] == '#') {
                        // One font cell becomes a square of scale x scale pixels. The box includes
                        // its far corner, hence the - 1: at scale 2, column 3 covers penX + 6 and
                        // penX + 7.
                        fillBox(image,
                                {penX + col * scale, y + row * scale,
                                 penX + col * scale + scale - 1, y + row * scale + scale - 1},
                                colour);
                    }
                }
            }
        }
        // Five columns and one blank. The step is taken for unknown characters too, which is how
        // spaces work and why wordsWidth() can go by the length alone.
        penX += 6 * scale;
    }
}

std::int32_t wordsWidth(std::string_view text, std::int32_t scale) {
    // Without this case the formula below would give a negative width for an empty text.
    if (text.empty()) {
        return 0;
    }
    // The blank after the last character is not counted: three characters at scale 2 are (18 - 1)
    // * 2 = 34 pixels wide.
    return (static_cast<std::int32_t>(text.size()) * 6 - 1) * scale;
}

// Halves are cut to whole pixels. A text 34 wide centred on 100 starts at 83 and ends at 116, and
// at scale 2 its top lies 7 rows above cy.
void drawWordsCentred(RgbImage& image, std::int32_t cx, std::int32_t cy, std::string_view text,
                      Rgb colour, std::int32_t scale) {
    drawWords(image, cx - wordsWidth(text, scale) / 2, cy - (7 * scale) / 2, text, colour, scale);
}

} // namespace tess::practice
