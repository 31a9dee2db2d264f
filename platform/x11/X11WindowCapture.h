#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"

#include <X11/Xlib.h>

namespace tess::platform::x11 {

class X11Display;

// Whether the root window's pixels can be read. A rootless X server (Xwayland
// in a Wayland session) keeps a picture per top-level window and none for
// the root, and refuses GetImage on it (BadMatch).
bool rootReadable(const X11Display& display);

// Copies what the screen shows from the top-level windows' own pictures, for
// a server whose root cannot be read: the root's mapped children are painted
// back to front, each from its own drawable, and the application's window
// inside a frame once more from its own (a frame of another depth need not
// hold its child's pixels), so a window over the game shows as it does on
// the screen. Where no X11 window is, the capture is black: the session's
// other windows (native Wayland ones) are not X11's to read.
class X11WindowCapture {
  public:
    explicit X11WindowCapture(const X11Display& display);

    // The screen in `screenRect` (inclusive on all four sides). False, with
    // `out` emptied, for an empty or oversized rectangle or when the window
    // tree cannot be read.
    bool capture(Rect screenRect, RgbImage& out);

  private:
    // Copies the part of `window` (its inside at `origin` in root
    // coordinates, `width` x `height`) that lies in `area` into `out`, whose
    // top-left is the screen point `at`. Windows that vanish in between are
    // skipped.
    void paint(Window window, Point origin, std::int32_t width, std::int32_t height, Rect area,
               Point at, RgbImage& out);

    const X11Display& display_;
};

} // namespace tess::platform::x11
