#pragma once

#include "platform/Input.h"

namespace tess::platform::win32 {

// Synthesised input through SendInput, one event at a time, and the state
// of the real devices. Buttons are physical: with swapped buttons the core
// sends MouseButton::Right for the primary button, as the system expects.
class Win32Input final : public Input {
  public:
    // One absolute move: the pixel is normalised to 0..65535 across the
    // virtual desktop (every monitor; normalisedPoint), so that the pointer
    // lands on exactly that pixel on whichever monitor it lies.
    std::uint32_t moveCursorAbsolute(Point screen) override;
    std::uint32_t buttonDown(MouseButton button) override;
    std::uint32_t buttonUp(MouseButton button) override;
    std::uint32_t keyDown(Key key) override;
    std::uint32_t keyUp(Key key) override;

    Point cursorPosition() const override;
    // GetAsyncKeyState's high bit.
    bool isKeyDown(Key key) const override;
    bool buttonsSwapped() const override;
    // The primary monitor's size.
    Size screenSize() const override;
    // The rectangle around every monitor, in screen coordinates (the
    // primary monitor's top-left is 0,0, so a monitor left of or above it
    // has negative ones); half-open on the right and bottom.
    Rect virtualDesktop() const;
    // The screen's logical dots per inch (96 at 100 % scaling).
    std::uint32_t dpi() const override;
};

// The normalised coordinate of pixel `pixel` on an axis `extent` pixels
// long (the move's dx or dy): the smallest d with floor(d * extent / 65536)
// == pixel, which is how the system maps it back.
std::int32_t normalisedCoordinate(std::int32_t pixel, std::int32_t extent);

// The dx, dy of an absolute move over the virtual desktop `desktop`
// (MOUSEEVENTF_VIRTUALDESK) that lands on screen pixel `screen`. With one
// monitor the desktop is the primary screen, and the result is that of
// normalising over the primary screen.
Point normalisedPoint(Point screen, Rect desktop);

} // namespace tess::platform::win32
