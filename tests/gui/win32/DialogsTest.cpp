// The options dialog from the resource script: what one opening leaves behind.
#include "gui/win32/Dialogs.h"

#include "app/AppIds.h"
#include "gui/win32/SystemHeaders.h"
#include "gui/win32/Win32WindowHost.h"

#include <commctrl.h>
#include <gtest/gtest.h>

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

} // namespace
} // namespace tess::gui::win32
