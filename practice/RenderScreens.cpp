/*
 * Turns a TableState into one finished picture: renderFrame makes a fresh image, looks at
 * state.screen and hands both to the drawing function for that screen. Each screen function here
 * lays down a backdrop over the whole image first and then paints from back to front, so a later
 * call covers an earlier one and the order of the calls is part of the result. The state is only
 * read, and flags in it decide which optional buttons appear and which of two looks they take.
 * Coordinates are fixed picture positions, so moving one item moves nothing else with it.
 */
#include "practice/DigitFonts.h"
#include "practice/Palette.h"
#include "practice/Render.h"
#include "practice/RenderParts.h"

#include <algorithm>
#include <string>

namespace tess::practice {

namespace {

namespace pal = palette;

// The ceiling is handed to shade, which clamps each channel by itself: lightening the face may
// raise red and green up to 255 while blue stops at 64.
constexpr Rgb kButtonLimit{255, 255, 64};

// Works out each pixel by letting later tests override earlier ones: face, grain, light bevel,
// dark bevel. `lit` lifts the face by 30 and the grain with it, but the bevels, edge and label
// keep their colours.
void drawWoodButtonLit(RgbImage& image, Box box, std::string_view label, bool lit) {
    const Rgb face = lit ? shade(pal::kWoodFace, 30, kButtonLimit) : pal::kWoodFace;
    for (std::int32_t y = box.y1; y <= box.y2; ++y) {
        for (std::int32_t x = box.x1; x <= box.x2; ++x) {
            Rgb colour = face;
            // Gives dashes 9 pixels long that repeat every 54 pixels, with odd rows shifted by 27:
            // on even y they cover x 0 to 8 and 54 to 62, on odd y 27 to 35. The pattern uses
            // picture coordinates, so a button's grain changes when the button is moved.
            if ((y * 3 + x / 9) % 6 == 0) {
                colour = shade(face, -10, kButtonLimit);
            }
            if (y - box.y1 < 3 || x - box.x1 < 2) {
                colour = pal::kWoodLight;
            }
            // Tested after the light bevel, so the dark one wins where they meet at the top right
            // and bottom left corners. The frame drawn later takes the outermost pixel, leaving
            // two rows and one column of each bevel in view.
            if (box.y2 - y < 3 || box.x2 - x < 2) {
                colour = pal::kWoodShade;
            }
            putPixel(image, x, y, colour);
        }
    }
    frameBox(image, box, pal::kWoodEdge);
    // The extra 1 rounds an odd sum up: for x 324 to 407 the centre becomes 732 / 2 = 366 instead
    // of 365.
    drawWordsCentred(image, (box.x1 + box.x2 + 1) / 2, (box.y1 + box.y2) / 2, label,
                     pal::kInkBrown);
}

// A yellow button of the end screens: `rows` high with an orange border
// `border` pixels wide, a darker outline round it and an orange base below,
// and its label in dark grey.
void drawYellowButton(RgbImage& image, std::int32_t x1, std::int32_t top, std::int32_t x2,
                      std::int32_t rows, std::int32_t border, Rgb body, std::string_view label,
                      std::int32_t labelCentreX) {
    // Painted from the largest rectangle to the smallest, each leaving a rim of the one before.
    // With top 139 and 23 rows, the face ends at row 161, the base fills 162 to 171 and the
    // outline shows at 172.
    const Rgb outline{196, 106, 0};
    const std::int32_t bottom = top + rows - 1;
    fillBox(image, {x1 - 1, top - 1, x2 + 1, bottom + 11}, outline);
    fillBox(image, {x1, bottom + 1, x2, bottom + 10}, pal::kOrange);
    fillBox(image, {x1, top, x2, bottom}, pal::kOrange);
    fillBox(image, {x1 + border, top + border, x2 - border, bottom - border}, body);
    // The four corner pixels of the face go back to the outline colour, which makes the corners
    // look cut off.
    for (const std::int32_t y : {top, bottom}) {
        putPixel(image, x1, y, outline);
        putPixel(image, x2, y, outline);
    }
    // The label's centre is passed in and need not be the button's middle: CONTINUE is centred on
    // 847, while its button from 757 to 918 has its middle at about 837.
    drawWordsCentred(image, labelCentreX, top + rows / 2, label, pal::kDarkLabel, 2);
}

// dx and dy are the distances to the nearest side edge and to the nearest top or bottom edge, so
// one set of tests serves all four sides and corners.
void drawLobbyHeader(RgbImage& image) {
    const Box header{139, 89, 820, 176};
    for (std::int32_t y = header.y1; y <= header.y2; ++y) {
        for (std::int32_t x = header.x1; x <= header.x2; ++x) {
            const std::int32_t dx = std::min(x - header.x1, header.x2 - x);
            const std::int32_t dy = std::min(y - header.y1, header.y2 - y);
            // Leaves out six pixels at each corner, where the backdrop shows through; the backdrop
            // must therefore be painted before the header.
            if (dx + dy < 3) {
                continue; // rounded corners
            }
            Rgb colour = pal::kLobbyBlue;
            // Only one of the two distances has to match, so the deep blue lines at distance 5 run
            // on past each other until they meet the white border.
            if (dx < 2 || dy < 2) {
                colour = pal::kWhite;
            } else if (dx == 5 || dy == 5) {
                colour = pal::kLobbyDeepBlue;
            }
            putPixel(image, x, y, colour);
        }
    }
    drawWordsCentred(image, 480, 126, "JIGSAW ROOM", pal::kWhite, 3);
    drawWordsCentred(image, 480, 156, "RELAX AND PIECE IT TOGETHER", {220, 236, 255});
}

} // namespace

namespace detail {

// The entry for callers that need one fixed look; the screens that follow buttonLook call
// drawWoodButtonLit themselves.
void drawWoodButton(RgbImage& image, Box box, std::string_view label) {
    drawWoodButtonLit(image, box, label, false);
}

void drawScoreField(RgbImage& image, Box field, std::int32_t value, std::int32_t font) {
    fillBox(image, {field.x1 - 6, field.y1 - 6, field.x2 + 6, field.y2 + 6}, pal::kWhite);
    // A negative value is shown as 0, so a minus sign never reaches drawDigits.
    const std::string digits = std::to_string(std::max(value, 0));
    drawDigits(image, field.x1 + 3, field.y1 + 17, font, digits, 1);
}

// Writes every pixel and so wipes whatever was there, which is why it has to be a screen's first
// call. The same salt gives the same speckle on each frame.
void fillBackdrop(RgbImage& image, Rgb colour, std::uint32_t salt) {
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            // The remainder is cast to signed before 2 is taken away, giving -2 to 2; in unsigned
            // arithmetic 0 - 2 would wrap to a huge number.
            const std::int32_t noise = static_cast<std::int32_t>(grain(x, y, salt) % 5) - 2;
            image.set(x, y, shade(colour, noise));
        }
    }
}

