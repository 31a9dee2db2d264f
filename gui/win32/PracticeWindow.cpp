/*
 * Puts the practice page into a window and lets mouse and timer messages drive it. The window
 * procedure finds the PracticeWindow object behind a window and hands it each message. Input and
 * time go to the page, then changed() compares the page's revision with the one last painted, asks
 * for a repaint if they differ, and brings the status file up to date. Only WM_PAINT draws and
 * records the painted revision. The message loop ends when destroying the window posts the quit
 * message.
 */
#include "gui/win32/PracticeWindow.h"

#include "gui/win32/DibPainter.h"
#include "gui/win32/SystemHeaders.h"
#include "practice/TableStatus.h"
#include "practice/sim/PracticePage.h"

#include <filesystem>
#include <fstream>

namespace tess::gui::win32 {

namespace {

constexpr const char* kClassName = "TessarinePracticeTable";
constexpr const char* kTitle = "Tessarine practice table";
constexpr UINT_PTR kTimeTimer = 1;
// The table's time and the status file are looked at this often.
constexpr UINT kTimePeriodMs = 20;
// The margin before the game area is repeated after it, so the area sits in the middle. An area
// 800 wide starting at x 10 would make a page 820 wide.
constexpr Size kPageSize{practice::kGameAreaSize.width + 2 * practice::kGameAreaInPage.x,
                         practice::kGameAreaSize.height + 2 * practice::kGameAreaInPage.y};

class PracticeWindow {
  public:
    explicit PracticeWindow(const PracticeWindowOptions& options)
        : options_(options), page_({.seed = options.seed, .pieceCount = options.pieceCount}),
          picture_(kPageSize.width, kPageSize.height) {}

    bool create(std::ostream& err);
    LRESULT handle(HWND hwnd, UINT message, WPARAM w, LPARAM l);

  private:
    void changed();
    void writeStatus();
    // The casts to short keep the sign. While the mouse is captured it can be left of or above the
    // window: a low word of 0xFFFB must become -5, not 65531.
    Point at(LPARAM l) const {
        return {static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
    }

    PracticeWindowOptions options_;
    practice::PracticePage page_;
    HWND hwnd_ = nullptr;
    RgbImage picture_;
    // The page's revision at the last WM_PAINT; changed() repaints only when the page has moved on
    // from it.
    std::uint64_t paintedRevision_ = 0;
    DibPainter painter_;
    std::string lastStatus_;
    practice::TableStatus status_;
};

// The object's pointer comes with WM_NCCREATE. Windows can send messages before that, and those
// take the default path. From WM_NCCREATE on, handle() runs while CreateWindowExA has not yet
// returned and hwnd_ is still null, which is why it works with the hwnd it is given.
LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(l);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PracticeWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return self != nullptr ? self->handle(hwnd, message, w, l)
                           : DefWindowProcA(hwnd, message, w, l);
}

bool PracticeWindow::create(std::ostream& err) {
    WNDCLASSA type{};
    type.lpfnWndProc = &procedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // the arrow
    type.lpszClassName = kClassName;
    // The class name can be registered once in a process, so create() is meant to be called once.
    if (RegisterClassA(&type) == 0) {
        err << "tessarine-practice: cannot register the window class\n";
        return false;
    }
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Turns the wanted client size into the outer size. The left and top edges become negative, so
    // the size is taken as the difference of the edges.
    RECT outer{0, 0, kPageSize.width, kPageSize.height};
    AdjustWindowRect(&outer, style, FALSE);
    hwnd_ = CreateWindowExA(0, kClassName, kTitle, style, options_.left, options_.top,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
    if (hwnd_ == nullptr) {
        err << "tessarine-practice: cannot make the table's window\n";
        return false;
    }
    SetTimer(hwnd_, kTimeTimer, kTimePeriodMs, nullptr);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    // Paints at once instead of waiting for the message loop.
    UpdateWindow(hwnd_);
    writeStatus();
    return true;
}

void PracticeWindow::changed() {
    if (page_.paintRevision() != paintedRevision_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    // Called even when nothing needs painting, as the status can change without the picture;
    // writeStatus itself drops an unchanged text.
    writeStatus();
}

void PracticeWindow::writeStatus() {
    if (options_.statusFile.empty()) {
        return;
    }
    // Where a user would click to pick up a loose piece is on the screen: a
    // test plays the user who picks one and asks for a hint.
    const std::string status = status_.describe(page_.table(), [this](Point at) {
        // The point is given within the game area. Adding the area's place in the page makes it a
        // client point, as the page fills the client area, and ClientToScreen then adds the
        // window's position.
        POINT screen{practice::kGameAreaInPage.x + at.x, practice::kGameAreaInPage.y + at.y};
        ClientToScreen(hwnd_, &screen);
        return Point{static_cast<std::int32_t>(screen.x), static_cast<std::int32_t>(screen.y)};
    });
    if (status == lastStatus_) {
        return;
    }
    lastStatus_ = status;
    // Whole or not at all: a reader never sees half a file.
    const std::string temporary = options_.statusFile + ".new";
    {
        // The inner block closes the file before the move, since Windows would refuse to rename it
        // while this stream holds it open.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << lastStatus_;
        if (!file) {
            return;
        }
    }
    MoveFileExA(temporary.c_str(), options_.statusFile.c_str(), MOVEFILE_REPLACE_EXISTING);
}

LRESULT PracticeWindow::handle(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        page_.paint(picture_);
        // Recorded together with the drawn picture, so the next changed() compares against what is
        // really on the screen.
        paintedRevision_ = page_.paintRevision();
        painter_.paint(dc, picture_);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the page covers the whole client area
    case WM_TIMER:
        page_.advanceTime(static_cast<Tick>(GetTickCount()));
        changed();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // The user's primary button plays, whichever physical button it is.
        const bool left = message == WM_LBUTTONDOWN;
        const bool primary = left != (GetSystemMetrics(SM_SWAPBUTTON) != 0);
        // With the capture the release reaches this window even when the button is let go outside
        // it, so a drag does not stay unfinished.
        SetCapture(hwnd);
        page_.mouseDown(at(l), left ? platform::MouseButton::Left : platform::MouseButton::Right,
                        primary);
        changed();
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const bool left = message == WM_LBUTTONUP;
        const bool primary = left != (GetSystemMetrics(SM_SWAPBUTTON) != 0);
        ReleaseCapture();
        page_.mouseUp(at(l), left ? platform::MouseButton::Left : platform::MouseButton::Right,
                      primary);
        changed();
        return 0;
    }
    case WM_MOUSEMOVE:
        page_.mouseMove(at(l));
        changed();
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kTimeTimer);
        // The window still exists during WM_DESTROY, so the last status can still be given in
        // screen coordinates.
        writeStatus();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, w, l);
    }
}

} // namespace

int runPracticeWindow(const PracticeWindowOptions& options, std::ostream& err) {
    PracticeWindow window(options);
    if (!window.create(err)) {
        return 1;
    }
    MSG message;
    // GetMessageA answers 0 for the quit message and -1 for an error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

} // namespace tess::gui::win32
