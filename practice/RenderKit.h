#pragma once

#include "common/Colour.h"
#include "common/RgbImage.h"

#include <cstdint>
#include <string_view>

// Drawing primitives of the practice table's screens: flat shapes, frames,
// deterministic grain and a small bitmap font for words. Everything clips to
// the picture, so callers may draw across its edges.
namespace tess::practice {

// Inclusive rectangle in picture coordinates.
struct Box {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};

void putPixel(RgbImage& image, std::int32_t x, std::int32_t y, Rgb colour);
void fillBox(RgbImage& image, Box box, Rgb colour);
// A frame `thickness` pixels wide along the inside of `box`.
void frameBox(RgbImage& image, Box box, Rgb colour, std::int32_t thickness = 1);
void fillDisc(RgbImage& image, std::int32_t cx, std::int32_t cy, std::int32_t radius, Rgb colour);

// A fixed pseudo-random byte for a pixel: the same every frame.
std::uint32_t grain(std::int32_t x, std::int32_t y, std::uint32_t salt);
// `colour` shifted by `delta` on every channel, clamped to 0..limit per
// channel (the limit keeps, for example, the felt's blue under its ceiling).
Rgb shade(Rgb colour, std::int32_t delta, Rgb limit = {255, 255, 255});

// Words in a 5 x 7 capital font, each character 6 pixels apart at scale 1.
// Characters without a picture are drawn as blanks.
void drawWords(RgbImage& image, std::int32_t x, std::int32_t y, std::string_view text, Rgb colour,
               std::int32_t scale = 1);
std::int32_t wordsWidth(std::string_view text, std::int32_t scale = 1);
// Centred on (cx, cy).
void drawWordsCentred(RgbImage& image, std::int32_t cx, std::int32_t cy, std::string_view text,
                      Rgb colour, std::int32_t scale = 1);

} // namespace tess::practice
