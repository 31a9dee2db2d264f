/*
 * Paints the controller's picture into memory and copies it to the screen. WM_PAINT always makes a
 * fresh picture; an owner-drawn control cuts its part out of the last one, which is remade only
 * when stale or too small.
 */
#include "app/CBaseTemplateDlg.h"
#include "canvas/SoftwareCanvas.h"
#include "gui/win32/Win32WindowHost.h"

namespace tess::gui::win32 {

void Win32WindowHost::requestRepaint() {
    // Safe from any thread: the system queues the paint for the window's own.
    stale_ = true;
    if (main_ != nullptr) {
        RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

void Win32WindowHost::paintPicture() {
    // Cleared before painting, so that a request arriving meanwhile sets it again and is not lost.
    stale_ = false;
    const Size size = clientSize();
    SoftwareCanvas canvas(size, Rgb{255, 255, 255});
    if (dialog_ != nullptr) {
        dialog_->paint(canvas);
    }
    picture_ = canvas.takeImage();
}

void Win32WindowHost::paintClient() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(main_, &ps);
    paintPicture();
    painter_.paint(dc, picture_);
    EndPaint(main_, &ps);
}

void Win32WindowHost::drawControl(const DRAWITEMSTRUCT& item) {
    // A control shows its part of the controller's picture.
    const Rect r = controlRect(static_cast<platform::ControlId>(item.CtlID));
    if (stale_ || picture_.width < r.right || picture_.height < r.bottom) {
        paintPicture();
    }
    RgbImage part(r.width(), r.height());
    for (std::int32_t y = 0; y < part.height; ++y) {
        for (std::int32_t x = 0; x < part.width; ++x) {
            // Pixels outside the picture are skipped: for a control with left at -5, columns 0 to
            // 4 of the part keep their initial colour.
            if (r.left + x >= 0 && r.top + y >= 0 && r.left + x < picture_.width &&
                r.top + y < picture_.height) {
                part.set(x, y, picture_.at(r.left + x, r.top + y));
            }
        }
    }
    DibPainter painter;
    painter.paint(item.hDC, part);
}

} // namespace tess::gui::win32
