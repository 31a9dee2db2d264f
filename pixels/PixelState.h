#pragma once

#include "pixels/BoardImage.h"

#include <cstdint>
#include <map>

namespace tess {

// ---------------------------------------------------------------------------
// Process-wide state of the pixel toolkit. User-interface thread only.
//   colourTolerance: read by findTemplate and findColour; 0 at rest. A caller
//     that needs another value sets it right before a series of searches and
//     puts it back to 0 when the series ends (ScopedColourTolerance does both).
//   windowSnapshot: the capture of the whole game window taken at the start of
//     a screen reading by takeWindowSnapshot; every later read of that
//     reading crops it, so all of them see the same frame.
//   pictures: the reference pictures decoded so far (referencePicture), by
//     id; a reading compares against the same few every half second.
// ---------------------------------------------------------------------------
struct PixelState {
    int colourTolerance = 0;
    BoardImage windowSnapshot;
    std::map<std::int32_t, BoardImage> pictures;
};

PixelState& pixelState();

// Back to the start-up values (tolerance 0, no snapshot); for tests and for
// the end of a game-screen session.
void resetPixelState();

// Sets colourTolerance for a series of searches and puts 0 back at the end.
class ScopedColourTolerance {
  public:
    explicit ScopedColourTolerance(int tolerance) { pixelState().colourTolerance = tolerance; }
    ~ScopedColourTolerance() { pixelState().colourTolerance = 0; }
    ScopedColourTolerance(const ScopedColourTolerance&) = delete;
    ScopedColourTolerance& operator=(const ScopedColourTolerance&) = delete;
};

} // namespace tess