void drawLobby(const TableState& s, RgbImage& image) {
    fillBackdrop(image, pal::kSky, 41);
    drawLobbyHeader(image);
    drawWords(image, 200, 215, "TABLES OPEN: 12", pal::kLobbyDeepBlue, 2);
    // "Play": a blue button with the yellow box at its left end.
    const Box play{380, 257, 501, 282};
    fillBox(image, play, pal::kLobbyDeepBlue);
    frameBox(image, play, pal::kWhite);
    // One row taller than the blue button at the top and at the bottom, so drawn second it hides
    // the white frame at that end.
    const Box box{384, 256, 416, 283};
    fillBox(image, box, pal::kOrange);
    fillBox(image, {box.x1 + 2, box.y1 + 2, box.x2 - 2, box.y2 - 2}, pal::kButtonYellow);
    // A play triangle on the box.
    for (std::int32_t i = 0; i < 8; ++i) {
        // Each step draws one column, shorter by a pixel at both ends: 16 rows from 262 to 277 at
        // i = 0, down to rows 269 and 270 at i = 7, so the point faces right.
        fillBox(image, {396 + i, 262 + i, 396 + i, 277 - i}, {232, 120, 0});
    }
    drawWords(image, 430, 263, "PLAY", pal::kWhite, 2);
    const std::string tokens = "TOKENS " + std::to_string(s.tokens);
    drawWords(image, 200, 330, tokens, pal::kLobbyDeepBlue, 2);
    // A few tables of the room below.
    for (std::int32_t t = 0; t < 4; ++t) {
        const std::int32_t x = 170 + t * 170;
        fillBox(image, {x, 400, x + 120, 470}, {120, 84, 52});
        fillBox(image, {x + 8, 408, x + 112, 462}, {60, 120, 70});
        drawWordsCentred(image, x + 60, 488, "TABLE " + std::to_string(t + 1), pal::kLobbyDeepBlue);
    }
}

