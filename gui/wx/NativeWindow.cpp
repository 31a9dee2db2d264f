/*
 * Reaches through wxWidgets to the GTK widget and its GDK window to find, create and name X
 * windows; the lookups cope with a widget that has no GDK window yet.
 */
#include "gui/wx/NativeWindow.h"

#include <cstdlib>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace tess::gui {

namespace {
GdkWindow* gdkWindowOf(const wxWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    GtkWidget* widget = window->GetHandle();
    return widget == nullptr ? nullptr : gtk_widget_get_window(widget);
}
} // namespace

WindowHandle xWindowOf(const wxWindow* window) {
    GdkWindow* gdk = gdkWindowOf(window);
    // A child that GDK draws inside its parent has no X window of its own, and asking for its XID
    // would force one into being.
    if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk) || !gdk_window_has_native(gdk)) {
        return kNoWindow;
    }
    return static_cast<WindowHandle>(GDK_WINDOW_XID(gdk));
}

void makeNativeWindow(wxWindow* window) {
    if (GdkWindow* gdk = gdkWindowOf(window)) {
        gdk_window_ensure_native(gdk);
    }
}

void preferX11Windows() {
    if (std::getenv("GDK_BACKEND") == nullptr) {
        gdk_set_allowed_backends("x11");
    }
}

void setWindowClass(wxWindow* topLevel, const std::string& name, const std::string& className) {
    GtkWidget* widget = topLevel->GetHandle();
    // GTK applies the class when it realizes the widget, so after that it is too late.
    if (widget == nullptr || !GTK_IS_WINDOW(widget) || gtk_widget_get_realized(widget)) {
        return;
    }
    // The only way GTK 3 still offers to name one window's class; the
    // bug-report window must be told apart by it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_window_set_wmclass(GTK_WINDOW(widget), name.c_str(), className.c_str());
    G_GNUC_END_IGNORE_DEPRECATIONS
}

} // namespace tess::gui
