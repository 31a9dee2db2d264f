#include "platform/x11/X11Capture.h"

#include "platform/x11/X11Display.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace tess::platform::x11 {

namespace {

// A capture larger than this is refused rather than allocated.
constexpr std::int64_t kMaxCapturePixels = std::int64_t{1} << 26;

// Frees an XImage whose pixels we own elsewhere (or that Xlib allocated).
struct ImageDeleter {
    bool ownsData = true;
    void operator()(XImage* image) const {
        if (!ownsData) {
            image->data = nullptr;
        }
        XDestroyImage(image);
    }
};

} // namespace

X11Capture::X11Capture(const X11Display& display, Method method)
    : display_(display), method_(method),
      visual_(XDefaultVisual(display.display(), display.screen())),
      depth_(XDefaultDepth(display.display(), display.screen())) {
    if (method_ != Method::GetImage) {
        method_ = XShmQueryExtension(display_.display()) ? Method::SharedMemory : Method::GetImage;
    }
}

X11Capture::~X11Capture() {
    releaseSegment();
}

Drawable X11Capture::source() const {
    return display_.root();
}

bool X11Capture::exactColours() const {
    if (visual_ == nullptr) {
        return false;
    }
    for (const unsigned long mask : {visual_->red_mask, visual_->green_mask, visual_->blue_mask}) {
        if (std::popcount(mask) < 8) {
            return false;
        }
    }
    return true;
}

bool X11Capture::capture(Rect r, RgbImage& out) {
    const std::int64_t width = std::int64_t{r.right} - r.left + 1;
    const std::int64_t height = std::int64_t{r.bottom} - r.top + 1;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0 || width * height > kMaxCapturePixels || r.right == kMax ||
        r.bottom == kMax) {
        out = RgbImage{};
        return false;
    }
    // Reuses the caller's buffer: a capture per reading of the same window
    // would otherwise allocate and clear megabytes each time.
    out.width = static_cast<std::int32_t>(width);
    out.height = static_cast<std::int32_t>(height);
    out.data.resize(static_cast<std::size_t>(width * height) * 3);
    const Size size = display_.screenSize();
    const Rect screen{0, 0, size.width, size.height};
    // The part on the screen, right and bottom exclusive.
    const Rect on{std::max(r.left, screen.left), std::max(r.top, screen.top),
                  std::min(r.right + 1, screen.right), std::min(r.bottom + 1, screen.bottom)};
    if (on.width() < out.width || on.height() < out.height) {
        std::fill(out.data.begin(), out.data.end(), std::uint8_t{0});
    }
    if (on.right <= on.left || on.bottom <= on.top) {
        return true;
    }
    const std::int32_t x = on.left - r.left;
    const std::int32_t y = on.top - r.top;
    if (method_ == Method::SharedMemory && captureShared(on, out, x, y)) {
        return true;
    }
    if (captureGetImage(on, out, x, y)) {
        return true;
    }
    out = RgbImage{};
    return false;
}

PixelLayout X11Capture::layoutOf(const XImage& image) {
    return {image.bits_per_pixel, image.byte_order == MSBFirst,
            static_cast<std::uint32_t>(image.red_mask),
            static_cast<std::uint32_t>(image.green_mask),
            static_cast<std::uint32_t>(image.blue_mask)};
}

bool X11Capture::captureShared(Rect area, RgbImage& out, std::int32_t x, std::int32_t y) {
    Display* dpy = display_.display();
    std::unique_ptr<XImage, ImageDeleter> image(
        XShmCreateImage(dpy, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                        static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height())),
        ImageDeleter{false});
    if (!image) {
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(area.height());
    if (!ensureSegment(bytes)) {
        // Shared memory does not work with this server; stay with GetImage.
        method_ = Method::GetImage;
        return false;
    }
    image->data = segment_.shmaddr;
    ErrorTrap trap(dpy);
    const Bool ok = XShmGetImage(dpy, source(), image.get(), area.left, area.top, AllPlanes);
    if (!ok || trap.failed() || !readable(layoutOf(*image))) {
        return false;
    }
    copyPixels(layoutOf(*image), reinterpret_cast<const std::uint8_t*>(image->data),
               image->bytes_per_line, area.width(), area.height(), out, x, y);
    return true;
}

bool X11Capture::captureGetImage(Rect area, RgbImage& out, std::int32_t x, std::int32_t y) {
    Display* dpy = display_.display();
    ErrorTrap trap(dpy);
    std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(dpy, source(), area.left, area.top, static_cast<unsigned>(area.width()),
                  static_cast<unsigned>(area.height()), AllPlanes, ZPixmap),
        ImageDeleter{true});
    if (trap.failed() || !image || !readable(layoutOf(*image))) {
        return false;
    }
    copyPixels(layoutOf(*image), reinterpret_cast<const std::uint8_t*>(image->data),
               image->bytes_per_line, area.width(), area.height(), out, x, y);
    return true;
}

bool X11Capture::ensureSegment(std::size_t bytes) {
    if (attached_ && bytes <= segmentBytes_) {
        return true;
    }
    releaseSegment();
    // Grow in whole screens' worth where possible, so that captures of
    // varying sizes do not keep reallocating.
    Display* dpy = display_.display();
    const Size screen = display_.screenSize();
    const std::size_t screenBytes =
        static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height) * 4;
    const std::size_t size = std::max(bytes, screenBytes);
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    segment_.shmid = id;
    segment_.shmaddr = static_cast<char*>(address);
    segment_.readOnly = False;
    bool attached = false;
    {
        ErrorTrap trap(dpy);
        attached = XShmAttach(dpy, &segment_) && !trap.failed();
    }
    // Marked for removal now, so the segment goes away with the last user
    // even if this process is killed.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        segment_ = {};
        return false;
    }
    attached_ = true;
    segmentBytes_ = size;
    return true;
}

void X11Capture::releaseSegment() {
    if (!attached_) {
        return;
    }
    Display* dpy = display_.display();
    XShmDetach(dpy, &segment_);
    XSync(dpy, False);
    shmdt(segment_.shmaddr);
    segment_ = {};
    segmentBytes_ = 0;
    attached_ = false;
}

} // namespace tess::platform::x11
