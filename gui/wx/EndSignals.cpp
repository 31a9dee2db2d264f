/*
 * Turns each listed signal into a GLib main-loop source whose callback hands the signal number to
 * the owner's function, and takes the sources away again on destruction.
 */
#include "gui/wx/EndSignals.h"

#include <csignal>
#include <glib-unix.h>
#include <glib.h>
#include <iterator>
#include <utility>

namespace tess::gui {

namespace {
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

EndSignals::EndSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    // The watches' addresses are handed to GLib: none moves after this.
    watches_.reserve(std::size(kSignals));
    for (const int signal : kSignals) {
        Watch& watch = watches_.emplace_back(Watch{this, signal, 0});
        watch.source = g_unix_signal_add(
            signal,
            [](gpointer data) -> gboolean {
                const auto* w = static_cast<const Watch*>(data);
                w->owner->onSignal_(w->signal);
                // Keeps the source installed, so a repeated signal is delivered too and the stored
                // id stays valid for the destructor to remove.
                return G_SOURCE_CONTINUE;
            },
            &watch);
    }
}

EndSignals::~EndSignals() {
    for (const Watch& watch : watches_) {
        if (watch.source != 0) {
            g_source_remove(watch.source);
        }
        std::signal(watch.signal, SIG_DFL);
    }
}

} // namespace tess::gui
