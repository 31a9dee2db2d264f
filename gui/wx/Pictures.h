#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"

#include <wx/bitmap.h>
#include <wx/image.h>

namespace tess::gui {

// The toolkit's picture of `picture`, pixel for pixel (R, G, B rows, as the
// software canvas paints them).
wxImage toWxImage(const RgbImage& picture);
// `area` of `picture` (clipped to it) as a bitmap to draw; empty when
// nothing is left. `scale`: device pixels of the picture per window pixel
// (the display's scale), so that the bitmap is drawn at its own resolution.
wxBitmap toBitmap(const RgbImage& picture, Rect area, std::int32_t scale = 1);
wxBitmap toBitmap(const RgbImage& picture);

} // namespace tess::gui
