/*
 * Shows the controller's drawing in the main window and sends the window's input back to it.
 * invalidateAll() marks the cached picture stale; the next paint calls picture(), which has the
 * attached dialog draw the whole client area once, and the panel and the control windows then copy
 * their parts from that one image. Mouse events from the panel and the picture buttons meet in
 * mouseEvent(), which drives the buttons and turns a completed click into a command. With no
 * dialog attached, mouse and menu input goes nowhere and the picture is plain background.
 */
#include "gui/wx/MainFrame.h"

#include "app/AppIds.h"
#include "app/CBaseTemplateDlg.h"
#include "canvas/ScaledCanvas.h"
#include "canvas/SoftwareCanvas.h"
#include "gui/wx/MenuIds.h"
#include "gui/wx/NativeWindow.h"
#include "gui/wx/Pictures.h"
#include "gui/wx/WxWindowHost.h"
#include "pixels/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace tess::gui {

namespace {

// The user can neither resize nor maximise the frame; the program sets its size through the client
// size.
constexpr long kFrameStyle = wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX);

// Right and bottom edges lie outside: a rectangle from 10 to 20 holds x = 10 and x = 19 but not x
// = 20, so adjoining rectangles never share a point.
bool contains(Rect r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

wxIcon applicationIcon() {
    const RgbImage picture = loadPicture(ids::kApplicationIcon).rgb();
    wxIcon icon;
    // A picture without pixels leaves the icon empty instead of being turned into a bitmap.
    if (!picture.empty()) {
        icon.CopyFromBitmap(toBitmap(picture));
    }
    return icon;
}

bool isPictureButton(platform::ControlId id) {
    return id == ids::kAutoPlayButton || id == ids::kShowHintButton || id == ids::kPlayHintButton ||
           id == ids::kCollapseButton;
}

} // namespace

// --- ControlWindow -------------------------------------------------------------

ControlWindow::ControlWindow(MainFrame& frame, wxWindow* parent, platform::ControlId id, Rect rect)
    : wxWindow(parent, wxID_ANY, wxPoint(rect.left, rect.top), wxSize(rect.width(), rect.height()),
               wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      frame_(frame), id_(id) {
    // The toolkit must not erase the background first: onPaint covers the whole window, and an
    // erase before it would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ControlWindow::onPaint, this);
    // Other controls only paint; their mouse events are not bound here.
    if (isPictureButton(id)) {
        Bind(wxEVT_MOTION, &ControlWindow::onMouse, this);
        Bind(wxEVT_LEFT_DOWN, &ControlWindow::onMouse, this);
        Bind(wxEVT_LEFT_UP, &ControlWindow::onMouse, this);
        Bind(wxEVT_LEFT_DCLICK, &ControlWindow::onMouse, this);
        Bind(wxEVT_ENTER_WINDOW, &ControlWindow::onMouse, this);
        Bind(wxEVT_LEAVE_WINDOW, &ControlWindow::onMouse, this);
    }
}

void ControlWindow::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxPoint at = GetPosition();
    const wxSize size = GetClientSize();
    const std::int32_t k = frame_.deviceScale();
    // The picture is in device pixels, the window's position and size in window pixels. A 30 x 40
    // control at (10, 20) with k = 2 therefore takes the part from (20, 40) to (80, 120).
    const wxBitmap part = toBitmap(
        frame_.picture(),
        {at.x * k, at.y * k, (at.x + size.GetWidth()) * k, (at.y + size.GetHeight()) * k}, k);
    if (part.IsOk()) {
        dc.DrawBitmap(part, 0, 0);
    }
}

void ControlWindow::onMouse(wxMouseEvent& event) {
    frame_.mouseEvent(this, id_, event);
}

// --- TrayIcon --------------------------------------------------------------------

TrayIcon::TrayIcon(MainFrame& frame) : frame_(frame) {
    // The dialog is looked up at each event, because it is attached after the frame is built and
    // detached again at exit.
    Bind(wxEVT_TASKBAR_RIGHT_DOWN, [this](wxTaskBarIconEvent&) {
        if (CBaseTemplateDlg* d = frame_.dialog()) {
            d->onTrayNotify(ids::kTrayIconId, ids::kMsgRightButtonDown);
        }
    });
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent&) {
        if (CBaseTemplateDlg* d = frame_.dialog()) {
            d->onTrayNotify(ids::kTrayIconId, ids::kMsgLeftDoubleClick);
        }
    });
}

