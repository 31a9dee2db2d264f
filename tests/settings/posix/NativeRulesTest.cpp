/*
 * Checks by address that a POSIX build selects kPosixPathRules, and that combinePath collapses
 * doubled slashes.
 */
#include "settings/Paths.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(CombinePath, TheBuildUsesThisPlatformsRules) {
    EXPECT_EQ(&nativePathRules(), &kPosixPathRules);
    EXPECT_EQ(combinePath("/a//b", "c.wav"), "/a/b/c.wav");
}

} // namespace
} // namespace tess
