#pragma once

#include "common/RgbImage.h"
#include "gui/win32/DibPainter.h"
#include "gui/win32/SystemHeaders.h"
#include "platform/WindowHost.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace tess {
class CBaseTemplateDlg;
class CBitmapBtn;
} // namespace tess

namespace tess::gui::win32 {

// The main window's host on Windows: the main window is dialog 102, made
// modeless from the resource script; its timers are SetTimer's; its
// controls are the dialog's child windows by id (the four picture buttons
// owner-drawn); its client area and the buttons show the picture that the
// controller paints into a software canvas. The tray is Shell_NotifyIconA,
// menus and dialogs come from the resource script, the shell opens web
// addresses and plays sounds. The class is written in parts, one file each:
// WindowHostMessages (the window procedure), WindowHostTimers,
// WindowHostTrayMenus, WindowHostDialogs, WindowHostFileChooser,
// WindowHostPainting and WindowHostButtons (the picture buttons' mouse).
class Win32WindowHost final : public platform::WindowHost {
  public:
    Win32WindowHost();
    ~Win32WindowHost() override;
    Win32WindowHost(const Win32WindowHost&) = delete;
    Win32WindowHost& operator=(const Win32WindowHost&) = delete;

    // Makes the main window (hidden) with a client area of `client`; false
    // when it cannot be made.
    bool createMainWindow(Size client);
    // The controller that gets the window's events; null detaches it.
    void attachDialog(CBaseTemplateDlg* dialog) { dialog_ = dialog; }
    CBaseTemplateDlg* dialog() const { return dialog_; }
    HWND hwnd() const { return main_; }
    // The modal dialog that runs now, or null.
    HWND activeDialog() const { return modal_; }
    // Runs the message loop until the main window closes.
    int run();
    // A timer of the front-end's own (test hooks): delivered to `handler`
    // instead of the controller.
    void setOwnTimer(UINT_PTR id, std::uint32_t milliseconds, std::function<void()> handler);

    // --- timers and messages ---
    void setTimerHandler(TimerHandler handler) override { timerHandler_ = std::move(handler); }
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

    // --- child controls ---
    WindowHandle controlWindow(platform::ControlId id) const override;
    Rect controlRect(platform::ControlId id) const override;
    void placeControl(platform::ControlId id, Rect rect) override;
    void showControl(platform::ControlId id, bool shown) override;
    void enableControl(platform::ControlId id, bool enabled) override;
    bool isControlEnabled(platform::ControlId id) const override;
    void setControlText(platform::ControlId id, const std::string& text) override;
    std::string controlText(platform::ControlId id) const override;

    // --- mouse capture and cursor ---
    void setCapture(platform::ControlId id) override;
    void releaseCapture() override;
    platform::ControlId captureHolder() const override;
    void setCursor(platform::CursorShape shape) override;

    // --- tray, menus, dialogs, other windows ---
    bool addTrayIcon(const platform::TrayIcon& icon) override;
    bool removeTrayIcon(std::uint32_t id) override;
    std::int32_t trackPopupMenu(std::int32_t menuId, Point screen) override;
    std::int32_t runModalDialog(std::int32_t templateId) override;
    bool raiseModalDialog(std::int32_t templateId) override {
        if (modal_ == nullptr || modalTemplate_ != templateId) {
            return false;
        }
        SetForegroundWindow(modal_);
        return true;
    }
    std::string chooseFileToOpen(const std::string& defaultExtension,
                                 const std::string& initialName) override;
    WindowHandle createPlainWindow(const std::string& className, const std::string& title,
                                   Size size) override;
    void destroyPlainWindow(WindowHandle window) override;

    // --- the shell ---
    bool openUrl(const std::string& url) override;
    bool playSound(const std::string& path) override;
    Size screenDpi() const override;

    // The main window's messages (its dialog procedure) and a dialog's.
    INT_PTR mainMessage(UINT message, WPARAM w, LPARAM l);
    // A picture button's mouse messages, passed on to its CBitmapBtn; true
    // when the message was taken (the button's own procedure then never
    // sees it).
    bool buttonMessage(HWND button, UINT message, WPARAM w, LPARAM l, LRESULT& result);
    // The picture button bound to control `id`, or null.
    CBitmapBtn* buttonFor(platform::ControlId id) const;
    // The shell started afresh (Explorer restarted): its tray is empty, and
    // the icon the window had goes back in.
    void onTaskbarCreated();
    // Posted to the main window from another thread (the console's handler)
    // to end the program as endOnRequest does.
    static constexpr UINT kEndRequestMessage = WM_APP + 1;
    // The system or the console asks the program to end (log-off, shut-down,
    // the console closed): no button or key it pressed stays down, auto-play
    // stops, and the window closes as by Exit.
    void endOnRequest();
    void setModal(HWND dialog, std::int32_t templateId) {
        modal_ = dialog;
        modalTemplate_ = templateId;
    }

  private:
    // Each in the file of its part: painting, timers, picture buttons.
    void paintPicture();
    void paintClient();
    void drawControl(const DRAWITEMSTRUCT& item);
    void timerFired(WPARAM id);
    void subclassPictureButtons();
    HWND control(platform::ControlId id) const;

    HWND main_ = nullptr;
    // The client size the window was made for (the skin's): it never grows
    // past it.
    Size design_;
    HWND modal_ = nullptr;
    std::int32_t modalTemplate_ = 0;
    HICON icon_ = nullptr;
    CBaseTemplateDlg* dialog_ = nullptr;
    TimerHandler timerHandler_;
    std::vector<std::pair<UINT_PTR, std::function<void()>>> ownTimers_;
    RgbImage picture_;
    // Set by every repaint request (from any thread): the picture is to be
    // painted again before a control shows its part of it.
    std::atomic<bool> stale_{true};
    DibPainter painter_;
    // The picture button whose leaving the window is asked to report.
    HWND leaveTracked_ = nullptr;
    bool trayShown_ = false;
    std::uint32_t trayId_ = 0;
    platform::TrayIcon trayIcon_; // as last added

    bool closed_ = false;
};

} // namespace tess::gui::win32
