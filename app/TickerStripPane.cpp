/*
 * Holds the state of the ticker strip, which the ticker's thread changes and the window's painting
 * reads, with one mutex guarding it. placeOver records where the strip goes, create checks against
 * that record, show makes it visible and paint stores new text. Repaints are requested after the
 * lock is released, so a host that draws at once finds the mutex free.
 */
#include "app/TickerStripPane.h"

#include "platform/Platform.h"

namespace tess {

TickerStripPane::TickerStripPane(std::function<std::int32_t(const std::string&)> measure)
    : measure_(std::move(measure)) {}

FontSpec TickerStripPane::font() {
    return {.face = "Arial", .pixelHeight = 11, .weight = 400};
}

void TickerStripPane::placeOver(std::int32_t controlId) {
    const platform::WindowHost& host = platform::current().host;
    // The host is asked before the lock is taken; only the copy happens under it.
    Place place{.window = host.mainWindow(),
                .controlId = controlId,
                .controlExists = host.controlWindow(controlId) != kNoWindow,
                .rect = host.controlRect(controlId)};
    std::lock_guard lock(mutex_);
    place_ = place;
}

TickerStrip::Result TickerStripPane::create(WindowHandle parent, std::int32_t controlId,
                                            Rgb background) {
    std::lock_guard lock(mutex_);
    if (parent == kNoWindow || parent != place_.window || controlId != place_.controlId ||
        !place_.controlExists) {
        return Result::NoControl;
    }
    if (place_.rect.width() <= 0 || place_.rect.height() <= 0) {
        return Result::NoControlRect;
    }
    view_.created = true;
    // A new strip stays hidden until show, and show before create has no effect on it.
    view_.visible = false;
    view_.rect = place_.rect;
    view_.background = background;
    return Result::Created;
}

void TickerStripPane::show() {
    {
        std::lock_guard lock(mutex_);
        view_.visible = view_.created;
    }
    platform::current().host.requestRepaint();
}

std::size_t TickerStripPane::charactersThatFit(const std::string& text) {
    std::int32_t width = 0;
    {
        // Only the width is read under the lock, so that the repeated measuring does not hold up
        // painting.
        std::lock_guard lock(mutex_);
        width = view_.rect.width();
    }
    // The longest leading part that fits: widths grow with length, so a
    // binary search finds it.
    std::size_t low = 0;
    std::size_t high = text.size();
    while (low < high) {
        // Rounds up, or low = 6 and high = 7 would give 6 for ever. If 6 of 10 characters fit, mid
        // runs 5, 8, 6, 7 and the result is 6; if none fits it is 0.
        const std::size_t mid = (low + high + 1) / 2;
        if (measure_(text.substr(0, mid)) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

void TickerStripPane::paint(const std::string& shown, Rgb colour) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = view_.text != shown || view_.textColour != colour;
        view_.text = shown;
        view_.textColour = colour;
        // Counts every call, including those that change nothing and ask for no repaint.
        ++view_.paints;
    }
    // A strip that stands still (a short text, or the marquee's pause)
    // needs no repaint.
    if (changed) {
        platform::current().host.requestRepaint();
    }
}

void TickerStripPane::destroy() {
    {
        std::lock_guard lock(mutex_);
        // Only the view is reset. The recorded place remains, so create can succeed again without
        // another placeOver.
        view_ = View{};
    }
    platform::current().host.requestRepaint();
}

TickerStripPane::View TickerStripPane::view() const {
    std::lock_guard lock(mutex_);
    return view_;
}

void TickerStripPane::draw(Canvas& canvas) const {
    // Works on a copy, so text and colour belong together and the lock is not held while drawing.
    const View v = view();
    if (!v.created || !v.visible) {
        return;
    }
    canvas.fill(v.rect, v.background);
    canvas.text(v.rect, v.text, font(), v.textColour, TextAlign::LeftVCentre);
}

} // namespace tess
