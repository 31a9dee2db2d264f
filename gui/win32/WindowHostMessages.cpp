#include "app/AppIds.h"
#include "app/CBaseTemplateDlg.h"
#include "common/ControllerFlags.h"
#include "gui/win32/Win32WindowHost.h"
#include "gui/win32/WindowHostInternals.h"
#include "input/MouseInput.h"

namespace tess::gui::win32 {

namespace detail {

INT_PTR CALLBACK mainProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(hwnd, DWLP_USER, l);
        return TRUE;
    }
    auto* host = reinterpret_cast<Win32WindowHost*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    return host != nullptr ? host->mainMessage(message, w, l) : FALSE;
}

} // namespace detail

void Win32WindowHost::endOnRequest() {
    releaseHeldInput();
    if (dialog_ == nullptr) {
        closeMainWindow();
        return;
    }
    if (controllerFlags().autoPlayActive) {
        dialog_->onAutoPlay();
    }
    // A modal dialog's own loop ends first; the window closes after it.
    if (modal_ != nullptr) {
        EndDialog(modal_, IDCANCEL);
        PostMessageA(main_, kEndRequestMessage, 0, 0);
        return;
    }
    dialog_->onCommand(ids::kCmdExit);
}

INT_PTR Win32WindowHost::mainMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_ERASEBKGND:
        SetWindowLongPtrA(main_, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_PAINT:
        paintClient();
        return TRUE;
    case WM_DRAWITEM:
        drawControl(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        return TRUE;
    case WM_TIMER:
        timerFired(w);
        return TRUE;
    case WM_COMMAND: {
        const auto id = static_cast<std::int32_t>(LOWORD(w));
        // Enter and Escape in a dialog send OK and Cancel; the main window
        // does not close by them.
        if (id != IDOK && id != IDCANCEL && dialog_ != nullptr) {
            dialog_->onCommand(id);
        }
        return TRUE;
    }
    case WM_ACTIVATE:
        // A lit button goes dark when the program's window stops being the
        // active one.
        if (LOWORD(w) == WA_INACTIVE) {
            for (const platform::ControlId id : detail::kPictureButtons) {
                if (CBitmapBtn* b = buttonFor(id); b != nullptr && b->hover) {
                    b->onKillFocus();
                }
            }
        }
        return FALSE;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0) == SC_MINIMIZE && dialog_ != nullptr) {
            dialog_->onSysCommandMinimise();
        }
        return FALSE; // the system does the rest
    case WM_CLOSE:
        if (dialog_ != nullptr) {
            dialog_->onClose();
        } else {
            closeMainWindow();
        }
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    case WM_ENDSESSION:
        // The system ends the process soon after this returns.
        if (w != FALSE) {
            endOnRequest();
        }
        return TRUE;
    default:
        if (message == kEndRequestMessage) {
            endOnRequest();
            return TRUE;
        }
        if (message == detail::taskbarCreatedMessage()) {
            onTaskbarCreated();
            return FALSE;
        }
        if (message == ids::kTrayCallbackMessage && dialog_ != nullptr) {
            dialog_->onTrayNotify(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l));
            return TRUE;
        }
        return FALSE;
    }
}

} // namespace tess::gui::win32
