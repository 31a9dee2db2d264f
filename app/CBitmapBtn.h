#pragma once

#include "canvas/Canvas.h"
#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "platform/WindowHost.h"

#include <array>
#include <cstdint>

namespace tess {

// A picture button of the skinned window: one of four faces by its state,
// lit up while the mouse is over it. The front-end passes the mouse on to it;
// the button keeps the rules of when it lights up and when it holds the mouse.
class CBitmapBtn {
  public:
    enum Face { Normal, Hover, Pressed, Disabled };

    CBitmapBtn() = default;
    virtual ~CBitmapBtn() = default;

    // Binds the button to control `id`. The dialog's default button starts
    // lit, so that the user sees where Enter goes.
    void attach(platform::ControlId id, bool defaultButton);
    platform::ControlId id() const { return id_; }

    // Loads the four faces (picture ids) and starts unlit.
    void setFaces(std::int32_t normal, std::int32_t hover, std::int32_t pressed,
                  std::int32_t disabled);
    const std::array<std::int32_t, 4>& faceIds() const { return faceIds_; }

    // The face the button shows now: pressed, then lit, then disabled.
    Face selectFace(bool pressed, bool disabled) const;
    // Paints the face chosen by the button's state at `rect` (the control's
    // rectangle in the canvas).
    void draw(Canvas& canvas, Rect rect) const;

    // --- the mouse, as the front-end reports it ---
    // `screen` is the cursor in screen coordinates; `leftDown` the left
    // button's state as the message reports it.
    void onMouseMove(bool leftDown, Point screen);
    void onKillFocus();
    void onCaptureChanged();
    // True when the button set its cursor.
    bool onSetCursor();
    // A press on the button, and its release: true when the release completes
    // a click (it came inside the button).
    void onButtonDown();
    bool onButtonUp(bool inside);

    bool hover = false;
    bool pressed = false;
    bool handCursor = true; // a pointing hand is always at hand here

  private:
    void invalidate() const;

    platform::ControlId id_ = 0;
    std::array<std::int32_t, 4> faceIds_{};
    std::array<RgbImage, 4> faces_{};
};

} // namespace tess
