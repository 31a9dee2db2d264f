// The headless run: the assistant's controller against the practice
// table, whole games in virtual time.
#include "tools/practice/AutoPlayRun.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tess::practice {
namespace {

TEST(AutoPlayRun, PlaysAWholeFortyPieceGameTheSameWayEveryTime) {
    const AutoPlayOptions options{.seed = 2, .games = 1, .pieceCount = 40};
    std::ostringstream firstLog;
    const AutoPlayResult first = runAutoPlay(options, firstLog);
    ASSERT_TRUE(first.gameFound) << firstLog.str();
    EXPECT_EQ(first.counts.gamesFinished, 1);
    EXPECT_EQ(first.counts.correctDrops, 40);
    EXPECT_EQ(first.counts.wrongDrops, 0);
    // What the assistant's panes counted is what the table showed.
    EXPECT_EQ(first.assistant.games, 1);
    EXPECT_EQ(first.assistant.best, 400) << "the score read from the results card";
    EXPECT_EQ(first.assistant.tokens, first.counts.shownTotal);
    EXPECT_EQ(first.end, RunEnd::Games);

    std::ostringstream secondLog;
    const AutoPlayResult second = runAutoPlay(options, secondLog);
    EXPECT_EQ(second.virtualMs, first.virtualMs);
    EXPECT_EQ(second.presses, first.presses);
    EXPECT_EQ(second.captures, first.captures);
    EXPECT_EQ(secondLog.str(), firstLog.str());
}

} // namespace
} // namespace tess::practice
