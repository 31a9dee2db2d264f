// The Windows front-end's own resources: what an opening of the options
// dialog leaves behind, and the tray icon after the shell starts again.
#include "app/AppIds.h"
#include "gui/win32/Dialogs.h"
#include "gui/win32/SystemHeaders.h"
#include "gui/win32/Win32WindowHost.h"
#include "input/MouseInput.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>

namespace tess::gui::win32 {
namespace {

constexpr int kPlayButton = 1036;
constexpr int kBrowseButton = 1037;

// The two picture buttons get bitmaps made for the dialog: its end must
// delete them, or every opening leaks two.
TEST(OptionsDialog, ItsEndDeletesTheButtonsPictures) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    Win32WindowHost host; // no controller: the dialog shows no model
    for (int opening = 0; opening < 3; ++opening) {
        HWND dialog =
            CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ids::kOptionsDialog),
                               nullptr, &optionsProcedure, reinterpret_cast<LPARAM>(&host));
        ASSERT_NE(dialog, nullptr);
        HGDIOBJ pictures[2] = {};
        int i = 0;
        for (const int button : {kPlayButton, kBrowseButton}) {
            pictures[i] = reinterpret_cast<HGDIOBJ>(
                SendDlgItemMessageA(dialog, button, BM_GETIMAGE, IMAGE_BITMAP, 0));
            ASSERT_NE(pictures[i], nullptr) << "button " << button;
            EXPECT_EQ(GetObjectType(pictures[i]), static_cast<DWORD>(OBJ_BITMAP));
            ++i;
        }
        DestroyWindow(dialog);
        for (HGDIOBJ picture : pictures) {
            EXPECT_EQ(GetObjectType(picture), 0u) << "opening " << opening;
        }
    }
}

bool trayIconExists(HWND window, UINT id) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_TIP; // a change of nothing: succeeds only for an icon the tray holds
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

// A restarted shell has an empty tray and says so to every window: the icon
// goes back in, or the hidden window could never be brought back.
TEST(TrayIcon, ComesBackWhenTheShellStartsAgain) {
    Win32WindowHost host;
    ASSERT_TRUE(host.createMainWindow({227, 328}));
    const platform::TrayIcon icon{.id = ids::kTrayIconId,
                                  .callbackMessage = ids::kTrayCallbackMessage,
                                  .iconPicture = ids::kApplicationIcon,
                                  .tip = "Tessarine"};
    if (!host.addTrayIcon(icon)) {
        GTEST_SKIP() << "this desktop has no tray";
    }
    ASSERT_TRUE(trayIconExists(host.hwnd(), icon.id));
    // The shell goes and comes back: its tray is empty.
    NOTIFYICONDATAA gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = host.hwnd();
    gone.uID = icon.id;
    Shell_NotifyIconA(NIM_DELETE, &gone);
    ASSERT_FALSE(trayIconExists(host.hwnd(), icon.id));
    SendMessageA(host.hwnd(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(trayIconExists(host.hwnd(), icon.id));
    host.removeTrayIcon(icon.id);
}

// Above 96 DPI the controller asks for a larger outer size, made for the
// title bar and menu of one system; the client must still never outgrow the
// skin, or the panes drawn at its bottom leave the picture. A smaller size
// (the collapsed window) is taken as asked.
TEST(MainWindow, ItsClientNeverOutgrowsTheSkin) {
    Win32WindowHost host;
    const Size skin{227, 328};
    ASSERT_TRUE(host.createMainWindow(skin));
    const Rect outer = host.windowRect();
    host.setWindowRect({outer.left, outer.top, outer.left + 233, outer.top + 455 + 200});
    EXPECT_EQ(host.clientSize().width, skin.width);
    EXPECT_EQ(host.clientSize().height, skin.height);
    host.setWindowRect({outer.left, outer.top, outer.right, outer.bottom - 232});
    EXPECT_EQ(host.clientSize().height, skin.height - 232);
}

// Log-off, shut-down or the console closed in the middle of a drag: the
// button the assistant holds is let go before the process ends, and the
// window closes as by Exit. The system's message comes straight to the
// window; the console's is posted from another thread.
TEST(MainWindow, AnEndRequestLetsGoOfTheHeldButton) {
    struct Request {
        const char* name;
        bool posted;
        UINT message;
        WPARAM w;
    };
    for (const Request& request :
         {Request{"WM_ENDSESSION", false, WM_ENDSESSION, TRUE},
          Request{"console", true, Win32WindowHost::kEndRequestMessage, 0}}) {
        SCOPED_TRACE(request.name);
        platform::fake::FakePlatform fake;
        Win32WindowHost host;
        ASSERT_TRUE(host.createMainWindow({227, 328}));
        platform::Platform services{fake.desktop, fake.input,   fake.clock,
                                    host,         fake.process, fake.web};
        platform::install(&services);
        pressButton(platform::MouseButton::Left);
        if (request.posted) {
            PostMessageA(host.hwnd(), request.message, request.w, 0);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
                DispatchMessageA(&message);
            }
        } else {
            SendMessageA(host.hwnd(), request.message, request.w, 0);
        }
        platform::install(nullptr);
        ASSERT_EQ(fake.input.events.size(), 2u);
        EXPECT_EQ(fake.input.events[1].kind, platform::fake::InputEvent::Kind::ButtonUp);
        EXPECT_EQ(host.hwnd(), nullptr);
    }
}

} // namespace
} // namespace tess::gui::win32
