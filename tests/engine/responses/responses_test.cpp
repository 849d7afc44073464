// What the scenarios in tests/scenarios/responses cannot reach.

#include "buttons/button_images.h"
#include "buttons/button_links.h"
#include "buttons/button_store.h"
#include "core/containers/tag_list.h"
#include "core/input/key_names.h"
#include "drive/flowline_builder.h"
#include "engine/controls/entry_fields.h"
#include "engine/input/hot_keys.h"
#include "engine/input/key_input.h"
#include "engine/input/time_out.h"
#include "engine/kernel/run_table.h"
#include "engine/motion/dragging.h"
#include "engine/objects/runtime_object.h"
#include "engine/responses/judging.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/run/module_table.h"
#include "engine/state/state_slots.h"
#include "graphics/ui_fonts.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "support/test_screen.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom {
namespace {

using Responses = ApplicationTest;

// What a module's save wrote, together with the slot that the descriptor names, so a test can read
// the record or put another in its place.
struct SavedModule {
    Bytes descriptor;
    StateSlot slot = StateSlot::None;
};

/// Its descriptor holds a handle, stored as 0, and then the number of its record.
SavedModule saveBehindHandle(RuntimeModule& module) {
    ByteWriter descriptor;
    EXPECT_EQ(module.save(descriptor), Error::None);
    // The size announced by the module has to agree with what it writes.
    EXPECT_EQ(descriptor.size(), module.descriptorSize());
    ByteReader fields(descriptor.view());
    EXPECT_EQ(fields.u32(), 0u) << "the handle";
    // The slot is read before take() hands the bytes over, since the reader looks into the
    // writer's own buffer.
    const StateSlot slot = StateSlot(fields.u16());
    return {descriptor.take(), slot};
}

TEST(HotKeys, AreReadFromTheirText) {
    const KeyCode f5 = keyTextToCode("F5");
    // Bars separate keys, and spaces around them do not count. Two hyphens start a remark, so
    // "b|c" after them is ignored. A backslash makes the next character an ordinary one; a bare
    // question mark means any key. Unknown names and empty pieces are skipped, so
    // "Ctrl+F5|nonsense|" gives one key.
    const std::pair<std::string_view, std::vector<KeyCode>> cases[] = {
        {"a|B", {'a', 'B'}}, {"a | F5 -- or b|c", {'a', f5}},        {R"(\||\?|\-)", {'|', '?', '-'}},
        {"?", {kAnyKey}},    {"Ctrl+F5|nonsense|", {kKeyCtrl | f5}}, {"", {}},
    };
    for (const auto& [text, keys] : cases) EXPECT_EQ(exKeysOfText(text), keys) << text;
}

TEST(DragConstraints, HoldTheCentreToAnAreaOrAPath) {
    DragConstraint constraint{.offset = {5, 5}, .area = {10, 10, 50, 50}};
    // Without a kind the offset alone applies: {0, 90} becomes {5, 95}.
    EXPECT_EQ(exDragConstrain(constraint, {0, 90}), (Point{5, 95}));
    constraint.kind = DragConstraint::Kind::InArea;
    // The shifted point {5, 95} is pulled to the nearest edge on each axis, x up to 10 and y down
    // to 50.
    EXPECT_EQ(exDragConstrain(constraint, {0, 90}), (Point{10, 50}));

    constraint.kind = DragConstraint::Kind::OnPath;
    curveInsertPoint(constraint.path, 1, {0, 0}, false);
    curveInsertPoint(constraint.path, 2, {100, 0}, false);
    // The path has to be recalculated after its points are inserted and before anything is
    // constrained to it.
    curveRecalc(constraint.path);
    // With the offset the point is {50, 35}, and the nearest place on the line from {0, 0} to
    // {100, 0} is {50, 0}.
    EXPECT_EQ(exDragConstrain(constraint, {45, 30}), (Point{50, 0}));
    EXPECT_FALSE(constraint.atEnd);
    // {205, 5} lies beyond the path, so it stops at the last point, which sets atEnd.
    EXPECT_EQ(exDragConstrain(constraint, {200, 0}), (Point{100, 0}));
    EXPECT_TRUE(constraint.atEnd);
}

TEST_F(Responses, PerpetualResponsesAreStoredAsIconNumbersBehindTheSetsHandle) {
    play(R"(build
  interaction Tools
    mark Help on=button perpetual flow=return
    mark Index on=menu perpetual flow=return
  interaction Ask
    mark Hint on=button
.
restart
window Presentation Window
)");
    const std::vector<IconId> perpetual = exPerpetualResponses();
    // "Hint" is an ordinary response and is not in the set.
    ASSERT_EQ(perpetual.size(), 2u);
    RuntimeModule& module = responsesModule();
    const StateSlot slot = saveBehindHandle(module).slot;
    // The record is a count followed by 16-bit icon numbers, in the order of the set.
    EXPECT_TRUE(*exSlotGet(slot) ==
                ByteWriter().u16(2).u16(perpetual[0].number()).u16(perpetual[1].number()).take());

    // The form that earlier runs stored: the number first, and whole icon ids.
    ASSERT_EQ(exSlotPut(slot, ByteWriter().u16(1).u32(perpetual[1].bits()).take()), Error::None);
    // Both descriptor forms take six bytes. This one has the slot number first and four zero bytes
    // after it, where the current one has the four zero handle bytes first.
    Bytes old = ByteWriter().u16(raw(slot)).zeros(4).take();
    ByteReader oldFields(old);
    ASSERT_EQ(module.restore(oldFields), Error::None);
    // Only "Index" is left, so restoring replaces the set instead of adding to it.
    EXPECT_EQ(exPerpetualResponses(), std::vector{perpetual[1]});
}

TEST_F(Responses, JudgingKeepsItsInputsAndWordSetsInATagListBehindTheListsHandle) {
    // Typing "red" matches one of the two words of "Both" and leaves the interaction waiting. The
    // click at 320, 330 then falls inside "Spot", whose flow goes on to the wait icon. That leaves
    // both an input and a set of matched words to be saved.
    play(R"(build
  file menubar=0
  interaction Ask
    mark Both on=text is="red"^Char(32)^"green" incremental
    map Spot on=spot area=300,300,360,360 flow=continue
      wait Hold key
.
restart
window Presentation Window
type red\r
click 320 330
position
expect Hold)");
    const IconId ask = iconTitled("Ask"), both = iconTitled("Both");
    RuntimeModule& module = judgingModule();
    const auto [descriptor, slot] = saveBehindHandle(module);
    const Bytes stored = exSlotGet(slot).valueOr({});
    const TagListView items(stored);
    ASSERT_TRUE(items.isWellFormed());
    // The input is filed under the number of its interaction. Its 52 bytes begin with the kind of
    // response, then 8 bytes skipped here, then the x and y of the click.
    ByteReader input(items.find(ask.number()));
    EXPECT_EQ(input.remaining(), 52u);
    EXPECT_EQ(input.i32(), raw(AttachKind::HotSpot));
    EXPECT_EQ(input.skip(8).i32(), 320);
    EXPECT_EQ(input.i32(), 330);
    // Word sets have their own item, filed under the interaction's number plus 0x4000. It is a tag
    // list in turn, keyed by the number of each response.
    const ByteView words = TagListView(items.find(ask.number() + 0x4000)).find(both.number());
    EXPECT_TRUE(Bytes(words.begin(), words.end()) == exMatchedWords(both).toBytes());
    EXPECT_EQ(exMatchedWords(both).count(), 1u) << "red";

    // Clears both kinds of memory first, so that what is found afterwards can only come from the
    // restore.
    exForgetInput(ask);
    exForgetMatchedWords(ask);
    ByteReader again(descriptor);
    ASSERT_EQ(module.restore(again), Error::None);
    ASSERT_TRUE(exStoredInput(ask));
    EXPECT_EQ(exStoredInput(ask)->click, Point(320, 330));
    EXPECT_EQ(exMatchedWords(both).count(), 1u);

    // A record of another size is none.
    TagList shorter;
    // 50 bytes instead of 52: the restore itself succeeds, but the input is dropped.
    ASSERT_TRUE(shorter.setItem(ask.number(), Bytes(50)));
    ASSERT_EQ(exSlotPut(slot, Bytes(shorter.bytes().begin(), shorter.bytes().end())), Error::None);
    ByteReader third(descriptor);
    ASSERT_EQ(module.restore(third), Error::None);
    EXPECT_FALSE(exStoredInput(ask));

    // The form that earlier runs stored: the number first, and counted items under whole icon ids.
    const Bytes earlier = ByteWriter()
                              .u16(1)
                              .u32(ask.bits())
                              .i32(raw(AttachKind::HotSpot))
                              .zeros(8)
                              .i32(10)
                              .i32(20)
                              .zeros(32)
                              .u16(0)
                              .take();
    // The input record inside this form has the same 52 bytes: 4 for the kind, 8 zeros, 4 each for
    // x and y, and 32 zeros. The click differs from the one above, so a leftover value would show.
    ASSERT_EQ(exSlotPut(slot, earlier), Error::None);
    // The slot number comes first here as well, with the four zero bytes behind it.
    Bytes old = ByteWriter().u16(raw(slot)).zeros(4).take();
    ByteReader oldFields(old);
    ASSERT_EQ(module.restore(oldFields), Error::None);
    ASSERT_TRUE(exStoredInput(ask));
    EXPECT_EQ(exStoredInput(ask)->click, Point(10, 20));
}

TEST_F(Responses, ARunThatIsQuitInsideAnInteractionResumesThere) {
    const std::string path = folder.hostPath("quiz.c6p");
    // The second save is made in the middle of the run, with "gre" typed but not entered and six
    // seconds of the ten-second limit gone.
    play(R"(build
  file resume menubar=0
  interaction Tools
    mark Help on=button perpetual flow=return area=400,20,480,44 keys=F2
    mark Index on=menu perpetual flow=return
  interaction Ask
    mark Both on=text is="red"^Char(32)^"green" incremental
    mark Hint on=button status=wrong
    mark Spot on=spot area=0,300,50,350 cursor=6
    mark Late on=time after=10 clock flow=exit
.
save )" + path +
         R"(
restart
window Presentation Window
push Hint
type red\r
type gre
wait 6000
save )" + path);
    // Starts the application afresh, so the rest of the test depends on what the file holds.
    restartApplication();
    // Typing "en" completes the saved "gre" to "green", which together with the earlier "red"
    // matches "Both". The tries are "Hint", "red" and "green", hence 3; "Help" belongs to "Tools"
    // and does not add to them. The time used before the save still counts: 6000 and 3500 ms stay
    // under ten seconds, so "Late" is missing from the first trace and comes only after another
    // 1000 ms.
    play("open " + path + R"(
position
expect Ask
buttons
expect Help Hint
menus
expect File: Quit Tools: Index
window Presentation Window
type en\r
key F2
move 20 320
cursor
expect 6
tries Ask
expect 3
eval TotalWrong
expect 1
wait 3500
trace
expect Hint Both Help
wait 1000
trace
expect Late)");
}

