#pragma once

namespace tess::platform::x11 {

// Whether the environment names a Wayland session: WAYLAND_DISPLAY set (a
// compositor to connect to) or XDG_SESSION_TYPE "wayland" (what the login
// manager started). An X11 program there runs under Xwayland, which sees
// only the session's X11 clients.
bool isWaylandSession(const char* waylandDisplay, const char* sessionType);
// The same for this process's environment.
bool inWaylandSession();

} // namespace tess::platform::x11
