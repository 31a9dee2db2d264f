/*
 * Paints an area of the screen back to front: the desktop background, then each top-level window
 * with its frame, bars, page and children. capture() and render() both end in renderInto(), which
 * prepares the buffer and leaves out windows wholly covered by a nearer one; drawTree() then
 * recurses with a clip that narrows at each level. Everything is computed in screen coordinates,
 * and fill() and blit() subtract the area's corner to find the place in the buffer. Page pixels
 * come through pagePainting(), which keeps the last painting of each view in canvases_.
 */
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopInternals.h"

#include <algorithm>
#include <cstring>
#include <limits>

// The screen a capture sees, rendered from the windows back to front.

namespace tess::platform::sim {

using detail::clientRectOf;

namespace {

using namespace palette;

// A capture larger than this is refused rather than allocated.
constexpr std::int64_t kMaxCapturePixels = std::int64_t{1} << 26;

// Rectangles that do not meet collapse to an empty one instead of an inverted one: spans 0..10 and
// 20..30 give 20..20, so the width is never negative.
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

// Fills `r` (screen coordinates), clipped to `clip`, into `out`, which shows
// the screen area `area`.
void fill(RgbImage& out, const Rect& area, const Rect& r, const Rect& clip, Rgb colour) {
    // Clipping to the area as well keeps the writes inside the buffer, which holds exactly that
    // area.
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
    // Only the first row is built pixel by pixel; the others are copies of it.
    for (std::int32_t y = c.top + 1; y < c.bottom; ++y) {
        std::memcpy(out.data.data() + out.offset(c.left - area.left, y - area.top), first,
                    rowBytes);
    }
}

// Copies the part of `picture` (whose top-left lies at `at` on the screen)
// that falls inside `clip` into `out`, which shows the screen area `area`.
void blit(RgbImage& out, const Rect& area, const RgbImage& picture, Point at, const Rect& clip) {
    const Rect placed{at.x, at.y, at.x + picture.width, at.y + picture.height};
    // Including the picture's own rectangle limits the reading to pixels it has, even when it is
    // smaller than the clip. A picture placed at x 50 and clipped from x 70 is read from its
    // column 20.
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

} // namespace

// The browser must have a page attached. The returned reference points into canvases_ and lasts
// until the view's entry is erased; a later call for the same view may repaint the image behind
// it.
const RgbImage& SimDesktop::pagePainting(const SimWindow& view, const SimWindow& browser) {
    PageCanvas& cached = canvases_[view.handle];
    const std::uint64_t revision = browser.page->paintRevision();
    // A page that reports revision 0 is painted afresh on each call. Otherwise page, revision,
    // zoom and size must all match the stored painting.
    const bool reusable = revision != 0 && cached.page == browser.page &&
                          cached.revision == revision && cached.zoom == browser.zoomPercent &&
                          cached.image.width == view.rect.width() &&
                          cached.image.height == view.rect.height();
    if (!reusable) {
        cached.page = browser.page;
        // The revision stored is the one read before painting, so if painting itself raises it,
        // the next call paints again.
        cached.revision = revision;
        cached.zoom = browser.zoomPercent;
        RgbImage& image = cached.image;
        if (image.width != view.rect.width() || image.height != view.rect.height()) {
            image = RgbImage(view.rect.width(), view.rect.height(), kBlankPage);
        } else {
            static_assert(kBlankPage == Rgb{255, 255, 255});
            // Keeps the existing buffer and blanks it, so nothing of the previous painting shows
            // where the page draws nothing. Filling by bytes works only because all three channels
            // of the blank colour are equal, hence the assertion.
            std::memset(image.data.data(), 0xFF, image.data.size());
        }
        browser.page->paint(image);
    }
    return cached.image;
}

bool SimDesktop::capture(Rect r, RgbImage& out) {
    // Here right and bottom are inclusive, unlike in window rectangles: {0, 0, 1919, 1079} is 1920
    // by 1080, and equal left and right mean one column. Each side is computed in 64 bits because
    // the difference may not fit in 32.
    const std::int64_t width = std::int64_t{r.right} - r.left + 1;
    const std::int64_t height = std::int64_t{r.bottom} - r.top + 1;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    if (capturesFail_ || width <= 0 || height <= 0 || width * height > kMaxCapturePixels ||
        r.right == kMax || r.bottom == kMax) {
        out = RgbImage{};
        return false;
    }
    // Refused captures are not counted, and neither are calls to render().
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
        // Looks only at windows in front of index `behind`, as the list runs front to back. One
        // window has to cover the part by itself; two that cover it together do not count, which
        // costs some extra drawing but leaves the pixels the same.
        for (std::size_t i = 0; i < behind; ++i) {
            const SimWindow& w = windows_.at(tops[i]);
            if (w.visible && !w.minimised && intersect(part, w.rect) == part) {
                return true;
            }
        }
        return false;
    };
    const Rect onScreen = intersect(screen, area);
    // Passing the full count tests the background against all top-level windows, since it lies
    // behind every one of them.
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
    // Returning here also leaves out the children, which are reached only through this call.
    if (w == nullptr || !w->visible || w->minimised) {
        return;
    }
    const Rect own = intersect(clip, w->rect);
    // Children are clipped to this window, so when none of it falls in the area the whole subtree
    // can be skipped.
    if (isEmpty(intersect(own, area))) {
        return;
    }
    // A child takes its active look from its top-level window, because only that one is compared
    // with the foreground.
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
        // The upper frame strip reaches down to the client area, so the title bar is painted over
        // it and leaves just the border visible above.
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
        // A content view with a page is not filled, because its painting is laid over it further
        // down.
        fill(out, area, client, own, w->background);
    }
    if (w->browser && w->toolbarHeight > 0) {
        const Rect toolbar{client.left, client.top, client.right,
                           std::min(client.top + w->toolbarHeight, client.bottom)};
        // With a toolbar 46 high the field is 30 high. In a toolbar narrower than 180 the edges
        // cross, and fill() then draws nothing.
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
    // Clipping to the client area keeps children from painting over this window's frame and title
    // bar.
    const Rect childClip = intersect(own, client);
    auto it = children_.find(handle);
    if (it == children_.end()) {
        return;
    }
    // A copy is walked, so the loop does not depend on children_ staying unchanged while pages
    // paint. It runs in reverse because the list is front to back and the rearmost child must be
    // drawn first.
    const std::vector<WindowHandle> kids = it->second;
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) {
        drawTree(*k, area, childClip, out);
    }
}

} // namespace tess::platform::sim