TEST_F(Responses, TheMatchCountStopsAndQueuedKeysAreBounded) {
    // "Once" answers the first try only, while "a" is matched by every key that gets through.
    play("build\n  interaction Ask\n    mark Once on=tries tries=1\n    map a on=key\n.\nrestart");
    for (int round = 0; round < 3; ++round) {
        // Presses as many keys as the queue has places for events. As a key takes several events,
        // the queue overflows in each round and the surplus is dropped.
        for (size_t i = 0; i < kKeyQueueSize; ++i) exPressKey('a');
        play("wait 100");
    }
    // The counter is one byte and stays at 255 instead of wrapping to 0. The tries of the
    // interaction go on counting past it.
    EXPECT_EQ(exRunEntry(iconTitled("a")).timesSelected, UINT8_MAX);
    // A key is three events, and the last that fits is a key-down.
    play("tries Ask\nexpect " + std::to_string(3 * (kKeyQueueSize / 3 + 1)) + "\ntrace\nexpect Once");
}

TEST_F(Responses, TheTimeOutCountsFromTheLastInputAndIsUsedUp) {
    play("build\n  wait Here click\n  mark Skipped\n  mark Away\n.\nrestart\nwindow Presentation Window");
    // The target is the last icon, so a plain continuation from "Here" would pass through
    // "Skipped" and show in the trace.
    exTimeOutSetTarget(iconTitled("Away"));
    exTimeOutSetLimit(2);
    // The limit is 2 seconds. Three seconds have passed at the first check, but only 1500 ms since
    // the pointer moved, so the piece still waits. Another 700 ms make 2200 and the jump happens.
    play("wait 1500\nmove 50 50\nwait 1500\nposition\nexpect Here\nwait 700\ntrace\nexpect Away");
    // Going off sets the limit back to 0, so it does not go off a second time by itself.
    EXPECT_EQ(exTimeOutLimit(), 0);
}

