#pragma once

#include "common/Colour.h"

// The colours of the practice table's screens. The constraints that the
// reading puts on them are noted where they bite: on the table screen every
// button drawn over the board keeps its blue channel at or under 64, so that
// no piece (blue 90 and more) can pass for it; the felt, the drawer and the
// tray keep theirs at or under 70; nothing but the picked piece's outline is
// pure red.
namespace tess::practice::palette {

inline constexpr Rgb kPickedOutline{255, 0, 0};
inline constexpr Rgb kRestingOutline{16, 32, 128};
inline constexpr Rgb kRulerYellow{255, 220, 0};
inline constexpr Rgb kOrange{255, 150, 0};
inline constexpr Rgb kButtonYellow{255, 214, 40};
inline constexpr Rgb kDarkLabel{33, 33, 33};
inline constexpr Rgb kBrownLabel{96, 52, 16};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kInkBrown{70, 40, 20};

// The room around the table.
inline constexpr Rgb kRoom{52, 60, 74};
inline constexpr Rgb kBoardRim{58, 38, 22};
// The felt, before its weave and grain.
inline constexpr Rgb kFelt{38, 108, 58};

// Light wooden buttons over the board (blue <= 64).
inline constexpr Rgb kWoodFace{220, 178, 58};
inline constexpr Rgb kWoodLight{246, 214, 60};
inline constexpr Rgb kWoodShade{160, 112, 30};
inline constexpr Rgb kWoodEdge{112, 72, 20};

// The drawer (blue <= 70).
inline constexpr Rgb kDrawerWood{150, 92, 44};
inline constexpr Rgb kDrawerRail{118, 70, 32};
inline constexpr Rgb kBrass{206, 166, 62};
inline constexpr Rgb kBrassDark{130, 96, 30};
inline constexpr Rgb kHandleLight{214, 172, 70};
inline constexpr Rgb kHandleDark{150, 110, 48};

// Cards over the board and dialogs.
inline constexpr Rgb kParchment{236, 224, 186};
inline constexpr Rgb kCardEdge{120, 84, 40};

// Lobby and chooser.
inline constexpr Rgb kLobbyBlue{55, 140, 230};
inline constexpr Rgb kLobbyDeepBlue{30, 84, 170};
inline constexpr Rgb kSky{200, 222, 240};
inline constexpr Rgb kShelfBrown{128, 80, 40};

// The bonus card.
inline constexpr Rgb kBonusDark{44, 36, 52};
inline constexpr Rgb kGold{214, 170, 60};
inline constexpr Rgb kNavy{0, 51, 102};
inline constexpr Rgb kLightBlueLine{150, 200, 255};

} // namespace tess::practice::palette
