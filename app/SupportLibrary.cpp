/*
 * Opens the help, forum and feature pages through the host and manages a single bug-report window.
 * monitorPass finds that window by its class and title and leaves the game alone while it is open.
 */
#include "app/SupportLibrary.h"

#include "app/WebAddresses.h"
#include "platform/Platform.h"

namespace tess {

void SupportLibrary::RequestAFeature() {
    platform::current().host.openUrl(web::makerPage("/request-a-feature"));
}

void SupportLibrary::Forum() {
    platform::current().host.openUrl(web::makerPage("/"));
}

void SupportLibrary::HelpFile() {
    platform::current().host.openUrl(web::makerPage("/tessarine/instructions"));
}

void SupportLibrary::BugReport(std::string_view tag, WindowHandle /*gameWindow*/) {
    lastTag_ = std::string(tag);
    platform::Platform& p = platform::current();
    // The tag is stored even if the window is already open. The stored handle may outlive its
    // window, hence the check that it still exists.
    if (bugReportWindow_ != kNoWindow && p.desktop.exists(bugReportWindow_)) {
        return;
    }
    bugReportWindow_ = p.host.createPlainWindow(std::string(kBugReportClass),
                                                std::string(kBugReportTitle), {420, 320});
}

void SupportLibrary::closeBugReport() {
    if (bugReportWindow_ != kNoWindow) {
        platform::current().host.destroyPlainWindow(bugReportWindow_);
        // Forgetting the handle makes a second call harmless and lets the next report open a new
        // window.
        bugReportWindow_ = kNoWindow;
    }
}

} // namespace tess
