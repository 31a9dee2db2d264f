#pragma once

#include "platform/x11/SystemClock.h"
#include "platform/x11/SystemProcess.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11Input.h"

#include <memory>
#include <string>

namespace tess::platform::x11 {

// The Linux desktop's services on one connection to the X server, for a
// program to put into its platform::Platform beside its window host and web
// backend.
class X11Platform {
  public:
    // Null, with `error` set, when the display cannot be opened (nullptr or
    // empty: the DISPLAY of the environment).
    static std::unique_ptr<X11Platform> open(const char* displayName, std::string* error,
                                             X11Capture::Method capture = X11Capture::Method::Auto);

    X11Display& connection() { return *display_; }
    X11Desktop& desktop() { return desktop_; }
    X11Input& input() { return input_; }
    SystemClock& clock() { return clock_; }
    SystemProcess& process() { return process_; }

  private:
    X11Platform(std::unique_ptr<X11Display> display, X11Capture::Method capture);

    std::unique_ptr<X11Display> display_;
    X11Desktop desktop_;
    X11Input input_;
    SystemClock clock_;
    SystemProcess process_;
};

} // namespace tess::platform::x11
