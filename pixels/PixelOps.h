#pragma once

#include "common/Colour.h"
#include "common/Geometry.h"
#include "common/WindowHandle.h"
#include "pixels/BoardImage.h"

#include <cstdint>
#include <string>

// The pixel operations the screen reading is built from: plain functions over
// BoardImage values. Their only state is colourTolerance and windowSnapshot
// (PixelState.h). Coordinates have (0, 0) at the top-left; game positions
// are window coordinates of the game window's outer rectangle.
//
// Rectangles are (x1, y1, x2, y2) as Rect{left, top, right, bottom}. Crop,
// capture and count operations include x2 and y2; the colour search excludes
// them unless its inclusive flag is set.
namespace tess {

enum class ScanOrder { LeftmostFirst, RightmostFirst, TopRowFirst, BottomRowFirst };

// A search result: the point is (-1, -1) when nothing was found.
struct FoundPoint {
    bool found = false;
    Point point{-1, -1};

    friend bool operator==(const FoundPoint&, const FoundPoint&) = default;
};

struct Fingerprint {
    std::uint32_t value = 0xFFFFFFFFu;
    bool ok = false;
};

// ---- Pictures ---------------------------------------------------------------

// The reference picture with that id, carried inside the executable; an empty
// image when there is none (or it cannot be read).
BoardImage loadPicture(std::int32_t id);
// The same picture, decoded once and kept (PixelState::pictures): for the
// searches that every reading repeats. User-interface thread only; the
// reference holds until resetPixelState.
const BoardImage& referencePicture(std::int32_t id);
Size imageSize(const BoardImage& image);
// Writes the image as a 24-bit BMP file; false when it cannot be written.
bool saveImageBmp(const BoardImage& image, const std::string& path);

// ---- Captures (through the platform seam) ------------------------------------

// Copy of the inclusive rectangle. Pixels outside the source come out black.
// An empty or absurdly large rectangle gives an empty image.
BoardImage cropImage(const BoardImage& image, Rect inclusive);
// What the screen shows in the inclusive rectangle (screen coordinates); an
// empty image when the platform cannot capture it.
BoardImage captureScreenRect(Rect inclusive);
// Releases windowSnapshot, then captures the window's outer rectangle with its
// right and bottom edge included. A window that no longer exists leaves the
// snapshot empty.
void takeWindowSnapshot(WindowHandle window);
// The desktop window: a capture of the screen rectangle; any other window: a
// crop of windowSnapshot.
BoardImage captureWindowRect(WindowHandle window, Rect inclusive);

// ---- Searches -------------------------------------------------------------------

// First occurrence of `pattern` in `haystack` within colourTolerance, candidates
// row band by row band from the top, each band from the left; the point is
// the centre of the match (x + width / 2, y + height / 2).
FoundPoint findTemplate(const BoardImage& haystack, const BoardImage& pattern);
// findTemplate of picture `pictureId` in captureWindowRect of the rectangle;
// the point is in window coordinates.
FoundPoint findTemplateInWindow(WindowHandle window, std::int32_t pictureId, Rect inclusive);
FoundPoint findPictureInImage(const BoardImage& image, std::int32_t pictureId);
// The pattern pixel farthest (largest channel difference) from its first
// pixel, the first such in row order: where an area looks like the first
// pixel, testing this one early tells the candidates apart.
Point mostDistinctPixel(const BoardImage& pattern);

// The first pixel matching `colour` within colourTolerance in the scan order:
//   LeftmostFirst: the smallest x, and among those the topmost;
//   RightmostFirst: the largest x, and among those the topmost;
//   TopRowFirst: the leftmost match of the highest row that has one;
//   BottomRowFirst: the leftmost match of the lowest row that has one.
// The rectangle is half-open unless `inclusive`; it is clipped to the image.
FoundPoint findColour(const BoardImage& image, Rgb colour, Rect rect, ScanOrder order,
                      bool inclusive);
FoundPoint findColourAnywhere(const BoardImage& image, Rgb colour, ScanOrder order);

// Number of pixels matching `colour` with `tolerance`.
std::int32_t countColour(const BoardImage& image, Rgb colour, int tolerance);
// The same over the inclusive rectangle; only pixels inside the image count.
std::int32_t countColourInImageRect(const BoardImage& image, Rgb colour, Rect inclusive,
                                    int tolerance);
// countColour of captureWindowRect of the rectangle.
std::int32_t countColourInWindow(WindowHandle window, Rgb colour, Rect inclusive, int tolerance);

// ---- Transformations ----------------------------------------------------------

// Every pixel matching `a` with `tolerance` becomes exactly `a` and is
// counted; every other pixel becomes exactly `b`. `out` may be `in` itself.
// Returns the count; the operation has succeeded when it is above 0.
std::int32_t thresholdTwoColours(const BoardImage& in, Rgb a, Rgb b, int tolerance,
                                 BoardImage& out);
// Picture `pictureId` combined with `image` (same size or larger, both aligned
// at the top-left): per channel 0 where they are equal, otherwise the
// exclusive-or of the two values. The result has the picture's size (outside
// the overlap with a smaller image it keeps the picture's pixels); empty when
// the picture is missing.
BoardImage differenceFromPicture(std::int32_t pictureId, const BoardImage& image);
void flipVertical(BoardImage& image);
void mirrorHorizontal(BoardImage& image);
// The step-wise-inverted CRC-32 over the rows from top to bottom, each pixel
// as blue, green, red (row padding not taken); fails on an empty image.
Fingerprint imageFingerprint(const BoardImage& image);

} // namespace tess
