#pragma once

#include "app/CTransBmp.h"
#include "canvas/Canvas.h"
#include "common/ActionList.h"
#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "common/ScreenState.h"

#include <array>
#include <cstdint>
#include <string>

namespace tess {

// The hint picture in the upper part of the main window: the game element
// that shows, or a small copy of the board, with red markers where to pick
// up and where to drop.
class ZorvaDisplay {
  public:
    static constexpr Point kBoardOrigin{1, 6};
    static constexpr std::int32_t kBoardMaxWidth = 210;
    static constexpr std::int32_t kBoardMaxHeight = 160;
    // Where the control lies on the skin: its background is taken from there.
    static constexpr Point kSkinOrigin{8, 11};

    ZorvaDisplay();
    virtual ~ZorvaDisplay() = default;

    // Binds the display to its control of the main window.
    void attach(std::int32_t controlId) { controlId_ = controlId; }

    void setScreenState(const ScreenState& state);
    void showActions(const ActionList& actions);
    // One step of the markers' blinking, once per monitoring pass: with
    // AlwaysHint they are shown at one pass and skipped at the next, and go
    // seven passes after the last hint; without it a hint shows until the
    // next pass. A hint not yet painted (the window paints after a pass that
    // was already due) stays for one more pass. Paints only draw the state
    // this leaves, so a repaint for any other reason (a pane's text, the
    // ticker) changes nothing.
    void advanceBlink();
    // Paints the control into its place on the window's canvas.
    void paint(Canvas& window);
    // Paints the control's own picture at (0, 0) of `canvas`, `size` large;
    // as often as the window asks, always the same while nothing changes.
    void paintContent(Canvas& canvas, Size size);

    const std::string& screenState() const { return screenState_; }
    const std::array<Point, 5>& markers() const { return markers_; }
    const std::array<Point, 19>& elementPositions() const { return elementPositions_; }

  private:
    std::int32_t controlId_ = 0;
    std::string screenState_;
    // The board picture as the last screen state came with it, to tell a
    // new capture from the same one again.
    RgbImage lastBoard_;
    // The board picture shrunk to the display, and the picture it was
    // shrunk from: the box filter runs once per new capture, not per paint.
    RgbImage shrunkFrom_;
    RgbImage shrunk_;
    RgbImage background_;
    std::array<Point, 5> markers_;
    // Whether a paint has drawn the current markers yet.
    bool markersPainted_ = false;
    CTransBmp markerPicture_;
    std::array<Point, 19> elementPositions_;
};

} // namespace tess