TEST_F(Responses, AWaitingInteractionFollowsTheAuthorsEdits) {
    play(R"(build
  file menubar=0
  interaction Ask
    mark go on=button perpetual flow=return if=0
    mark Stay on=button
.
restart
window Presentation Window)");
    const IconId response = iconTitled("go");
    // A response gets a place of its own even when the script names none, so the two buttons do
    // not cover each other.
    EXPECT_FALSE(iconGetResponseRect(response).intersects(iconGetResponseRect(iconTitled("Stay"))));

    // Changing the type while the interaction waits also resets options: the response stops being
    // perpetual and its branching goes from return to trying again.
    ansSetResponseType(response, AttachKind::TextEntry);
    EXPECT_FALSE(respIsPerpetual(response));
    EXPECT_EQ(ansGetOptions(response).branching, ResponseBranching::TryAgain);
    // The title serves as the expected answer, and "GO!" matches "go" because case and punctuation
    // are ignored.
    play("buttons\nexpect Stay\ntype GO!\\r\ntrace\nexpect go");

    // Only the announcement is sent; the icon itself is not deleted here. With its one text
    // response gone, the interaction has to take its entry field away.
    exBroadcastEvent({.kind = AuthoringChange::Kind::IconsRemoved, .removed = {response}});
    play("entry\nexpect nothing");
}

