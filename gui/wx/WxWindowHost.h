#pragma once

#include "gui/wx/SdlSound.h"
#include "platform/Desktop.h"
#include "platform/WindowHost.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class wxDialog;
class wxTimer;
class wxWindow;

namespace tess::gui {

class MainFrame;

// The main window's host on wxWidgets (GTK 3). Timers are wxTimers that call
// the controller until killed; pumping runs the GLib main loop without
// blocking, which may be nested; the controls are rectangles of the main
// window, each shown by a small child window with an X window of its own
// (so that "the window under the cursor" tells a button from the rest).
// Mouse capture is kept here rather than grabbed from the X server: the main
// window hands every mouse move to the holder, as a captured window gets
// them, and the leave event of a button reports where the pointer went.
class WxWindowHost final : public platform::WindowHost {
  public:
    explicit WxWindowHost(platform::Desktop& desktop);
    ~WxWindowHost() override;

    // The frame that plays the main window; null detaches (at close).
    void attach(MainFrame* frame) { frame_ = frame; }
    MainFrame* frame() const { return frame_; }

    // --- timers and messages ---
    void setTimerHandler(TimerHandler handler) override { handler_ = std::move(handler); }
    void armTimer(platform::TimerId id, std::uint32_t milliseconds) override;
    void killTimer(platform::TimerId id) override;
    void pumpMessages() override;
    void requestRepaint() override;

    // --- the main window ---
    WindowHandle mainWindow() const override;
    Size clientSize() const override;
    Rect windowRect() const override;
    void setWindowRect(Rect outer) override;
    void setAlwaysOnTop(bool onTop) override;
    void showWindow(platform::ShowMode mode) override;
    bool isMinimised() const override;
    bool isShown() const override;
    void bringToForeground() override;
    bool hasActiveWindow() const override;
    void closeMainWindow() override;

    // --- controls ---
    WindowHandle controlWindow(platform::ControlId id) const override;
    Rect controlRect(platform::ControlId id) const override;
    void placeControl(platform::ControlId id, Rect rect) override;
    void showControl(platform::ControlId id, bool shown) override;
    void enableControl(platform::ControlId id, bool enabled) override;
    bool isControlEnabled(platform::ControlId id) const override;
    void setControlText(platform::ControlId id, const std::string& text) override;
    std::string controlText(platform::ControlId id) const override;

    // --- capture and cursor ---
    void setCapture(platform::ControlId id) override { capture_ = id; }
    void releaseCapture() override { capture_ = 0; }
    platform::ControlId captureHolder() const override { return capture_; }
    // Applies to the window the current mouse event came from.
    void setCursor(platform::CursorShape shape) override;
    void setCursorTarget(wxWindow* window) { cursorTarget_ = window; }

    // --- tray, menus, dialogs ---
    bool addTrayIcon(const platform::TrayIcon& icon) override;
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
    // http and https addresses only; anything else is refused.
    bool openUrl(const std::string& url) override;
    bool playSound(const std::string& path) override;
    Size screenDpi() const override;

    // --- what the front-end and its test hook read ---
    const std::optional<platform::TrayIcon>& trayIcon() const { return tray_; }
    bool trayHostAvailable() const;
    bool alwaysOnTop() const { return onTop_; }
    bool closed() const { return closed_; }
    // How often each timer fired and the real time its handler took, summed.
    struct TimerUse {
        std::uint64_t firings = 0;
        std::uint64_t microseconds = 0;
    };
    const std::map<platform::TimerId, TimerUse>& timerUse() const { return timerUse_; }
    // The command the next popup menu returns without showing itself; for
    // the test hook only (a test cannot click a menu of a tray it lacks).
    std::optional<std::int32_t> nextMenuAnswer;

  private:
    class Timer;
    void fire(platform::TimerId id);

    platform::Desktop& desktop_;
    MainFrame* frame_ = nullptr;
    TimerHandler handler_;
    std::map<platform::TimerId, std::unique_ptr<Timer>> timers_;
    std::map<platform::TimerId, TimerUse> timerUse_;
    platform::ControlId capture_ = 0;
    wxWindow* cursorTarget_ = nullptr;
    std::optional<platform::TrayIcon> tray_;
    bool onTop_ = false;
    bool closed_ = false;
    std::int32_t pumpDepth_ = 0;
    std::shared_ptr<std::atomic<bool>> repaintPending_;
    std::map<WindowHandle, wxWindow*> plainWindows_;
    // The modal dialogs running now, by template.
    std::map<std::int32_t, wxDialog*> modalDialogs_;
    SdlSound sound_;
};

} // namespace tess::gui
