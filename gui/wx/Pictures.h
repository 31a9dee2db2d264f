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
// nothing is left.
wxBitmap toBitmap(const RgbImage& picture, Rect area);
wxBitmap toBitmap(const RgbImage& picture);

} // namespace tess::gui
