#include "gui/wx/WxWindowHost.h"

#include "app/AppIds.h"
#include "app/CBaseTemplateDlg.h"
#include "gui/wx/AboutDialog.h"
#include "gui/wx/MainFrame.h"
#include "gui/wx/NativeWindow.h"
#include "gui/wx/OptionsDialog.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <glib.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/gdicmn.h>
#include <wx/taskbar.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace tess::gui {

namespace {
// Enough rounds to empty the queue after a burst of input, few enough that a
// source that is always ready cannot keep a pump from returning.
constexpr int kMaxDispatchRounds = 200;

bool startsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
} // namespace

class WxWindowHost::Timer final : public wxTimer {
  public:
    Timer(WxWindowHost& host, platform::TimerId id) : host_(host), id_(id) {}
    void Notify() override { host_.fire(id_); }

  private:
    WxWindowHost& host_;
    platform::TimerId id_;
};

WxWindowHost::WxWindowHost(platform::Desktop& desktop)
    : desktop_(desktop), repaintPending_(std::make_shared<std::atomic<bool>>(false)) {}

WxWindowHost::~WxWindowHost() {
    for (auto& [id, timer] : timers_) {
        timer->Stop();
    }
}

// --- timers and messages ---------------------------------------------------------

void WxWindowHost::armTimer(platform::TimerId id, std::uint32_t milliseconds) {
    std::unique_ptr<Timer>& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<Timer>(*this, id);
    }
    // Start restarts a running timer with the new period.
    timer->Start(static_cast<int>(std::max<std::uint32_t>(milliseconds, 1)), wxTIMER_CONTINUOUS);
}

void WxWindowHost::killTimer(platform::TimerId id) {
    // The timer object stays: a handler may kill its own timer while the
    // toolkit is still inside that timer's notification.
    auto it = timers_.find(id);
    if (it != timers_.end()) {
        it->second->Stop();
    }
}

void WxWindowHost::fire(platform::TimerId id) {
    if (!handler_) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    handler_(id);
    TimerUse& use = timerUse_[id];
    use.firings += 1;
    use.microseconds +=
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
}

void WxWindowHost::pumpMessages() {
    // GLib does not dispatch a source inside its own dispatch, so a timer is
    // never re-entered; every other source may run, as in a nested loop.
    ++pumpDepth_;
    GMainContext* context = g_main_context_default();
    for (int i = 0; i < kMaxDispatchRounds && g_main_context_iteration(context, FALSE); ++i) {
    }
    if (pumpDepth_ == 1 && wxTheApp != nullptr) {
        wxTheApp->ProcessPendingEvents();
    }
    --pumpDepth_;
}

void WxWindowHost::requestRepaint() {
    if (repaintPending_->exchange(true) || wxTheApp == nullptr) {
        return;
    }
    std::shared_ptr<std::atomic<bool>> pending = repaintPending_;
    wxTheApp->CallAfter([this, pending] {
        pending->store(false);
        if (frame_ != nullptr) {
            frame_->invalidateAll();
        }
    });
}

// --- the main window -------------------------------------------------------------------

WindowHandle WxWindowHost::mainWindow() const {
    return xWindowOf(frame_);
}

Size WxWindowHost::clientSize() const {
    return frame_ == nullptr ? Size{} : frame_->clientSize();
}

Rect WxWindowHost::windowRect() const {
    const WindowHandle w = mainWindow();
    return w == kNoWindow ? Rect{} : desktop_.outerRect(w);
}

void WxWindowHost::setWindowRect(Rect outer) {
    if (frame_ == nullptr) {
        return;
    }
    const Rect now = windowRect();
    const Size client = frame_->clientSize();
    // The sizes asked for above 96 DPI make room for a title bar and a menu
    // that grow with the DPI. Here GTK lays the menu out at the desktop's
    // text size and the window manager draws the title, so the frame grows
    // by itself: the client never becomes larger than the skin it was made
    // for, or the status panes, which follow its size, would leave the skin.
    const Size design = frame_->designClientSize();
    frame_->setClientSize({std::min(client.width + outer.width() - now.width(), design.width),
                           std::min(client.height + outer.height() - now.height(), design.height)});
    if (outer.left != now.left || outer.top != now.top) {
        frame_->Move(outer.left, outer.top);
    }
}