// --- MainFrame -----------------------------------------------------------------------

MainFrame::MainFrame(WxWindowHost& host, Size clientSize)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(std::string(ids::kWindowTitle)),
              wxDefaultPosition, wxDefaultSize, kFrameStyle),
      host_(host), designClientSize_(clientSize) {
    SetIcon(applicationIcon());
    buildMenuBar();
    panel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition,
                         wxSize(clientSize.width, clientSize.height), wxBORDER_NONE);
    panel_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel_->Bind(wxEVT_PAINT, &MainFrame::onPaint, this);
    panel_->Bind(wxEVT_MOTION, &MainFrame::onPanelMouse, this);
    panel_->Bind(wxEVT_LEFT_DOWN, &MainFrame::onPanelMouse, this);
    panel_->Bind(wxEVT_LEFT_UP, &MainFrame::onPanelMouse, this);
    panel_->Bind(wxEVT_LEAVE_WINDOW, &MainFrame::onPanelMouse, this);
    SetClientSize(clientSize.width, clientSize.height);
    Bind(wxEVT_MENU, &MainFrame::onMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::onClose, this);
    Bind(wxEVT_ICONIZE, &MainFrame::onIconize, this);
    Bind(wxEVT_ACTIVATE, &MainFrame::onActivate, this);
}

MainFrame::~MainFrame() {
    if (tray_) {
        tray_->RemoveIcon();
    }
    // The host must not keep a pointer to a frame that is going away.
    host_.attach(nullptr);
}

// Every item id goes through wxMenuIdFor(), and onMenu() turns it back. A command missing from
// that table would get -1 here and reach the dialog as command 0, so a new item needs a table
// entry too.
void MainFrame::buildMenuBar() {
    auto* options = new wxMenu;
    options->Append(wxMenuIdFor(ids::kCmdProgramOptions), "Program options");
    options->AppendSeparator();
    options->Append(wxMenuIdFor(ids::kCmdRequestFeature), "Request a feature");
    // The tray menu's own commands too, for desktops that show no tray icon
    // (a fourth popup would make the menu bar wider than the skin).
    options->AppendSeparator();
    options->Append(wxMenuIdFor(ids::kCmdRestore), "Restore");
    options->Append(wxMenuIdFor(ids::kCmdExit), "Exit");
    auto* rooms = new wxMenu;
    rooms->Append(wxMenuIdFor(ids::kCmdRoomTopics), "Topics");
    rooms->Append(wxMenuIdFor(ids::kCmdRoomTeens), "Teens");
    rooms->Append(wxMenuIdFor(ids::kCmdRoom20s), "20s");
    rooms->Append(wxMenuIdFor(ids::kCmdRoom30s), "30s");
    rooms->Append(wxMenuIdFor(ids::kCmdRoom40s), "40s");
    rooms->Append(wxMenuIdFor(ids::kCmdRoom50), "50+");
    auto* help = new wxMenu;
    help->Append(wxMenuIdFor(ids::kCmdAbout), "About Tessarine");
    help->AppendSeparator();
    help->Append(wxMenuIdFor(ids::kCmdWebsite), "Website");
    help->Append(wxMenuIdFor(ids::kCmdInstructions), "Instructions");
    help->AppendSeparator();
    help->Append(wxMenuIdFor(ids::kCmdBugReport), "&Submit a bug report");
    auto* bar = new wxMenuBar;
    bar->Append(options, "Options");
    bar->Append(rooms, "Rooms");
    bar->Append(help, "Help");
    SetMenuBar(bar);
}

// Makes the entry on first use, shown and enabled by default, so a control's state can be set
// before placeControl() gives it a window. findControl() is the lookup that adds nothing.
MainFrame::Control& MainFrame::control(platform::ControlId id) {
    return controls_[id];
}

