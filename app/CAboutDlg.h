#pragma once

#include "common/Geometry.h"

#include <string>

namespace tess {

// The about box as a model: its texts, its two links and what the mouse does
// over them. Positions are the dialog's own pixels.
class CAboutDlg {
  public:
    static constexpr std::int32_t kWebsiteLink = 1062;
    static constexpr std::int32_t kContactLink = 1063;

    CAboutDlg();
    virtual ~CAboutDlg() = default;

    // Runs the box modally through the window host.
    void doModal();

    // The links' places, set by the front-end once it has laid the box out.
    void setLinkRects(Rect website, Rect contact);
    // The mouse moved to `p`: the hand cursor over a link. True when the
    // cursor was set.
    bool onMouseMove(Point p);
    // A left press at `p`: a link opens its page.
    void onLButtonDown(Point p);

    std::string title = "About Tessarine";
    std::string productLine = "Tessarine 1.0 - Velmoor version";
    // The build's own version, the one the packages carry.
    std::string versionLine;
    std::string websiteText;
    std::string contactText;
    std::string copyNotice;
    std::string trademarkNotice;

  private:
    Rect website_;
    Rect contact_;
};

} // namespace tess
