/*
 * Plays the part of the window system for one main window: timers, controls, tray, menus, dialogs
 * and shell calls. Window operations are forwarded to the simulated desktop under mainWindow_,
 * while control state is also kept here so that it can be set before a control has a window.
 * Timers fire only inside pumpMessages, measured against the virtual clock. Menus and dialogs are
 * answered by responder callbacks, and what was asked for is logged.
 */
#include "platform/sim/SimWindowHost.h"

#include <algorithm>
#include <tuple>

namespace tess::platform::sim {

// --- timers and messages -----------------------------------------------------

void SimWindowHost::armTimer(TimerId id, std::uint32_t milliseconds) {
    const std::uint32_t period = std::max(milliseconds, kMinimumDelay);
    // Arming an id again replaces its timer and starts a full period from now. The fresh arming
    // number lets pumpMessages tell the new timer from the one it replaced.
    timers_[id] = {clock_.elapsed() + period, period, ++armings_};
}

void SimWindowHost::killTimer(TimerId id) {
    timers_.erase(id);
}

std::optional<std::uint64_t> SimWindowHost::dueAt(TimerId id) const {
    auto it = timers_.find(id);
    if (it == timers_.end()) {
        return std::nullopt;
    }
    return it->second.due;
}

std::optional<std::uint32_t> SimWindowHost::periodOf(TimerId id) const {
    auto it = timers_.find(id);
    if (it == timers_.end()) {
        return std::nullopt;
    }
    return it->second.period;
}

// Gives the earliest due time on the clock's elapsed scale, or nothing when no timer is armed. The
// time may already have passed if no pump has run since.
std::optional<std::uint64_t> SimWindowHost::nextDue() const {
    std::optional<std::uint64_t> next;
    for (const auto& [id, timer] : timers_) {
        if (!next || timer.due < *next) {
            next = timer.due;
        }
    }
    return next;
}

void SimWindowHost::pumpMessages() {
    ++pumpCount_;
    // Read once for the whole pump: a timer that becomes due while a handler runs waits for
    // another pump. With a period of 100, a timer due at 1000 and pumped at 1350 fires once and is
    // next due at 1450.
    const std::uint64_t now = clock_.elapsed();
    struct Due {
        std::uint64_t due;
        std::uint64_t arming;
        TimerId id;
    };
    // Due timers are copied out first because a handler may arm or kill timers, which would upset
    // a loop over timers_ itself.
    std::vector<Due> due;
    for (const auto& [id, timer] : timers_) {
        if (timer.due <= now) {
            due.push_back({timer.due, timer.arming, id});
        }
    }
    // Earliest due time first; timers due at the same moment fire in the order they were armed.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return std::tie(a.due, a.arming) < std::tie(b.due, b.arming);
    });
    for (const Due& d : due) {
        // An earlier handler may have killed or re-armed this one, or a
        // nested pump may have delivered this round already.
        auto it = timers_.find(d.id);
        if (it == timers_.end() || it->second.arming != d.arming || it->second.due != d.due) {
            continue;
        }
        // The next round counts from now: a timer that fell behind fires
        // once, as a coalesced platform timer does.
        it->second.due = now + it->second.period;
        // Logged even when no handler is set. The new due time is already stored, so a handler
        // that kills or re-arms its own timer has the last word.
        firings_.add({d.id, clock_.tickCount()});
        if (handler_) {
            // The handler may erase this timer, so the iterator must not be used after the call.
            handler_(d.id);
        }
    }
}

// --- the main window ----------------------------------------------------------

Point SimWindowHost::clientOrigin() const {
    return desktop_.clientOrigin(mainWindow_);
}

Size SimWindowHost::clientSize() const {
    noteCaller();
    const SimWindow* w = desktop_.find(mainWindow_);
    if (w == nullptr) {
        return {};
    }
    // Takes the frame off both sides and the title bar off the height: a 406 x 332 window with
    // border 3 and title bar 26 has a 400 x 300 client area.
    return {w->rect.width() - 2 * w->border, w->rect.height() - 2 * w->border - w->titleBarHeight};
}

Rect SimWindowHost::windowRect() const {
    noteCaller();
    return desktop_.outerRect(mainWindow_);
}

void SimWindowHost::setWindowRect(Rect outer) {
    desktop_.moveWindow(mainWindow_, outer, true);
}

void SimWindowHost::setAlwaysOnTop(bool onTop) {
    topmost_ = onTop;
    desktop_.setTopmost(mainWindow_, onTop);
}

void SimWindowHost::showWindow(ShowMode mode) {
    switch (mode) {
    case ShowMode::Hide:
        desktop_.setVisible(mainWindow_, false);
        return;
    case ShowMode::Show:
        desktop_.setVisible(mainWindow_, true);
        return;
    case ShowMode::Minimise:
        desktop_.minimise(mainWindow_);
        return;
    case ShowMode::Restore:
        // Has to come before restore, which ends in setForegroundWindow; that refuses a window
        // that is not showing, so a hidden window would come back without the foreground.
        desktop_.setVisible(mainWindow_, true);
        desktop_.restore(mainWindow_);
        return;
    }
}

bool SimWindowHost::isMinimised() const {
    return desktop_.isMinimised(mainWindow_);
}

bool SimWindowHost::isShown() const {
    return desktop_.isVisible(mainWindow_);
}

void SimWindowHost::bringToForeground() {
    desktop_.setForegroundWindow(mainWindow_);
}

