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

// Sets WM_CLASS of a top-level window that is not shown yet.
void setWindowClass(wxWindow* topLevel, const std::string& name, const std::string& className);

} // namespace tess::gui
