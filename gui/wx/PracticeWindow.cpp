#include "gui/wx/PracticeWindow.h"

#include "gui/wx/NativeWindow.h"
#include "gui/wx/Pictures.h"
#include "practice/TableStatus.h"
#include "practice/sim/PracticePage.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

namespace tess::gui {

namespace {

constexpr int kTickMs = 30;
// The page around the game area, as a browser page at 100 % shows it.
constexpr Size kPageSize{practice::kGameAreaSize.width + 2 * practice::kGameAreaInPage.x,
                         practice::kGameAreaSize.height + 2 * practice::kGameAreaInPage.y};

class TableFrame final : public wxFrame {
  public:
    explicit TableFrame(const PracticeWindowOptions& options)
        : wxFrame(nullptr, wxID_ANY, kPracticeWindowTitle, wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
          options_(options), page_({.seed = options.seed, .pieceCount = options.pieceCount}),
          start_(std::chrono::steady_clock::now()) {
        panel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition,
                             wxSize(kPageSize.width, kPageSize.height), wxBORDER_NONE);
        panel_->SetBackgroundStyle(wxBG_STYLE_PAINT);
        panel_->Bind(wxEVT_PAINT, &TableFrame::onPaint, this);
        panel_->Bind(wxEVT_MOTION, &TableFrame::onMouse, this);
        panel_->Bind(wxEVT_LEFT_DOWN, &TableFrame::onMouse, this);
        panel_->Bind(wxEVT_LEFT_UP, &TableFrame::onMouse, this);
        panel_->Bind(wxEVT_LEFT_DCLICK, &TableFrame::onMouse, this);
        SetClientSize(kPageSize.width, kPageSize.height);
        page_.advanceTime(now());
        page_.setLag(options.lagMs);
        timer_.Bind(wxEVT_TIMER, &TableFrame::onTick, this);
        timer_.Start(kTickMs);
        writeStatus();
    }

  private:
    platform::MouseButton primary() const { return platform::MouseButton::Left; }

    Tick now() const {
        return static_cast<Tick>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
    }

    void onPaint(wxPaintEvent&) {
        wxPaintDC dc(panel_);
        RgbImage picture(kPageSize.width, kPageSize.height);
        page_.paint(picture);
        dc.DrawBitmap(toBitmap(picture), 0, 0);
        shownRevision_ = page_.paintRevision();
    }

    void onMouse(wxMouseEvent& event) {
        const Point at{event.GetX(), event.GetY()};
        const wxEventType type = event.GetEventType();
        // The table's clock first: a late frame is due by the time it was made.
        page_.advanceTime(now());
        // While the button is held the toolkit's implicit grab sends every
        // move and the release here, inside the window or not, as a page in a
        // browser gets them; nothing else takes the pointer away.
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
            page_.mouseDown(at, primary(), true);
        } else if (type == wxEVT_LEFT_UP) {
            page_.mouseUp(at, primary(), true);
        } else {
            page_.mouseMove(at);
        }
        changed();
    }

    void onTick(wxTimerEvent&) {
        page_.advanceTime(now());
        changed();
    }

    void changed() {
        if (page_.paintRevision() != shownRevision_) {
            panel_->Refresh(false);
            writeStatus();
        }
    }

    void writeStatus() {
        if (options_.statusFile.empty()) {
            return;
        }
        // Where a user would click to pick up a loose piece is on the
        // screen: a test plays the user who picks one and asks for a hint.
        const std::string status = status_.describe(page_.table(), [this](Point at) {
            const wxPoint screen = panel_->ClientToScreen(
                wxPoint(practice::kGameAreaInPage.x + at.x, practice::kGameAreaInPage.y + at.y));
            return Point{screen.x, screen.y};
        });
        if (status == lastStatus_) {
            return;
        }
        lastStatus_ = status;
        const std::string temporary = options_.statusFile + ".new";
        {
            std::ofstream file(temporary, std::ios::trunc);
            file << lastStatus_;
        }
        std::error_code ec;
        std::filesystem::rename(temporary, options_.statusFile, ec);
    }

    PracticeWindowOptions options_;
    practice::PracticePage page_;
    std::chrono::steady_clock::time_point start_;
    wxPanel* panel_ = nullptr;
    wxTimer timer_;
    std::uint64_t shownRevision_ = 0;
    std::string lastStatus_;
    practice::TableStatus status_;
};

class PracticeApp final : public wxApp {
  public:
    explicit PracticeApp(const PracticeWindowOptions& options) : options_(options) {}
    bool OnInit() override {
        auto* frame = new TableFrame(options_);
        frame->Show(true);
        if (options_.left >= 0 && options_.top >= 0) {
            // Window managers may place a new window where they like; once it
            // is mapped, a move is honoured.
            frame->Move(options_.left, options_.top);
        }
        return true;
    }

  private:
    PracticeWindowOptions options_;
};

} // namespace

int runPracticeWindow(int argc, char** argv, const PracticeWindowOptions& options,
                      std::ostream& err) {
    wxApp::SetInstance(new PracticeApp(options));
    if (!wxEntryStart(argc, argv)) {
        err << "tessarine-practice: no display to show the table on (is DISPLAY set?)\n";
        return 1;
    }
    int status = 1;
    if (wxTheApp->CallOnInit()) {
        status = wxTheApp->OnRun();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}

} // namespace tess::gui
