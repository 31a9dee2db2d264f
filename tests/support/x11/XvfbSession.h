#pragma once

#include <string>
#include <sys/types.h>

namespace tess::test {

// A private X server (Xvfb) on a display number it picks itself, with the
// openbox window manager on it, for tests and benchmarks of the X11 backend.
// Both processes end with the object. When either cannot start, running()
// is false and error() says why; callers skip rather than fail, so that a
// machine without Xvfb still runs everything else.
class XvfbSession {
  public:
    struct Options {
        int width = 1280;
        int height = 1024;
        int depth = 24;
        int dpi = 96;
        bool windowManager = true;
    };

    explicit XvfbSession(Options options);
    XvfbSession() : XvfbSession(Options{}) {}
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool running() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // ":N", for XOpenDisplay.
    const std::string& displayName() const { return display_; }

  private:
    bool startServer(const Options& options);
    bool startWindowManager();
    void stop();

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    void* holder_ = nullptr; // the probing connection (a Display*)
    std::string display_;
    std::string error_;
};

} // namespace tess::test
