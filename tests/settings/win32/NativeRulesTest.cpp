/*
 * Checks by address that a Windows build selects kWindowsPathRules.
 */
#include "settings/Paths.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(CombinePath, TheBuildUsesThisPlatformsRules) {
    EXPECT_EQ(&nativePathRules(), &kWindowsPathRules);
}

} // namespace
} // namespace tess
