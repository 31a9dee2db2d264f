/*
 * Plays a short scripted session of the assistant's dialog against a simulated desktop and saves
 * its window at several moments. A session owns the world, the practice page and the application.
 * The script moves virtual time forward, presses buttons through the dialog's command handler and
 * paints the dialog into a canvas for each picture. The solver's work is held back until the clock
 * is about to move, then run to its end, so it takes no virtual time. Process-wide state is reset
 * before and after the session.
 */
#include "tools/practice/AssistantPictures.h"

#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "canvas/SoftwareCanvas.h"
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/sim/SimWorld.h"
#include "practice/sim/PracticePage.h"
#include "settings/AppSettings.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "tools/practice/PictureFiles.h"

#include <filesystem>
#include <functional>

namespace tess::practice {

namespace {

// The wait comes first, so that no search thread is still at work while the state it may use is
// reset.
void resetProcessState() {
    Engine::waitForWorker();
    resetGameScreenState();
    resetSolverState();
    resetControllerFlags();
    resetAppSettings();
    resetPixelState();
    resetAppState();
}

// Members are destroyed in reverse order: the application goes before the installed platform, and
// that before the page and the world it refers to. Keep the declarations in this order.
class Session {
  public:
    Session() : world_({.randomSeed = 3}), page_({.seed = 3, .pieceCount = 40}) {
        scene_ = world_.addStandardDesktop({.page = &page_, .zoomPercent = 110});
        installed_.emplace(world_.platform());
        // The launcher only stores the job and reports success; nothing runs until the clock hook
        // picks it up.
        solverState().launchWorker = [this](std::function<void()> body) {
            pending_ = std::move(body);
            return true;
        };
        world_.clock().setBeforeAdvance([this] {
            if (pending_) {
                launchOnSearchThread(std::move(pending_));
                // A moved-from std::function has an unspecified content, so it is emptied by hand;
                // otherwise the next advance might take it for a new job.
                pending_ = nullptr;
                Engine::waitForWorker();
            }
        });
        // The ticker's strip is drawn from its own thread's news; a picture
        // of the window needs none.
        world_.input().keyDown(platform::Key::Control);
        dialog_ = &application_.initInstance();
        world_.input().keyUp(platform::Key::Control);
    }

    ~Session() {
        // The hook captures this session, so it must be gone before the members are destroyed.
        world_.clock().setBeforeAdvance(nullptr);
        Engine::waitForWorker();
    }

    std::vector<std::string> run(const std::string& directory, std::ostream& out) {
        directory_ = directory;
        out_ = &out;
        world_.desktop().activateByClick(scene_.browser);
        // Waits at most 30 seconds of virtual time. On failure the returned list is empty, as no
        // picture has been taken yet.
        if (!world_.runUntil([&] { return dialog_->screen.isGameAreaKnown(); }, 30'000)) {
            out << "the assistant did not find the game\n";
            return written_;
        }
        world_.runFor(1000);
        shoot("assistant-monitoring");

        // Auto-play for a little over the minute after which the clock shows.
        press(ids::kAutoPlayButton);
        // The 75 seconds are read off the world's clock, so the search for the game is part of
        // them: with a press at 5 s, auto-play runs for 70 s.
        world_.runUntil([&] { return world_.clock().elapsed() >= 75'000; }, 120'000);
        shoot("assistant-autoplay-clock");
        press(ids::kAutoPlayButton);

        // The user picks a piece and asks where it goes.
        appSettings().AlwaysHint = false;
        world_.runFor(1000);
        if (pickALoosePiece()) {
            press(ids::kShowHintButton);
            world_.runFor(25);
            shoot("assistant-hint");
        }

        press(ids::kCollapseButton);
        shoot("assistant-collapsed");
        press(ids::kCollapseButton);
        return written_;
    }

  private:
    // Puts the cursor on the middle of the control, then calls the handler directly without a
    // button event. With the client origin at (100, 50) and a control from (10, 20) to (70, 40),
    // the cursor goes to (140, 80).
    void press(std::int32_t id) {
        const Rect r = world_.host().controlRect(id);
        const Point origin = world_.desktop().clientOrigin(scene_.assistant);
        world_.input().moveCursorAbsolute(
            {origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2});
        dialog_->onCommand(id);
    }

    // Clicks the first piece, in index order, that lies on the table and has a body point. Returns
    // false when there is none, and the hint picture is then skipped.
    bool pickALoosePiece() {
        const TableState& t = page_.table().state();
        for (std::size_t k = 0; k < t.pieces.size(); ++k) {
            const auto body = page_.table().bodyPoint(static_cast<std::int32_t>(k));
            if (t.pieces[k].location != PieceLocation::Table || !body) {
                continue;
            }
            const Rect browser = world_.desktop().outerRect(scene_.browser);
            const Point page = world_.desktop().pageOffset(scene_.browser);
            world_.input().moveCursorAbsolute({browser.left + page.x + kGameAreaInPage.x + body->x,
                                               browser.top + page.y + kGameAreaInPage.y + body->y});
            world_.input().buttonDown(platform::MouseButton::Left);
            world_.input().buttonUp(platform::MouseButton::Left);
            world_.runFor(100);
            return true;
        }
        return false;
    }

    void shoot(const std::string& name) {
        SoftwareCanvas canvas(world_.host().clientSize());
        dialog_->paint(canvas);
        // An error here is not reported by itself; it shows when the BMP cannot be written.
        std::error_code ec;
        std::filesystem::create_directories(directory_, ec);
        const std::string base = (std::filesystem::path(directory_) / name).string();
        if (!writeBmp(canvas.image(), base + ".bmp")) {
            *out_ << base << ".bmp: cannot be written\n";
            return;
        }
        // The BMP is removed only after a successful conversion, so a failed one still leaves a
        // picture to list.
        if (haveConvert() && convertToPng(base + ".bmp", base + ".png")) {
            std::filesystem::remove(base + ".bmp", ec);
            written_.push_back(base + ".png");
        } else {
            written_.push_back(base + ".bmp");
        }
        *out_ << "  " << written_.back() << ": " << dialog_->paneText(0) << '\n';
    }

    platform::sim::SimWorld world_;
    PracticePage page_;
    platform::sim::StandardDesktop scene_;
    std::optional<platform::ScopedInstall> installed_;
    std::function<void()> pending_;
    CBaseTemplateApp application_;
    CBaseTemplateDlg* dialog_ = nullptr;
    std::string directory_;
    std::ostream* out_ = nullptr;
    std::vector<std::string> written_;
};

} // namespace

std::vector<std::string> writeAssistantPictures(const std::string& directory, std::ostream& out) {
    resetProcessState();
    std::vector<std::string> written;
    {
        // The block ends the session before the second reset, so the dialog never outlives the
        // state it works on.
        Session session;
        written = session.run(directory, out);
    }
    resetProcessState();
    return written;
}

} // namespace tess::practice
