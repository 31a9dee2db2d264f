#pragma once

#include "common/RgbImage.h"
#include "practice/RenderKit.h"
#include "practice/TableState.h"

#include <cstdint>
#include <string_view>

// The screens' drawing, split by screen; renderFrame picks one.
namespace tess::practice::detail {

void drawTableScreen(const TableState& state, RgbImage& image);
void drawLobby(const TableState& state, RgbImage& image);
void drawChooser(const TableState& state, RgbImage& image);
void drawStartDialog(const TableState& state, RgbImage& image);
void drawBonus(const TableState& state, RgbImage& image);
void drawTimesUp(const TableState& state, RgbImage& image);
void drawTokens(const TableState& state, RgbImage& image);

// A light wooden button (the kind whose bevels the element searches look
// for) with its label centred; blue stays at or under 64.
void drawWoodButton(RgbImage& image, Box box, std::string_view label);
// A white field with black digits in one of the digit fonts; `field` is the
// rectangle the score reading reads, the white reaches a few pixels beyond.
void drawScoreField(RgbImage& image, Box field, std::int32_t value, std::int32_t font);
// A screen-wide backdrop with a little grain.
void fillBackdrop(RgbImage& image, Rgb colour, std::uint32_t salt);

} // namespace tess::practice::detail