TEST_F(Responses, AnAreaOutlastsAChangeOfTypeThatHasOneToo) {
    play("build\n  interaction Ask\n    mark Spot on=spot area=20,20,120,120\n    mark Key on=key\n.");
    const IconId spot = iconTitled("Spot"), key = iconTitled("Key");
    // These three types all use an area, so the rectangle has to survive each change in turn and
    // not just the first.
    for (const AttachKind type : {AttachKind::TargetArea, AttachKind::Button, AttachKind::HotSpot}) {
        ansSetResponseType(spot, type);
        EXPECT_EQ(iconGetResponseRect(spot), Rect(20, 20, 120, 120)) << int(type);
    }
    // A key response has no area to keep, so it is given a new one, which must be neither empty
    // nor the same as the area of "Spot".
    ansSetResponseType(key, AttachKind::HotSpot);
    EXPECT_FALSE(iconGetResponseRect(key).empty());
    EXPECT_NE(iconGetResponseRect(key), iconGetResponseRect(spot));
}

TEST_F(Responses, AnEmptyFieldKeepsTheStyleThatTheAuthorGaveIt) {
    play("build\n  interaction Ask\n    map x on=text\n.\nrestart");
    // The size is set on the running field, and the next script restarts the piece, so it has to
    // come back from what was stored.
    exEntryTextTarget().setFontSize(36);
    // The two Backspaces leave the field empty before "c" is typed. That is the moment when a
    // style held only by the characters would be lost.
    play(
        "restart\nwindow Presentation Window\ntype ab\nkey Backspace\nkey Backspace\ntype c\nentry\nexpect "
        "\"c\"");
    EXPECT_EQ(exEntryTextTarget().textStyle().size, 36);
    EXPECT_GT(exObjectRect(iconTitled("Ask"), ObjectNumber::EntryField)->height(), 36);

    // What would need a second line is refused.
    play("type WWWWWWWWWWWW");
    EXPECT_EQ(exEntryTextObject()->lineCount(), 1);
}

