#include "platform/sim/SimDesktop.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace tess::platform::sim {

namespace {

using namespace palette;

// A capture larger than this is refused rather than allocated.
constexpr std::int64_t kMaxCapturePixels = std::int64_t{1} << 26;

constexpr std::int32_t kMinZoom = 25;
constexpr std::int32_t kMaxZoom = 500;

bool contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) {
        r.right = r.left;
    }
    if (r.bottom < r.top) {
        r.bottom = r.top;
    }
    return r;
}

bool isEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

Rect clientRectOf(const SimWindow& w) {
    Rect r{w.rect.left + w.border, w.rect.top + w.border + w.titleBarHeight,
           w.rect.right - w.border, w.rect.bottom - w.border};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// Fills `r` (screen coordinates), clipped to `clip`, into `out`, which shows
// the screen area `area`.
void fill(RgbImage& out, const Rect& area, const Rect& r, const Rect& clip, Rgb colour) {
    const Rect c = intersect(intersect(r, clip), area);
    if (isEmpty(c)) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(c.width()) * 3;
    std::uint8_t* first = out.data.data() + out.offset(c.left - area.left, c.top - area.top);
    for (std::size_t i = 0; i < rowBytes; i += 3) {
        first[i] = colour.r;
        first[i + 1] = colour.g;
        first[i + 2] = colour.b;
    }
    for (std::int32_t y = c.top + 1; y < c.bottom; ++y) {
        std::memcpy(out.data.data() + out.offset(c.left - area.left, y - area.top), first,
                    rowBytes);
    }
}

// Copies the part of `picture` (whose top-left lies at `at` on the screen)
// that falls inside `clip` into `out`, which shows the screen area `area`.
void blit(RgbImage& out, const Rect& area, const RgbImage& picture, Point at, const Rect& clip) {
    const Rect placed{at.x, at.y, at.x + picture.width, at.y + picture.height};
    const Rect c = intersect(intersect(placed, clip), area);
    if (isEmpty(c)) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(c.width()) * 3;
    for (std::int32_t y = c.top; y < c.bottom; ++y) {
        std::memcpy(out.data.data() + out.offset(c.left - area.left, y - area.top),
                    picture.data.data() + picture.offset(c.left - at.x, y - at.y), rowBytes);
    }
}

const std::vector<WindowHandle>& noWindows() {
    static const std::vector<WindowHandle> empty;
    return empty;
}

} // namespace

SimDesktop::SimDesktop(Size screen) : screen_(screen) {
    SimWindow root;
    root.handle = kDesktop;
    root.className = "#32769";
    root.rect = {0, 0, screen.width, screen.height};
    root.activatable = false;
    root.background = kDesktopBackground;
    windows_[kDesktop] = root;
    children_[kNoWindow];
}

// ---- lookups ----------------------------------------------------------------

const SimWindow* SimDesktop::find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

