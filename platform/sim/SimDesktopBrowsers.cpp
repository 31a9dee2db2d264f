/*
 * Builds a browser from two ordinary windows, a frame and a content child, and keeps the attached
 * page informed of zoom and time. The two are linked both ways through contentView and viewOf;
 * zoom and page pointer live on the frame, while the content area is simply the child's rectangle.
 * layoutBrowser() has to run whenever the frame's geometry changes. Pages are not owned, so a page
 * must stay alive for as long as it is attached.
 */
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopInternals.h"

#include <algorithm>

namespace tess::platform::sim {

using detail::clientRectOf;

namespace {

constexpr std::int32_t kMinZoom = 25;
constexpr std::int32_t kMaxZoom = 500;

} // namespace

WindowHandle SimDesktop::addBrowser(const SimBrowserSpec& spec) {
    const WindowHandle frame = addWindow({.className = spec.className,
                                          .title = spec.title,
                                          .rect = spec.rect,
                                          .border = spec.border,
                                          .titleBarHeight = spec.titleBarHeight,
                                          .background = palette::kToolbar});
    // The view starts with the frame's whole rectangle as a placeholder; layoutBrowser() below
    // cuts it down to the area under the toolbar.
    const WindowHandle view = addWindow({.parent = frame,
                                         .className = spec.contentClassName,
                                         .title = spec.contentTitle,
                                         .rect = spec.rect,
                                         .background = palette::kBlankPage});
    SimWindow& b = windows_.at(frame);
    b.browser = true;
    b.toolbarHeight = std::max(spec.toolbarHeight, 0);
    b.zoomPercent = std::clamp(spec.zoomPercent, kMinZoom, kMaxZoom);
    b.contentView = view;
    windows_.at(view).viewOf = frame;
    layoutBrowser(b);
    // Comes last because attachPage() refuses a window not yet marked as a browser and hands the
    // page the clamped zoom set above.
    attachPage(frame, spec.page);
    return frame;
}

void SimDesktop::layoutBrowser(SimWindow& browser) {
    SimWindow* view = findMutable(browser.contentView);
    if (view == nullptr) {
        return;
    }
    const Rect client = clientRectOf(browser);
    // The minimum keeps the view from turning inside out in a low window: with a client area from
    // y 44 to 74 and a toolbar of 46, the top would be 90 but becomes 74, leaving an empty view.
    Rect content{client.left, std::min(client.top + browser.toolbarHeight, client.bottom),
                 client.right, client.bottom};
    const std::int32_t dx = content.left - view->rect.left;
    const std::int32_t dy = content.top - view->rect.top;
    view->rect = content;
    shiftDescendants(view->handle, dx, dy);
}

bool SimDesktop::isBrowser(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr && w->browser;
}

WindowHandle SimDesktop::browserOfView(WindowHandle view) const {
    const SimWindow* w = find(view);
    return w != nullptr ? w->viewOf : kNoWindow;
}

WindowHandle SimDesktop::contentView(WindowHandle browser) const {
    const SimWindow* w = find(browser);
    return w != nullptr ? w->contentView : kNoWindow;
}

Rect SimDesktop::contentRect(WindowHandle browser) const {
    return outerRect(contentView(browser));
}

Point SimDesktop::pageOffset(WindowHandle browser) const {
    const Rect outer = outerRect(browser);
    const Rect content = contentRect(browser);
    return {content.left - outer.left, content.top - outer.top};
}

bool SimDesktop::attachPage(WindowHandle browser, SimPage* page) {
    SimWindow* w = findMutable(browser);
    if (w == nullptr || !w->browser) {
        return false;
    }
    w->page = page;
    if (page != nullptr) {
        page->setZoom(w->zoomPercent);
    }
    return true;
}

SimPage* SimDesktop::page(WindowHandle browser) const {
    const SimWindow* w = find(browser);
    return w != nullptr ? w->page : nullptr;
}

std::int32_t SimDesktop::zoom(WindowHandle browser) const {
    const SimWindow* w = find(browser);
    // Zero can only mean "not a browser", since a real zoom is clamped to at least 25.
    return w != nullptr && w->browser ? w->zoomPercent : 0;
}

bool SimDesktop::setZoom(WindowHandle browser, std::int32_t percent) {
    SimWindow* w = findMutable(browser);
    if (w == nullptr || !w->browser) {
        return false;
    }
    const std::int32_t zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    // The comparison uses the clamped value: asking for 600 at a zoom of 500 succeeds without
    // telling the page anything.
    if (zoom != w->zoomPercent) {
        w->zoomPercent = zoom;
        if (w->page != nullptr) {
            w->page->setZoom(zoom);
        }
    }
    return true;
}

void SimDesktop::timeChanged(Tick now) {
    // The pages are gathered first, so that a page which changes the windows from advanceTime()
    // does not disturb the loop over windows_. A page shown in two browsers is told twice.
    std::vector<SimPage*> pages;
    for (const auto& [handle, w] : windows_) {
        if (w.browser && w.page != nullptr) {
            pages.push_back(w.page);
        }
    }
    for (SimPage* p : pages) {
        p->advanceTime(now);
    }
}

} // namespace tess::platform::sim