TEST_F(Responses, APausedFieldGoesToTheFrontOfItsLayer) {
    play(
        "build\n  interaction Ask layer=4\n    map x on=text\n  display Over\n.\nrestart\nwindow "
        "Presentation Window");
    const IconId ask = iconTitled("Ask");
    // Created later on the same layer 4, so it starts out in front of the entry field.
    exObjectCreate(colorBox({140, 140, 330, 180}, Color::hex(0xD03030)), ObjectKind::Graphic,
                   iconTitled("Over"), ObjectNumber::Content, ScreenLayer::Middle, 4);
    // The walk goes from back to front and overwrites the result each time, so the last icon left
    // is the frontmost. With no objects it would be an empty id.
    const auto frontmost = [] {
        IconId front;
        exForEachObjectUp([&](DisplayObject&, EngineTrailer& trailer) { front = trailer.icon; });
        return front;
    };
    ASSERT_NE(frontmost(), ask);
    exEntryFieldSetState(ask, false);
    EXPECT_EQ(frontmost(), ask);
    // Going to the front changes the rank within the layer, not the layer number.
    EXPECT_EQ(exTrailer(*exFindObject(ask, ObjectNumber::EntryField))->layer, 4);
}

TEST_F(Responses, ALetterThatTheDesktopHasComposedIsAKeyAsWell) {
    play("build\n  interaction Ask\n    mark é on=key\n    map x on=text\n.\nrestart");
    // The letter arrives as text, without a key press of its own, and still has to select the key
    // response.
    injectComposedText("é");
    play("wait 10");
    // No key response asks for this letter, so it goes on into the entry field.
    injectComposedText("ü");
    play("wait 10\nentry\nexpect \"ü\"\ntrace\nexpect é");
}

TEST_F(Responses, TheFileMenuQuitsThePiece) {
    // The choice is given before the menu is opened, because the command that opens it needs an
    // answer waiting.
    play(
        "build\n  interaction Ask\n    map x on=menu\n.\nrestart\nwindow Presentation Window\npopup "
        "Quit\npiecemenu File");
    // Quitting closes the presentation window, so there is none to be found.
    EXPECT_FALSE(simGetWindow());
}

TEST_F(Responses, AnEraseIconThatListsAMenuTakesItFromTheMenuBar) {
    play(R"(build
  interaction Tools
    mark Glossary on=menu perpetual flow=return
  display Box box=0,0,20,20
  wait Look click
  erase Tidy
  interaction Ask
    mark word on=text
.)");
    // Each entry names an icon and one of its objects. "Tools" is listed for its menu, and "Box"
    // goes without an object number.
    ASSERT_EQ(iconPropSetObjects(iconTitled("Tidy"), PropertyTag::EraseList,
                                 {{iconTitled("Tools"), int16_t(ObjectNumber::Menu)}, {iconTitled("Box")}}),
              Error::None);
    // The menu is perpetual, so it is still in the bar after the flow has left "Tools". The click
    // ends the wait and lets "Tidy" run, which removes both the menu and the box.
    play(
        "restart\nwindow Presentation Window\nmenus\nexpect File: Quit Tools: Glossary\nshown\nexpect Box\n"
        "click 200 200\nwait 50\n"
        "menus\nexpect File: Quit\nshown\nexpect nothing");
}

TEST_F(Responses, AMenuKeyWithoutModifiersTakesCtrl) {
    play(R"(build
  interaction Ask
    mark Letter on=menu keys=p
    mark Function on=menu keys=F5
    mark Shifted on=menu keys=Shift+F5
    mark Capital on=menu keys=Shift+p
    mark Tab on=menu keys=Tab
    mark Enter on=menu keys=Enter
.)");
    // A letter or a function key without modifiers gets Ctrl. Shift is enough for a function key,
    // but with a letter it would only type a capital, so Ctrl is added there too. Tab and Enter
    // stay as they are.
    const std::pair<std::string_view, KeyCode> cases[] = {
        {"Letter", kKeyCtrl | 'P'},
        {"Function", kKeyCtrl | keyTextToCode("F5")},
        {"Shifted", kKeyShift | keyTextToCode("F5")},
        {"Capital", kKeyCtrl | kKeyShift | 'P'},
        {"Tab", raw(VirtualKey::Tab)},
        {"Enter", raw(VirtualKey::Enter)},
    };
    for (const auto& [title, key] : cases)
        EXPECT_EQ(exKeysOfResponse(iconTitled(title)), std::vector{key}) << title;
}

