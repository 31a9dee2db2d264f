#include "solver/SolverState.h"

#include "solver/Engine.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace tess {

// Never destroyed: a worker that is still searching when the process ends
// must not run into destroyed state.
SolverState& solverState() {
    static SolverState* const state = new SolverState;
    return *state;
}

namespace {

// The one thread every search runs on, for the life of the process. A thread
// made and ended for each search costs a creation every move, and under wine
// a thread that ends while another one starts can deadlock on the loader's
// lock (seen once in about a hundred runs of the solver's service tests).
// Never destroyed, like the state: the thread still waits on it while the
// process ends.
class SearchThread {
  public:
    // Throws when the thread cannot be made (std::system_error) or there is
    // no memory for the work (std::bad_alloc); the work is then not queued.
    void post(std::function<void()> body) {
        const std::lock_guard lock(mutex_);
        if (!started_) {
            std::thread([this] { run(); }).detach();
            started_ = true;
        }
        work_.push_back(std::move(body));
        wake_.notify_one();
    }

  private:
    [[noreturn]] void run() {
        for (;;) {
            std::function<void()> body;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !work_.empty(); });
                body = std::move(work_.front());
                work_.pop_front();
            }
            body();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool started_ = false;
};

} // namespace

bool launchOnSearchThread(std::function<void()> body) {
    static SearchThread* const thread = new SearchThread;
    // No thread and no memory alike mean no worker; the caller then has no
    // move, not a crash.
    try {
        thread->post(std::move(body));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void resetSolverState() {
    Engine::waitForWorker();
    SolverState& s = solverState();
    s.seenPieces.clear();
    s.slotCentres.clear();
    s.boardQueue.clear();
    s.pieceCount = 40;
    s.columns = 5;
    s.rows = 8;
    s.resolveRequested = false;

    s.currentMove.setTo({-1, -1});
    s.currentMove.setFrom({-1, -1});
    s.solverRunning = false;
    s.solverPieces.clear();
    s.solverScreenState.clear();
    s.solverSlots.clear();
    s.lastSolvedPieces.clear();
    s.lastSolvedState.clear();
    s.launchWorker = launchOnSearchThread;

    s.solvedGrid.clear();
    s.solvedPieceCount = -1;
    s.searchDepth = -1;
    s.bestDepth = 0;
    s.bestScore = 0;
    s.searchCells = 0;
    s.searchColumns = 0;
    s.searchRows = 0;
    s.referenceSearch = false;
    s.searchLimits = SearchLimits{};
    s.lastSearchCutShort = false;
    s.searchStarting = nullptr;
}

} // namespace tess
