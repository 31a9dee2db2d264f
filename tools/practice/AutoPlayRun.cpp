#include "tools/practice/AutoPlayRun.h"

#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "input/MouseInput.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/sim/SimWorld.h"
#include "practice/sim/PracticePage.h"
#include "settings/AppSettings.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "tools/practice/PictureFiles.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <sstream>

namespace tess::practice {

namespace {

constexpr std::uint32_t kMonitorPeriodMs = 500;
constexpr std::uint32_t kDeferredPollMs = 20;

// Starts every piece of process-wide state from its initial values, so that
// one run never leaks into the next.
void resetProcessState() {
    Engine::waitForWorker();
    resetGameScreenState();
    resetSolverState();
    resetControllerFlags();
    resetAppSettings();
    resetPixelState();
}

class AutoPlayer {
  public:
    AutoPlayer(const AutoPlayOptions& options, std::ostream& progress)
        : options_(options), progress_(progress), world_({.randomSeed = options.seed}),
          page_({.seed = options.seed, .pieceCount = options.pieceCount, .cut = options.cut}) {}

    AutoPlayResult run();

  private:
    std::uint32_t elapsed() { return world_.clock().tickCount() - started_; }
    bool timeLeft() { return elapsed() < options_.virtualLimitMs; }
    std::int32_t gamesEnded() const {
        return page_.table().counts().gamesFinished + page_.table().counts().gamesAbandoned;
    }
    bool findGame();
    void autoPlayStep();
    void afterReading(const ScreenState& state);
    void savePicture(const std::string& name);
    void reportProgress();

