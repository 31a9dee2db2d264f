#pragma once

#include "canvas/Canvas.h"
#include "canvas/SoftwareCanvas.h"
#include "common/Geometry.h"

namespace tess {

// A paint context that draws off-screen and puts the result on the target in
// one step when it goes, so that a half-drawn picture is never seen.
class CBufferDC {
  public:
    // Paints of the buffer are in its own coordinates: (0, 0) is `area`'s
    // top-left corner on the target.
    CBufferDC(Canvas& target, Rect area);
    ~CBufferDC();

    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    Canvas& canvas() { return buffer_; }

  private:
    Canvas& target_;
    Rect area_;
    SoftwareCanvas buffer_;
};

} // namespace tess