const MainFrame::Control* MainFrame::findControl(platform::ControlId id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

void MainFrame::placeControl(platform::ControlId id, Rect rect) {
    Control& c = control(id);
    c.rect = rect;
    // The first placement creates the window, with the visibility recorded so far; later ones only
    // move and resize it. The panel owns the window, so the entry's pointer is never deleted here.
    if (c.window == nullptr) {
        c.window = new ControlWindow(*this, panel_, id, rect);
        c.window->Show(c.shown);
        makeNativeWindow(c.window);
    } else {
        c.window->SetSize(rect.left, rect.top, rect.width(), rect.height());
    }
    invalidateAll();
}

void MainFrame::showControl(platform::ControlId id, bool shown) {
    Control& c = control(id);
    c.shown = shown;
    if (c.window != nullptr) {
        c.window->Show(shown);
        // A control placed while hidden may have had no GDK window yet, in which case the earlier
        // makeNativeWindow() did nothing; it is asked again now.
        if (shown) {
            makeNativeWindow(c.window);
        }
    }
    invalidateAll();
}

CBitmapBtn* MainFrame::buttonFor(platform::ControlId id) const {
    return dialog_ != nullptr ? dialog_->pictureButton(id) : nullptr;
}

Size MainFrame::clientSize() const {
    const wxSize s = panel_->GetSize();
    return {s.GetWidth(), s.GetHeight()};
}

void MainFrame::setClientSize(Size size) {
    panel_->SetSize(size.width, size.height);
    SetClientSize(size.width, size.height);
    invalidateAll();
}

std::int32_t MainFrame::deviceScale() const {
    // Rounds to a whole number of at least 1: a factor of 1.25 gives 1, and 1.5 gives 2.
    return std::max(1, static_cast<std::int32_t>(std::lround(GetContentScaleFactor())));
}

const RgbImage& MainFrame::picture() {
    const Size size = clientSize();
    const std::int32_t k = deviceScale();
    const Size deviceSize{size.width * k, size.height * k};
    // The size test catches a changed client size or display scale even when nobody called
    // invalidateAll(). Otherwise the cached picture is returned, so several windows repainting
    // together cost one drawing.
    if (stale_ || picture_.width != deviceSize.width || picture_.height != deviceSize.height) {
        // On a scaled display the picture is painted at the device's size:
        // text rendered there stays sharp, where an enlarged picture would
        // be blurred by the toolkit.
        SoftwareCanvas device(deviceSize, Rgb{240, 240, 240});
        ScaledCanvas scaled(device, k);
        // At scale 1 the dialog draws straight into the device canvas, without the scaling layer.
        Canvas& canvas = k == 1 ? static_cast<Canvas&>(device) : scaled;
        if (dialog_ != nullptr) {
            for (const Point& m : dialog_->display.markers()) {
                // A marker at (-1, -1) is unset. The loop stops at the first one that is set, so a
                // paint with three markers still counts once.
                if (m.x != -1 || m.y != -1) {
                    ++markerPaints_;
                    break;
                }
            }
            dialog_->paint(canvas);
        }
        picture_ = device.takeImage();
        stale_ = false;
    }
    return picture_;
}

// Only schedules the work: the paint events come later, and the first to ask for the picture
// redraws it for the rest. Hidden controls are left out.
void MainFrame::invalidateAll() {
    stale_ = true;
    panel_->Refresh(false);
    for (auto& [id, c] : controls_) {
        if (c.window != nullptr && c.shown) {
            c.window->Refresh(false);
        }
    }
}

void MainFrame::onPaint(wxPaintEvent&) {
    wxPaintDC dc(panel_);
    const wxBitmap all =
        toBitmap(picture(), {0, 0, picture().width, picture().height}, deviceScale());
    if (all.IsOk()) {
        dc.DrawBitmap(all, 0, 0);
    }
}

void MainFrame::mouseEvent(wxWindow* from, platform::ControlId control, wxMouseEvent& event) {
    // Lets the toolkit's own handling of the event run as well.
    event.Skip();
    if (dialog_ == nullptr) {
        return;
    }
    host_.setCursorTarget(from);
    // Screen coordinates, because the event's own position is relative to whichever window sent
    // it, the panel or a button.
    const wxPoint pointer = wxGetMousePosition();
    const Point screen{pointer.x, pointer.y};
    const bool leftDown = event.LeftIsDown();
    const platform::ControlId holder = host_.captureHolder();
    const wxEventType type = event.GetEventType();
    const Control* c = findControl(control);

    if (type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW) {
        // A captured button gets every move; otherwise the button under the
        // pointer does, as long as it takes input.
        platform::ControlId target = holder;
        // Without a capture, a leave event or a disabled control keeps the target at 0.
        if (target == 0 && type != wxEVT_LEAVE_WINDOW && c != nullptr && c->enabled) {
            target = control;
        }
        if (CBitmapBtn* b = buttonFor(target)) {
            b->onMouseMove(leftDown, screen);
        }
        if (type != wxEVT_LEAVE_WINDOW && c != nullptr) {
            if (CBitmapBtn* b = buttonFor(control)) {
                // When the button sets no cursor, the window drops one set earlier and goes back
                // to the default.
                if (!b->onSetCursor()) {
                    from->SetCursor(wxNullCursor);
                }
            }
        }
        return;
    }
    CBitmapBtn* button = buttonFor(control);
    if (button == nullptr || c == nullptr) {
        return;
    }
    // The toolkit sends a double-click in place of the second press, so it must count as a press
    // or every other quick click would be lost.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        button->onButtonDown();
    } else if (type == wxEVT_LEFT_UP) {
        // The control's rectangle is in panel coordinates, so the pointer is converted before the
        // test. The button learns whether the release was inside it, and its answer decides
        // whether the command runs.
        const wxPoint inPanel = panel_->ScreenToClient(pointer);
        if (button->onButtonUp(contains(c->rect, {inPanel.x, inPanel.y}))) {
            dialog_->onCommand(control);
        }
    }
}