    AutoPlayOptions options_;
    std::ostream& progress_;
    platform::sim::SimWorld world_;
    PracticePage page_;
    GameScreen screen_;
    Engine engine_;
    AutoPlayResult result_;
    Tick started_ = 0;
    std::int32_t lastKind_ = -1;
    bool endShown_ = false;
    std::int32_t pictureNumber_ = 0;
    std::int32_t lastReportedGames_ = 0;
    std::uint32_t lastReportMs_ = 0;
    std::int32_t placedAtLastReport_ = 0;
    std::int32_t stalledPictures_ = 0;
    std::int32_t workerLaunches_ = 0;
};

AutoPlayResult AutoPlayer::run() {
    const auto realStart = std::chrono::steady_clock::now();
    const platform::sim::StandardDesktop scene =
        world_.addStandardDesktop({.page = &page_, .zoomPercent = 110});
    platform::ScopedInstall installed(world_.platform());
    controllerFlags().mainWindowHandle = scene.assistant;
    solverState().launchWorker = [this](std::function<void()> body) {
        ++workerLaunches_;
        return launchDetachedThread(std::move(body));
    };
    started_ = world_.clock().tickCount();

    // The player's settings for a long unattended run.
    appSettings().AlwaysPlayAgain = true;
    appSettings().NewGameWhenStuck = true;
    appSettings().Read80Pieces = options_.read80Pieces;

    result_.gameFound = findGame();
    if (result_.gameFound) {
        progress_ << "game found after " << elapsed() << " ms; auto-play on\n";
        // Switching auto-play on: the pointer steps 25 px up out of the way and
        // the first pass comes 500 ms later.
        controllerFlags().autoPlayActive = true;
        controllerFlags().autoPlayStartTick = world_.clock().tickCount();
        const Point cursor = world_.platform().input.cursorPosition();
        moveCursorTo(cursor.x, cursor.y - 25);
        if (!screen_.isGameForeground()) {
            screen_.activateGameWindow();
        }
        world_.runFor(500);
        while (gamesEnded() < options_.games && timeLeft()) {
            if (!screen_.hasGameWindow()) {
                progress_ << "the game window is gone; auto-play off\n";
                break;
            }
            autoPlayStep();
            reportProgress();
            world_.runFor(static_cast<std::uint64_t>(appSettings().PlaySpeed) * 301);
        }
        // One last look, so that the end-of-game screen of the last game is
        // read like every other; nothing more is played.
        world_.runFor(static_cast<std::uint64_t>(appSettings().PlaySpeed) * 301);
        afterReading(screen_.readScreen());
        controllerFlags().autoPlayActive = false;
    } else {
        progress_ << "the game was not found\n";
    }
    Engine::waitForWorker();

    result_.counts = page_.table().counts();
    result_.virtualMs = elapsed();
    result_.realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    return result_;
}

// The monitoring pass before auto-play: one search every 500 ms until the
// game area is found (the sweep, and the zoom reset once the browser has been
// in front for 3 s).
bool AutoPlayer::findGame() {
    for (std::int32_t pass = 0; pass < 120; ++pass) {
        if (screen_.locateGameArea()) {
            return true;
        }
        world_.runFor(kMonitorPeriodMs);
    }
    return false;
}

void AutoPlayer::autoPlayStep() {
    const ScreenState state = screen_.readScreen();
    afterReading(state);
    const std::int32_t launchesBefore = workerLaunches_;
    ActionList actions = engine_.nextActions(state);
    // A worker started by this call counts as running even when it has
    // already finished in real time, so that the run does not depend on how
    // fast the machine is.
    if (workerLaunches_ != launchesBefore ||
        solverState().solverRunning.load(std::memory_order_acquire)) {
        // The deferred step: virtual time stands still until the worker is
        // done, then the 20 ms poll finds it idle.
        Engine::waitForWorker();
        world_.runFor(kDeferredPollMs);
        screen_.readScreen();
        if (!solverState().currentMove.valid()) {
            return;
        }
        actions = {kDragCurrentMove};
    }
    if (!actions.empty()) {
        ++result_.moves;
    }
    screen_.playActions(actions);
}

void AutoPlayer::afterReading(const ScreenState& state) {
    ++result_.readings;
    const std::int32_t kind = gameScreenState().area.screenKind;
    if (kind >= 0 && kind < static_cast<std::int32_t>(result_.readingsByKind.size())) {
        ++result_.readingsByKind[static_cast<std::size_t>(kind)];
    }
    if (kind != 0) {
        ++result_.areaFound;
    }
    if (kind != 0 && kind != lastKind_) {
        std::ostringstream name;
        name << "kind-" << kind;
        savePicture(name.str());
    }
    lastKind_ = kind;

    // An end-of-game screen: read its score once, as the statistics would.
    const bool endShows = elementShows(state, kEndOfGameElement);
    if (endShows && !endShown_) {
        result_.lastScoreRead = screen_.readScore();
        ++result_.scoresRead;
        progress_ << (gameScreenState().area.anchorInLeftThird ? "tokens screen" : "end of game")
                  << " at " << elapsed() / 1000 << " s: score read " << result_.lastScoreRead
                  << " (table: score " << page_.table().state().score << ", tokens "
                  << page_.table().state().tokens << ")\n";
        savePicture("end-of-game");
    }
    endShown_ = endShows;
}

void AutoPlayer::savePicture(const std::string& name) {
    if (options_.picturesDirectory.empty()) {
        return;
    }
    const BoardImage& seen = pixelState().windowSnapshot;
    if (seen.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.picturesDirectory, ec);
    ++pictureNumber_;
    std::ostringstream file;
    file << std::setw(3) << std::setfill('0') << pictureNumber_ << '-' << name;
    const std::filesystem::path base =
        std::filesystem::path(options_.picturesDirectory) / file.str();
    const std::string bmp = base.string() + ".bmp";
    if (!writeBmp(seen.rgb(), bmp)) {
        progress_ << bmp << ": cannot be written\n";
        return;
    }
    if (haveConvert() && convertToPng(bmp, base.string() + ".png")) {
        std::filesystem::remove(bmp, ec);
    }
}

void AutoPlayer::reportProgress() {
    const std::uint32_t now = elapsed();
    if (gamesEnded() == lastReportedGames_ && now - lastReportMs_ < 60'000) {
        return;
    }
    lastReportedGames_ = gamesEnded();
    lastReportMs_ = now;
    // A minute on the table without a piece placed: keep a picture of what the
    // assistant was looking at, to see why.
    const std::int32_t placed = page_.table().counts().correctDrops;
    if (page_.table().screen() == Screen::Table && placed == placedAtLastReport_ &&
        stalledPictures_ < 10) {
        ++stalledPictures_;
        savePicture("stalled");
    }
    placedAtLastReport_ = placed;
    const TableCounts& c = page_.table().counts();
    progress_ << "[" << now / 1000 << " s] " << screenName(page_.table().screen()) << ": games "
              << gamesEnded() << "/" << options_.games << ", placed " << c.correctDrops
              << ", wrong " << c.wrongDrops << ", moves " << result_.moves << ", known pieces "
              << solverState().seenPieces.size() << '\n';
}

} // namespace

AutoPlayResult runAutoPlay(const AutoPlayOptions& options, std::ostream& progress) {
    resetProcessState();
    AutoPlayResult result;
    {
        AutoPlayer player(options, progress);
        result = player.run();
    }
    resetProcessState();
    return result;
}

std::string describe(const AutoPlayResult& r) {
    std::ostringstream out;
    out << "games finished " << r.counts.gamesFinished << " (abandoned " << r.counts.gamesAbandoned
        << "), pieces placed correctly " << r.counts.correctDrops << ", wrong drops "
        << r.counts.wrongDrops << ", moves " << r.moves << ", screens seen " << r.areaFound
        << " of " << r.readings << " readings (kinds 1-6:";
    for (std::size_t k = 1; k < r.readingsByKind.size(); ++k) {
        out << ' ' << r.readingsByKind[k];
    }
    out << "), virtual time " << r.virtualMs / 1000 << " s, real time " << r.realSeconds << " s";
    return out.str();
}

} // namespace tess::practice
