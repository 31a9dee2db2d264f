/*
 * Chooses which of four pictures a button shows and when it holds the mouse capture. The first
 * move over the button lights it and takes the capture, so that moves outside it are still
 * reported here and the button can notice that the pointer has left. State changes only ask the
 * host for a repaint; draw then picks the face from the current state.
 */
#include "app/CBitmapBtn.h"

#include "pixels/PixelOps.h"
#include "platform/Platform.h"

namespace tess {

void CBitmapBtn::attach(platform::ControlId id, bool defaultButton) {
    id_ = id;
    // Lights the button without taking the capture. setFaces clears this again, so a default
    // button must be attached after its faces are set to start lit.
    hover = defaultButton;
}

void CBitmapBtn::setFaces(std::int32_t normal, std::int32_t hoverFace, std::int32_t pressedFace,
                          std::int32_t disabled) {
    // The order must match the Face enum, because draw uses the enum value as the index.
    faceIds_ = {normal, hoverFace, pressedFace, disabled};
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        // A picture that cannot be loaded stays empty and draws nothing.
        faces_[i] = loadPicture(faceIds_[i]).rgb();
    }
    hover = false;
    platform::WindowHost& host = platform::current().host;
    if (host.captureHolder() == id_) {
        host.releaseCapture();
    }
}

CBitmapBtn::Face CBitmapBtn::selectFace(bool isPressed, bool disabled) const {
    if (isPressed) {
        return Pressed;
    }
    // A button disabled under the mouse keeps its lit face until the mouse
    // leaves it.
    if (hover) {
        return Hover;
    }
    if (disabled) {
        return Disabled;
    }
    return Normal;
}

void CBitmapBtn::draw(Canvas& canvas, Rect rect) const {
    const bool disabled = !platform::current().host.isControlEnabled(id_);
    const RgbImage& face = faces_[static_cast<std::size_t>(selectFace(pressed, disabled))];
    if (face.empty()) {
        return;
    }
    canvas.blit(face, {0, 0}, {rect.width(), rect.height()}, {rect.left, rect.top});
}

void CBitmapBtn::invalidate() const {
    platform::current().host.requestRepaint();
}

void CBitmapBtn::onMouseMove(bool leftDown, Point screen) {
    // A drag that arrives from elsewhere does not light the button.
    if (leftDown && !hover) {
        return;
    }
    platform::Platform& p = platform::current();
    if (p.host.captureHolder() != id_) {
        // Only while the program's own window is active: moving over a
        // button of a window in the background lights nothing.
        if (p.host.hasActiveWindow() && p.host.mainWindow() != kNoWindow) {
            hover = true;
            p.host.setCapture(id_);
            invalidate();
        }
        return;
    }
    const WindowHandle under = p.desktop.windowAt(screen);
    // An unknown window is not taken as proof that the pointer has left, so the button then keeps
    // its state.
    if (under != kNoWindow && under != p.host.controlWindow(id_)) {
        if (hover) {
            hover = false;
            invalidate();
        }
        // During a press the capture is kept, so that the release can still reach this button.
        // Dragging back in does not light it again, because the test at the top returns first.
        if (!leftDown) {
            p.host.releaseCapture();
        }
    }
}

void CBitmapBtn::onKillFocus() {
    hover = false;
    invalidate();
}

void CBitmapBtn::onCaptureChanged() {
    if (hover) {
        platform::current().host.releaseCapture();
        invalidate();
    }
}

bool CBitmapBtn::onSetCursor() {
    if (!handCursor) {
        return false;
    }
    platform::current().host.setCursor(platform::CursorShape::Hand);
    return true;
}

void CBitmapBtn::onButtonDown() {
    if (!platform::current().host.isControlEnabled(id_)) {
        return;
    }
    pressed = true;
    invalidate();
}

bool CBitmapBtn::onButtonUp(bool inside) {
    // Worked out before pressed is cleared. A click needs both halves on the button: a press
    // dragged outside gives false, and so does a release whose press began elsewhere.
    const bool clicked = pressed && inside;
    if (pressed) {
        pressed = false;
        invalidate();
    }
    return clicked;
}

} // namespace tess
