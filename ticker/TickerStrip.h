#pragma once

#include "common/Colour.h"
#include "common/WindowHandle.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tess {

// The ticker's strip: a window laid exactly over a control of the main
// window, filled with the background colour, showing one line of text.
// The front-end provides it. Every call comes from the ticker's own thread,
// so an implementation hands the work over to its user-interface thread.
class TickerStrip {
  public:
    enum class Result {
        Created,
        NoControl,     // the parent window or its control does not exist
        NoControlRect, // the control's rectangle could not be taken
        NoWindow,      // the strip's window could not be created
    };

    virtual ~TickerStrip() = default;

    // Creates the strip, hidden, over control `controlId` of `parent`.
    virtual Result create(WindowHandle parent, std::int32_t controlId, Rgb background) = 0;
    // Shows the strip.
    virtual void show() = 0;
    // How many leading characters of `text` fit in the strip's width with
    // its font.
    virtual std::size_t charactersThatFit(const std::string& text) = 0;
    // Repaints the strip: the background, then `shown` in `colour`, one line,
    // left-aligned, vertically centred, clipped at the right edge. Called once
    // per paint period; a repaint the window system asks for in between (the
    // strip was uncovered) draws the last text again and does not scroll.
    virtual void paint(const std::string& shown, Rgb colour) = 0;
    // Removes the strip; nothing is called on it afterwards.
    virtual void destroy() = 0;
};

} // namespace tess
