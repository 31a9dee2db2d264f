#pragma once

#include "platform/Input.h"

#include <X11/Xlib.h>
#include <array>

namespace tess::platform::x11 {

class X11Display;

// Synthesised input through the XTest extension, and the state of the core
// pointer and keyboard. Buttons are physical: the server applies the user's
// pointer mapping to them, as it does to a real mouse, so with swapped
// buttons MouseButton::Right is the primary button.
class X11Input final : public Input {
  public:
    explicit X11Input(const X11Display& display);

    // Whether the server has XTest; without it nothing is sent and every
    // event call returns 0.
    bool canSynthesise() const { return hasXTest_; }

    // Clamped to the screen. Each call waits until the server has handled
    // the event, so a following cursorPosition() sees it.
    std::uint32_t moveCursorAbsolute(Point screen) override;
    std::uint32_t buttonDown(MouseButton button) override;
    std::uint32_t buttonUp(MouseButton button) override;
    std::uint32_t keyDown(Key key) override;
    std::uint32_t keyUp(Key key) override;

    Point cursorPosition() const override;
    // Buttons by their physical number; keys by either of their key codes
    // (left or right Control).
    bool isKeyDown(Key key) const override;
    // The user's pointer mapping puts logical button 1 on physical button 3.
    bool buttonsSwapped() const override;
    Size screenSize() const override;
    // Xft.dpi when the desktop sets it (that is what the user's toolkits
    // scale by), else what the server's screen size in millimetres gives,
    // else 96.
    std::uint32_t dpi() const override;

  private:
    std::uint32_t sendButton(MouseButton button, bool press);
    std::uint32_t sendKey(Key key, bool press);
    // The key codes of a key (up to two), 0 where there is none.
    std::array<KeyCode, 2> keyCodes(Key key) const;
    bool logicalButtonDown(unsigned physical) const;

    const X11Display& display_;
    bool hasXTest_;
};

} // namespace tess::platform::x11
