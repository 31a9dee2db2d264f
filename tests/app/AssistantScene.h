#pragma once

// The assistant's main window on the simulated desktop beside the practice
// table in a browser, started the way a user starts it. Virtual time waits
// for the solver's worker, so every run of a test is the same run.

#include "SixteenBitDesktop.h"
#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/sim/SimScaledPage.h"
#include "platform/sim/SimWorld.h"
#include "practice/TableState.h"
#include "practice/sim/PracticePage.h"
#include "settings/AppSettings.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "support/TempDir.h"
#include "ticker/TickerSetup.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tess::test {

inline void resetEverything() {
    Engine::waitForWorker();
    resetGameScreenState();
    resetSolverState();
    resetControllerFlags();
    resetAppSettings();
    resetPixelState();
    resetAppState();
}

struct SceneOptions {
    std::uint32_t seed = 3;
    std::int32_t pieceCount = 40;
    bool controlHeld = false;
    Size dpi{96, 96};
    std::string settings; // the settings file's content; empty: no file
    // No browser and no other window large enough to show a game.
    bool emptyDesktop = false;
    // The desktop runs at 16-bit colour: captures come back rounded.
    bool sixteenBitColour = false;
    // What the ticker's address serves; empty: nothing (the ticker ends).
    std::string tickerFile;
    // The browser's display scale: the page is drawn at scale x zoom.
    std::int32_t displayScalePercent = 100;
};

class AssistantScene {
  public:
    explicit AssistantScene(const SceneOptions& options = {})
        : world_({.executablePath = (folder_ / "tessarine").string(), .randomSeed = options.seed}),
          page_({.seed = options.seed, .pieceCount = options.pieceCount}) {
        resetEverything();
        if (!options.settings.empty()) {
            std::FILE* f = std::fopen((folder_ / "Quorvanta.ini").string().c_str(), "wb");
            std::fputs(options.settings.c_str(), f);
            std::fclose(f);
        }
        platform::sim::SimPage* shown = &page_;
        if (options.displayScalePercent != 100) {
            scaledPage_ =
                std::make_unique<platform::sim::SimScaledPage>(page_, options.displayScalePercent);
            shown = scaledPage_.get();
        }
        scene = world_.addStandardDesktop({.page = shown, .zoomPercent = 110});
        if (options.emptyDesktop) {
            for (WindowHandle w : {scene.browser, scene.notepad, scene.explorer}) {
                world_.desktop().removeWindow(w);
            }
        }
        world_.host().dpi = options.dpi;
        if (!options.tickerFile.empty()) {
            world_.web().setResponse(std::string(kDefaultTickerUrl),
                                     {true, options.tickerFile, {}});
        }
        if (options.sixteenBitColour) {
            sixteenBit_ = std::make_unique<SixteenBitDesktop>(world_.desktop());
            sixteenBitPlatform_ = std::make_unique<platform::Platform>(
                platform::Platform{*sixteenBit_, world_.input(), world_.clock(), world_.host(),
                                   world_.process(), world_.web()});
        }
        installed_ = std::make_unique<platform::ScopedInstall>(
            sixteenBitPlatform_ ? *sixteenBitPlatform_ : world_.platform());
        solverState().launchWorker = [this](std::function<void()> body) {
            pendingWorker_ = std::move(body);
            return true;
        };
        world_.clock().setBeforeAdvance([this] { finishWorker(); });
        if (options.controlHeld) {
            world_.input().keyDown(platform::Key::Control);
        }
        dialog = &application_.initInstance();
        if (options.controlHeld) {
            world_.input().keyUp(platform::Key::Control);
        }
    }

    ~AssistantScene() {
        world_.clock().setBeforeAdvance(nullptr);
        finishWorker();
        dialog->ticker.stop();
        resetEverything();
    }

    AssistantScene(const AssistantScene&) = delete;
    AssistantScene& operator=(const AssistantScene&) = delete;

    // The solver's worker, started by the controller, runs "now".
    void finishWorker() {
        if (pendingWorker_) {
            launchOnSearchThread(std::move(pendingWorker_));
            pendingWorker_ = nullptr;
            Engine::waitForWorker();
        }
    }

    // The user clicks back into the game after the assistant came up in
    // front, and waits until the assistant has found the game.
    bool findGame() {
        world_.desktop().activateByClick(scene.browser);
        return world_.runUntil([&] { return dialog->screen.isGameAreaKnown(); }, 30'000);
    }

    Point buttonCentre(std::int32_t id) {
        const Rect r = world_.host().controlRect(id);
        const Point origin = world_.desktop().clientOrigin(scene.assistant);
        return {origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
    }

    // The user moves the mouse onto a button and clicks it.
    void press(std::int32_t id) {
        world_.input().moveCursorAbsolute(buttonCentre(id));
        dialog->onCommand(id);
    }

    platform::sim::SimWorld& world() { return world_; }
    platform::sim::SimWindowHost& host() { return world_.host(); }
    practice::Table& table() { return page_.table(); }
    practice::PracticePage& page() { return page_; }
    std::filesystem::path settingsFile() const { return folder_ / "Quorvanta.ini"; }
    std::string pane(std::int32_t i) const { return dialog->paneText(i); }

    platform::sim::StandardDesktop scene;
    CBaseTemplateDlg* dialog = nullptr;

  private:
    TempDir folder_;
    platform::sim::SimWorld world_;
    practice::PracticePage page_;
    std::unique_ptr<SixteenBitDesktop> sixteenBit_;
    std::unique_ptr<platform::Platform> sixteenBitPlatform_;
    std::unique_ptr<platform::sim::SimScaledPage> scaledPage_;
    std::unique_ptr<platform::ScopedInstall> installed_;
    std::function<void()> pendingWorker_;
    CBaseTemplateApp application_;
};

// Auto-play until `placed` pieces lie in their places, then off again: the
// table is then in the middle of a puzzle with pieces known to the solver.
inline void playUntilPlaced(AssistantScene& s, std::int32_t placed) {
    s.press(ids::kAutoPlayButton);
    ASSERT_TRUE(
        s.world().runUntil([&] { return s.table().counts().correctDrops >= placed; }, 600'000));
    s.press(ids::kAutoPlayButton);
    ASSERT_FALSE(controllerFlags().autoPlayActive);
}

// The user clicks a loose piece on the table: the game picks it up.
inline bool pickALoosePiece(AssistantScene& s) {
    const practice::TableState& t = s.table().state();
    for (std::size_t k = 0; k < t.pieces.size(); ++k) {
        if (t.pieces[k].location != practice::PieceLocation::Table) {
            continue;
        }
        const auto body = s.table().bodyPoint(static_cast<std::int32_t>(k));
        if (!body) {
            continue;
        }
        platform::sim::SimDesktop& d = s.world().desktop();
        const Rect browser = d.outerRect(s.scene.browser);
        const Point page = d.pageOffset(s.scene.browser);
        const Point at{browser.left + page.x + practice::kGameAreaInPage.x + body->x,
                       browser.top + page.y + practice::kGameAreaInPage.y + body->y};
        s.world().input().moveCursorAbsolute(at);
        s.world().input().buttonDown(platform::MouseButton::Left);
        s.world().input().buttonUp(platform::MouseButton::Left);
        s.world().runFor(100);
        return true;
    }
    return false;
}

} // namespace tess::test
