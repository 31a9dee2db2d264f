#pragma once

#include "platform/Desktop.h"

#include <string>
#include <vector>

namespace tess::platform::x11 {

// The window classes of a Linux desktop that the game-window search needs:
// the class part of WM_CLASS, tested as case-sensitive substrings, like the
// Windows lists.

// Windows that never show the game: panels, docks and bars, the windows that
// draw the desktop's icons and background (and the file managers that own
// them, as the Windows list keeps out the shell's folder windows), on-screen
// notifications, screen keyboards and magnifiers, and desktop widgets. Small
// ones are kept out by the size rule anyway; these are the large ones and
// the ones that stay in front.
inline std::vector<std::string> linuxExcludedWindowClasses() {
    return {// panels, docks and bars
            "Xfce4-panel", "Mate-panel", "Lxpanel", "lxqt-panel", "Budgie-panel", "Tint2", "tint2",
            "Polybar", "polybar", "Plank", "plank", "Docky", "Cairo-dock", "Latte-dock",
            "latte-dock", "Xfce4-notifyd", "Gnome-shell", "gnome-shell", "plasmashell",
            "Plasmashell", "Cinnamon", "cinnamon", "Waybar", "Lemonbar",
            // the desktop and the file managers that draw it
            "Xfdesktop", "xfdesktop", "Nautilus", "org.gnome.Nautilus", "Nemo", "nemo-desktop",
            "Caja", "Pcmanfm", "pcmanfm", "Thunar", "Desktop_Window", "desktop_window",
            // notifications
            "Dunst", "dunst", "Notify-osd", "notify-osd", "Notification", "notification",
            "Mate-notification-daemon",
            // on-screen keyboards, magnifiers, widgets
            "Onboard", "Florence", "Matchbox-keyboard", "Kmag", "Conky", "conky", "Gkrellm",
            "Screenkey", "Xscreensaver", "xscreensaver"};
}

// Browser frames by their class: the Chromium family, the Firefox family,
// and the other browsers a Linux user runs. "irefox" also covers firefox-esr
// and Firefox Developer Edition.
inline std::vector<std::string> linuxBrowserWindowClasses() {
    return {"Chromium",      "chromium",        "Google-chrome", "google-chrome", "Microsoft-edge",
            "Brave-browser", "Vivaldi",         "vivaldi",       "Opera",         "Yandex-browser",
            "irefox",        "LibreWolf",       "librewolf",     "Waterfox",      "Floorp",
            "floorp",        "Mullvad Browser", "Tor Browser",   "Epiphany",      "epiphany",
            "Falkon",        "falkon",          "Konqueror",     "konqueror",     "qutebrowser",
            "Midori",        "Pale moon",       "Palemoon",      "SeaMonkey",     "Seamonkey"};
}

// Linux browsers all have frames of their own class.
inline std::vector<HostedBrowserFrame> linuxHostedBrowserFrames() {
    return {};
}

} // namespace tess::platform::x11
