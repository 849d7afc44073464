/*
 * Calls spaceCheck without a course, after saving one, and with a huge second amount. Both
 * refusals raise the same NoRoom alert, so only the text tells a full disk from full memory.
 */
#include "storage/document/space_check.h"

#include "document_test.h"

namespace loom {
namespace {

using SpaceCheck = DocumentTest;

TEST_F(SpaceCheck, SaysWhetherTheDiskOrTheMemoryIsFull) {
    EXPECT_FALSE(spaceCheck(500, 500));
    EXPECT_EQ(alerts.lastText(), "The disk is full.  You must cancel the selected operation.");

    saveNew("a.c6p", "Title");
    EXPECT_TRUE(spaceCheck(500, 500));
    EXPECT_FALSE(spaceCheck(500, int64_t{1} << 50));
    EXPECT_EQ(alerts.lastText(), "The computer memory is full.  You must cancel the selected operation.");
    EXPECT_EQ(alerts.take(), (Alerts{Alert::NoRoom, Alert::NoRoom}));
}

}  // namespace
}  // namespace loom