void drawChooser(const TableState& s, RgbImage& image) {
    fillBackdrop(image, {236, 228, 214}, 43);
    drawWords(image, 200, 100, "CHOOSE A PUZZLE", pal::kInkBrown, 3);
    drawWords(image, 620, 168, "PAGE " + std::to_string(s.chooserPage + 1), pal::kInkBrown, 2);
    // The same flag also opens the first box on the shelf below, so the button and an open puzzle
    // appear together or not at all.
    if (s.chooserPageHasPuzzle) {
        drawWoodButtonLit(image, {324, 157, 407, 188}, "CHOOSE", s.buttonLook == 1);
    }
    if (s.chooserHasNextPage) {
        drawWoodButtonLit(image, {482, 157, 515, 189}, "", s.buttonLook == 1);
        // Drawn apart from the button, which gets an empty label, because button labels are
        // written at scale 1 and this one needs scale 2.
        drawWordsCentred(image, 499, 173, ">", pal::kInkBrown, 2);
    }
    // The shelf: a brown frame with a white back, two thinner boards, and a
    // white nail head in its top-left corner.
    const Box shelf{191, 191, 770, 520};
    fillBox(image, shelf, pal::kWhite);
    frameBox(image, shelf, pal::kShelfBrown, 6);
    // Lies within the six-pixel brown frame (191 to 196), so it has to be painted after it.
    fillBox(image, {193, 193, 194, 194}, pal::kWhite);
    for (const std::int32_t y : {300, 410}) {
        fillBox(image, {197, y, 764, y + 2}, shade(pal::kShelfBrown, 20));
    }
    // Fills three rows of three: i = 4 gives row 1, x = 410 and y = 325. Boxes end at rows 295 and
    // 405, just above the boards at 300 and 410. Only i = 0 can be open.
    for (std::int32_t i = 0; i < 9; ++i) {
        const std::int32_t row = i / 3;
        const std::int32_t x = 230 + (i % 3) * 180;
        const std::int32_t y = 215 + row * 110;
        const bool open = s.chooserPageHasPuzzle && i == 0;
        const Rgb lid = open ? Rgb{70, 130, 200} : Rgb{170, 170, 176};
        fillBox(image, {x, y, x + 120, y + 80}, lid);
        frameBox(image, {x, y, x + 120, y + 80}, {90, 90, 100}, 2);
        drawWordsCentred(image, x + 60, y + 30, open ? "40 PIECES" : "LOCKED", pal::kWhite);
        if (open) {
            drawWordsCentred(image, x + 60, y + 52, "MEADOW", pal::kWhite);
        }
    }
}

void drawStartDialog(const TableState& s, RgbImage& image) {
    fillBackdrop(image, {40, 70, 60}, 47);
    const Box panel{250, 190, 650, 360};
    // The shadow is the panel's own rectangle moved by 5 and painted first, so only a strip at the
    // right and the bottom stays visible.
    fillBox(image, {panel.x1 + 5, panel.y1 + 5, panel.x2 + 5, panel.y2 + 5}, {24, 44, 36});
    fillBox(image, panel, pal::kParchment);
    frameBox(image, panel, pal::kCardEdge, 3);
    drawWordsCentred(image, 450, 222, "READY?", pal::kInkBrown, 3);
    const std::int32_t pieces = s.puzzle.columns * s.puzzle.rows;
    drawWordsCentred(image, 450, 254, std::to_string(pieces) + " PIECES", pal::kInkBrown);
    // "Start": yellow with an orange border, its label dark brown so that it
    // never passes for the end screens' dark-labelled buttons.
    const Box button{394, 287, 483, 313};
    fillBox(image, button, pal::kOrange);
    const Rgb body = s.buttonLook == 1 ? Rgb{255, 236, 110} : pal::kButtonYellow;
    fillBox(image, {button.x1 + 2, button.y1 + 2, button.x2 - 2, button.y2 - 2}, body);
    // The corner pixels take the panel's colour, so the button looks rounded; a change of the
    // panel's fill must be made here too.
    for (const std::int32_t y : {button.y1, button.y2}) {
        putPixel(image, button.x1, y, pal::kParchment);
        putPixel(image, button.x2, y, pal::kParchment);
    }
    drawWordsCentred(image, 442, 300, "START", pal::kBrownLabel, 2);
}

