#include "core/memory.h"
#include "dialogs/responses/text_field_dialog.h"
#include "drive/flowline_builder.h"
#include "engine/objects/runtime_object.h"
#include "platform/drawing/dc.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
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

// What an Event response awaits is kept whole or not at all. One whose properties have no room left tells the
// author so at OK, keeps its dialog open and gains nothing, where OK did nothing and told nothing.
TEST_F(ResponsePages, AnEventResponseWithoutRoomForWhatItAwaitsSaysSo) {
    play(
        "menu Insert/Probes/Probe Dot\ntype \\r\ninsert interaction Ask\ndrop map beside Ask\npress "
        "Event\npress OK\n"
        "type Done\\r");
    const IconId done = iconTitled("Done");
    ASSERT_TRUE(done);
    // A property of no meaning here fills the response's list up to a few bytes below its limit.
    constexpr auto kFiller = PropertyTag(60000);
    const size_t room = kSmallBlockLimit - iconPropList(done).size() - 16;
    ASSERT_EQ(iconPropSet(done, kFiller, Bytes(room, 'x')), Error::None);
    const Bytes before = copyOf(iconPropList(done));
    play("selecticon Done\nmenu Modify/Icon/Response\npress Event\nchoices Sender\nexpect Icon Probe Dot");
    // The page holds what was awaited: there is room for it there, though not in the response.
    play("doubleclickentry Event Name = clicked");
    EXPECT_EQ(valueOf("lastalert"), "");
    play("press OK");
    EXPECT_EQ(valueOf("lastalert"), "There is not enough memory available to save your changes.");
    EXPECT_EQ(valueOf("get Description"), "clicked(v, h) -- the dot was clicked") << "still open";
    play("press Cancel");
    EXPECT_EQ(copyOf(iconPropList(done)), before);
    EXPECT_TRUE(iconPropView(done, PropertyTag::EventSpriteSenders).empty());
}

}  // namespace
}  // namespace loom
