#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "platform/x11/PixelLayout.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cstddef>

namespace tess::platform::x11 {

class X11Display;

// Copies what the screen shows from the root window. Shared memory
// (MIT-SHM) saves the copy through the socket and is several times faster;
// a server that cannot share memory with us (another machine, or the
// extension missing) gets plain GetImage requests instead.
class X11Capture {
  public:
    enum class Method { Auto, SharedMemory, GetImage };

    // `method` Auto takes shared memory where the server offers it.
    X11Capture(const X11Display& display, Method method = Method::Auto);
    ~X11Capture();
    X11Capture(const X11Capture&) = delete;
    X11Capture& operator=(const X11Capture&) = delete;

    // The screen in `screenRect` (inclusive on all four sides); parts off
    // the screen come out black. False, with `out` emptied, for an empty or
    // oversized rectangle or when the server refuses.
    bool capture(Rect screenRect, RgbImage& out);

    // The method in use now: a failed shared-memory setup falls back for good.
    Method method() const { return method_; }
    // Whether the screen's visual keeps 8 bits or more of each channel.
    bool exactColours() const;

  private:
    // Where every capture reads from, in screen coordinates: the root
    // window. The one place that chooses it.
    Drawable source() const;
    bool captureShared(Rect area, RgbImage& out, std::int32_t x, std::int32_t y);
    bool captureGetImage(Rect area, RgbImage& out, std::int32_t x, std::int32_t y);
    bool ensureSegment(std::size_t bytes);
    void releaseSegment();
    static PixelLayout layoutOf(const XImage& image);

    const X11Display& display_;
    Method method_;
    Visual* visual_;
    int depth_;
    XShmSegmentInfo segment_{};
    std::size_t segmentBytes_ = 0;
    bool attached_ = false;
};

} // namespace tess::platform::x11