void drawBonus(const TableState& s, RgbImage& image) {
    fillBackdrop(image, {70, 60, 90}, 53);
    // The card: dark with a gold trim, all of it dimmed on the dimmed look.
    const Box card{142, 52, 470, 420};
    // bonusDimmed switches just these two colours; the title, the gift and the buttons look the
    // same either way.
    const Rgb fill = s.bonusDimmed ? Rgb{26, 22, 32} : pal::kBonusDark;
    const Rgb trim = s.bonusDimmed ? Rgb{128, 102, 36} : pal::kGold;
    for (std::int32_t y = card.y1; y <= card.y2; ++y) {
        for (std::int32_t x = card.x1; x <= card.x2; ++x) {
            const std::int32_t dx = std::min(x - card.x1, card.x2 - x);
            const std::int32_t dy = std::min(y - card.y1, card.y2 - y);
            if (dx + dy < 3) {
                continue;
            }
            // The trim is two pixels wide, 3 and 4 pixels in from the edge. Asking that both
            // distances be at least 3 stops it from running out to the edge: dx = 3 with dy = 1
            // stays fill.
            const bool onTrim = (dx == 3 || dx == 4 || dy == 3 || dy == 4) && dx >= 3 && dy >= 3;
            putPixel(image, x, y, onTrim ? trim : fill);
        }
    }
    drawWordsCentred(image, 306, 80, "DAILY BONUS", pal::kGold, 2);
    drawWordsCentred(image, 230, 120, "A GIFT FOR YOU", {220, 210, 230});
    // The gift.
    fillBox(image, {186, 150, 276, 230}, {190, 60, 90});
    fillBox(image, {226, 150, 236, 230}, pal::kGold);
    fillBox(image, {186, 184, 276, 194}, pal::kGold);
    // The three buttons hang on separate flags, so any mix of them can be on the card, including
    // none.
    if (s.bonusClose) {
        const Box close{311, 175, 421, 252};
        fillBox(image, close, {84, 84, 96});
        frameBox(image, close, {150, 150, 164}, 2);
        const bool light = s.buttonLook == 1;
        const Box icon{358, 205, 374, 221};
        fillBox(image, icon, pal::kBlack);
        fillBox(image, {icon.x1 + 1, icon.y1 + 1, icon.x2 - 1, icon.y2 - 1},
                light ? Rgb{176, 176, 176} : Rgb{128, 128, 128});
        const Rgb cross = light ? Rgb{226, 140, 70} : Rgb{190, 110, 50};
        // Two mirrored strokes cross at column 366, the middle of the 17-pixel icon, when d = 8.
        // The second pixel of each stroke goes right for one and left for the other, which keeps
        // the cross symmetrical.
        for (std::int32_t d = 3; d <= 13; ++d) {
            putPixel(image, icon.x1 + d, icon.y1 + d, cross);
            putPixel(image, icon.x1 + d + 1, icon.y1 + d, cross);
            putPixel(image, icon.x2 - d, icon.y1 + d, cross);
            putPixel(image, icon.x2 - d - 1, icon.y1 + d, cross);
        }
        drawWordsCentred(image, 366, 236, "CLOSE", {220, 220, 230});
    }
    if (s.bonusNoThanks) {
        const Box no{223, 333, 304, 357};
        fillBox(image, no, pal::kNavy);
        fillBox(image, {226, 352, 301, 352}, pal::kLightBlueLine);
        drawWordsCentred(image, 264, 344, "NO THANKS", pal::kWhite);
    }
    if (s.bonusCollect) {
        drawWoodButtonLit(image, {320, 364, 401, 391}, "COLLECT", s.buttonLook == 1);
    }
}

void drawTimesUp(const TableState& s, RgbImage& image) {
    fillBackdrop(image, {30, 70, 90}, 59);
    const Box card{420, 60, 940, 450};
    fillBox(image, card, {240, 236, 220});
    frameBox(image, card, {90, 110, 130}, 3);
    drawWords(image, 450, 80, "TIME'S UP!", pal::kInkBrown, 3);
    drawWords(image, 450, 120, "THE CLOCK RAN OUT", pal::kInkBrown);
    drawYellowButton(image, 757, 139, 918, 23, 1, pal::kButtonYellow, "CONTINUE", 847);
    drawWords(image, 477, 345, "YOUR SCORE", pal::kInkBrown);
    drawScoreField(image, {477, 368, 544, 390}, s.score, s.scoreFont);
}

