#pragma once

#include "platform/Desktop.h"

#include <string>
#include <vector>

namespace tess::platform {

// The window class names of a Windows desktop that the game-window search
// needs. The Windows backend reports them, and so do the fake and simulated
// desktops, which imitate that desktop.

// Desktop, shell and utility windows that never show the game, in the order
// they are tested. The test is a case-sensitive substring test, so "Button"
// also excludes every class whose name contains it, "#32770" every standard
// dialog box and "WindowsForms" every window of that toolkit. "libBRDlg" is
// the support library's bug-report dialog.
inline std::vector<std::string> windowsExcludedWindowClasses() {
    return {"ThumbnailClass",
            "Button",
            "Shell_TrayWnd",
            "Progman",
            "SysListView32",
            "SHELLDLL_DefView",
            "SysHeader",
            "CabinetWClass",
            "Desktop User Picture",
            "DV2ControlHost",
            "SideBar",
            "tooltips_class",
            "WorkerW",
            "Internet Explorer_Hidden",
            "ComboLBox",
            "ThumbnailStackClass",
            "#32770",
            "libBRDlg",
            "TCallMonitorForm",
            "HwndWrapper",
            "WindowsForms",
            "ACMON",
            "YahooBuddyMain",
            "ROCKETDOCK",
            "wndclass NumLock OSD",
            "BasicWindow",
            "TStarForm",
            "RfFloatingBar",
            "TForm1",
            "Afx:0000000000400000:0",
            "CompatWindowDesktop",
            "StartMenuSearchPane",
            "MagnifierWindow",
            "SymHTMLDialog",
            "Windows.UI.Core.CoreWindow",
            "PokkiSimpleAppClass",
            "OSKMainClass",
            "CisMainWizard",
            "OtakuSoftware",
            "Qt5QWindow"};
}

// Browser frames recognised by their own class name.
inline std::vector<std::string> windowsBrowserWindowClasses() {
    return {"IEFrame", "Chrome_WidgetWin_1", "MozillaWindowClass"};
}

// The newer platform browser runs in a generic application frame; it is told
// apart from other applications by a child window's title.
inline std::vector<HostedBrowserFrame> windowsHostedBrowserFrames() {
    return {{"ApplicationFrameWindow", "Microsoft Edge"}};
}

} // namespace tess::platform
