#include <gtest/gtest.h>

#include "engine/executors/media_sync.h"
#include "support/test_course.h"

namespace loom {
namespace {

// Ten levels nest; a media icon entered beyond them has none, and leaving it gives back none of the levels
// of those around it.
TEST(MediaSync, TenLevelsNestAndOneRefusedGivesNoneBack) {
    const TestCourse course;
    const IconId movie = TestCourse::add(IconType::Movie);
    exSyncNestingReset();
    for (int level = 0; level < 10; ++level) EXPECT_TRUE(exSyncPush()) << level;
    EXPECT_FALSE(exSyncPush());

    exSyncMediaEntered(movie);
    exSyncMediaLeft(movie);
    EXPECT_FALSE(exSyncPush()) << "the innermost level is still there";
    EXPECT_TRUE(exSyncPop());
    EXPECT_TRUE(exSyncPush());
    exSyncNestingReset();
}

}  // namespace
}  // namespace loom