SimWindow* SimDesktop::findMutable(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

std::vector<WindowHandle>& SimDesktop::siblingsOf(const SimWindow& window) {
    return children_[window.parent];
}

WindowHandle SimDesktop::topLevelOf(WindowHandle window) const {
    if (window == kDesktop) {
        return kNoWindow;
    }
    const SimWindow* w = find(window);
    while (w != nullptr && w->parent != kNoWindow) {
        w = find(w->parent);
    }
    return w != nullptr ? w->handle : kNoWindow;
}

bool SimDesktop::showing(const SimWindow& window) const {
    for (const SimWindow* w = &window; w != nullptr; w = find(w->parent)) {
        if (!w->visible || w->minimised) {
            return false;
        }
    }
    return true;
}

// ---- the seam -----------------------------------------------------------------

std::vector<WindowHandle> SimDesktop::topLevelWindows() const {
    return children_.at(kNoWindow);
}

void SimDesktop::appendDescendants(WindowHandle window, std::vector<WindowHandle>& out) const {
    auto it = children_.find(window);
    if (it == children_.end()) {
        return;
    }
    for (WindowHandle child : it->second) {
        out.push_back(child);
        appendDescendants(child, out);
    }
}

std::vector<WindowHandle> SimDesktop::descendants(WindowHandle window) const {
    std::vector<WindowHandle> result;
    if (window == kDesktop) {
        for (WindowHandle top : children_.at(kNoWindow)) {
            result.push_back(top);
            appendDescendants(top, result);
        }
    } else if (exists(window)) {
        appendDescendants(window, result);
    }
    return result;
}

bool SimDesktop::exists(WindowHandle window) const {
    return find(window) != nullptr;
}

bool SimDesktop::isVisible(WindowHandle window) const {
    // Like the platform: a window counts as visible when it and all its
    // ancestors are shown, whether or not one of them is minimised.
    for (const SimWindow* w = find(window); w != nullptr; w = find(w->parent)) {
        if (!w->visible) {
            return false;
        }
        if (w->parent == kNoWindow) {
            return true;
        }
    }
    return false;
}

bool SimDesktop::isMinimised(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr && w->minimised;
}

std::string SimDesktop::title(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->title : std::string{};
}

std::string SimDesktop::className(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->className : std::string{};
}

Rect SimDesktop::outerRect(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->rect : Rect{};
}

Point SimDesktop::clientOrigin(WindowHandle window) const {
    const SimWindow* w = find(window);
    if (w == nullptr) {
        return {};
    }
    const Rect client = clientRectOf(*w);
    return {client.left, client.top};
}

WindowHandle SimDesktop::parent(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->parent : kNoWindow;
}

bool SimDesktop::setForegroundWindow(WindowHandle window) {
    const WindowHandle top = topLevelOf(window);
    const SimWindow* w = find(top);
    if (w == nullptr || !showing(*w)) {
        return false;
    }
    bringToFront(top);
    foreground_ = top;
    return true;
}

WindowHandle SimDesktop::hitTest(const std::vector<WindowHandle>& list, Point p) const {
    for (WindowHandle h : list) {
        const SimWindow* w = find(h);
        if (w == nullptr || !w->visible || w->minimised || !contains(w->rect, p)) {
            continue;
        }
        auto it = children_.find(h);
        const WindowHandle inner = hitTest(it == children_.end() ? noWindows() : it->second, p);
        return inner != kNoWindow ? inner : h;
    }
    return kNoWindow;
}

WindowHandle SimDesktop::windowAt(Point p) const {
    const WindowHandle hit = hitTest(children_.at(kNoWindow), p);
    if (hit != kNoWindow) {
        return hit;
    }
    return contains(find(kDesktop)->rect, p) ? kDesktop : kNoWindow;
}

void SimDesktop::shiftDescendants(WindowHandle window, std::int32_t dx, std::int32_t dy) {
    for (WindowHandle h : descendants(window)) {
        SimWindow& w = windows_.at(h);
        w.rect = {w.rect.left + dx, w.rect.top + dy, w.rect.right + dx, w.rect.bottom + dy};
    }
}

void SimDesktop::layoutBrowser(SimWindow& browser) {
    SimWindow* view = findMutable(browser.contentView);
    if (view == nullptr) {
        return;
    }
    const Rect client = clientRectOf(browser);
    Rect content{client.left, std::min(client.top + browser.toolbarHeight, client.bottom),
                 client.right, client.bottom};
    const std::int32_t dx = content.left - view->rect.left;
    const std::int32_t dy = content.top - view->rect.top;
    view->rect = content;
    shiftDescendants(view->handle, dx, dy);
}

bool SimDesktop::moveWindow(WindowHandle window, Rect outer, bool /*repaint*/) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop || outer.right < outer.left ||
        outer.bottom < outer.top) {
        return false;
    }
    const std::int32_t dx = outer.left - w->rect.left;
    const std::int32_t dy = outer.top - w->rect.top;
    w->rect = outer;
    shiftDescendants(window, dx, dy);
    if (w->browser) {
        layoutBrowser(*w);
    }
    return true;
}

