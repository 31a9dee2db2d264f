#pragma once

#include <functional>
#include <vector>

namespace tess::gui {

// SIGTERM, SIGINT and SIGHUP (a logout, a closed terminal, kill) as a call on
// the user-interface thread, so that the program can let go of the mouse
// button it may be holding in a drag and end as Exit ends it. Without this,
// the default action ends the process at once, and a button it pressed
// through XTest stays down on the X server. GLib's main loop does the
// handling: its signal handler only wakes the loop, which then calls
// `onSignal` like any other event (in nested pumps too).
class EndSignals {
  public:
    explicit EndSignals(std::function<void(int signal)> onSignal);
    // The signals get their default actions back.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  private:
    std::function<void(int)> onSignal_;
    struct Watch {
        EndSignals* owner;
        int signal;
        unsigned source;
    };
    std::vector<Watch> watches_;
};

} // namespace tess::gui