void WxWindowHost::setAlwaysOnTop(bool onTop) {
    onTop_ = onTop;
    if (frame_ == nullptr) {
        return;
    }
    const long style = frame_->GetWindowStyleFlag();
    frame_->SetWindowStyleFlag(onTop ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

void WxWindowHost::showWindow(platform::ShowMode mode) {
    if (frame_ == nullptr) {
        return;
    }
    switch (mode) {
    case platform::ShowMode::Hide:
        frame_->Hide();
        return;
    case platform::ShowMode::Show:
        frame_->Show(true);
        return;
    case platform::ShowMode::Minimise:
        if (!frame_->IsIconized()) {
            frame_->minimiseQuietly();
        }
        return;
    case platform::ShowMode::Restore:
        frame_->Show(true);
        frame_->Iconize(false);
        return;
    }
}

bool WxWindowHost::isMinimised() const {
    return frame_ != nullptr && frame_->IsIconized();
}

bool WxWindowHost::isShown() const {
    return frame_ != nullptr && frame_->IsShown();
}

void WxWindowHost::bringToForeground() {
    if (frame_ != nullptr) {
        frame_->Raise();
    }
}

bool WxWindowHost::hasActiveWindow() const {
    for (wxWindow* w : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (top != nullptr && top->IsActive()) {
            return true;
        }
    }
    const WindowHandle main = mainWindow();
    return main != kNoWindow && desktop_.foregroundWindow() == main;
}

void WxWindowHost::closeMainWindow() {
    closed_ = true;
    for (auto& [id, timer] : timers_) {
        timer->Stop();
    }
    if (frame_ != nullptr) {
        frame_->Hide();
    }
    if (wxTheApp != nullptr) {
        wxTheApp->ExitMainLoop();
    }
}

// --- controls ------------------------------------------------------------------------------

WindowHandle WxWindowHost::controlWindow(platform::ControlId id) const {
    const MainFrame::Control* c = frame_ == nullptr ? nullptr : frame_->findControl(id);
    return c == nullptr ? kNoWindow : xWindowOf(c->window);
}

Rect WxWindowHost::controlRect(platform::ControlId id) const {
    const MainFrame::Control* c = frame_ == nullptr ? nullptr : frame_->findControl(id);
    return c == nullptr ? Rect{} : c->rect;
}

void WxWindowHost::placeControl(platform::ControlId id, Rect rect) {
    if (frame_ != nullptr) {
        frame_->placeControl(id, rect);
    }
}

void WxWindowHost::showControl(platform::ControlId id, bool shown) {
    if (frame_ != nullptr) {
        frame_->showControl(id, shown);
    }
}

void WxWindowHost::enableControl(platform::ControlId id, bool enabled) {
    if (frame_ != nullptr) {
        frame_->control(id).enabled = enabled;
        frame_->invalidateAll();
    }
}

bool WxWindowHost::isControlEnabled(platform::ControlId id) const {
    const MainFrame::Control* c = frame_ == nullptr ? nullptr : frame_->findControl(id);
    return c == nullptr || c->enabled;
}

void WxWindowHost::setControlText(platform::ControlId id, const std::string& text) {
    if (frame_ != nullptr) {
        frame_->control(id).text = text;
    }
}

std::string WxWindowHost::controlText(platform::ControlId id) const {
    const MainFrame::Control* c = frame_ == nullptr ? nullptr : frame_->findControl(id);
    return c == nullptr ? std::string() : c->text;
}

void WxWindowHost::setCursor(platform::CursorShape shape) {
    if (cursorTarget_ != nullptr) {
        cursorTarget_->SetCursor(shape == platform::CursorShape::Hand ? wxCursor(wxCURSOR_HAND)
                                                                      : wxNullCursor);
    }
}

// --- tray, menus, dialogs ----------------------------------------------------------------

bool WxWindowHost::trayHostAvailable() const {
    return wxTaskBarIcon::IsAvailable();
}

bool WxWindowHost::addTrayIcon(const platform::TrayIcon& icon) {
    if (tray_) {
        return false;
    }
    tray_ = icon;
    // Where the desktop has no tray the icon is made all the same (its
    // commands still reach the controller) but nothing shows it: the window
    // must not be hidden then.
    const bool shown = frame_ != nullptr && frame_->showTrayIcon(true, icon.tip);
    return shown && trayHostAvailable();
}

bool WxWindowHost::removeTrayIcon(std::uint32_t id) {
    if (!tray_ || tray_->id != id) {
        return false;
    }
    tray_.reset();
    if (frame_ != nullptr) {
        frame_->showTrayIcon(false, {});
    }
    return true;
}

std::int32_t WxWindowHost::trackPopupMenu(std::int32_t menuId, Point screen) {
    if (nextMenuAnswer) {
        const std::int32_t answer = *nextMenuAnswer;
        nextMenuAnswer.reset();
        return answer;
    }
    return frame_ == nullptr ? 0 : frame_->popupMenu(menuId, screen);
}

std::int32_t WxWindowHost::runModalDialog(std::int32_t templateId) {
    CBaseTemplateDlg* dialog = frame_ == nullptr ? nullptr : frame_->dialog();
    if (dialog == nullptr) {
        return ids::kCmdCancel;
    }
    std::unique_ptr<wxDialog> box;
    if (templateId == ids::kOptionsDialog && dialog->activeOptions() != nullptr) {
        box = std::make_unique<OptionsDialog>(frame_, *dialog->activeOptions());
    } else if (templateId == ids::kAboutDialog && dialog->activeAbout() != nullptr) {
        box = std::make_unique<AboutDialog>(frame_, *dialog->activeAbout(), *this);
    } else {
        return ids::kCmdCancel;
    }
    modalDialogs_[templateId] = box.get();
    const int shown = box->ShowModal();
    modalDialogs_.erase(templateId);
    if (templateId == ids::kAboutDialog) {
        return ids::kCmdOk;
    }
    return shown == wxID_OK ? ids::kCmdOk : ids::kCmdCancel;
}

bool WxWindowHost::raiseModalDialog(std::int32_t templateId) {
    auto it = modalDialogs_.find(templateId);
    if (it == modalDialogs_.end()) {
        return false;
    }
    it->second->Raise();
    return true;
}

std::string WxWindowHost::chooseFileToOpen(const std::string& defaultExtension,
                                           const std::string& initialName) {
    // A pattern as the initial name is the list's filter, not a file.
    const bool pattern = initialName.find('*') != std::string::npos;
    wxFileDialog chooser(
        nullptr, "Open", wxEmptyString, pattern ? wxString() : wxString::FromUTF8(initialName),
        pattern ? wxString::FromUTF8(initialName) + "|" + wxString::FromUTF8(initialName) + "|*|*"
                : wxString("*"),
        wxFD_OPEN);
    if (chooser.ShowModal() != wxID_OK) {
        return {};
    }
    std::string path = chooser.GetPath().utf8_string();
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!defaultExtension.empty() && name.find('.') == std::string::npos) {
        path += "." + defaultExtension;
    }
    return path;
}

WindowHandle WxWindowHost::createPlainWindow(const std::string& className, const std::string& title,
                                             Size size) {
    auto* window = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition,
                               wxSize(size.width, size.height));
    setWindowClass(window, className, className);
    window->Show(true);
    const WindowHandle handle = xWindowOf(window);
    if (handle == kNoWindow) {
        window->Destroy();
        return kNoWindow;
    }
    plainWindows_[handle] = window;
    return handle;
}

void WxWindowHost::destroyPlainWindow(WindowHandle window) {
    auto it = plainWindows_.find(window);
    if (it != plainWindows_.end()) {
        it->second->Destroy();
        plainWindows_.erase(it);
    }
}

// --- the shell -----------------------------------------------------------------------------

bool WxWindowHost::openUrl(const std::string& url) {
    // Only web pages: an address is never a way to start a program or open
    // a local file.
    if (!startsWithIgnoringCase(url, "http://") && !startsWithIgnoringCase(url, "https://")) {
        return false;
    }
    return wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

bool WxWindowHost::playSound(const std::string& path) {
    return sound_.play(path);
}

Size WxWindowHost::screenDpi() const {
    // The resolution the desktop lays text out at (Xft.dpi, which GTK's own
    // menus follow), in the window's pixels: where the display scales every
    // window by a whole factor (GDK_SCALE), the toolkit has already made the
    // window and its menus that much larger.
    const double desktop = platform::current().input.dpi();
    const double scale = frame_ != nullptr ? frame_->GetContentScaleFactor() : 1.0;
    const auto d = static_cast<std::int32_t>(std::lround(desktop / std::max(scale, 1.0)));
    return {d, d};
}

} // namespace tess::gui