// ---- setting the scene --------------------------------------------------------

void SimDesktop::insertInBand(std::vector<WindowHandle>& list, WindowHandle handle, bool topmost) {
    std::erase(list, handle);
    auto pos = list.begin();
    if (!topmost) {
        pos = std::find_if(list.begin(), list.end(),
                           [this](WindowHandle h) { return !windows_.at(h).topmost; });
    }
    list.insert(pos, handle);
}

WindowHandle SimDesktop::addWindow(const SimWindowSpec& spec) {
    const WindowHandle parentHandle = spec.parent == kDesktop ? kNoWindow : spec.parent;
    if (parentHandle != kNoWindow && !exists(parentHandle)) {
        return kNoWindow;
    }
    SimWindow w;
    w.handle = nextHandle_;
    nextHandle_ += 4; // platform handles are never consecutive; neither are these
    w.parent = parentHandle;
    w.className = spec.className;
    w.title = spec.title;
    w.rect = spec.rect;
    w.visible = spec.visible;
    w.minimised = spec.minimised;
    w.topmost = parentHandle == kNoWindow && spec.topmost;
    w.activatable = spec.activatable;
    w.border = std::max(spec.border, 0);
    w.titleBarHeight = std::max(spec.titleBarHeight, 0);
    w.background = spec.background;
    const WindowHandle handle = w.handle;
    windows_[handle] = std::move(w);
    insertInBand(children_[parentHandle], handle, windows_.at(handle).topmost);
    return handle;
}

WindowHandle SimDesktop::addBrowser(const SimBrowserSpec& spec) {
    const WindowHandle frame = addWindow({.className = spec.className,
                                          .title = spec.title,
                                          .rect = spec.rect,
                                          .border = spec.border,
                                          .titleBarHeight = spec.titleBarHeight,
                                          .background = kToolbar});
    const WindowHandle view = addWindow({.parent = frame,
                                         .className = spec.contentClassName,
                                         .title = spec.contentTitle,
                                         .rect = spec.rect,
                                         .background = kBlankPage});
    SimWindow& b = windows_.at(frame);
    b.browser = true;
    b.toolbarHeight = std::max(spec.toolbarHeight, 0);
    b.zoomPercent = std::clamp(spec.zoomPercent, kMinZoom, kMaxZoom);
    b.contentView = view;
    windows_.at(view).viewOf = frame;
    layoutBrowser(b);
    attachPage(frame, spec.page);
    return frame;
}

bool SimDesktop::removeWindow(WindowHandle window) {
    const SimWindow* w = find(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    if (SimWindow* browser = findMutable(w->viewOf)) {
        browser->contentView = kNoWindow;
    }
    std::erase(siblingsOf(*w), window);
    std::vector<WindowHandle> gone = descendants(window);
    gone.push_back(window);
    for (WindowHandle h : gone) {
        windows_.erase(h);
        children_.erase(h);
        canvases_.erase(h);
    }
    if (!exists(foreground_)) {
        pickNewForeground();
    }
    return true;
}

void SimDesktop::pickNewForeground() {
    foreground_ = kNoWindow;
    for (WindowHandle h : children_.at(kNoWindow)) {
        const SimWindow& w = windows_.at(h);
        if (w.activatable && showing(w)) {
            foreground_ = h;
            return;
        }
    }
}

bool SimDesktop::minimise(WindowHandle window) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->minimised = true;
    const SimWindow* front = find(foreground_);
    if (front == nullptr || !showing(*front)) {
        pickNewForeground();
    }
    return true;
}

bool SimDesktop::restore(WindowHandle window) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->minimised = false;
    setForegroundWindow(window);
    return true;
}

