/*
 * Puts objects on the presentation through direct engine calls and checks what the engine then
 * reports: the order from back to front, the system variables, the focus and the pixels drawn. The
 * fixture opens the presentation window, and its helpers supply either plain boxes named by their
 * icon titles or a text with one hot word. Tests that compare pixels call exUpdateScreen after
 * changing objects directly, because the comparison reads what has been drawn. Followed links are
 * counted through a presentation hook, which ties the text tests to the fixture's counter.
 */
#include "engine/executors/content_object.h"
#include "engine/executors/display_icon.h"
#include "engine/objects/drawing_picture.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/objects/runtime_text.h"
#include "engine/objects/saved_objects.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/presentation/host.h"
#include "engine/presentation/object_focus.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"
#include "platform/base/scope.h"
#include "support/presentation_test.h"
#include "support/test_text.h"
#include "text/display/text_reformatting.h"
#include "text/layout/text_geometry.h"

namespace loom {
namespace {

// The boxes of showBox share this square, so they differ in rank alone and a point such as {20,
// 20} lies inside each of them.
constexpr Rect kBox{10, 10, 60, 60};

class RuntimeObjects : public PresentationTest {
protected:
    RuntimeObjects() { play("menu Window/Presentation"); }

    // Makes a fresh icon for each call and creates its content object directly, without displaying
    // the icon. The object is marked erasable by hand, so a test of automatic erasing has to clear
    // the flag on whatever it wants protected.
    static IconId showBox(std::string_view title, int layer, ScreenLayer mode = ScreenLayer::Middle) {
        const IconId icon = TestCourse::add(IconType::Display, title);
        exTrailer(*exObjectCreate(colorBox(kBox, kRed), ObjectKind::Graphic, icon, ObjectNumber::Content,
                                  mode, layer))
            ->erasable = true;
        return icon;
    }

    /// The titles, from the back to the front.
    static std::string stack() {
        // The titles are joined without a separator, so a test needs titles that stay
        // distinguishable when run together, such as "a" and "b" giving "ab".
        std::string titles;
        exForEachObjectUp(
            [&](DisplayObject&, EngineTrailer& trailer) { titles += iconGetTitle(trailer.icon); });
        return titles;
    }

    /// Shows "one two\rthree", of which "two" is hot text.
    RuntimeText& showHotText(HotTextTrigger trigger, bool highlights = false) {
        TextStyle hot;
        txtStyleSetInteractivity(hot, trigger);
        if (highlights) txtStyleSetAutoHighlight(hot);
        OwnedText text = sampleText("one two\rthree");
        // Positions count from 0 and the end is exclusive: "one " takes 0 to 3, "two" 4 to 6, the
        // line break 7, and "three" starts at 8. So {4, 7} is exactly "two", position 1 lies in
        // "one" and position 9 in "three".
        textObjAddItem(*text, {{4, 7}, txtStyleShared(hot, TextStyleKind::Local, kCourseFile).number()});
        textObjMarkRunsStale(*text);
        const IconId icon = addDisplay("Text", {std::make_shared<TextDisplayObject>(std::move(text))});
        exDisplayIcon(icon);
        // Counts the call and answers true, so the text is told that its link was followed.
        presentationHooks().followTextLink = [this](TextObject&, IconId, int) { return ++followed > 0; };
        // The reference is borrowed from the first member of the object on display. It must not be
        // used once that object has been erased or rebuilt.
        return dynamic_cast<RuntimeText&>((*exFindObject(icon)->members())[0]);
    }

    static Point on(RuntimeText& text, int position) {
        return textObjPointFromPos(text.text(), position).center() + Point{2, 0};
    }

