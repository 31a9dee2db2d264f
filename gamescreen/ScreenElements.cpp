/*
 * Pairs each screen element with its pictures and its place around the anchor, and turns those
 * places into window rectangles for one anchor. The table order is the element number, so the same
 * index selects a table row, a rectangle and a mark in the reading. Moving a row would therefore
 * redirect every test that names an element by number.
 */
#include "gamescreen/ScreenElements.h"

namespace tess {

const std::array<ScreenElement, kElementCount> kScreenElements{{
    /* 0 */ {172, 175, {170, 304, 251, 331}},
    /* 1 */ {995, 0, {90, 117, 310, 209}},
    /* 2 */ {200, 0, {-324, 242, -278, 273}},
    /* 3 */ {189, 0, {-372, 242, -325, 273}},
    /* 4 */ {201, 0, {12, -23, 222, 74}},
    /* 5 */ {199, 0, {13, -23, 157, 70}},
    /* 6 */ {195, 196, {124, -43, 207, -12}},
    /* 7 */ {193, 194, {282, -43, 315, -11}},
    /* 8 */ {190, 191, {-288, 328, -253, 358}},
    /* 9 */ {187, 188, {161, 115, 271, 192}},
    /* 10 */ {185, 0, {73, 273, 154, 297}},
    /* 11 */ {182, 183, {-301, 367, -216, 390}},
    /* 12 */ {177, 178, {-150, -22, -105, 21}},
    /* 13 */ {173, 174, {-24, -21, 96, 24}},
    /* 14 */ {166, 0, {-297, 269, -244, 307}},
    /* 15 */ {0, 0, {}, false},
    /* 16 */ {180, 0, {-316, 369, -302, 382}},
    /* 17 */ {0, 0, {}, false},
    /* 18 */ {0, 0, {}, false},
}};

std::array<Rect, kElementCount> elementRectsFor(Point anchor) {
    std::array<Rect, kElementCount> rects{};
    for (std::size_t k = 0; k < kElementCount; ++k) {
        const ScreenElement& e = kScreenElements[k];
        // With the anchor at (600, 100), element 0 gets {770, 404, 851, 431}.
        rects[k] = e.used ? Rect{anchor.x + e.offsets.left, anchor.y + e.offsets.top,
                                 anchor.x + e.offsets.right, anchor.y + e.offsets.bottom}
                          : Rect{0, 10, 0, 10};
    }
    return rects;
}

} // namespace tess
