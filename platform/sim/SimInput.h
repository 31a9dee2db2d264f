#pragma once

#include "platform/Input.h"
#include "platform/sim/RecentLog.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"

#include <cstdint>
#include <set>
#include <vector>

namespace tess::platform::sim {

// One synthesised event and where it went.
struct SimInputEvent {
    enum class Kind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::Move;
    Point cursor;                           // the cursor after the event
    MouseButton button = MouseButton::Left; // ButtonDown and ButtonUp only
    Key key = Key::Control;                 // KeyDown and KeyUp only
    WindowHandle target = kNoWindow;        // the window that received it
    Tick tick = 0;

    friend bool operator==(const SimInputEvent&, const SimInputEvent&) = default;
};

// Synthesised input on the simulated desktop. Mouse events go to the window
// under the cursor, except that after a press every event goes to the window
// that got the press until all buttons are up again (a drag stays with the
// page it started on). A press activates the window it lands on. Keys go to
// the foreground window; a browser takes Control+'0' as "zoom to 100 %" and
// Control+'-' as "one zoom step down" (Chromium's steps: 25, 33, 50, 67, 75,
// 80, 90, 100, 110, 125 ... %), and hands other keys to its page.
class SimInput final : public Input {
  public:
    SimInput(SimDesktop& desktop, const SimClock& clock, bool buttonsSwapped, std::uint32_t dpi);

    // Clamped to the screen, as absolute moves are.
    std::uint32_t moveCursorAbsolute(Point screen) override;
    std::uint32_t buttonDown(MouseButton button) override;
    std::uint32_t buttonUp(MouseButton button) override;
    std::uint32_t keyDown(Key key) override;
    std::uint32_t keyUp(Key key) override;

    Point cursorPosition() const override { return cursor_; }
    // Buttons (Key::LeftButton, Key::RightButton, physical) and keys held down
    // by synthesised input.
    bool isKeyDown(Key key) const override;
    bool buttonsSwapped() const override { return swapped_; }
    Size screenSize() const override { return desktop_.screenSize(); }
    std::uint32_t dpi() const override { return dpi_; }

    void setButtonsSwapped(bool swapped) { swapped_ = swapped; }
    // The window that holds the mouse during a press, or kNoWindow.
    WindowHandle mouseCaptureWindow() const { return captureWindow_; }
    // The latest events: the log is bounded so that hours of auto-play do
    // not grow it without end (see RecentLog).
    std::vector<SimInputEvent> events() const { return events_.entries(); }
    std::uint64_t eventCount() const { return events_.total(); }
    void clearEvents() { events_.clear(); }

  private:
    static Key keyOf(MouseButton button);
    bool anyButtonHeld() const;
    void record(SimInputEvent::Kind kind, MouseButton button, Key key, WindowHandle target);
    // The page of a content view and the cursor in its coordinates.
    SimPage* pageAt(WindowHandle view, Point& local) const;

    SimDesktop& desktop_;
    const SimClock& clock_;
    bool swapped_;
    std::uint32_t dpi_;
    Point cursor_;
    std::set<Key> held_;
    WindowHandle captureWindow_ = kNoWindow;
    RecentLog<SimInputEvent> events_{kKeptEntries};
};

} // namespace tess::platform::sim
