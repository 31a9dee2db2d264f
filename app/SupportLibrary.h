#pragma once

#include "common/WindowHandle.h"

#include <string>
#include <string_view>

namespace tess {

// The maker's help, web-site, feature-request and bug-report services. This
// stand-in opens the maker's pages and shows a bug-report window of its own,
// which the monitoring pass recognises and waits for.
class SupportLibrary {
  public:
    static constexpr std::string_view kBugReportClass = "libBRDlg";
    static constexpr std::string_view kBugReportTitle = "Send Bug Report";

    virtual ~SupportLibrary() = default;

    virtual void RequestAFeature();
    virtual void Forum();
    virtual void HelpFile();
    // Opens the bug-report window (once); `tag` says where it was asked for
    // and `gameWindow` is the game's window, kNoWindow when none is known.
    virtual void BugReport(std::string_view tag, WindowHandle gameWindow);
    // The user closes the report window.
    void closeBugReport();

    WindowHandle bugReportWindow() const { return bugReportWindow_; }
    const std::string& lastTag() const { return lastTag_; }

  private:
    WindowHandle bugReportWindow_ = kNoWindow;
    std::string lastTag_;
};

} // namespace tess
