/*
 * Builds the about box at a fixed width from the model's texts. The two links are not controls:
 * onPaint draws them straight on the dialog, so the mouse over them reaches onMouse, which passes
 * it to the model. The same two rectangles serve the drawing and the model, so a link is found
 * where it is seen.
 */
#include "gui/wx/AboutDialog.h"

#include "app/AppIds.h"
#include "app/CAboutDlg.h"
#include "gui/wx/Pictures.h"
#include "gui/wx/WxWindowHost.h"
#include "pixels/PixelOps.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace tess::gui {

namespace {
constexpr int kWidth = 380;
constexpr int kLinkTop = 96;
constexpr int kLinkHeight = 18;

wxString text(const std::string& s) {
    return wxString::FromUTF8(s);
}
} // namespace

AboutDialog::AboutDialog(wxWindow* parent, CAboutDlg& model, WxWindowHost& host)
    : wxDialog(parent, wxID_ANY, text(model.title)), model_(model), host_(host) {
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    const RgbImage icon = loadPicture(ids::kApplicationIcon).rgb();
    if (!icon.empty()) {
        // The dialog, as parent, owns the controls made here and deletes them with itself.
        new wxStaticBitmap(this, wxID_ANY, toBitmap(icon), wxPoint(14, 14));
    }
    new wxStaticText(this, wxID_ANY, text(model.productLine), wxPoint(64, 16));
    new wxStaticText(this, wxID_ANY, text(model.versionLine), wxPoint(64, 38));
    new wxButton(this, wxID_OK, "OK", wxPoint(kWidth - 84, 14), wxSize(70, 28));

    const int half = kWidth / 2;
    new wxStaticText(this, wxID_ANY, "Website", wxPoint(10, 72), wxSize(half - 20, 18),
                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    new wxStaticText(this, wxID_ANY, "Contact", wxPoint(half + 10, 72), wxSize(half - 20, 18),
                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    // Left, top, right, bottom: with a half of 190, this link spans 10 to 180 across and the other
    // 200 to 370, both 96 to 114 down.
    website_ = {10, kLinkTop, half - 10, kLinkTop + kLinkHeight};
    contact_ = {half + 10, kLinkTop, kWidth - 10, kLinkTop + kLinkHeight};
    model_.setLinkRects(website_, contact_);

    wxFont small = GetFont();
    // One point smaller, but not below 7: 9 becomes 8, and 7 stays 7.
    small.SetPointSize(std::max(small.GetPointSize() - 1, 7));
    small.SetWeight(wxFONTWEIGHT_LIGHT);
    auto notice = [&](const std::string& s, int top) {
        auto* t =
            new wxStaticText(this, wxID_ANY, text(s), wxPoint(14, top), wxSize(kWidth - 28, 44),
                             wxALIGN_CENTRE_HORIZONTAL | wxBORDER_SUNKEN | wxST_NO_AUTORESIZE);
        t->SetFont(small);
        // Wrapping measures the text in the control's font, so it comes after SetFont.
        t->Wrap(kWidth - 40);
    };
    notice(model.copyNotice, 128);
    notice(model.trademarkNotice, 180);
    // The last notice ends at 180 + 44 = 224, which leaves 12 below it.
    SetClientSize(kWidth, 236);

    Bind(wxEVT_PAINT, &AboutDialog::onPaint, this);
    Bind(wxEVT_MOTION, &AboutDialog::onMouse, this);
    Bind(wxEVT_LEFT_DOWN, &AboutDialog::onMouse, this);
    CentreOnParent();
}

void AboutDialog::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetTextForeground(wxColour(0, 0, 255));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const auto centred = [&dc](const std::string& s, Rect r) {
        dc.DrawLabel(text(s), wxRect(r.left, r.top, r.width(), r.height()),
                     wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL);
    };
    centred(model_.websiteText, website_);
    centred(model_.contactText, contact_);
}

void AboutDialog::onMouse(wxMouseEvent& event) {
    // Lets the default handling of the event go on as well.
    event.Skip();
    const Point p{event.GetX(), event.GetY()};
    // Set before the model is called, so that a cursor it chooses through the host lands on this
    // dialog.
    host_.setCursorTarget(this);
    if (event.GetEventType() == wxEVT_MOTION) {
        if (!model_.onMouseMove(p)) {
            // Off the links the dialog goes back to its default cursor; otherwise the link's
            // cursor would stay.
            SetCursor(wxNullCursor);
        }
    } else {
        model_.onLButtonDown(p);
    }
}

} // namespace tess::gui
