#pragma once

#include "common/Geometry.h"

#include <wx/dialog.h>

namespace tess {
class CAboutDlg;
}

namespace tess::gui {

class WxWindowHost;

// The about box: the model's texts in native controls, its two links drawn
// in blue; the mouse over them goes to the model, which sets the cursor and
// opens the pages.
class AboutDialog final : public wxDialog {
  public:
    AboutDialog(wxWindow* parent, CAboutDlg& model, WxWindowHost& host);

  private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);

    CAboutDlg& model_;
    WxWindowHost& host_;
    Rect website_;
    Rect contact_;
};

} // namespace tess::gui
