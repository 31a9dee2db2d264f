#pragma once

#include <X11/Xlib.h>
#include <vector>

namespace tess::platform::x11 {

class X11Display;

// The window tree as the server keeps it, for desktops whose window manager
// publishes no client list (Weston's for Xwayland sets _NET_ACTIVE_WINDOW
// but no _NET_CLIENT_LIST).

// The children of a window, bottom to top as the server lists them; empty
// when the window is gone.
std::vector<Window> childrenBottomToTop(const X11Display& display, Window window);

// The application's window in a root child: the child itself when it carries
// WM_STATE, else the first descendant that does (breadth first: a frame holds
// its client near the top); None when there is none.
Window clientWindowIn(const X11Display& display, Window rootChild);

// The top-level windows front to back in the server's stacking order: each
// root child that is shown (mapped, or an application window its manager
// keeps minimised), as its application's window where it is a frame.
// Override-redirect windows (menus, tooltips) and input-only ones are left
// out.
std::vector<Window> shownTopLevelWindows(const X11Display& display);

} // namespace tess::platform::x11
