#pragma once

#include "platform/Input.h"

namespace tess::platform::win32 {

// Synthesised input through SendInput, one event at a time, and the state
// of the real devices. Buttons are physical: with swapped buttons the core
// sends MouseButton::Right for the primary button, as the system expects.
class Win32Input final : public Input {
  public:
    // One absolute move: the pixel is normalised to 0..65535 across the
    // primary screen (normalisedCoordinate), so that the pointer lands on
    // exactly that pixel.
    std::uint32_t moveCursorAbsolute(Point screen) override;
    std::uint32_t buttonDown(MouseButton button) override;
    std::uint32_t buttonUp(MouseButton button) override;
    std::uint32_t keyDown(Key key) override;
    std::uint32_t keyUp(Key key) override;

    Point cursorPosition() const override;
    // GetAsyncKeyState's high bit.
    bool isKeyDown(Key key) const override;
    bool buttonsSwapped() const override;
    Size screenSize() const override;
    // The screen's logical dots per inch (96 at 100 % scaling).
    std::uint32_t dpi() const override;
};

// The normalised coordinate of pixel `pixel` on an axis `extent` pixels
// long (the move's dx or dy): the smallest d with floor(d * extent / 65536)
// == pixel, which is how the system maps it back.
std::int32_t normalisedCoordinate(std::int32_t pixel, std::int32_t extent);

} // namespace tess::platform::win32
