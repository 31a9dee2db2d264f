// The solver service: nextActions, its snapshots and the hand-over between
// the worker and the caller. These tests start threads, so they also run
// under ThreadSanitizer.
#include "solver/Engine.h"

#include "SolverTestPieces.h"
#include "solver/SolverState.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tess {
namespace {

using testing::flat;
using testing::join;
using testing::piece;

std::string stateWith(std::initializer_list<std::size_t> shown) {
    std::string state = emptyScreenState();
    for (std::size_t i : shown) {
        state[i] = 'X';
    }
    return state;
}

// Starts each worker on a real thread that waits at a gate until the test
// opens it, so that "while a worker runs" is a state the test controls.
struct GatedLauncher {
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> launches = std::make_shared<std::atomic<int>>(0);

    void install() {
        solverState().launchWorker = [gate = open, count = launches](std::function<void()> body) {
            ++*count;
            std::thread([gate, body = std::move(body)] {
                while (!gate->load(std::memory_order_acquire)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                body();
            }).detach();
            return true;
        };
    }
    void release() { open->store(true, std::memory_order_release); }
    void close() { open->store(false, std::memory_order_release); }
    int count() const { return launches->load(); }
};

class EngineService : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSolverState();
        for (std::int32_t k = 0; k < 40; ++k) {
            solverState().slotCentres.push_back({1000 + k, 2000 + k});
        }
    }
    void TearDown() override {
        gate.release();
        resetSolverState();
    }

    // The controller's way: ask, and while the worker runs ask again.
    ActionList askUntilIdle(const std::string& state) {
        ActionList actions = engine.nextActions(state);
        while (solverState().solverRunning.load(std::memory_order_acquire)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            actions = engine.nextActions(state);
        }
        return engine.nextActions(state);
    }

    const mainType corner = piece(flat(), join(1), flat(), join(2), 123, 45, true);
    GatedLauncher gate;
    Engine engine;
};

