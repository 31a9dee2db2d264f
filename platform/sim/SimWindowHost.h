#pragma once

#include "platform/WindowHost.h"
#include "platform/sim/RecentLog.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tess::platform::sim {

// The main window's host in virtual time. A timer is due at the virtual time
// it was armed plus its period and comes round again every period until it is
// killed; pumpMessages delivers the timers that are due at the current
// virtual time, earliest first (ties in arming order), once per round. Time
// itself only moves by sleeping or by the world's driver (SimWorld::runFor),
// which jumps from one due timer to the next.
//
// The main window is a window of the simulated desktop (attachMainWindow);
// its controls are child windows of it, made the first time a control is
// placed, so that the window under the cursor can be a button.
class SimWindowHost final : public WindowHost {
  public:
    // Delays below this are raised to it, as the platform does; it also
    // keeps a handler that re-arms itself at once from stalling virtual time.
    static constexpr std::uint32_t kMinimumDelay = 10;

    struct Firing {
        TimerId id = 0;
        Tick tick = 0;
        friend bool operator==(const Firing&, const Firing&) = default;
    };

    struct Control {
        WindowHandle window = kNoWindow;
        Rect rect;
        bool shown = true;
        bool enabled = true;
        std::string text;
    };

    SimWindowHost(SimClock& clock, SimDesktop& desktop)
        : clock_(clock), desktop_(desktop), ownThread_(std::this_thread::get_id()) {}

    // Binds the host to the desktop window that plays the main window.
    void attachMainWindow(WindowHandle window) { mainWindow_ = window; }

    // --- timers and messages ---
    void setTimerHandler(TimerHandler handler) override { handler_ = std::move(handler); }
    void armTimer(TimerId id, std::uint32_t milliseconds) override;
    void killTimer(TimerId id) override;
    // Delivers the timers due now. Timers armed while it runs wait for the
    // next pump, so a nested pump (a wait inside a handler) is safe too.
    void pumpMessages() override;
    void requestRepaint() override { repaintRequests_.fetch_add(1, std::memory_order_relaxed); }

    // --- the main window ---
    WindowHandle mainWindow() const override {
        noteCaller();
        return mainWindow_;
    }
    Size clientSize() const override;
    Rect windowRect() const override;
    void setWindowRect(Rect outer) override;
    void setAlwaysOnTop(bool onTop) override;
    void showWindow(ShowMode mode) override;
    bool isMinimised() const override;
    bool isShown() const override;
    void bringToForeground() override;
    bool hasActiveWindow() const override;
    void closeMainWindow() override { closed_ = true; }

    // --- controls ---
    WindowHandle controlWindow(ControlId id) const override;
    Rect controlRect(ControlId id) const override;
    void placeControl(ControlId id, Rect rect) override;
    void showControl(ControlId id, bool shown) override;
    void enableControl(ControlId id, bool enabled) override;
    bool isControlEnabled(ControlId id) const override;
    void setControlText(ControlId id, const std::string& text) override;
    std::string controlText(ControlId id) const override;

    // --- capture and cursor ---
    void setCapture(ControlId id) override { capture_ = id; }
    void releaseCapture() override { capture_ = 0; }
    ControlId captureHolder() const override { return capture_; }
    void setCursor(CursorShape shape) override { cursor_ = shape; }

    // --- tray, menus, dialogs ---
    bool addTrayIcon(const TrayIcon& icon) override;
    bool removeTrayIcon(std::uint32_t id) override;
    std::int32_t trackPopupMenu(std::int32_t menuId, Point screen) override;
    std::int32_t runModalDialog(std::int32_t templateId) override;
    bool raiseModalDialog(std::int32_t templateId) override;
    std::string chooseFileToOpen(const std::string& defaultExtension,
                                 const std::string& initialName) override;
    WindowHandle createPlainWindow(const std::string& className, const std::string& title,
                                   Size size) override;
    void destroyPlainWindow(WindowHandle window) override;

