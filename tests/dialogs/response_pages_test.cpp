#include "dialogs/responses/text_field_dialog.h"
#include "drive/flowline_builder.h"
#include "engine/objects/runtime_object.h"
#include "platform/drawing/dc.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/selectors.h"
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

/// The columns of the sample that the field's preview draws, from its first to its last dark one.
std::pair<int, int> previewInk(IconId interaction, bool marker) {
    iconSetInfo(interaction, sel::kShowEntryMarker, marker);
    const Rect box{0, 0, 124, 92};
    const Bitmap preview(box.size());
    drawEntryFieldSample(OwnedDc(preview), interaction, box);
    std::pair ink{box.right, -1};
    for (int x = 0; x < box.right; ++x) {
        for (int y = 0; y < box.bottom; ++y) {
            if (preview.colorAt({x, y}).red() > 0x80) continue;
            ink = {std::min(ink.first, x), std::max(ink.second, x)};
        }
    }
    return ink;
}

// The sample text stands in the middle, and moves right to make room for the marker before it.
TEST_F(ResponsePages, TheFieldsPreviewMovesItsSampleRightForTheEntryMarker) {
    play("insert interaction Ask");
    const IconId ask = iconTitled("Ask");
    const auto [plainLeft, plainRight] = previewInk(ask, false);
    const auto [markedLeft, markedRight] = previewInk(ask, true);
    EXPECT_NEAR(plainLeft + plainRight, 124, 4);
    EXPECT_EQ(markedRight, plainRight + 10);
    EXPECT_LT(markedLeft, plainLeft);
}

}  // namespace
}  // namespace loom
