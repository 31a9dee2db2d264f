/*
 * Puts a screen picture together from separate window pictures instead of one read of the root.
 * capture() validates an inclusive rectangle, fills the output with black, clips the rectangle to
 * the screen and walks the root's children bottom to top. paint() overwrites the output with
 * whatever part of a window lies in the clipped area, so the window painted last wins. A client
 * found inside a child is painted right after that child and before the next one, which keeps the
 * stacking order. A window whose requests fail is passed over and the walk goes on.
 */
#include "platform/x11/X11WindowCapture.h"

#include "platform/x11/PixelLayout.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11WindowTree.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace tess::platform::x11 {

namespace {

// A capture larger than this is refused rather than allocated.
constexpr std::int64_t kMaxCapturePixels = std::int64_t{1} << 26;

// XDestroyImage frees the pixel data along with the structure. unique_ptr skips the deleter for
// null, so a failed XGetImage needs no case of its own.
struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

PixelLayout layoutOf(const XImage& image) {
    return {image.bits_per_pixel, image.byte_order == MSBFirst,
            static_cast<std::uint32_t>(image.red_mask),
            static_cast<std::uint32_t>(image.green_mask),
            static_cast<std::uint32_t>(image.blue_mask)};
}

} // namespace

bool rootReadable(const X11Display& display) {
    Display* dpy = display.display();
    // Set before the request, since Xlib's default handler ends the process on a protocol error.
    // One pixel is enough to learn whether the server answers.
    ErrorTrap trap(dpy);
    ImagePtr image(XGetImage(dpy, display.root(), 0, 0, 1, 1, AllPlanes, ZPixmap));
    return !trap.failed() && image != nullptr;
}

X11WindowCapture::X11WindowCapture(const X11Display& display) : display_(display) {}

void X11WindowCapture::paint(Window window, Point origin, std::int32_t width, std::int32_t height,
                             Rect area, Point at, RgbImage& out) {
    // The window's inside and the capture's area, right and bottom exclusive.
    const Rect part{std::max(area.left, origin.x), std::max(area.top, origin.y),
                    std::min(area.right, origin.x + width),
                    std::min(area.bottom, origin.y + height)};
    // Without an overlap the span is empty or negative, and a negative width would become a huge
    // unsigned one in the request below.
    if (part.right <= part.left || part.bottom <= part.top) {
        return;
    }
    Display* dpy = display_.display();
    ErrorTrap trap(dpy);
    // XGetImage counts from the window's inside: with origin.x 100 and part.left 130, reading
    // starts at the window's column 30.
    ImagePtr image(XGetImage(dpy, window, part.left - origin.x, part.top - origin.y,
                             static_cast<unsigned>(part.width()),
                             static_cast<unsigned>(part.height()), AllPlanes, ZPixmap));
    if (trap.failed() || !image || !readable(layoutOf(*image))) {
        return;
    }
    // The target is relative to the capture's corner: for a capture starting at x = -20, a part
    // starting at screen column 0 lands in column 20 of `out`.
    copyPixels(layoutOf(*image), reinterpret_cast<const std::uint8_t*>(image->data),
               image->bytes_per_line, part.width(), part.height(), out, part.left - at.x,
               part.top - at.y);
}

bool X11WindowCapture::capture(Rect r, RgbImage& out) {
    // Worked out in 64 bits, as the difference of two 32-bit sides may not fit in 32. Both ends
    // count, so 0 to 99 is 100 wide.
    const std::int64_t width = std::int64_t{r.right} - r.left + 1;
    const std::int64_t height = std::int64_t{r.bottom} - r.top + 1;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // A right or bottom side at the 32-bit maximum is refused because the clipping below adds 1 to
    // it.
    if (width <= 0 || height <= 0 || width * height > kMaxCapturePixels || r.right == kMax ||
        r.bottom == kMax) {
        out = RgbImage{};
        return false;
    }
    out.width = static_cast<std::int32_t>(width);
    out.height = static_cast<std::int32_t>(height);
    out.data.assign(static_cast<std::size_t>(width * height) * 3, std::uint8_t{0});
    Display* dpy = display_.display();
    // GetImage on a window wants a rectangle the screen would show whole:
    // only the part on the screen is read, the rest stays black.
    const Size screen = display_.screenSize();
    // From here on right and bottom are exclusive: an inclusive right of 99 becomes 100.
    const Rect area{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right + 1, screen.width),
                    std::min(r.bottom + 1, screen.height)};
    // A rectangle wholly off the screen is a success with an all-black picture, not a failure.
    if (area.right <= area.left || area.bottom <= area.top) {
        return true;
    }
    const std::vector<Window> windows = childrenBottomToTop(display_, display_.root());
    // An empty list stands for a failed query as well as for a root without children, so both
    // return false.
    if (windows.empty()) {
        out = RgbImage{};
        return false;
    }
    for (const Window w : windows) { // back to front
        XWindowAttributes attrs{};
        {
            ErrorTrap trap(dpy);
            if (XGetWindowAttributes(dpy, w, &attrs) == 0 || trap.failed()) {
                continue;
            }
        }
        // An unmapped window makes XGetImage fail, and an input-only one has no pixels.
        if (attrs.map_state != IsViewable || attrs.c_class != InputOutput) {
            continue;
        }
        // A root child's position is in root coordinates; its inside starts
        // inside its border.
        const Point origin{attrs.x + attrs.border_width, attrs.y + attrs.border_width};
        const Rect frame{origin.x, origin.y, origin.x + attrs.width, origin.y + attrs.height};
        if (frame.right <= area.left || frame.left >= area.right || frame.bottom <= area.top ||
            frame.top >= area.bottom) {
            continue;
        }
        paint(w, origin, attrs.width, attrs.height, area, {r.left, r.top}, out);
        const Window client = clientWindowIn(display_, w);
        // With no client, or with the child being the client itself, the paint above has already
        // done the work.
        if (client == None || client == w) {
            continue;
        }
        XWindowAttributes inner{};
        int x = 0;
        int y = 0;
        Window child = None;
        {
            ErrorTrap trap(dpy);
            // The client's own x and y are relative to its parent, so its inside corner (0, 0) is
            // translated to root coordinates instead. That point already lies within the border,
            // so no border width is added.
            if (XGetWindowAttributes(dpy, client, &inner) == 0 ||
                !XTranslateCoordinates(dpy, client, display_.root(), 0, 0, &x, &y, &child) ||
                trap.failed()) {
                continue;
            }
        }
        if (inner.map_state == IsViewable && inner.c_class == InputOutput) {
            paint(client, {x, y}, inner.width, inner.height, area, {r.left, r.top}, out);
        }
    }
    return true;
}

} // namespace tess::platform::x11
