#pragma once

#include "canvas/Canvas.h"
#include "common/Colour.h"
#include "common/Geometry.h"
#include "ticker/TickerStrip.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace tess {

// The news ticker's strip as part of the main window's picture: the ticker's
// thread sets what it shows, the window's paint draws it over the control it
// covers. Everything the two threads share is under one lock, and the ticker's
// thread never asks the window host anything but a repaint: what it needs to
// know of the window is handed over by placeOver beforehand.
class TickerStripPane final : public TickerStrip {
  public:
    // `measure` gives the width in pixels of a text in the strip's font; it
    // is called on the ticker's thread only.
    explicit TickerStripPane(std::function<std::int32_t(const std::string&)> measure);

    // On the user-interface thread, before the ticker starts: the main window
    // and control `controlId` as the window host knows them now.
    void placeOver(std::int32_t controlId);

    Result create(WindowHandle parent, std::int32_t controlId, Rgb background) override;
    void show() override;
    std::size_t charactersThatFit(const std::string& text) override;
    void paint(const std::string& shown, Rgb colour) override;
    void destroy() override;

    // On the user-interface thread: draws the strip if it shows.
    void draw(Canvas& canvas) const;

    struct View {
        bool created = false;
        bool visible = false;
        Rect rect;
        std::string text;
        Rgb textColour;
        Rgb background;
        std::int32_t paints = 0;
    };
    View view() const;

    static FontSpec font();

  private:
    // What placeOver found.
    struct Place {
        WindowHandle window = kNoWindow;
        std::int32_t controlId = 0;
        bool controlExists = false;
        Rect rect;
    };

    std::function<std::int32_t(const std::string&)> measure_;
    mutable std::mutex mutex_;
    Place place_;
    View view_;
};

} // namespace tess