void MainFrame::onPanelMouse(wxMouseEvent& event) {
    // Control 0 stands for the bare panel. Moves over it still matter, since a button that holds
    // the capture gets them.
    mouseEvent(panel_, 0, event);
}

void MainFrame::onMenu(wxCommandEvent& event) {
    if (dialog_ != nullptr) {
        dialog_->onCommand(commandForWxMenuId(event.GetId()));
    }
}

void MainFrame::onClose(wxCloseEvent& event) {
    // The dialog decides what a close request means, so the frame is kept for now. Once the host
    // counts as closed, or no dialog is attached, the event is skipped and the toolkit's default
    // destroys the frame.
    if (dialog_ != nullptr && !host_.closed()) {
        event.Veto();
        dialog_->onClose();
        return;
    }
    event.Skip();
}

void MainFrame::onIconize(wxIconizeEvent& event) {
    event.Skip();
    // The flag is held while the dialog reacts, so that a further iconize event raised by that
    // reaction is not taken for a second request.
    if (event.IsIconized() && !quietMinimise_ && dialog_ != nullptr) {
        // The user's minimise request, which the window manager has already
        // carried out.
        quietMinimise_ = true;
        dialog_->onSysCommandMinimise();
        quietMinimise_ = false;
    }
}

void MainFrame::minimiseQuietly() {
    quietMinimise_ = true;
    Iconize(true);
    quietMinimise_ = false;
}

void MainFrame::onActivate(wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive() || dialog_ == nullptr) {
        return;
    }
    for (CBitmapBtn* b : {&dialog_->autoPlayButton, &dialog_->showHintButton,
                          &dialog_->playHintButton, &dialog_->collapseButton}) {
        // A window that loses activation may see no leave event, so buttons still marked as
        // hovered are told here.
        if (b->hover) {
            b->onKillFocus();
        }
    }
}

bool MainFrame::showTrayIcon(bool shown, const std::string& tip) {
    if (!shown) {
        // False when no icon was ever made. The icon object itself is kept after removal and used
        // again at the next showing, where the same SetIcon() call also updates the tip.
        return tray_ && tray_->RemoveIcon();
    }
    if (!tray_) {
        tray_ = std::make_unique<TrayIcon>(*this);
    }
    return tray_->SetIcon(applicationIcon(), wxString::FromUTF8(tip));
}

std::int32_t MainFrame::popupMenu(std::int32_t menuId, Point at) {
    wxMenu menu;
    if (menuId == ids::kTrayMenu) {
        menu.Append(wxMenuIdFor(ids::kCmdRestore), "Restore");
        menu.AppendSeparator();
        menu.Append(wxMenuIdFor(ids::kCmdTrayOptions), "Options");
        menu.AppendSeparator();
        menu.Append(wxMenuIdFor(ids::kCmdExit), "Exit");
    } else {
        return 0;
    }
    const wxPoint local = ScreenToClient(wxPoint(at.x, at.y));
    // Blocks until the user picks or dismisses; the choice comes back as the result, and a
    // dismissed menu gives wxID_NONE, reported as 0.
    const int chosen = GetPopupMenuSelectionFromUser(menu, local);
    return chosen == wxID_NONE ? 0 : commandForWxMenuId(chosen);
}

} // namespace tess::gui