bool SimWindowHost::hasActiveWindow() const {
    const WindowHandle front = desktop_.foregroundWindow();
    // Comparing top-level windows makes a foreground child of the main window count as well.
    return front != kNoWindow && desktop_.topLevelOf(front) == mainWindow_;
}

// --- controls -----------------------------------------------------------------

SimWindowHost::Control& SimWindowHost::controlFor(ControlId id) {
    // Creates the control on first mention, so text, visibility and the enabled state can be set
    // before it is placed. The const lookup in control() creates nothing.
    return controls_[id];
}

const SimWindowHost::Control* SimWindowHost::control(ControlId id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

WindowHandle SimWindowHost::controlWindow(ControlId id) const {
    noteCaller();
    const Control* c = control(id);
    return c == nullptr ? kNoWindow : c->window;
}

Rect SimWindowHost::controlRect(ControlId id) const {
    noteCaller();
    const Control* c = control(id);
    return c == nullptr ? Rect{} : c->rect;
}

void SimWindowHost::placeControl(ControlId id, Rect rect) {
    Control& c = controlFor(id);
    c.rect = rect;
    const Point origin = clientOrigin();
    // The stored rectangle is relative to the client area, while desktop windows use screen
    // coordinates: left 10 with the client origin at x = 103 becomes 113.
    const Rect screen{origin.x + rect.left, origin.y + rect.top, origin.x + rect.right,
                      origin.y + rect.bottom};
    // The desktop window is made on the first placement, or anew if it has since been removed, and
    // takes over the text and visibility stored so far. Later placements just move it.
    if (c.window == kNoWindow || !desktop_.exists(c.window)) {
        c.window = desktop_.addWindow({.parent = mainWindow_,
                                       .className = "Button",
                                       .title = c.text,
                                       .rect = screen,
                                       .visible = c.shown,
                                       .activatable = false});
    } else {
        desktop_.moveWindow(c.window, screen, true);
    }
}

void SimWindowHost::showControl(ControlId id, bool shown) {
    Control& c = controlFor(id);
    c.shown = shown;
    if (c.window != kNoWindow) {
        desktop_.setVisible(c.window, shown);
    }
}

void SimWindowHost::enableControl(ControlId id, bool enabled) {
    // Kept here alone; the desktop window is not told.
    controlFor(id).enabled = enabled;
}

bool SimWindowHost::isControlEnabled(ControlId id) const {
    const Control* c = control(id);
    // A control that was never mentioned counts as enabled.
    return c == nullptr || c->enabled;
}

void SimWindowHost::setControlText(ControlId id, const std::string& text) {
    Control& c = controlFor(id);
    c.text = text;
    if (c.window != kNoWindow) {
        desktop_.setTitle(c.window, text);
    }
}

std::string SimWindowHost::controlText(ControlId id) const {
    const Control* c = control(id);
    return c == nullptr ? std::string() : c->text;
}

// --- tray, menus, dialogs -------------------------------------------------------

bool SimWindowHost::addTrayIcon(const TrayIcon& icon) {
    // Holds one icon at a time: a second add fails until the first is removed under its own id.
    if (tray_ || !trayAvailable) {
        return false;
    }
    tray_ = icon;
    return true;
}

bool SimWindowHost::removeTrayIcon(std::uint32_t id) {
    if (!tray_ || tray_->id != id) {
        return false;
    }
    tray_.reset();
    return true;
}

std::int32_t SimWindowHost::trackPopupMenu(std::int32_t menuId, Point screen) {
    menusTracked_.push_back(menuId);
    return menuResponder ? menuResponder(menuId, screen) : 0;
}

std::int32_t SimWindowHost::runModalDialog(std::int32_t templateId) {
    dialogsRun_.push_back(templateId);
    // dialogsRunning_ works as a stack, so a dialog opened from inside the responder is popped
    // before the outer one. dialogsRun_ keeps every template id as a history.
    dialogsRunning_.push_back(templateId);
    // The responder runs while the dialog counts as open, which is when raiseModalDialog can
    // succeed for it. Without a responder the answer is 2.
    const std::int32_t answer = modalResponder ? modalResponder(templateId) : 2;
    dialogsRunning_.pop_back();
    return answer;
}

bool SimWindowHost::raiseModalDialog(std::int32_t templateId) {
    if (std::find(dialogsRunning_.begin(), dialogsRunning_.end(), templateId) ==
        dialogsRunning_.end()) {
        return false;
    }
    dialogsRaised_.push_back(templateId);
    return true;
}

std::string SimWindowHost::chooseFileToOpen(const std::string& /*defaultExtension*/,
                                            const std::string& /*initialName*/) {
    return fileChoice;
}

WindowHandle SimWindowHost::createPlainWindow(const std::string& className,
                                              const std::string& title, Size size) {
    // The size is that of the outer rectangle: 400 x 300 spans (300, 200) to (700, 500), and the
    // frame and title bar leave a client area of 394 x 268.
    return desktop_.addWindow({.className = className,
                               .title = title,
                               .rect = {300, 200, 300 + size.width, 200 + size.height},
                               .border = 3,
                               .titleBarHeight = 26});
}

void SimWindowHost::destroyPlainWindow(WindowHandle window) {
    desktop_.removeWindow(window);
}

// --- the shell ------------------------------------------------------------------

bool SimWindowHost::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

bool SimWindowHost::playSound(const std::string& path) {
    // Logged whether or not sound is available; soundAvailable decides just the result.
    playedSounds_.push_back(path);
    return soundAvailable;
}

} // namespace tess::platform::sim
