#pragma once

#include "common/Geometry.h"

#include <cstdint>

namespace tess::platform {

// Physical mouse buttons. Which one is the user's primary button is decided
// by the caller from buttonsSwapped().
enum class MouseButton { Left, Right };

// Virtual key codes, with the values the Windows platform uses for them.
enum class Key : std::uint16_t {
    LeftButton = 0x01,
    RightButton = 0x02,
    Control = 0x11,
    Digit0 = 0x30,
    Minus = 0xBD, // the main keyboard's '-' (VK_OEM_MINUS)
};

// Synthesised input and the state of the real devices.
class Input {
  public:
    virtual ~Input() = default;

    // Puts the pointer on exactly this pixel of the screen. Returns the number
    // of events the platform took (0 or 1).
    virtual std::uint32_t moveCursorAbsolute(Point screen) = 0;
    virtual std::uint32_t buttonDown(MouseButton button) = 0;
    virtual std::uint32_t buttonUp(MouseButton button) = 0;
    virtual std::uint32_t keyDown(Key key) = 0;
    virtual std::uint32_t keyUp(Key key) = 0;

    virtual Point cursorPosition() const = 0;
    // The physical state right now, not "pressed since the last call".
    virtual bool isKeyDown(Key key) const = 0;
    virtual bool buttonsSwapped() const = 0;
    virtual Size screenSize() const = 0;
    virtual std::uint32_t dpi() const = 0;
};

} // namespace tess::platform