    // Starts at 0 in each test, since the framework constructs a new fixture for every one.
    int followed = 0;
};

TEST_F(RuntimeObjects, StackByLayerAndRestack) {
    const IconId a = showBox("a", 3);
    const IconId b = showBox("b", 2);
    showBox("c", 2);
    showBox("d", -1);
    // Within layer 2 the later object, "c", lies in front of "b"; the other two are placed by
    // their layers, -1 and 3.
    EXPECT_EQ(stack(), "dbca");
    // Icon "a" already has a content object, so a second one with the same object number is
    // refused with null.
    EXPECT_FALSE(exObjectCreate(colorBox(kBox, kRed), ObjectKind::Graphic, a, ObjectNumber::Content, {}, 0));

    // The moves build on each other. Setting layer 2 again plainly leaves "b" where it is, while
    // ForceFront takes it past "c" in the same layer. Layer -5 sinks it below "d" at -1. Rising
    // from there to 2 with BackIfRising puts it behind "c", and a plain move to 3 puts it in front
    // of "a", which was there first.
    const std::tuple<int, Restack, const char*> moves[] = {{2, Restack::Plain, "dbca"},
                                                           {2, Restack::ForceFront, "dcba"},
                                                           {-5, Restack::Plain, "bdca"},
                                                           {2, Restack::BackIfRising, "dbca"},
                                                           {3, Restack::Plain, "dcab"}};
    for (const auto& [layer, how, order] : moves) {
        exObjectSetLayer(b, ObjectNumber::Content, layer, how);
        EXPECT_EQ(stack(), order);
    }
}

/// An expression that reads an object's layer hears of it as soon as the object appears or changes layer.
TEST_F(RuntimeObjects, LiveExpressionsFollowTheLayerOfAnObject) {
    std::vector<int32_t> heard;
    setTriggerHandler(TriggerKind::Motion,
                      [&](IconId, PropertyTag, Value& value, int32_t) { heard.push_back(value.integer()); });
    // The handler holds a reference to the local vector, so it has to be removed before the vector
    // goes, even when an assertion ends the test early.
    const ScopeExit unset([] { setTriggerHandler(TriggerKind::Motion, {}); });
    const IconId reader = TestCourse::add(IconType::Calc, "reader");
    const IconId box = TestCourse::add(IconType::Display, "box");
    ASSERT_EQ(exStoreExpression(reader, PropertyTag::FirstObjectExpression, R"(Layer@"box")"), Error::None);
    // Tracking starts while "box" has no object yet, so the first value heard must come from the
    // creation below.
    ASSERT_TRUE(exTrackAddFromProperty(TriggerKind::Motion, reader, PropertyTag::FirstObjectExpression));

    exObjectCreate(colorBox(kBox, kRed), ObjectKind::Graphic, box, ObjectNumber::Content, {}, 2);
    exTrackUpdate();
    for (const auto& [layer, how] : {std::pair(4, Restack::Plain), std::pair(4, Restack::ForceFront),
                                     std::pair(1, Restack::BackIfRising)}) {
        exObjectSetLayer(box, ObjectNumber::Content, layer, how);
        exTrackUpdate();
    }
    // Three layer calls give only two further values: ForceFront at layer 4 changes the rank but
    // not the layer, and an unchanged value is not reported again.
    EXPECT_EQ(heard, (std::vector<int32_t>{2, 4, 1}));
}

TEST_F(RuntimeObjects, HitTestsWalkDownAndSetObjectOver) {
    // Created first and with the lowest layer number, yet met first below: the screen layer
    // outranks the layer number.
    showBox("top", 0, ScreenLayer::Top);
    showBox("low", 1);
    showBox("high", 2);
    std::string met;
    // Passing the last hit continues the search beneath it. Each call also sets ObjectOver, and
    // the final one, which finds nothing, resets ObjectOverID to 0.
    for (DisplayObject* hit = exObjectAtPoint({20, 20}); hit; hit = exObjectAtPoint({20, 20}, hit)) {
        met += std::string(exVarGet(SysVar::ObjectOver).text()) + ' ';
    }
    EXPECT_EQ(met, "top high low ");
    EXPECT_EQ(exVarGet(SysVar::ObjectOverID).integer(), 0);
}

TEST_F(RuntimeObjects, AutomaticErasingSparesWhatIsProtectedOrOutOfRange) {
    int sequence = 0;
    for (const char* title : {"a", "b", "c", "d"}) {
        ++sequence;
        EngineTrailer& trailer = *exTrailer(*exFindObject(showBox(title, sequence)));
        trailer.sequence = sequence;
        // Sequence and layer both run from 1 to 4, and "b", the second, is the one protected from
        // automatic erasing.
        trailer.erasable = sequence != 2;
    }
    // Both ends of the range count. "b" at 2 is spared by its flag, "c" at 3 goes, and "a" and "d"
    // lie outside.
    exEraseSequenceRange(2, 3);
    EXPECT_EQ(stack(), "abd");
    // "a" on layer 1 goes, "b" on layer 2 is again protected, and "d" on layer 4 is not below 3.
    exEraseBelowLayer(3);
    EXPECT_EQ(stack(), "bd");
}

TEST_F(RuntimeObjects, TheFocusStaysWhenRefusedAndGoesWithItsObject) {
    struct Field : DisplayObject {
        // Answering true accepts the focus. The plain box beside it does not, which gives the test
        // one object of each sort under the same icon.
        bool setFocused(bool, Dc) override { return true; }
    };
    const IconId box = showBox("box", 0);
    exObjectCreate(std::make_shared<Field>(), ObjectKind::EntryField, box, ObjectNumber::EntryField, {}, 0);
    EXPECT_TRUE(exSetFocusObject(box, ObjectNumber::EntryField));
    EXPECT_FALSE(exSetFocusObject(box, ObjectNumber::Content));
    EXPECT_EQ(exFocusObject().object, raw(ObjectNumber::EntryField));
    exObjectErase(box, ObjectNumber::EntryField);
    EXPECT_FALSE(exFocusObject().icon);
}

TEST_F(RuntimeObjects, ComeBackFromTheStateUnlessItIsDamaged) {
    showHotText(HotTextTrigger::Click);
    DrawingPicture& picture =
        *exFuncPictureGet(TestCourse::add(IconType::Calc, "Draw"), ScreenLayer::Background, 0);
    const DisplayObjectPtr shape = colorBox({100, 100, 150, 150}, kBlue);
    // The shape is appended straight to the member list, so its layers, the picture's bounds and
    // the repainting are all seen to by hand here.
    shape->layers = picture.layers;
    picture.members()->append(shape);
    picture.updateBounds();
    picture.repaint();
    exUpdateScreen();
    ASSERT_EQ(colorAt({120, 120}), kBlue);
    const Bitmap before = shown();
    const SavedObjects saved = *exSaveObjects();
    exResetInteractionState();
    exUpdateScreen();

    SavedObjects outside = saved;
    // Overwrites a number in the index with the position of the last data byte. The restore has to
    // report damage instead of reading on from there.
    writeAt(outside.index, 8).u32(outside.data.size() - 1);
    EXPECT_EQ(exRestoreObjects(outside), Error::DamagedFile);
    SavedObjects cut = saved;
    cut.list.pop_back();
    EXPECT_EQ(exRestoreObjects(cut), Error::DamagedFile);
    // Both refusals leave the stack empty, so no object of a damaged state stays behind half
    // restored.
    EXPECT_EQ(stack(), "");

    ASSERT_EQ(exRestoreObjects(saved), Error::None);
    // Redraws everything from the restored objects, so that the comparison with the earlier bitmap
    // does not pass on leftover pixels.
    exInvalidateAll();
    exUpdateScreen();
    EXPECT_EQ(stack(), "TextDraw");
    EXPECT_TRUE(samePixels(shown(), before));
}

TEST_F(RuntimeObjects, AShapeErasedFromTheDrawingPictureLeavesItsList) {
    DrawingPicture& picture =
        *exFuncPictureGet(TestCourse::add(IconType::Calc, "Draw"), ScreenLayer::Background, 0);
    const DisplayObjectPtr gone = colorBox({100, 100, 150, 150}, kBlue);
    picture.add(gone);
    picture.add(colorBox({200, 100, 250, 150}, kRed));
    exUpdateScreen();
    // As user code deletes its object.
    picture.invalidateRect(gone->bounds());
    // The test still holds a pointer to the shape, so it is erase() that takes it off the list,
    // not its destruction.
    gone->erase();
    exUpdateScreen();
    EXPECT_EQ(picture.members()->size(), 1u);
    EXPECT_EQ(colorAt({120, 120}), kWhite);
    // A shape drawn afterwards is new to the picture, however many went before it.
    picture.add(colorBox({300, 100, 350, 150}, kBlue));
    exUpdateScreen();
    EXPECT_EQ(colorAt({220, 120}), kRed);
    EXPECT_EQ(colorAt({320, 120}), kBlue);
}

TEST_F(RuntimeObjects, ADragIsUndoneAndRedoneWhileItsObjectLives) {
    const IconId icon = addDisplay("Box", {colorBox(kBox, kRed)});
    exDisplayIcon(icon);
    const Point home = *exObjectCenter(icon);
    exContentMove(*exFindObject(icon), {200, 200});
    simRememberMovedObject(*exFindObject(icon));
    // Each call swaps the remembered places: the first takes the drag back, the second carries it
    // out again.
    simShowSelectedObject();
    EXPECT_EQ(exObjectCenter(icon), home);
    simShowSelectedObject();
    EXPECT_EQ(colorAt({200, 200}), kRed);
    EXPECT_EQ(colorAt(home), kWhite);

    // Displaying the icon anew makes another object, and what was remembered for the erased one no
    // longer counts.
    exObjectErase(icon);
    exDisplayIcon(icon);
    EXPECT_FALSE(simSelectedObjectValid());

    // As the editor of a paused run takes a drag back: the picture goes back, and so does its place.
    DisplayObject& shown = *exFindObject(icon);
    const Point before = rectCenter(shown.bounds());
    std::optional<GeometryUndo> undo;
    // The callback receives the geometry to go back to. It must have run by the time the undo is
    // dereferenced, after changeEnded.
    shown.beginChange([&](GeometryUndo taken) { undo = std::move(taken); });
    exContentMove(shown, {60, 250});
    shown.changeEnded();
    shown.restoreGeometry(*undo);
    exUpdateScreen();
    EXPECT_EQ(colorAt(before), kRed);
    EXPECT_EQ(colorAt({60, 250}), kWhite);
    // The new object is placed from what is stored, which shows that the undo reached the stored
    // place and not just the picture.
    exObjectErase(icon);
    exDisplayIcon(icon);
    EXPECT_EQ(exObjectCenter(icon), before) << "the stored place";
}

TEST_F(RuntimeObjects, AReformattedDisplayKeepsItsPlaceAndRank) {
    // Only the icon is kept, because reformatting replaces the display object that the text
    // belongs to.
    const IconId icon = showHotText(HotTextTrigger::Click).icon();
    showBox("box", 0);
    exContentMove(*exFindObject(icon), {300, 200});
    const DisplayObjectId before = exFindObject(icon)->id();
    EXPECT_TRUE(wordwrapIcons(std::array{icon}, {}));
    EXPECT_NE(exFindObject(icon)->id(), before);
    EXPECT_EQ(exObjectCenter(icon), (Point{300, 200}));
    // The rebuilt text is newer than the box but still lies behind it, so it took over the old
    // rank.
    EXPECT_EQ(stack(), "Textbox");
}

TEST_F(RuntimeObjects, ClicksOnTextSetTheVariablesAndFollowOnlyTheirOwnTrigger) {
    RuntimeText& text = showHotText(HotTextTrigger::DoubleClick);
    text.mouseDown({on(text, 9)});
    EXPECT_EQ(exVarGet(SysVar::LineClicked).integer(), 2);
    EXPECT_EQ(exVarGet(SysVar::LastWordClicked).text(), "three");

    EXPECT_FALSE(text.mouseDown({on(text, 5)}));
    // The second field marks a double click. The single click before it returned false and
    // followed nothing, so the count is 1.
    EXPECT_TRUE(text.mouseDown({on(text, 5), true}));
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(exVarGet(SysVar::HotTextClicked).text(), "two");

    // A word longer than the variable takes is cut to its first 410 bytes.
    const IconId icon =
        addDisplay("Long", {std::make_shared<TextDisplayObject>(sampleText(std::string(500, 'w')))});
    exDisplayIcon(icon);
    auto& longWord = dynamic_cast<RuntimeText&>((*exFindObject(icon)->members())[0]);
    longWord.mouseDown({on(longWord, 1)});
    EXPECT_EQ(exVarGet(SysVar::WordClicked).text(), std::string(410, 'w'));
}

TEST_F(RuntimeObjects, HighlightedHotTextIsFollowedOnlyWhenReleasedInside) {
    RuntimeText& text = showHotText(HotTextTrigger::Click, true);
    const Bitmap plain = shown();
    // The release outside comes first on purpose: the counter must still be 0 there, and 1 after
    // the release on the word.
    for (const int releasedAt : {1, 5}) {
        text.mouseDown({on(text, 5)});
        EXPECT_FALSE(samePixels(shown(), plain));
        text.mouseUp({on(text, releasedAt)});
        EXPECT_TRUE(samePixels(shown(), plain));
        EXPECT_EQ(followed, releasedAt == 5);
    }
}

TEST_F(RuntimeObjects, HotTextUnderThePointerFiresOnceForEachVisit) {
    RuntimeText& text = showHotText(HotTextTrigger::CursorWithin);
    // Positions 4, 5 and 6 are one visit to "two"; 1 leaves it and the last 5 enters it again,
    // which makes two.
    for (const int position : {4, 5, 6, 1, 5}) {
        exHotTextHoverReset();
        text.pointerOver(on(text, position));
        exHotTextHoverEnd();
    }
    EXPECT_EQ(followed, 2);
}

TEST_F(RuntimeObjects, FoundWordsAreMarkedAndUnmarked) {
    RuntimeText& text = showHotText(HotTextTrigger::Click);
    const auto marked = [&](std::vector<std::string> words) {
        // The words are captured by value, because the hook stays installed after this call has
        // returned.
        presentationHooks().searchHits = [words](IconId) { return SearchHits{kGreen, words, {}}; };
        text.markSearchHits();
        std::string found;
        for (const TextItem& item : text.text().items) {
            if (item.kind == TextItemKind::Mark) found += textObjGetText(text.text(), item.range);
        }
        return found;
    };
    // The star stands for the rest of a word and case is ignored, so "T*" finds both "two" and
    // "three".
    EXPECT_EQ(marked({"T*"}), "twothree");
    // "on" does not match inside "one": a hit has to be a whole word, or a whole phrase such as
    // "one two".
    EXPECT_EQ(marked({"on", "one two"}), "one two");
    EXPECT_EQ(marked({}), "");
}

}  // namespace
}  // namespace loom
