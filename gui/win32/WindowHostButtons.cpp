/*
 * Stands in front of the system's procedure for the picture buttons and turns their mouse messages
 * into calls on the controller's CBitmapBtn objects. Each message goes from buttonProcedure to
 * buttonMessage, which looks up the button by its control id and says whether it took the message.
 * What it does not take goes on to DefSubclassProc. Hover tracking, mouse capture and the click
 * itself are therefore handled here.
 */
#include "app/CBaseTemplateDlg.h"
#include "gui/win32/Win32WindowHost.h"
#include "gui/win32/WindowHostInternals.h"

// The headers below need the types of <windows.h>.
#include <commctrl.h>
#include <windowsx.h>

namespace tess::gui::win32 {

namespace detail {

LRESULT CALLBACK buttonProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                 DWORD_PTR data) {
    LRESULT result = 0;
    // The host pointer comes from subclassPictureButtons as the subclass's data, so the host must
    // outlive the button windows.
    if (auto* host = reinterpret_cast<Win32WindowHost*>(data);
        host != nullptr && host->buttonMessage(hwnd, message, w, l, result)) {
        return result;
    }
    return DefSubclassProc(hwnd, message, w, l);
}

} // namespace detail

void Win32WindowHost::subclassPictureButtons() {
    for (const platform::ControlId id : detail::kPictureButtons) {
        if (HWND button = GetDlgItem(main_, id)) {
            // The procedure and the id together identify the subclass; WM_NCDESTROY removes it
            // with the same pair.
            SetWindowSubclass(button, &detail::buttonProcedure, static_cast<UINT_PTR>(id),
                              reinterpret_cast<DWORD_PTR>(this));
        }
    }
}

CBitmapBtn* Win32WindowHost::buttonFor(platform::ControlId id) const {
    return dialog_ != nullptr ? dialog_->pictureButton(id) : nullptr;
}

bool Win32WindowHost::buttonMessage(HWND button, UINT message, WPARAM w, LPARAM l,
                                    LRESULT& result) {
    const auto id = static_cast<platform::ControlId>(GetDlgCtrlID(button));
    CBitmapBtn* b = buttonFor(id);
    // With no controller attached, or no button for the id, the system's procedure handles
    // everything.
    if (b == nullptr) {
        return false;
    }
    // Where the message says the mouse is, on the screen.
    auto screenPoint = [button, l] {
        // The coordinates are signed: while the button holds the mouse, a point left of it or
        // above it is negative.
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ClientToScreen(button, &p);
        return Point{p.x, p.y};
    };
    result = 0;
    switch (message) {
    case WM_MOUSEMOVE: {
        // One request yields one WM_MOUSELEAVE, so it is made once per entry, not at each move. A
        // failed request leaves leaveTracked_ unchanged, and the next move tries again.
        if (leaveTracked_ != button) {
            // Asks for WM_MOUSELEAVE once the mouse is off the button.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, button, 0};
            if (TrackMouseEvent(&track)) {
                leaveTracked_ = button;
            }
        }
        b->onMouseMove((w & MK_LBUTTON) != 0, screenPoint());
        b->onSetCursor();
        return true;
    }
    case WM_MOUSELEAVE: {
        if (leaveTracked_ == button) {
            leaveTracked_ = nullptr;
        }
        POINT p{};
        // WM_MOUSELEAVE carries no position, so the cursor is asked for it, already in screen
        // coordinates.
        GetCursorPos(&p);
        if (captureHolder() == id) {
            // A button that holds the mouse sees where it went.
            b->onMouseMove(GetKeyState(VK_LBUTTON) < 0, {p.x, p.y});
        } else if (b->hover && WindowFromPoint(p) != button) {
            // The mouse left while something else held it: nothing else will
            // tell the button.
            b->onKillFocus();
        }
        return true;
    }
    case WM_SETCURSOR:
        if (b->onSetCursor()) {
            result = TRUE;
            return true;
        }
        return false;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click; without this case that press
    // would be lost.
    case WM_LBUTTONDBLCLK:
        b->onButtonDown();
        // As every button does: the release comes back here, wherever it is.
        if (GetCapture() != button) {
            SetCapture(button);
        }
        return true;
    case WM_LBUTTONUP: {
        RECT inside{};
        GetClientRect(button, &inside);
        const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const bool clicked = b->onButtonUp(PtInRect(&inside, at) != FALSE);
        // Capture is kept while the button is still lit after the release.
        if (GetCapture() == button && !b->hover) {
            ReleaseCapture();
        }
        if (clicked && dialog_ != nullptr) {
            // The system's button never saw the press or the release, so it sends no WM_COMMAND
            // for this click.
            dialog_->onCommand(id);
        }
        return true;
    }
    case WM_CAPTURECHANGED:
        // l names the window that gains the capture; the button is told only when that is another
        // one.
        if (reinterpret_cast<HWND>(l) != button) {
            b->onCaptureChanged();
        }
        return false;
    case WM_NCDESTROY:
        RemoveWindowSubclass(button, &detail::buttonProcedure, static_cast<UINT_PTR>(id));
        return false;
    default:
        return false;
    }
}

} // namespace tess::gui::win32