TEST_F(Responses, AShownAreaIsHitOnItsFrameAndOnItsTitle) {
    play(
        "build\n  file menubar=0\n  interaction Ask\n    mark Spot on=spot "
        "area=20,20,220,120\n.\nrestart\nplay");
    DisplayObject* area = exFindObject(iconTitled("Spot"), ObjectNumber::Button);
    ASSERT_TRUE(area);
    // The lower end of the title, reckoned from the top of the area and the height of the label
    // font. Testing one pixel to either side of it holds for any font height.
    const int titleBottom = 20 + 11 + uiFontGet(UiFont::Label).height;
    EXPECT_EQ(area->hitTest({30, titleBottom - 1}), area);
    EXPECT_EQ(area->hitTest({30, titleBottom + 1}), nullptr);
    EXPECT_EQ(area->hitTest({120, 118}), area);
    // Inside the frame and below the title the area is open: the hit test gives null, so the area
    // does not claim that point.
    EXPECT_EQ(area->hitTest({120, 100}), nullptr);
}

TEST_F(Responses, AMenuItemIsNeverTakenForOneOfTheBarsOwn) {
    play("build\n  interaction Ask\n    mark Model on=menu\n.");
    std::vector<IconId> items;
    // Numbers that the bar's own items once had, and the last number that an icon can have.
    for (const uint16_t number : {30000, 30001, 30002, 32766}) {
        // The number is passed in explicitly, so that each item gets exactly the one under test.
        const IconId item = iconCreate(kCourseFile, IconType::Map, {}, number);
        ASSERT_FALSE(failed(iconCopyTo(iconTitled("Model"), item, IconCopy::Properties)));
        ASSERT_TRUE(iconSetTitle(item, "Item" + std::to_string(number)));
        iconLinkLast(item, iconTitled("Ask"));
        // Set after linking, once the item is a child of the interaction whose menu it belongs to.
        iconSetAttachKind(item, AttachKind::Menu);
        items.push_back(item);
    }
    play(
        "restart\nwindow Presentation Window\nmenus\nexpect File: Quit Ask: Model Item30000 Item30001 "
        "Item30002 Item32766");
    for (const IconId item : items) {
        play("popup " + iconGetTitle(item) + "\npiecemenu Ask");
        // An item mistaken for the bar's own Quit would close the window. The count after it shows
        // that the item's own response was selected, and just once.
        EXPECT_TRUE(simGetWindow()) << iconGetTitle(item);
        EXPECT_EQ(exRunEntry(item).timesSelected, 1) << iconGetTitle(item);
    }
}

TEST_F(Responses, ACustomButtonFollowsThePointerAndIsNotHitWhereItIsTransparent) {
    ButtonDefinition button{kCourseFile, buttonNewRecord()};
    for (const auto& [state, color] : {std::pair(ButtonState::Up, 0xFF0000),
                                       {ButtonState::Over, 0x00FF00},
                                       {ButtonState::Down, 0x0000FF}}) {
        // Only the left 30 of the 60 pixels are coloured and the rest stays white. White shows the
        // ground through, so x 120 lies on the visible half of the button and x 150 on the
        // transparent one.
        const Bitmap image({60, 20});
        image.fill(kWhite);
        fillRect(OwnedDc(image), {0, 0, 30, 20}, Color::hex(color));
        ASSERT_TRUE(buttonSetStateImage(button, state, image));
    }
    play(R"(build
  file menubar=0
  display Ground box=0,0,300,300 color=FFFF00
  interaction Ask
    mark Go on=button area=100,100,110,110
    mark Missed on=spot area=0,0,300,300
.)");
    buttonAssignToIcon(iconTitled("Go"), *buttonAdd(button));
    // The area given for "Go" is only 10 pixels wide, yet x 120 shows the button, so its size
    // comes from the image. The click at 150 passes through to "Missed" behind it. Each pixel
    // check at 120 then follows one pointer state: up, over, down, and up again once the pointer
    // has left.
    play(R"(restart
window Presentation Window
pixel 150 110
expect FFFF00
click 150 110
pixel 120 110
expect FF0000
move 120 110
pixel 120 110
expect 00FF00
mousedown
pixel 120 110
expect 0000FF
mouseup
move 200 200
pixel 120 110
expect FF0000
trace
expect Missed Go)");
}

}  // namespace
}  // namespace loom
