/*
 * Runs a private X server for tests, with openbox on it if asked. startServer learns the display
 * number through a pipe; startWindowManager needs that number and succeeds only after a probe
 * window has been managed. Both describe a failure in error_, and the constructor then calls stop,
 * the same teardown the destructor uses. stop can run twice, because it resets the connection and
 * the process ids as it goes.
 */
#include "XvfbSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tess::test {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);

// Starts a program found on the PATH with stdout and stderr thrown away and
// `env` added to our environment (less DISPLAY). Descriptors without
// close-on-exec stay open in it. -1 when it cannot start.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        // posix_spawnp takes non-const pointers but leaves the strings alone, and args outlives
        // the call.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        // Without this, a program given its own DISPLAY would have two entries, and a lookup
        // normally finds the first, which is the outer display.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) {
            envStrings.emplace_back(*e);
        }
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // Pointers are taken only once the list is complete, since a growing vector could move its
    // strings.
    for (std::string& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits after SIGTERM so that no zombie is left, then sets the id to -1, which makes another call
// do nothing.
void end(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
}

bool hasProperty(Display* dpy, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(dpy, window, property, 0, 1, False, AnyPropertyType,
                                          &type, &format, &count, &after, &data);
    if (data != nullptr) {
        XFree(data);
    }
    // A missing property also returns Success, but with type None, so both are tested.
    return status == Success && type != None;
}

// Maps a small window, again every half second, until the window manager
// gives it WM_STATE.
bool probeManaged(Display* dpy, std::chrono::steady_clock::time_point deadline) {
    const Window probe = XCreateSimpleWindow(dpy, XDefaultRootWindow(dpy), 0, 0, 10, 10, 0, 0, 0);
    const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    bool managed = false;
    auto nextMap = std::chrono::steady_clock::now();
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        if (std::chrono::steady_clock::now() >= nextMap) {
            // Mapping a window that is already mapped does nothing, so it is unmapped first to
            // make the window manager see a new request. nextMap starts at the current time, so
            // the first round maps at once.
            XUnmapWindow(dpy, probe);
            XMapWindow(dpy, probe);
            XSync(dpy, False);
            nextMap += std::chrono::milliseconds(500);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        managed = hasProperty(dpy, probe, wmState);
    }
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
    // Until openbox has let go of the probe, a window that reuses its id
    // would be taken for it.
    const Atom clients = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
    while (managed && std::chrono::steady_clock::now() < deadline) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // If the root has no client list, the probe counts as gone and the wait ends.
        bool listed = false;
        if (XGetWindowProperty(dpy, XDefaultRootWindow(dpy), clients, 0, 4096, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr) {
            // Xlib hands out 32-bit property items as unsigned long, even where that type has 64
            // bits, so the ids are read with that type.
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            listed = std::find(ids, ids + count, probe) != ids + count;
        }
        if (data != nullptr) {
            XFree(data);
        }
        if (!listed) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return managed;
}

bool exited(pid_t pid) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once while the child runs and its id when it has ended.
    return waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

XvfbSession::XvfbSession(Options options) {
    // The order matters: the window manager connects to display_, which startServer fills in. If
    // no window manager is wanted, a running server is enough.
    if (startServer(options) && (!options.windowManager || startWindowManager())) {
        return;
    }
    stop();
}

XvfbSession::~XvfbSession() {
    stop();
}

void XvfbSession::stop() {
    // Our connection closes while the server still runs, because Xlib by default ends the whole
    // program when it finds the connection broken. openbox, also a client, goes before the server
    // too.
    if (holder_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(holder_));
        holder_ = nullptr;
    }
    end(windowManager_);
    end(server_);
}

bool XvfbSession::startServer(const Options& options) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe for Xvfb";
        return false;
    }
    // The read end stays with us; the write end is inherited by Xvfb, which
    // writes the display number it chose there once it accepts clients.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(options.width) + "x" +
                               std::to_string(options.height) + "x" + std::to_string(options.depth);
    // With -displayfd the server picks a free display number itself, so sessions running side by
    // side don't collide. With -noreset it keeps its state when the last client disconnects.
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                     "-nolisten", "tcp", "-dpi", std::to_string(options.dpi), "-noreset"},
                    {});
    // With our copy of the write end closed, a server that dies leaves the pipe without a writer;
    // read then returns 0 and the loop ends without using up the timeout.
    close(fds[1]);
    if (server_ < 0) {
        close(fds[0]);
        error_ = "Xvfb cannot be started (is the xvfb package installed?)";
        return false;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // The number may come in pieces, so only the newline completes it: "9" and then "9\n" give
    // display ":99". The time left is worked out anew each round, which keeps the total within the
    // one deadline.
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not start";
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

bool XvfbSession::startWindowManager() {
    windowManager_ = spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_});
    if (windowManager_ < 0) {
        error_ = "openbox cannot be started (is the openbox package installed?)";
        return false;
    }
    Display* dpy = XOpenDisplay(display_.c_str());
    if (dpy == nullptr) {
        error_ = "cannot connect to the new Xvfb";
        return false;
    }
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    // This deadline is passed on to the probe as well, so both waits share the ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    bool ready = false;
    // If openbox exits early, the loop stops at once instead of waiting for the deadline.
    while (!ready && std::chrono::steady_clock::now() < deadline && !exited(windowManager_)) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // A window manager that follows the EWMH standard puts the id of its check window in this
        // root property, so one item there means it has announced itself.
        if (XGetWindowProperty(dpy, XDefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            count == 1) {
            ready = true;
        }
        if (data != nullptr) {
            XFree(data);
        }
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // openbox names itself before it has finished starting, and a window
    // mapped in between may never be managed: wait until a probe window is.
    ready = ready && probeManaged(dpy, deadline);
    // Kept open while the session lives, so that no later client gets the
    // probe's ids.
    holder_ = dpy;
    // holder_ is already set at this point, so stop closes the connection after a failure too.
    if (!ready) {
        error_ = "openbox did not take over the display";
    }
    return ready;
}

} // namespace tess::test
