/*
 * Holds the about box's texts and maps mouse positions to its two links. The front-end gives the
 * link rectangles through setLinkRects after layout; both mouse handlers test those same
 * rectangles, so the hand cursor appears exactly where a press opens a page.
 */
#include "app/CAboutDlg.h"

#include "app/AppIds.h"
#include "app/WebAddresses.h"
#include "common/Version.h"
#include "platform/Platform.h"

namespace tess {

namespace {
// The right and bottom edges lie outside: a rectangle from 10 to 20 holds x = 10 and x = 19 but
// not 20. Neighbouring rectangles therefore share no point, and an empty one holds none.
bool inside(Rect r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
} // namespace

CAboutDlg::CAboutDlg()
    : versionLine("Version " + std::string(version())), websiteText(web::kMakerHostName),
      contactText(web::kSupportAddress),
      copyNotice("This program is protected by copyright. Copying or passing it on without "
                 "the maker's permission is not allowed."),
      trademarkNotice("Velmoor is a trademark of its owner; the names of other game services "
                      "belong to their owners. Tessarine is not made by them.") {}

void CAboutDlg::doModal() {
    platform::current().host.runModalDialog(ids::kAboutDialog);
}

void CAboutDlg::setLinkRects(Rect website, Rect contact) {
    website_ = website;
    contact_ = contact;
}

bool CAboutDlg::onMouseMove(Point p) {
    if (inside(website_, p) || inside(contact_, p)) {
        platform::current().host.setCursor(platform::CursorShape::Hand);
        return true;
    }
    return false;
}

void CAboutDlg::onLButtonDown(Point p) {
    // Tested first, so the website would win if the two rectangles overlapped.
    if (inside(website_, p)) {
        platform::current().host.openUrl(web::makerPage("/"));
    } else if (inside(contact_, p)) {
        platform::current().host.openUrl(web::makerPage("/contact-support.php"));
    }
}

} // namespace tess