    // --- the shell ---
    bool openUrl(const std::string& url) override;
    // Records the path; returns soundAvailable.
    bool playSound(const std::string& path) override;
    Size screenDpi() const override { return dpi; }

    // --- for tests and the headless runs ---
    bool isArmed(TimerId id) const { return timers_.contains(id); }
    // When the timer is next due, in virtual milliseconds since the clock
    // started.
    std::optional<std::uint64_t> dueAt(TimerId id) const;
    std::optional<std::uint32_t> periodOf(TimerId id) const;
    // The earliest due time of any armed timer.
    std::optional<std::uint64_t> nextDue() const;

    // The latest firings (the log is bounded; see RecentLog).
    std::vector<Firing> firings() const { return firings_.entries(); }
    std::uint64_t firingCount() const { return firings_.total(); }
    std::int32_t repaintRequests() const {
        return repaintRequests_.load(std::memory_order_relaxed);
    }
    std::int32_t pumpCount() const { return pumpCount_; }
    // Questions about the main window and its controls asked from another
    // thread than the one that made the host (the user-interface thread): a
    // real toolkit answers those on its own thread only.
    std::int32_t questionsFromOtherThreads() const {
        return questionsFromOtherThreads_.load(std::memory_order_relaxed);
    }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& playedSounds() const { return playedSounds_; }
    const std::optional<TrayIcon>& trayIcon() const { return tray_; }
    bool alwaysOnTop() const { return topmost_; }
    CursorShape cursor() const { return cursor_; }
    bool closed() const { return closed_; }
    const Control* control(ControlId id) const;
    std::vector<std::int32_t> dialogsRun() const { return dialogsRun_; }
    // The dialogs brought to the front while they ran, in order.
    std::vector<std::int32_t> dialogsRaised() const { return dialogsRaised_; }
    std::vector<std::int32_t> menusTracked() const { return menusTracked_; }

    bool soundAvailable = true;
    // False: the shell refuses the tray icon (no tray, or it failed).
    bool trayAvailable = true;
    Size dpi{96, 96};
    // What the user does with a modal dialog or a popup menu: the dialog's
    // closing button, the chosen command. Without one a dialog is cancelled
    // and a menu dismissed.
    std::function<std::int32_t(std::int32_t templateId)> modalResponder;
    std::function<std::int32_t(std::int32_t menuId, Point screen)> menuResponder;
    std::string fileChoice;

  private:
    struct Timer {
        std::uint64_t due = 0;
        std::uint32_t period = 0;
        std::uint64_t arming = 0; // tells one arming of an id from the next
    };

    Control& controlFor(ControlId id);
    void noteCaller() const {
        if (std::this_thread::get_id() != ownThread_) {
            questionsFromOtherThreads_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // The screen position of the client area's top-left corner.
    Point clientOrigin() const;

    SimClock& clock_;
    SimDesktop& desktop_;
    std::thread::id ownThread_;
    mutable std::atomic<std::int32_t> questionsFromOtherThreads_{0};
    WindowHandle mainWindow_ = kNoWindow;
    TimerHandler handler_;
    std::map<TimerId, Timer> timers_;
    std::uint64_t armings_ = 0;
    RecentLog<Firing> firings_{kKeptEntries};
    std::atomic<std::int32_t> repaintRequests_{0};
    std::int32_t pumpCount_ = 0;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> playedSounds_;
    std::map<ControlId, Control> controls_;
    ControlId capture_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
    std::optional<TrayIcon> tray_;
    bool topmost_ = false;
    bool closed_ = false;
    std::vector<std::int32_t> dialogsRun_;
    std::vector<std::int32_t> dialogsRunning_;
    std::vector<std::int32_t> dialogsRaised_;
    std::vector<std::int32_t> menusTracked_;
};

} // namespace tess::platform::sim
