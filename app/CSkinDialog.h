#pragma once

#include "app/CBitmapBtn.h"
#include "canvas/Canvas.h"
#include "common/Geometry.h"
#include "common/RgbImage.h"

#include <array>
#include <cstdint>
#include <string>

namespace tess {

// The main window's look: the skin picture fills it, four picture buttons
// sit on the skin's recesses and five lines of text are drawn on it.
class CSkinDialog {
  public:
    static constexpr std::int32_t kPaneCount = 5;

    CSkinDialog(std::int32_t templateId, std::int32_t skinId);
    virtual ~CSkinDialog() = default;

    CSkinDialog(const CSkinDialog&) = delete;
    CSkinDialog& operator=(const CSkinDialog&) = delete;

    // Binds the buttons, records the client area and gives the buttons their
    // default faces. True: the default focus is to be set.
    bool initSkin();

    virtual void showAutoPlayState(bool on);
    virtual void showExpandedState(bool isExpanded);

    // False, and nothing changes, for an index outside 0..4.
    bool setPaneText(std::int32_t index, const std::string& text, bool redraw);
    const std::string& paneText(std::int32_t index) const;
    Rect paneRect(std::int32_t index) const;

    // The window was resized to a client area of `client`.
    void onSize(Size client);
    // Paints the skin and the five panes.
    void paintSkin(Canvas& canvas) const;

    // The text panes' font: 10 points at a fixed 96 DPI.
    static FontSpec paneFont();
    // The five pane rectangles of a client area of `client`.
    static std::array<Rect, kPaneCount> paneRectsFor(Size client);

    CBitmapBtn autoPlayButton;
    CBitmapBtn playHintButton;
    CBitmapBtn showHintButton;
    CBitmapBtn collapseButton;
    // The picture button bound to control `id`, or nullptr: the front-ends
    // hand each button's mouse to it.
    CBitmapBtn* pictureButton(platform::ControlId id);

    const RgbImage& skin() const { return skin_; }
    Size clientSize() const { return client_; }
    bool expanded = true;
    std::int32_t collapseOffset = 232;

  protected:
    std::int32_t templateId_;

  private:
    std::array<std::string, kPaneCount> paneTexts_;
    std::array<Rect, kPaneCount> paneRects_{};
    RgbImage skin_;
    Size client_;
};

} // namespace tess