TEST_F(EngineService, ShownElementsComeFirst) {
    struct Case {
        std::string state;
        ActionList expected;
    };
    const Case cases[] = {
        {stateWith({3, 7}), {3}},
        {stateWith({0}), {0}},
        {stateWith({14}), {14}},
        // Positions 15 to 18 are not clickable elements: no click, and with no
        // pieces no move either.
        {stateWith({15, 16, 17, 18}), {}},
        // Too short a state string counts as '.' where it has no character.
        {"...", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        solverState().currentMove.setFrom({1, 2});
        solverState().currentMove.setTo({3, 4});
        solverState().lastSolvedState = "something";
        EXPECT_EQ(askUntilIdle(c.state), c.expected) << "'" << c.state << "'";
        if (!c.expected.empty()) {
            EXPECT_TRUE(solverState().lastSolvedState.empty());
            EXPECT_EQ(solverState().currentMove.from(), (Point{-1, -1}));
            EXPECT_EQ(solverState().currentMove.to(), (Point{-1, -1}));
        }
    }
}

TEST_F(EngineService, NoPiecesNoMove) {
    EXPECT_EQ(askUntilIdle(emptyScreenState()), ActionList{});
    EXPECT_EQ(solverState().currentMove.from(), (Point{-1, -1}));
    EXPECT_EQ(solverState().currentMove.to(), (Point{-1, -1}));
}

TEST_F(EngineService, TheBoardQueueGoesAheadOfTheSolver) {
    gate.install();
    solverState().seenPieces = {corner};
    solverState().boardQueue = {{5, 6}, {7, 8}, {9, 10}, {11, 12}};
    EXPECT_EQ(engine.nextActions(emptyScreenState()), (ActionList{kDragCurrentMove}));
    EXPECT_EQ(solverState().currentMove.from(), (Point{5, 6}));
    EXPECT_EQ(solverState().currentMove.to(), (Point{7, 8}));
    EXPECT_EQ(gate.count(), 0);
    EXPECT_FALSE(solverState().solverRunning.load());

    // A shown element still comes first.
    EXPECT_EQ(engine.nextActions(stateWith({2})), (ActionList{2}));
}

TEST_F(EngineService, WhileTheWorkerRunsNothingChangesUnderIt) {
    gate.install();
    solverState().seenPieces = {corner};
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_TRUE(solverState().solverRunning.load(std::memory_order_acquire));
    EXPECT_EQ(gate.count(), 1);

    // New pieces and a new state while it runs: no new snapshot, no second
    // worker, no move yet.
    solverState().seenPieces.push_back(piece(join(5), join(6), join(7), join(8)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.nextActions(stateWith({16})), ActionList{});
    }
    EXPECT_EQ(gate.count(), 1);
    EXPECT_EQ(solverState().solverPieces.size(), 1u);
    EXPECT_EQ(solverState().solverScreenState, emptyScreenState());

    gate.release();
    Engine::waitForWorker();
    EXPECT_EQ(solverState().currentMove.from(), (Point{123, 45}));
    EXPECT_EQ(solverState().currentMove.to(), (Point{1000, 2000}));

    // The next call sees the changes and starts the next solve; the search
    // itself comes from the cache only when the piece count is unchanged.
    gate.close();
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_EQ(gate.count(), 2);
    gate.release();
    Engine::waitForWorker();
    EXPECT_EQ(solverState().solvedPieceCount, 2);
}

TEST_F(EngineService, UnchangedInputsKeepTheMoveWithoutANewSolve) {
    gate.install();
    gate.release();
    solverState().seenPieces = {corner};
    EXPECT_EQ(askUntilIdle(emptyScreenState()), (ActionList{kDragCurrentMove}));
    EXPECT_EQ(gate.count(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.nextActions(emptyScreenState()), (ActionList{kDragCurrentMove}));
    }
    EXPECT_EQ(gate.count(), 1);

    // Edges are not part of the comparison; pick-up points and presence are.
    const std::string bottom = solverState().seenPieces[0].bottomEdge;
    solverState().seenPieces[0].bottomEdge = join(40);
    EXPECT_EQ(engine.nextActions(emptyScreenState()), (ActionList{kDragCurrentMove}));
    EXPECT_EQ(gate.count(), 1);
    solverState().seenPieces[0].bottomEdge = bottom;
    solverState().seenPieces[0].grabX = 124;
    EXPECT_EQ(askUntilIdle(emptyScreenState()), (ActionList{kDragCurrentMove}));
    EXPECT_EQ(gate.count(), 2);
    EXPECT_EQ(solverState().currentMove.from(), (Point{124, 45}));
}

TEST_F(EngineService, AResolveRequestIsUsedUpByTheNextCall) {
    gate.install();
    solverState().seenPieces = {corner};
    engine.nextActions(emptyScreenState());
    ASSERT_EQ(gate.count(), 1);

    // Confirmed while the worker runs: no second solve, and the request is gone.
    solverState().resolveRequested = true;
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_FALSE(solverState().resolveRequested);
    gate.release();
    EXPECT_EQ(askUntilIdle(emptyScreenState()), (ActionList{kDragCurrentMove}));
    EXPECT_EQ(gate.count(), 1);

    // Confirmed while idle: a new solve with the same inputs.
    gate.close();
    solverState().resolveRequested = true;
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_EQ(gate.count(), 2);
    EXPECT_FALSE(solverState().resolveRequested);
    gate.release();
    EXPECT_EQ(askUntilIdle(emptyScreenState()), (ActionList{kDragCurrentMove}));
}

TEST_F(EngineService, AWorkerThatCannotStartLeavesNoMoveAndIsTriedAgain) {
    int attempts = 0;
    solverState().launchWorker = [&attempts](std::function<void()>) {
        ++attempts;
        return false;
    };
    solverState().seenPieces = {corner};
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_FALSE(solverState().solverRunning.load());
    EXPECT_EQ(attempts, 1);

    // Same inputs: nothing changed, so no new attempt.
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_EQ(attempts, 1);

    solverState().seenPieces[0].grabY = 46;
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_EQ(attempts, 2);
}

TEST(SharedMoveTest, AMoveIsValidOnlyWithBothEnds) {
    struct Case {
        Point from;
        Point to;
        bool valid;
    };
    const Case cases[] = {
        {{10, 20}, {30, 40}, true},  {{0, 0}, {0, 0}, true},      {{-1, -1}, {30, 40}, false},
        {{10, -1}, {30, 40}, false}, {{10, 20}, {-1, -1}, false}, {{10, 20}, {30, -1}, false},
    };
    for (const Case& c : cases) {
        SharedMove move;
        move.setFrom(c.from);
        move.setTo(c.to);
        EXPECT_EQ(move.valid(), c.valid)
            << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y;
    }
}

TEST_F(EngineService, AWorkerThatRunsOutOfMemoryAtItsStartLeavesTheSolverUsable) {
    int attempts = 0;
    solverState().launchWorker = [&attempts](std::function<void()>) -> bool {
        ++attempts;
        throw std::bad_alloc();
    };
    solverState().seenPieces = {corner};
    EXPECT_EQ(engine.nextActions(emptyScreenState()), ActionList{});
    EXPECT_FALSE(solverState().solverRunning.load());

    // The next change starts a real worker, which finds the move (and the
    // engine's destructor does not wait for ever).
    solverState().launchWorker = launchOnSearchThread;
    solverState().seenPieces[0].grabY = 46;
    EXPECT_EQ(askUntilIdle(emptyScreenState()), (ActionList{kDragCurrentMove}));
    EXPECT_EQ(attempts, 1);
}

TEST_F(EngineService, ASearchThatThrowsEndsWithNoMoveAndTheNextChangeSolves) {
    // Whatever the search throws, on the worker's own thread: the process
    // lives on, the worker ends, no half move is left, and the next change
    // of the inputs searches again and finds the move.
    const std::function<void()> faults[] = {
        [] { throw std::bad_alloc(); },
        [] { throw std::runtime_error("search failed"); },
        [] { throw 42; },
    };
    for (const std::function<void()>& fault : faults) {
        SetUp(); // a fresh solver, so that no earlier answer is reused
        solverState().searchStarting = fault;
        solverState().seenPieces = {corner};
        EXPECT_EQ(askUntilIdle(emptyScreenState()), ActionList{});
        EXPECT_FALSE(solverState().currentMove.valid());

        solverState().searchStarting = nullptr;
        solverState().seenPieces[0].grabY = 46;
        EXPECT_EQ(askUntilIdle(emptyScreenState()), (ActionList{kDragCurrentMove}));
        EXPECT_EQ(solverState().currentMove.from(), (Point{123, 46}));
    }
}

TEST_F(EngineService, TheWorkerPublishesToThenFromThenIdle) {
    // Real detached workers, read the way the controller reads them: whenever
    // the caller sees the worker idle, the move it sees is complete.
    PieceList pieces = {corner, piece(flat(), join(3), join(2), join(4), 200, 50)};
    for (int round = 0; round < 20; ++round) {
        const bool secondPresent = round % 2 == 1;
        pieces[0].present = !secondPresent;
        pieces[1].present = secondPresent;
        pieces[1].grabX = 200 + round;
        solverState().seenPieces = pieces;
        const Point expectedFrom = secondPresent ? Point{200 + round, 50} : Point{123, 45};
        const Point expectedTo = secondPresent ? Point{1001, 2001} : Point{1000, 2000};
        engine.nextActions(emptyScreenState());
        while (solverState().solverRunning.load(std::memory_order_acquire)) {
            // `to` is published before `from`: a caller that sees a valid
            // `from` early also sees its `to`.
            if (solverState().currentMove.valid()) {
                EXPECT_EQ(solverState().currentMove.to(), expectedTo);
            }
            std::this_thread::yield();
        }
        EXPECT_EQ(solverState().currentMove.from(), expectedFrom);
        EXPECT_EQ(solverState().currentMove.to(), expectedTo);
        EXPECT_EQ(engine.nextActions(emptyScreenState()), (ActionList{kDragCurrentMove}));
    }
}

TEST_F(EngineService, TheBoardQueueMayWriteTheMoveWhileAWorkerRuns) {
    gate.install();
    solverState().seenPieces = {corner};
    engine.nextActions(emptyScreenState());
    ASSERT_TRUE(solverState().solverRunning.load());
    gate.release();
    // Both threads write currentMove now; the worker's move may win.
    solverState().boardQueue = {{5, 6}, {7, 8}};
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(engine.nextActions(emptyScreenState()), (ActionList{kDragCurrentMove}));
    }
    Engine::waitForWorker();
    const Point from = solverState().currentMove.from();
    EXPECT_TRUE(from == (Point{5, 6}) || from == (Point{123, 45}));
}

