/*
 * Lets the assistant's real dialog play the practice table in virtual time and gathers what both
 * sides counted. A run builds the desktop, installs its platform, waits for the game to be found,
 * presses AutoPlay and then advances the clock until a stop condition holds. The conditions passed
 * to the world's wait loop also do the bookkeeping: they count presses and screens, save pictures
 * and print progress. Process-wide state is reset around each run, and the player must be
 * destroyed before the last reset.
 */
#include "tools/practice/AutoPlayRun.h"

#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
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

#include <chrono>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <sstream>

namespace tess::practice {

namespace {

constexpr std::uint64_t kFindGameLimitMs = 60'000;
// A line also appears sooner, whenever the number of ended games changes.
constexpr std::uint64_t kReportEveryMs = 60'000;
// A run with neither a number of games nor a time limit still ends.
constexpr std::uint64_t kDefaultLimitMs = 24ULL * 60 * 60 * 1000;

// Starts every piece of process-wide state from its initial values, so that
// one run never leaks into the next.
void resetProcessState() {
    Engine::waitForWorker();
    resetGameScreenState();
    resetSolverState();
    resetControllerFlags();
    resetAppSettings();
    resetPixelState();
    resetAppState();
}

// Good for one run: the counters and time marks are set at construction and are not cleared by
// run().
class AutoPlayer {
  public:
    // The one seed feeds both the world and the page, so it fixes the desktop's random numbers and
    // the puzzles together. The options are copied, but the progress stream is held by reference
    // and must outlive the player.
    AutoPlayer(const AutoPlayOptions& options, std::ostream& progress)
        : options_(options), progress_(progress),
          world_({.startTick = options.startTick, .randomSeed = options.seed}),
          page_({.seed = options.seed, .pieceCount = options.pieceCount, .cut = options.cut}) {}

    AutoPlayResult run();

  private:
    // Virtual time since run() set started_, not since the clock was created.
    std::uint64_t elapsed() { return world_.clock().elapsed() - started_; }
    std::int32_t gamesEnded() const {
        return page_.table().counts().gamesFinished + page_.table().counts().gamesAbandoned;
    }
    bool finished();
    bool stalled();
    std::uint64_t limitMs() const;
    void pressAutoPlay(CBaseTemplateDlg& dialog);
    void watch(const CBaseTemplateDlg& dialog);
    void savePicture(const std::string& name);
    void reportProgress();

