/*
 * Opens real Win32 windows filled with a solid colour and records the mouse presses on the
 * top-level one. Windows start with the default procedure and are switched to their own once their
 * user data is set: the object's pointer for the top-level window, a bare brush for a child.
 * Presses are posted messages, so they reach the list when pump dispatches them on the thread that
 * created the window.
 */
#include "win32/TestWindow.h"

namespace tess::test {

namespace {

const char* const kChildClass = "TessTestChild";

void registerClasses() {
    // A class name can be registered once per process, so later windows reuse the first
    // registration.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    WNDCLASSA top{};
    top.lpfnWndProc = &DefWindowProcA;
    top.hInstance = GetModuleHandleA(nullptr);
    top.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    top.lpszClassName = TestWindow::className();
    RegisterClassA(&top);
    WNDCLASSA child = top;
    child.lpszClassName = kChildClass;
    RegisterClassA(&child);
}

// Fills the client area with the window's brush (kept in its user data).
LRESULT CALLBACK paintingProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_ERASEBKGND) {
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(w), &r,
                 reinterpret_cast<HBRUSH>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
        // A non-zero result tells Windows that the background is done, so it doesn't erase again.
        return 1;
    }
    return DefWindowProcA(hwnd, message, w, l);
}

} // namespace

TestWindow::TestWindow(const std::string& title, RECT outer, COLORREF colour) {
    registerClasses();
    brush_ = CreateSolidBrush(colour);
    hwnd_ =
        CreateWindowExA(0, className(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, outer.left,
                        outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
    // The user data goes in before the procedure is swapped, because the procedure casts it to an
    // object. The window is already visible by then, so the invalidation asks for a repaint with
    // the right brush.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
    InvalidateRect(hwnd_, nullptr, TRUE);
    SetForegroundWindow(hwnd_);
    pump(200);
}

TestWindow::~TestWindow() {
    // The window goes first and takes its children with it, since their procedures use these
    // brushes as long as they live.
    DestroyWindow(hwnd_);
    DeleteObject(brush_);
    for (HBRUSH b : childBrushes_) {
        DeleteObject(b);
    }
    pump(50);
}

HWND TestWindow::addChild(const std::string& title, RECT rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    childBrushes_.push_back(brush);
    HWND child = CreateWindowExA(0, kChildClass, title.c_str(), WS_CHILD | WS_VISIBLE, rect.left,
                                 rect.top, rect.right - rect.left, rect.bottom - rect.top, hwnd_,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(brush));
    SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&paintingProcedure));
    InvalidateRect(child, nullptr, TRUE);
    pump(100);
    return child;
}

void TestWindow::pump(unsigned milliseconds) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32 ms. Even with 0 milliseconds the queue is drained once.
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

LRESULT CALLBACK TestWindow::procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
        switch (message) {
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(w), &r, self->brush_);
            return 1;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // Each coordinate is a signed 16-bit half of the parameter, so the cast to short keeps
            // negatives: 0xFFFF becomes -1, not 65535.
            self->presses_.push_back(
                POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))});
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(hwnd, message, w, l);
}

} // namespace tess::test
