#include "drive/flowline_builder.h"
#include "engine/objects/runtime_object.h"
#include "support/application_test.h"

namespace loom {
namespace {

using ResponsePages = ApplicationTest;

/// The learner types into the interaction's field, and so the author sees it while the pattern is edited.
TEST_F(ResponsePages, ATextEntryResponseShowsItsInteractionsField) {
    play("build\n interaction Ask\n  map Answer on=text\n.\nselecticon Answer\nmenu Modify/Icon/Response");
    EXPECT_TRUE(exFindObject(iconTitled("Ask"), ObjectNumber::EntryField));
    play("press Cancel");
}

}  // namespace
}  // namespace loom
