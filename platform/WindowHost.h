#pragma once

#include "common/Geometry.h"
#include "common/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tess::platform {

using TimerId = std::uint32_t;
using ControlId = std::int32_t;

// How the main window is to be shown.
enum class ShowMode { Hide, Show, Minimise, Restore };

enum class CursorShape { Arrow, Hand };

// The notification-area icon of the main window.
struct TrayIcon {
    std::uint32_t id = 1;
    std::uint32_t callbackMessage = 0;
    std::int32_t iconPicture = 0; // picture id of the icon
    std::string tip;

    friend bool operator==(const TrayIcon&, const TrayIcon&) = default;
};

// The services of the main window's host: its timers, its message queue, its
// child controls, its place on the desktop, the tray, menus, modal dialogs
// and what the shell does for it. The main window is a dialog whose controls
// are known by id; everything in client coordinates is relative to the top
// left of its client area.
class WindowHost {
  public:
    using TimerHandler = std::function<void(TimerId)>;

    virtual ~WindowHost() = default;

    // --- timers and messages ----------------------------------------------
    // Where a firing timer is delivered (the controller's onTimer).
    virtual void setTimerHandler(TimerHandler handler) = 0;
    // A timer fires every `milliseconds` until it is killed, as the
    // platform's window timers do; a handler that wants one shot kills its
    // timer first. Arming a running id restarts it with the new period.
    virtual void armTimer(TimerId id, std::uint32_t milliseconds) = 0;
    virtual void killTimer(TimerId id) = 0;

    // Dispatches every pending message (timers included) and returns.
    virtual void pumpMessages() = 0;
    // Asks for the whole client area to be painted again. May be called from
    // any thread.
    virtual void requestRepaint() = 0;

    // --- the main window ----------------------------------------------------
    virtual WindowHandle mainWindow() const = 0;
    virtual Size clientSize() const = 0;
    // The outer rectangle in screen coordinates; setting it moves and sizes
    // the window.
    virtual Rect windowRect() const = 0;
    virtual void setWindowRect(Rect outer) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    virtual void showWindow(ShowMode mode) = 0;
    virtual bool isMinimised() const = 0;
    virtual bool isShown() const = 0;
    virtual void bringToForeground() = 0;
    // Whether one of the program's own windows is the active window.
    virtual bool hasActiveWindow() const = 0;
    // Ends the main window's modal run: the program then ends.
    virtual void closeMainWindow() = 0;

    // --- child controls -------------------------------------------------------
    // The window of control `id`, or kNoWindow.
    virtual WindowHandle controlWindow(ControlId id) const = 0;
    // Right and bottom exclusive, client coordinates.
    virtual Rect controlRect(ControlId id) const = 0;
    virtual void placeControl(ControlId id, Rect rect) = 0;
    virtual void showControl(ControlId id, bool shown) = 0;
    virtual void enableControl(ControlId id, bool enabled) = 0;
    virtual bool isControlEnabled(ControlId id) const = 0;
    virtual void setControlText(ControlId id, const std::string& text) = 0;
    virtual std::string controlText(ControlId id) const = 0;

    // --- mouse capture and cursor -------------------------------------------------
    // Mouse input goes to control `id` until released; 0 is no control.
    virtual void setCapture(ControlId id) = 0;
    virtual void releaseCapture() = 0;
    virtual ControlId captureHolder() const = 0;
    virtual void setCursor(CursorShape shape) = 0;

    // --- tray, menus, dialogs, other windows --------------------------------------
    // True when the icon shows in the tray (false: no tray, or the shell
    // refused it).
    virtual bool addTrayIcon(const TrayIcon& icon) = 0;
    virtual bool removeTrayIcon(std::uint32_t id) = 0;
    // Shows popup menu `menuId` with its bottom-right corner at `screen` and
    // returns the command chosen, 0 for none.
    virtual std::int32_t trackPopupMenu(std::int32_t menuId, Point screen) = 0;
    // Runs dialog `templateId` modally; returns the id of the button that
    // closed it (1 for OK, 2 for Cancel). The front-end finds the dialog's
    // model through the program's own object, which names it while it runs.
    virtual std::int32_t runModalDialog(std::int32_t templateId) = 0;
    // Brings dialog `templateId`, running modally now, in front of the other
    // windows; false when it does not run.
    virtual bool raiseModalDialog(std::int32_t templateId) = 0;
    // Asks the user for a file to open; empty when cancelled.
    virtual std::string chooseFileToOpen(const std::string& defaultExtension,
                                         const std::string& initialName) = 0;
    // A plain top-level window of the program's own (the support library's
    // report window); kNoWindow when it cannot be made.
    virtual WindowHandle createPlainWindow(const std::string& className, const std::string& title,
                                           Size size) = 0;
    virtual void destroyPlainWindow(WindowHandle window) = 0;

    // --- the shell ----------------------------------------------------------------
    // Opens a web address in the user's browser.
    virtual bool openUrl(const std::string& url) = 0;
    // Starts playing a sound file and returns at once; false when it cannot.
    virtual bool playSound(const std::string& path) = 0;
    // Horizontal and vertical dots per inch of the screen.
    virtual Size screenDpi() const = 0;
};

} // namespace tess::platform