TEST_F(EngineService, DestroyingTheEngineWaitsForItsWorker) {
    gate.install();
    solverState().seenPieces = {corner};
    {
        Engine local;
        local.nextActions(emptyScreenState());
        ASSERT_TRUE(solverState().solverRunning.load());
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.release();
        });
        opener.detach();
    }
    EXPECT_FALSE(solverState().solverRunning.load(std::memory_order_acquire));
    EXPECT_EQ(solverState().currentMove.from(), (Point{123, 45}));
}

TEST(SearchThread, EverySearchRunsOnTheSameThreadBesideTheCallers) {
    // A thread made and ended per search costs a creation every move (and
    // under wine one that ends while another starts can deadlock); searches
    // posted one after another, even from two threads, run in turn on one.
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::thread::id> ranOn;
    const auto post = [&] {
        return launchOnSearchThread([&] {
            const std::lock_guard lock(mutex);
            ranOn.push_back(std::this_thread::get_id());
            done.notify_all();
        });
    };
    ASSERT_TRUE(post());
    ASSERT_TRUE(post());
    std::thread other([&] { EXPECT_TRUE(post()); });
    other.join();
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(30), [&] { return ranOn.size() == 3; }));
    EXPECT_NE(ranOn[0], std::this_thread::get_id());
    EXPECT_EQ(ranOn[1], ranOn[0]);
    EXPECT_EQ(ranOn[2], ranOn[0]);
}

} // namespace
} // namespace tess