    AutoPlayOptions options_;
    std::ostream& progress_;
    platform::sim::SimWorld world_;
    PracticePage page_;
    AutoPlayResult result_;
    std::uint64_t started_ = 0;
    // Starts outside the valid kinds, so the first valid screen counts as a change, even one of
    // kind 0.
    std::int32_t lastKind_ = -1;
    bool endShown_ = false;
    std::int32_t pictureNumber_ = 0;
    std::uint64_t lastReportMs_ = 0;
    std::int32_t lastReportedGames_ = 0;
    platform::sim::StandardDesktop scene_;
    bool playing_ = false;
    std::uint64_t playStartMs_ = 0;
    std::int32_t lastGamesEnded_ = 0;
    std::uint64_t lastGameEndMs_ = 0;
    std::function<void()> pendingWorker_;
};

AutoPlayResult AutoPlayer::run() {
    const auto realStart = std::chrono::steady_clock::now();
    scene_ = world_.addStandardDesktop({.page = &page_, .zoomPercent = 110});
    const platform::sim::StandardDesktop& scene = scene_;
    platform::ScopedInstall installed(world_.platform());

    // The solver's worker runs "at this moment" of virtual time: it starts
    // when the controller asks, and the clock does not move on until it has
    // finished. So the controller's 20 ms polls see the same thing on every
    // machine, and a seed repeats exactly.
    solverState().launchWorker = [this](std::function<void()> body) {
        pendingWorker_ = std::move(body);
        return true;
    };
    world_.clock().setBeforeAdvance([this] {
        if (pendingWorker_) {
            launchOnSearchThread(std::move(pendingWorker_));
            // Emptied explicitly, because a moved-from std::function need not test as empty and
            // the job could be launched twice.
            pendingWorker_ = nullptr;
            Engine::waitForWorker();
        }
    });
    started_ = world_.clock().elapsed();

    {
        // The application lives in this inner block, so it is gone before the clock hook is
        // removed and the platform is uninstalled.
        CBaseTemplateApp application;
        CBaseTemplateDlg& dialog = application.initInstance();
        // The assistant comes up in front; the user clicks back into the
        // game's window.
        world_.desktop().activateByClick(scene.browser);
        // Options a player would set in the settings file.
        appSettings().Read80Pieces = options_.read80Pieces;
        world_.runUntil(
            [&] {
                // The condition is also the observer: screens and status texts seen before
                // AutoPlay is pressed are recorded too.
                watch(dialog);
                return dialog.screen.isGameAreaKnown();
            },
            kFindGameLimitMs);
        result_.gameFound = dialog.screen.isGameAreaKnown();
        if (!result_.gameFound) {
            progress_ << "the game was not found: " << dialog.paneText(0) << '\n';
            result_.end = RunEnd::GameNotFound;
        } else {
            progress_ << "game found after " << elapsed() << " ms (" << dialog.paneText(0)
                      << "); AutoPlay pressed\n";
            pressAutoPlay(dialog);
            playing_ = true;
            playStartMs_ = elapsed();
            // The stall time is counted from the press, so a slow search for the game does not use
            // any of it up.
            lastGameEndMs_ = playStartMs_;
            const std::uint64_t limit = limitMs();
            // The limit covers the whole run, so only the rest of it is passed on: a limit of
            // 600,000 ms with 12,000 already used leaves 588,000. If the search has used it all
            // up, the test gives 0 instead of letting the unsigned subtraction wrap to a huge
            // wait.
            world_.runUntil(
                [&] {
                    watch(dialog);
                    reportProgress();
                    return finished() || stalled() || !controllerFlags().autoPlayActive;
                },
                limit > elapsed() ? limit - elapsed() : 0);
            playing_ = false;
            // This case is tested first and sends no command, because auto-play is already off.
            // The three other endings press the button to switch it off. A run that reaches its
            // games just as the stall or time limit falls due is reported as Games.
            if (!controllerFlags().autoPlayActive) {
                result_.end = RunEnd::AutoPlayStopped;
                progress_ << "auto-play stopped by itself after " << elapsed() / 1000 << " s ("
                          << dialog.paneText(0) << ")";
                if (options_.games > 0) {
                    progress_ << " with " << gamesEnded() << " of " << options_.games
                              << " games played";
                }
                progress_ << '\n';
            } else if (options_.games > 0 && gamesEnded() >= options_.games) {
                result_.end = RunEnd::Games;
                // One more pass, so that the last end-of-game screen is read
                // like every other.
                world_.runFor(static_cast<std::uint64_t>(appSettings().PlaySpeed) * 301 + 40);
                dialog.onCommand(ids::kAutoPlayButton);
            } else if (stalled()) {
                result_.end = RunEnd::Stalled;
                progress_ << "no game ended in " << options_.stallLimitMs / 60'000
                          << " minutes of virtual time: the run stops with " << gamesEnded()
                          << " of " << options_.games << " games played (status: \""
                          << dialog.paneText(0) << "\")\n";
                dialog.onCommand(ids::kAutoPlayButton);
            } else {
                result_.end = RunEnd::TimeLimit;
                progress_ << "the time limit of " << limit / 60'000 << " minutes ended the run";
                if (options_.games > 0) {
                    progress_ << " with " << gamesEnded() << " of " << options_.games
                              << " games played";
                }
                progress_ << '\n';
                dialog.onCommand(ids::kAutoPlayButton);
            }
        }
        // No search may still be running when the statistics are read and the dialog is closed.
        Engine::waitForWorker();
        const Statistics& st = appState().statistics;
        // Copied before the dialog closes, so that closing cannot affect the figures reported.
        result_.assistant = {st.gamesCounted, st.bestGameScore, st.tokenTotal};
        dialog.onClose();
    }
    // The hook captures this player and must not stay in the clock once the run is over.
    world_.clock().setBeforeAdvance(nullptr);

    result_.counts = page_.table().counts();
    result_.captures = world_.desktop().captureCount();
    result_.virtualMs = elapsed();
    result_.realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    return result_;
}

// With games set to 0 this is never true, and the run ends by time or when auto-play stops.
bool AutoPlayer::finished() {
    return options_.games > 0 && gamesEnded() >= options_.games;
}

// Has a side effect: a change in the number of ended games restarts the waiting time, so it must
// be called regularly during play. With a limit of 3,600,000 ms and the last game ended at
// 600,000, it turns true at 4,200,000. A limit of 0, or a run without a number of games, switches
// the check off.
bool AutoPlayer::stalled() {
    if (options_.games <= 0 || options_.stallLimitMs == 0) {
        return false;
    }
    if (gamesEnded() != lastGamesEnded_) {
        lastGamesEnded_ = gamesEnded();
        lastGameEndMs_ = elapsed();
    }
    return elapsed() - lastGameEndMs_ >= options_.stallLimitMs;
}

// An explicit limit wins. With only a number of games, half of the 64-bit range stands for no
// limit and leaves room for adding a time to it.
std::uint64_t AutoPlayer::limitMs() const {
    if (options_.virtualLimitMs > 0) {
        return options_.virtualLimitMs;
    }
    return options_.games > 0 ? UINT64_MAX / 2 : kDefaultLimitMs;
}

// The user moves the mouse onto the AutoPlay button and clicks it.
void AutoPlayer::pressAutoPlay(CBaseTemplateDlg& dialog) {
    // Goes through the installed platform, so it works only while run() holds its ScopedInstall.
    platform::Platform& p = platform::current();
    const Rect button = p.host.controlRect(ids::kAutoPlayButton);
    const Point origin = p.desktop.clientOrigin(p.host.mainWindow());
    p.input.moveCursorAbsolute(
        {origin.x + (button.left + button.right) / 2, origin.y + (button.top + button.bottom) / 2});
    // The command goes straight to the dialog without a button event, so this click is not among
    // the presses counted.
    dialog.onCommand(ids::kAutoPlayButton);
}

// Runs after every round of messages: counts the presses, keeps pictures of
// new screens and of every game's end.
void AutoPlayer::watch(const CBaseTemplateDlg& dialog) {
    result_.statusTexts.insert(dialog.paneText(0));
    if (playing_ && options_.duringPlay) {
        // The callback gets the time since AutoPlay was pressed, which is shorter than elapsed()
        // by the time the search for the game took.
        options_.duringPlay(world_, scene_, elapsed() - playStartMs_);
    }

    platform::sim::SimInput& input = world_.input();
    for (const platform::sim::SimInputEvent& e : input.events()) {
        if (e.kind == platform::sim::SimInputEvent::Kind::ButtonDown) {
            ++result_.presses;
        }
    }
    // Emptied after each count; otherwise the next round would count the same presses again.
    input.clearEvents();

    const std::int32_t kind = gameScreenState().area.screenKind;
    // Counts changes of screen, not rounds: the kinds 1, 1, 2, 1 add two to slot 1 and one to slot
    // 2. Negative kinds and those beyond the array are not counted, but they are still remembered,
    // so coming back from one counts as a new screen.
    if (kind != lastKind_ && kind >= 0 &&
        kind < static_cast<std::int32_t>(result_.screensByKind.size())) {
        ++result_.screensByKind[static_cast<std::size_t>(kind)];
        if (kind != 0) {
            savePicture("kind-" + std::to_string(kind));
        }
    }
    lastKind_ = kind;
    const bool endShows = elementShows(gameScreenState().reading.previousState, kEndOfGameElement);
    // Only the step from hidden to shown takes a picture, so an end-of-game element that stays up
    // for many rounds gives one file.
    if (endShows && !endShown_) {
        savePicture("end-of-game");
    }
    endShown_ = endShows;
}

void AutoPlayer::savePicture(const std::string& name) {
    if (options_.picturesDirectory.empty()) {
        return;
    }
    // This is the window as the assistant last captured it, not a fresh picture of the desktop;
    // before any capture there is nothing to save.
    const BoardImage& seen = pixelState().windowSnapshot;
    if (seen.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.picturesDirectory, ec);
    // Counted up before writing, so a failed write leaves a gap in the numbers.
    ++pictureNumber_;
    std::ostringstream file;
    // The number keeps the files in the order they were taken: the third picture, of kind 2, is
    // named 003-kind-2.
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
    const std::uint64_t now = elapsed();
    // Silent only while no game has ended since the last line and less than a minute has passed.
    // After a line at 30,000 ms, the next comes at 90,000, or earlier with a game's end.
    if (gamesEnded() == lastReportedGames_ && now - lastReportMs_ < kReportEveryMs) {
        return;
    }
    lastReportedGames_ = gamesEnded();
    lastReportMs_ = now;
    const TableCounts& c = page_.table().counts();
    const Statistics& st = appState().statistics;
    progress_ << "[" << now / 1000 << " s] " << screenName(page_.table().screen()) << ": games "
              << gamesEnded();
    if (options_.games > 0) {
        progress_ << "/" << options_.games;
    }
    progress_ << ", placed " << c.correctDrops << ", wrong " << c.wrongDrops << ", presses "
              << result_.presses << ", known pieces " << solverState().seenPieces.size()
              << ", panes: Games " << st.gamesCounted << " Best " << st.bestGameScore << " Tokens "
              << st.tokenTotal << '\n';
}

} // namespace

AutoPlayResult runAutoPlay(const AutoPlayOptions& options, std::ostream& progress) {
    resetProcessState();
    AutoPlayResult result;
    {
        // The block destroys the player, and with it the world and the page, before the state is
        // reset again; the result is kept outside for that reason.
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
        << r.counts.wrongDrops << ", presses " << r.presses << ", captures " << r.captures
        << ", screens in turn (kinds 1-6:";
    // Slot 0 is left out, so the seven slots give the six figures that the text announces.
    for (std::size_t k = 1; k < r.screensByKind.size(); ++k) {
        out << ' ' << r.screensByKind[k];
    }
    // Whole seconds are cut off, not rounded: 61,999 ms prints as 61. The two decimals apply to
    // the real time alone, as the other figures are integers.
    out << "), virtual time " << r.virtualMs / 1000 << " s, real time " << std::fixed
        << std::setprecision(2) << r.realSeconds << " s\n"
        << "assistant games " << r.assistant.games << " best " << r.assistant.best << " tokens "
        << r.assistant.tokens << "; table games " << r.counts.gamesFinished << " best "
        << r.counts.bestScore << " tokens " << r.counts.shownTotal;
    return out.str();
}

} // namespace tess::practice