void drawTokens(const TableState& s, RgbImage& image) {
    fillBackdrop(image, {30, 70, 90}, 61);
    const Box card{4, 60, 480, 450};
    fillBox(image, card, {240, 236, 220});
    frameBox(image, card, {90, 110, 130}, 3);
    drawWords(image, 20, 80, "TOKENS WON", pal::kInkBrown, 3);
    // The two looks differ in border width and body colour but share position and height, so the
    // button covers the same area in both.
    if (s.buttonLook == 1) {
        drawYellowButton(image, 297, 138, 458, 25, 2, {255, 240, 130}, "OK", 391);
    } else {
        drawYellowButton(image, 297, 138, 458, 25, 1, pal::kButtonYellow, "OK", 391);
    }
    drawWords(image, 17, 345, "TOKENS", pal::kInkBrown);
    drawScoreField(image, {17, 368, 84, 390}, s.tokens, s.scoreFont);
}

} // namespace detail

// Whatever the caller's image held, its size included, is replaced. The switch has no default, so
// a screen value without a case would leave the new picture undrawn.
void renderFrame(const TableState& state, RgbImage& gameArea) {
    gameArea = RgbImage(kGameAreaSize.width, kGameAreaSize.height);
    switch (state.screen) {
    case Screen::Lobby:
        detail::drawLobby(state, gameArea);
        break;
    case Screen::Chooser:
        detail::drawChooser(state, gameArea);
        break;
    case Screen::StartDialog:
        detail::drawStartDialog(state, gameArea);
        break;
    // Both screens share one function, which reads state.screen again to decide between the
    // results card and the loose pieces.
    case Screen::Table:
    case Screen::ResultsCard:
        detail::drawTableScreen(state, gameArea);
        break;
    case Screen::TimesUp:
        detail::drawTimesUp(state, gameArea);
        break;
    case Screen::Bonus:
        detail::drawBonus(state, gameArea);
        break;
    case Screen::Tokens:
        detail::drawTokens(state, gameArea);
        break;
    }
}

std::span<const PictureSpot> pictureSpots() {
    // The span returned below does not own its elements, so the array must be static to outlive
    // the call. Entries are not sorted by their first number, and several share both pairs, as 176
    // and 181 do, so neither position nor pairs identify an entry.
    static constexpr PictureSpot kSpots[] = {
        {176, {500, 400}, {290, 345}}, {181, {500, 400}, {290, 345}}, {184, {21, 97}, {554, 495}},
        {179, {5, 5}, {345, 296}},     {994, {23, 23}, {150, 100}},   {192, {19, 19}, {200, 200}},
        {157, {19, 19}, {560, 80}},    {171, {17, 17}, {150, 60}},    {186, {17, 17}, {150, 60}},
        {173, {12, 27}, {400, 300}},   {174, {12, 27}, {400, 300}},   {996, {7, 25}, {300, 150}},
        {997, {6, 25}, {300, 150}},    {998, {7, 23}, {760, 150}},    {995, {33, 28}, {400, 270}},
        {166, {46, 5}, {289, 368}},    {172, {72, 5}, {360, 377}},    {175, {72, 5}, {360, 377}},
        {189, {38, 6}, {207, 325}},    {190, {28, 6}, {289, 423}},    {191, {28, 6}, {289, 423}},
        {195, {73, 4}, {365, 172}},    {196, {73, 4}, {365, 172}},    {200, {36, 5}, {259, 337}},
        {193, {6, 24}, {498, 173}},    {194, {6, 24}, {498, 173}},    {201, {6, 20}, {590, 70}},
        {197, {44, 8}, {622, 124}},    {198, {21, 12}, {660, 124}},   {177, {14, 5}, {432, 80}},
        {178, {14, 5}, {432, 80}},     {180, {11, 11}, {251, 455}},   {182, {14, 6}, {301, 458}},
        {183, {14, 6}, {301, 464}},    {185, {20, 19}, {263, 345}},   {187, {17, 17}, {366, 213}},
        {188, {17, 17}, {366, 213}},   {199, {14, 13}, {700, 110}},
    };
    return kSpots;
}

} // namespace tess::practice
