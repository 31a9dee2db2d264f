#pragma once

#include "common/WindowHandle.h"

#include <string>

class wxWindow;

namespace tess::gui {

// The X window that shows `window` (its own, once it has one), or kNoWindow
// before the toolkit has made it.
WindowHandle xWindowOf(const wxWindow* window);

// Gives a child window an X window of its own, so that the desktop's "window
// under a point" tells it apart from its parent. Call once it is shown.
void makeNativeWindow(wxWindow* window);

// Makes the toolkit open its windows on the X server even in a Wayland
// session, where it would otherwise take the compositor: the assistant reads
// and plays the X11 desktop, and its own window must be one of that
// desktop's windows. Call before the toolkit starts; GDK_BACKEND, when set,
// still decides.
void preferX11Windows();

// Sets WM_CLASS of a top-level window that is not shown yet.
void setWindowClass(wxWindow* topLevel, const std::string& name, const std::string& className);

} // namespace tess::gui
