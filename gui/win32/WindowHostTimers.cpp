/*
 * Arms the window's timers, hands each tick to its handler, and lets a long-running caller work
 * through waiting messages.
 */
#include "gui/win32/Win32WindowHost.h"

namespace tess::gui::win32 {

void Win32WindowHost::setOwnTimer(UINT_PTR id, std::uint32_t milliseconds,
                                  std::function<void()> handler) {
    ownTimers_.emplace_back(id, std::move(handler));
    SetTimer(main_, id, milliseconds, nullptr);
}

void Win32WindowHost::armTimer(platform::TimerId id, std::uint32_t milliseconds) {
    SetTimer(main_, id, milliseconds, nullptr);
}

void Win32WindowHost::killTimer(platform::TimerId id) {
    KillTimer(main_, id);
}

void Win32WindowHost::timerFired(WPARAM id) {
    // The front-end's own timers come first: an id listed here never reaches timerHandler_.
    for (const auto& [own, handler] : ownTimers_) {
        if (own == id) {
            handler();
            return;
        }
    }
    if (timerHandler_) {
        timerHandler_(static_cast<platform::TimerId>(id));
    }
}

void Win32WindowHost::pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageA has taken WM_QUIT off the queue, so it is posted again with the same exit
        // code.
        if (message.message == WM_QUIT) {
            // Seen by the outer loop too.
            PostQuitMessage(static_cast<int>(message.wParam));
            closed_ = true;
            return;
        }
        // Gives an open modal dialog its keyboard handling, such as Tab and Escape; a message it
        // has processed must not be dispatched again.
        if (modal_ != nullptr && IsDialogMessageA(modal_, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace tess::gui::win32