bool SimDesktop::setVisible(WindowHandle window, bool visible) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->visible = visible;
    const SimWindow* front = find(foreground_);
    if (front == nullptr || !showing(*front)) {
        pickNewForeground();
    }
    return true;
}

bool SimDesktop::setTitle(WindowHandle window, std::string title) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->title = std::move(title);
    return true;
}

bool SimDesktop::setTopmost(WindowHandle window, bool topmost) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop || w->parent != kNoWindow) {
        return false;
    }
    w->topmost = topmost;
    insertInBand(children_[kNoWindow], window, topmost);
    return true;
}

bool SimDesktop::bringToFront(WindowHandle window) {
    const SimWindow* w = find(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    insertInBand(siblingsOf(*w), window, w->topmost);
    return true;
}

bool SimDesktop::sendToBack(WindowHandle window) {
    const SimWindow* w = find(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    std::vector<WindowHandle>& list = siblingsOf(*w);
    std::erase(list, window);
    auto pos = list.end();
    if (w->topmost) {
        pos = std::find_if(list.begin(), list.end(),
                           [this](WindowHandle h) { return !windows_.at(h).topmost; });
    }
    list.insert(pos, window);
    return true;
}

void SimDesktop::activateByClick(WindowHandle window) {
    const WindowHandle top = topLevelOf(window);
    const SimWindow* w = find(top);
    if (w == nullptr) {
        return;
    }
    bringToFront(top);
    if (w->activatable) {
        foreground_ = top;
    }
}

// ---- browsers -----------------------------------------------------------------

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
    return w != nullptr && w->browser ? w->zoomPercent : 0;
}

bool SimDesktop::setZoom(WindowHandle browser, std::int32_t percent) {
    SimWindow* w = findMutable(browser);
    if (w == nullptr || !w->browser) {
        return false;
    }
    const std::int32_t zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    if (zoom != w->zoomPercent) {
        w->zoomPercent = zoom;
        if (w->page != nullptr) {
            w->page->setZoom(zoom);
        }
    }
    return true;
}

void SimDesktop::timeChanged(Tick now) {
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

// ---- rendering ----------------------------------------------------------------

const RgbImage& SimDesktop::pagePainting(const SimWindow& view, const SimWindow& browser) {
    PageCanvas& cached = canvases_[view.handle];
    const std::uint64_t revision = browser.page->paintRevision();
    const bool reusable = revision != 0 && cached.page == browser.page &&
                          cached.revision == revision && cached.zoom == browser.zoomPercent &&
                          cached.image.width == view.rect.width() &&
                          cached.image.height == view.rect.height();
    if (!reusable) {
        cached.page = browser.page;
        cached.revision = revision;
        cached.zoom = browser.zoomPercent;
        RgbImage& image = cached.image;
        if (image.width != view.rect.width() || image.height != view.rect.height()) {
            image = RgbImage(view.rect.width(), view.rect.height(), kBlankPage);
        } else {
            static_assert(kBlankPage == Rgb{255, 255, 255});
            std::memset(image.data.data(), 0xFF, image.data.size());
        }
        browser.page->paint(image);
    }
    return cached.image;
}

bool SimDesktop::capture(Rect r, RgbImage& out) {
    const std::int64_t width = std::int64_t{r.right} - r.left + 1;
    const std::int64_t height = std::int64_t{r.bottom} - r.top + 1;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    if (capturesFail_ || width <= 0 || height <= 0 || width * height > kMaxCapturePixels ||
        r.right == kMax || r.bottom == kMax) {
        out = RgbImage{};
        return false;
    }
    ++captureCount_;
    renderInto({r.left, r.top, r.right + 1, r.bottom + 1}, out);
    return true;
}

RgbImage SimDesktop::render() {
    RgbImage out;
    renderInto({0, 0, screen_.width, screen_.height}, out);
    return out;
}

void SimDesktop::renderInto(Rect area, RgbImage& out) {
    // Off-screen black is all zeros; a buffer of the right size is reused.
    static_assert(kOffScreen == Rgb{0, 0, 0});
    out.width = area.width();
    out.height = area.height();
    out.data.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3,
                    0);
    const Rect screen{0, 0, screen_.width, screen_.height};
    const std::vector<WindowHandle>& tops = children_.at(kNoWindow);
    // Opaque top-level windows hide what lies wholly behind them inside the
    // area; skipping that is what keeps a capture cheap.
    auto hidden = [&](std::size_t behind, const Rect& part) {
        for (std::size_t i = 0; i < behind; ++i) {
            const SimWindow& w = windows_.at(tops[i]);
            if (w.visible && !w.minimised && intersect(part, w.rect) == part) {
                return true;
            }
        }
        return false;
    };
    const Rect onScreen = intersect(screen, area);
    if (!hidden(tops.size(), onScreen)) {
        fill(out, area, screen, screen, kDesktopBackground);
    }
    for (std::size_t i = tops.size(); i-- > 0;) {
        const SimWindow& w = windows_.at(tops[i]);
        if (!hidden(i, intersect(onScreen, w.rect))) {
            drawTree(tops[i], area, screen, out);
        }
    }
}

void SimDesktop::drawTree(WindowHandle handle, Rect area, Rect clip, RgbImage& out) {
    const SimWindow* w = find(handle);
    if (w == nullptr || !w->visible || w->minimised) {
        return;
    }
    const Rect own = intersect(clip, w->rect);
    if (isEmpty(intersect(own, area))) {
        return;
    }
    const bool active = topLevelOf(handle) == foreground_;
    const Rect client = clientRectOf(*w);
    if (w->border > 0) {
        // Only the frame itself; the client area is filled below.
        const Rect sides[] = {{w->rect.left, w->rect.top, w->rect.right, client.top},
                              {w->rect.left, client.bottom, w->rect.right, w->rect.bottom},
                              {w->rect.left, client.top, client.left, client.bottom},
                              {client.right, client.top, w->rect.right, client.bottom}};
        for (const Rect& side : sides) {
            fill(out, area, side, own, active ? kFrameActive : kFrameInactive);
        }
    }
    if (w->titleBarHeight > 0) {
        const Rect bar{client.left, w->rect.top + w->border, client.right, client.top};
        fill(out, area, bar, own, active ? kTitleActive : kTitleInactive);
    }
    const SimWindow* view = find(w->contentView);
    const SimWindow* browser = find(w->viewOf);
    if (w->browser && view != nullptr) {
        // The content view covers the client area below the toolbar.
        fill(out, area, {client.left, client.top, client.right, view->rect.top}, own,
             w->background);
    } else if (browser == nullptr || browser->page == nullptr) {
        fill(out, area, client, own, w->background);
    }
    if (w->browser && w->toolbarHeight > 0) {
        const Rect toolbar{client.left, client.top, client.right,
                           std::min(client.top + w->toolbarHeight, client.bottom)};
        const Rect field{toolbar.left + 90, toolbar.top + 8, toolbar.right - 90,
                         toolbar.bottom - 8};
        fill(out, area, field, intersect(own, toolbar), kAddressField);
    }
    if (browser != nullptr && browser->page != nullptr && !isEmpty(w->rect)) {
        const RgbImage& canvas = pagePainting(*w, *browser);
        if (canvas.width != w->rect.width() || canvas.height != w->rect.height()) {
            // The page resized its canvas after all: what it left out is blank.
            fill(out, area, w->rect, own, kBlankPage);
        }
        blit(out, area, canvas, {w->rect.left, w->rect.top}, own);
    }
    const Rect childClip = intersect(own, client);
    auto it = children_.find(handle);
    if (it == children_.end()) {
        return;
    }
    const std::vector<WindowHandle> kids = it->second;
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) {
        drawTree(*k, area, childClip, out);
    }
}

} // namespace tess::platform::sim
