/*
 * Opens the X connection and builds the desktop and input services on it, or passes on the
 * failure.
 */
#include "platform/x11/X11Platform.h"

namespace tess::platform::x11 {

std::unique_ptr<X11Platform> X11Platform::open(const char* displayName, std::string* error,
                                               X11Capture::Method capture) {
    std::unique_ptr<X11Display> display = X11Display::open(displayName, error);
    if (!display) {
        return nullptr;
    }
    return std::unique_ptr<X11Platform>(new X11Platform(std::move(display), capture));
}

// display_ is declared first, so it outlives desktop_ and input_, which keep references to it.
X11Platform::X11Platform(std::unique_ptr<X11Display> display, X11Capture::Method capture)
    : display_(std::move(display)), desktop_(*display_, capture), input_(*display_) {}

} // namespace tess::platform::x11
