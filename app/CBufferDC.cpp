/*
 * Collects drawing in a buffer as large as the area and copies it over in the destructor, so the
 * target must outlive this object.
 */
#include "app/CBufferDC.h"

namespace tess {

CBufferDC::CBufferDC(Canvas& target, Rect area)
    : target_(target), area_(area), buffer_(Size{area.width(), area.height()}) {}

CBufferDC::~CBufferDC() {
    target_.blit(buffer_.image(), {0, 0}, {area_.width(), area_.height()}, {area_.left, area_.top});
}

} // namespace tess
