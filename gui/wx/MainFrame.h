#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "platform/WindowHost.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/taskbar.h>

namespace tess {
class CBaseTemplateDlg;
class CBitmapBtn;
} // namespace tess

namespace tess::gui {

class WxWindowHost;
class MainFrame;

// One control of the main window: a rectangle of the client area, shown by a
// child window that paints that part of the main window's picture and, for
// the four picture buttons, passes the mouse on.
class ControlWindow final : public wxWindow {
  public:
    ControlWindow(MainFrame& frame, wxWindow* parent, platform::ControlId id, Rect rect);
    platform::ControlId id() const { return id_; }

  private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);

    MainFrame& frame_;
    platform::ControlId id_;
};

// The notification-area icon. Where the desktop has no tray it exists but is
// never seen, which is why every tray command is also in the main menu.
class TrayIcon final : public wxTaskBarIcon {
  public:
    explicit TrayIcon(MainFrame& frame);

  private:
    MainFrame& frame_;
};

// The assistant's main window: a framed window with menu 129, whose client
// area shows the picture that the controller paints into a software canvas.
class MainFrame final : public wxFrame {
  public:
    struct Control {
        Rect rect;
        bool shown = true;
        bool enabled = true;
        std::string text;
        ControlWindow* window = nullptr;
    };

    MainFrame(WxWindowHost& host, Size clientSize);
    ~MainFrame() override;

    void attachDialog(CBaseTemplateDlg* dialog) { dialog_ = dialog; }
    CBaseTemplateDlg* dialog() const { return dialog_; }
    WxWindowHost& host() { return host_; }
    wxPanel* clientPanel() const { return panel_; }

    // --- controls ---
    Control& control(platform::ControlId id);
    const Control* findControl(platform::ControlId id) const;
    void placeControl(platform::ControlId id, Rect rect);
    void showControl(platform::ControlId id, bool shown);
    // The picture button bound to control `id`, or null.
    CBitmapBtn* buttonFor(platform::ControlId id) const;

    // --- painting ---
    // The client area's picture as the controller paints it now, in device
    // pixels: deviceScale() of them for each window pixel.
    const RgbImage& picture();
    std::int32_t deviceScale() const;
    // Paints everything again soon (user-interface thread).
    void invalidateAll();
    Size clientSize() const;
    void setClientSize(Size size);
    // The client size the window was made with (the skin's).
    Size designClientSize() const { return designClientSize_; }
    // Paints of the client area that drew hint markers (for the test hook:
    // without AlwaysHint the markers show in one paint only).
    std::uint64_t markerPaints() const { return markerPaints_; }

    // --- the mouse, from the client area and from the controls ---
    void mouseEvent(wxWindow* from, platform::ControlId control, wxMouseEvent& event);

    // --- tray and menus ---
    // True when the icon was set (or removed).
    bool showTrayIcon(bool shown, const std::string& tip);
    // Runs popup menu `menuId` at screen point `at`; the command, 0 for none.
    std::int32_t popupMenu(std::int32_t menuId, Point at);
    // Minimises as the window manager would, without counting as the user's
    // minimise request.
    void minimiseQuietly();

  private:
    void onPaint(wxPaintEvent& event);
    void onPanelMouse(wxMouseEvent& event);
    void onMenu(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);
    void onIconize(wxIconizeEvent& event);
    void onActivate(wxActivateEvent& event);
    void buildMenuBar();

    WxWindowHost& host_;
    CBaseTemplateDlg* dialog_ = nullptr;
    wxPanel* panel_ = nullptr;
    Size designClientSize_;
    std::map<platform::ControlId, Control> controls_;
    RgbImage picture_;
    bool stale_ = true;
    std::uint64_t markerPaints_ = 0;
    bool quietMinimise_ = false;
    std::unique_ptr<TrayIcon> tray_;
};

} // namespace tess::gui
