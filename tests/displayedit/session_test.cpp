/*
 * Plays scripted editing sessions on display icons and checks what is left in the editor, the
 * course file and the clipboard. Steps go in as text through `onPage` and `play`, while direct
 * calls set up what no script step does here, such as damaged records or a full property list.
 * Results are mostly compared through `objects()`, which lists kind, bounds and text in order and
 * puts a star before a selected object. Bounds are half open, so their right and bottom edges lie
 * one past the last pixel. The order of steps matters, since later steps build on the tool,
 * selection and clipboard that earlier ones left.
 */
#include "displayedit/commands/edit_commands.h"
#include "displayedit/commands/grid.h"
#include "displayedit/editor_fixture.h"
#include "displayedit/objects/attributes.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/display_storing.h"
#include "displayedit/tools/tool.h"
#include "displayedit/tools/tools.h"
#include "displayedit/typing/text_in_edit.h"
#include "engine/objects/runtime_object.h"
#include "graphics/dib/dib.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/display/shape_objects.h"
#include "platform/drawing/metafile.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/window.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "support/file_faults.h"
#include "support/pixel_art.h"
#include "support/sample_picture.h"
#include "support/test_course.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// The pixel under the release belongs to the box, so this drag gives the bounds 20 20 101 81, a
// size of 81 x 61 that many expectations below rest on.
const std::string kBox = "tool Rectangle\ndrag 20 20 100 80\n";

// The display is stored once and reopened, so the record taken here is the one that a needless
// write would replace.
TEST_F(EditorTest, AnUnchangedSessionWritesNothingAndSuspensionsNest) {
    onPage(kBox + "endedit\nedit Page");
    const RecordId stored = iconContentRecord(page);
    // Storing the box modified the course; the flag is cleared so that a change made by the clicks
    // or by suspending would show.
    fileSetModified(kCourseFile, false);
    onPage("click 300 300\nclick 20 40");

    // Two suspensions need two resumptions: after the first the editor still has no current icon,
    // and the second brings the page back.
    EXPECT_TRUE(dispEditSuspend() && dispEditSuspend() && dispEditResume());
    EXPECT_FALSE(dispEditCurrentIcon());
    EXPECT_TRUE(dispEditResume());
    EXPECT_EQ(dispEditCurrentIcon(), page);
    // With no suspension left to undo, resuming answers false.
    EXPECT_FALSE(dispEditResume());
    EXPECT_EQ(iconContentRecord(page), stored);
    EXPECT_FALSE(fileIsModified(kCourseFile));
}

TEST_F(EditorTest, SavingInTheMiddleOfTypingKeepsTextDefaultsAndGrid) {
    onPage(kBox + "key Space\nmenu View/Grid");
    tbApplyColour(Color::hex(0x800000), ColorRole::Fill);
    onPage("tool Text\nclick 30 200\ntype Hello");
    play("save " + folder.hostPath("a.c6p"));
    EXPECT_EQ(dispEditCurrentIcon(), page);

    // A new course must start without the grid and the fill, or the checks after reopening could
    // pass on settings left over from before.
    play("new");
    EXPECT_FALSE(tbIsOpen() || tbGetGrid() || tbGetDefaultAttributes().style.fillOn);
    play("open " + folder.hostPath("a.c6p") + "\nedit Page");
    // A text's bounds start 5 left of and 8 above the point clicked, so 30 200 becomes 25 192. The
    // star shows that the text was saved although its typing had not been ended.
    EXPECT_EQ(objects(), "*rect 20 20 101 81, *text 25 192 \"Hello\"");
    EXPECT_TRUE(tbGetGrid() && tbGetDefaultAttributes().style.fillOn);
    EXPECT_EQ(tbGetDefaultAttributes().style.fillColor, Color::hex(0x800000));
}

TEST_F(EditorTest, ADisplayThatCannotBeStoredStaysOpenWithItsExpressions) {
    // The first expression is stored with the display by `endedit`; the second, with its 200
    // characters, exists only in the open editor.
    onPage("tool Text\nclick 30 200\ntype {6 * 7}\nendedit\nedit Page\ntool Text\nclick 30 100\ntype {\"" +
           std::string(200, 'x') + "\"}\ntool Pointer");
    const std::string edited = objects();
    // Leaves the icon's properties no room for the second expression.
    Bytes filler(UINT16_MAX);
    while (failed(iconPropSet(page, PropertyTag::Old25, filler))) filler.resize(filler.size() - 50);
    // The filler shrank in steps of 50 bytes until it fitted, so the space left is far too small
    // for the second expression. This copy, filler included, is what the failed store must leave
    // untouched.
    const Bytes properties = iconPropListCopy(page);

    EXPECT_FALSE(dispEditEnd());
    EXPECT_EQ(objects(), edited);
    EXPECT_EQ(iconPropListCopy(page), properties);
    // A save without the display must not pass for one, or closing the course would lose it.
    EXPECT_EQ(fileSaveAs(kCourseFile, folder.ref("a.c6p")), Error::Cancelled);
    EXPECT_TRUE(fileIsModified(kCourseFile));

    // Once the filler is gone the same edits can be stored, which shows that the failure lost
    // nothing.
    ASSERT_EQ(iconPropDelete(page, PropertyTag::Old25), Error::None);
    // The comparison includes the stars, so the keys bring the selection of the reopened display
    // back to what it was in `edited`.
    play("endedit\nedit Page\nkey Space\nkey Tab\nkey Tab");
    EXPECT_EQ(objects(), edited);
}

TEST_F(EditorTest, AFailedWriteIsTriedAgainOrDiscardedWithItsExpressions) {
    onPage("tool Text\nclick 30 200\ntype {6 * 7}\nendedit");
    // Replaces the stored text by another at a different place and with another expression, so the
    // result tells which of the two versions survived.
    const std::string addText = "edit Page\nkey Delete\ntool Text\nclick 30 100\ntype {1 + 1}\ntool Pointer";
    FileFaults faults;

    play(addText);
    // The fault is set after the edits are played, so that it strikes while `endedit` stores the
    // display.
    faults.failAt(1);
    EXPECT_NE(play("answer Discard Changes\nendedit").find("Unable to close"), std::string::npos);
    // Discarding drops both the deletion and the new text. The value 42 shows that the old
    // expression {6 * 7} is still there to be calculated.
    EXPECT_EQ(valueOf("edit Page\nobjects"), "*text 25 192 \"42\"");

    play("endedit\nsave " + folder.hostPath("a.c6p") + '\n' + addText);
    faults.failAt(1);
    EXPECT_NE(play("answer Try Again\nendedit").find("Unable to close"), std::string::npos);
    // The second attempt stores the new version: a click at 30 100 puts the text at 25 92, and {1
    // + 1} shows as 2.
    EXPECT_EQ(valueOf("edit Page\nobjects"), "*text 25 92 \"2\"");
}

TEST_F(EditorTest, ADamagedDisplayIsNotOpenedAndStaysAsItIs) {
    onPage(kBox + "tool Text\nclick 30 200\ntype Hello\nendedit");
    const Bytes stored = *rmCopyRecord(iconContentRecord(page));
    std::optional<size_t> textAt;
    (void)pigParse(stored, [&](const PigRecord& record) {
        // The record's offset plus the size of its framing is where the text's own data starts;
        // its first four bytes are overwritten below.
        if (record.opcode == PigOpcode::Text) textAt = record.offset + pigFraming(PigOpcode::Text).size;
        return PigError::None;
    });
    ASSERT_TRUE(textAt);
    // A picture cut short, one whose text is of no version that can be read, and one with an indexed bitmap
    // but no colour table before it.
    Bytes cut = stored;
    cut.resize(cut.size() - 5);
    Bytes unreadableText = stored;
    writeAt(unreadableText, *textAt).u32(0xFFFFFFFF);
    PigWriter colourless;
    colourless.writeInline({ringDib(8), {}, {0, 0, 8, 8}, {30, 30, 38, 38}});
    const Bytes noColours = colourless.finish();

    // The damaged bytes go straight into the icon's record, past the editor. Opening must then
    // give an alert, leave neither display nor toolbox open, and keep the record byte for byte.
    for (const Bytes& damaged : {cut, unreadableText, noColours}) {
        ASSERT_EQ(rmPutRecord(iconContentRecord(page), RecordType::Picture, damaged), Error::None);
        const std::string told = play("openicon Page");
        EXPECT_NE(told.find("probably bad data"), std::string::npos) << told;
        EXPECT_FALSE(dispEditCurrentIcon() || tbIsOpen());
        EXPECT_EQ(*rmCopyRecord(iconContentRecord(page)), damaged);
    }
}

TEST_F(EditorTest, KindsThatNoToolMakesSurviveEditing) {
    play("endedit");
    // The picture is stored directly because the toolbox has no tools for some of its kinds.
    ASSERT_TRUE(dispEditStore(page, samplePicture(kCourseFile)));
    play("edit Page");
    const size_t count = tbEditedList().size();
    // Grouping first makes the drag move the objects together by 20, 20. The copy is taken after
    // the move, so the clipboard holds them at their new place.
    onPage("menu Modify/Group\ndrag 80 25 100 45\nmenu Edit/Copy\nmenu Modify/Ungroup");
    const size_t moved = lookUnselected();

    // Saving, starting a new course and opening the file again makes the display come from disk
    // and not from memory.
    play("endedit\nsave " + folder.hostPath("a.c6p") + "\nnew\nopen " + folder.hostPath("a.c6p") +
         "\nedit Page");
    EXPECT_EQ(tbEditedList().size(), count);
    EXPECT_EQ(lookUnselected(), moved);
    // Pasting into the emptied display must give the same look as before, now from the clipboard's
    // form of the objects.
    play("menu Edit/Select All\nkey Delete\nendedit\nedit Page\nmenu Edit/Paste");
    EXPECT_EQ(lookUnselected(), moved);
}

TEST_F(EditorTest, ALinkedDisplayCanOnlyBeMoved) {
    onPage(kBox + "menu Edit/Copy\nendedit");
    const IconId master = TestCourse::addTo(
        libraryRoot(fileKey(TestCourse::addLibraryAt(folder.ref("l.c6l")))), IconType::Display, "Master");
    // The master's own display is filled with the box through the ordinary editor before a linked
    // icon is made from it.
    ASSERT_TRUE(dispEditOpen(master));
    play("menu Edit/Paste\nendedit");
    const RecordId picture = iconContentRecord(master);
    const IconId linked = TestCourse::addLinked(master);

    ASSERT_TRUE(dispEditOpen(linked));
    EXPECT_FALSE(tbSelectTool(ToolId::Text));
    // The press is on the box's lower right corner, yet it moves the box instead of resizing it.
    // The distance is 10, 100, so the position goes from 20, 20 to 30, 120. The Delete key has no
    // effect.
    onPage("drag 101 81 111 181\nkey Delete\nendedit");
    EXPECT_EQ(iconContentRecord(master), picture);
    EXPECT_EQ(iconPropGetPoint(linked, PropertyTag::DisplayPosition), (Point{30, 120}));
    // The position belongs to the linked icon alone; on the master it would move the display
    // wherever else it is used.
    EXPECT_FALSE(iconPropHas(master, PropertyTag::DisplayPosition));
}

TEST_F(EditorTest, ObjectsTravelBetweenCoursesAndAsAnImage) {
    onPage(kBox +
           "tool Text\nclick 30 50\ntype {2 + 2}\ntool Pointer\nmenu Edit/Select All\nmenu Modify/Group\n"
           "menu Edit/Copy");
    // The text lies inside the box, so the group and its image have the box's size of 81 x 61.
    const Bytes image = clipboardData(ClipboardFormat::Dib).value_or(Bytes());
    ASSERT_TRUE(dibUnpack(image));
    EXPECT_EQ(dibUnpack(image)->header.pixelSize(), (Size{81, 61}));
    // The metafile of the copy stays in the program, and goes with the clipboard's contents.
    const std::optional<MetafilePicture> metafile =
        readMetafilePicture(clipboardData(ClipboardFormat::MetafilePicture).value_or(Bytes()));
    ASSERT_TRUE(metafile);
    EXPECT_EQ(metafile->size, (Size{81, 61}));
    const Bitmap played = whiteBitmap(metafile->size);
    ASSERT_TRUE(metafilePlay(OwnedDc(played), metafile->metafile, played.bounds()));
    const Bitmap drawn = dibToBitmap(*dibUnpack(image));
    // Its box is drawn, but not its text.
    EXPECT_EQ(played.colorAt({0, 0}), kBlack);
    EXPECT_EQ(drawn.colorAt({0, 0}), kBlack);
    // Leaving out the outermost pixels removes the box's outline, so that ink found inside can
    // come only from the text.
    const Rect text = inkBounds(drawn.copyOf({1, 1, 80, 60}));
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(inkBounds(played.copyOf({1, 1, 80, 60})).empty());

    play("new\ninsert display Other\nedit Other\nmenu Edit/Paste\nmenu Edit/Paste\nmenu Modify/Ungroup");
    // The first paste keeps the original place and the second lies 16 further right and down: 20
    // becomes 36, and the text's 25 42 becomes 41 58. Ungrouping affects just the second, which is
    // the one selected.
    const std::string pasted =
        "group (rect 20 20 101 81, text 25 42 \"4\"), *rect 36 36 117 97, *text 41 58 \"4\"";
    EXPECT_EQ(objects(), pasted);

    // The program's own data is taken before the clipboard is emptied and put back 20 bytes short.
    // The paste must give an alert and add no part of the group.
    Bytes damaged = *clipboardData(tbClipFormat());
    damaged.resize(damaged.size() - 20);
    emptyClipboard({});
    EXPECT_FALSE(metafileExists(metafile->metafile));
    setClipboardData(tbClipFormat(), damaged);
    EXPECT_NE(play("menu Edit/Paste").find("alert"), std::string::npos);
    EXPECT_EQ(objects(), pasted);
}

TEST_F(EditorTest, PastesStepDownUntilTheyWouldLeaveThePresentation) {
    onPage(kBox + "menu Edit/Copy");
    const int bottom = screenClientRect().bottom;
    // The paste point is the centre of what is pasted. With halves of 40 and 30 the box lands at
    // 60 - 40 = 20 and bottom - 16 - 30 = bottom - 46.
    tbSetPastePoint(Point{60, bottom - 16});
    play("menu Edit/Paste");
    // The point stepped onto the bottom edge, outside the area: the next paste comes back over the original.
    play("menu Edit/Paste");
    const std::string expected = "rect 20 20 101 81, rect 20 " + std::to_string(bottom - 46) + " 101 " +
                                 std::to_string(bottom + 15) + ", *rect 20 20 101 81";
    EXPECT_EQ(objects(), expected);
}

TEST_F(EditorTest, AnImageOfAnotherProgramIsPastedAsAnImageObject) {
    onPage(kBox + "menu Edit/Select All\nmenu Edit/Copy");
    const Bytes image = clipboardData(ClipboardFormat::Dib).value_or(Bytes());
    emptyClipboard({});
    // With the image alone on the clipboard, the paste cannot fall back on the program's own
    // format and has to import it.
    setClipboardData(ClipboardFormat::Dib, image);
    play("new\ninsert display Other\nedit Other\nmenu Edit/Paste");
    // The picture keeps the image's size: 361 - 280 = 81 and 260 - 199 = 61.
    EXPECT_EQ(objects(), "*picture 280 199 361 260");
    play("menu Edit/Undo");
    EXPECT_EQ(objects(), "");

    // It keeps a BMP file of the image in the course, and so does a copy of it pasted beside it.
    play("menu Edit/Paste\nmenu Edit/Copy\nmenu Edit/Paste\nendedit");
    const std::string contents = valueOf("eval GetIconContents(IconID@\"Other\")");
    const std::string internalBmp = "#filename:\"\", #storage:#internal, #Format:\"BMP\"";
    // The second search starts one character after the first find, so it succeeds only when the
    // description occurs twice, once for each picture.
    const size_t first = contents.find(internalBmp);
    ASSERT_NE(first, std::string::npos) << contents;
    EXPECT_NE(contents.find(internalBmp, first + 1), std::string::npos) << contents;
}

// An image of another program, or objects of this one, that cannot be read are told so, not as a lack of
// memory.
TEST_F(EditorTest, ClipboardDataThatCannotBeReadIsToldSo) {
    onPage(kBox + "menu Edit/Select All\nmenu Edit/Copy");
    const Bytes image = clipboardData(ClipboardFormat::Dib).value_or(Bytes());
    const ClipboardFormat own = registerClipboardFormat("VID4");
    const Bytes ownBytes = clipboardData(own).value_or(Bytes());
    // Makes sure that the cuts to 10 bytes and by 4 bytes below stay within the data and leave
    // something of it.
    ASSERT_GT(ownBytes.size(), 40u);
    Bytes noDepth = image;
    // These two bytes of the bitmap header hold the bits per pixel, and no pixel data can be read
    // with a depth of 0.
    noDepth[14] = noDepth[15] = 0;
    const struct {
        ClipboardFormat format;
        Bytes damaged;
    } kCases[] = {
        {ClipboardFormat::Dib, Bytes()},
        {ClipboardFormat::Dib, Bytes(image.begin(), image.begin() + 20)},
        {ClipboardFormat::Dib, noDepth},
        {own, Bytes(ownBytes.begin(), ownBytes.end() - 4)},
        {own, Bytes(ownBytes.begin(), ownBytes.begin() + 10)},
    };
    for (const auto& [format, damaged] : kCases) {
        // The size of the damaged data tells in a failure message which case it was.
        SCOPED_TRACE(damaged.size());
        emptyClipboard({});
        setClipboardData(format, damaged);
        // The whole output is compared: one alert, and then `ok`, because the paste command itself
        // does not fail.
        EXPECT_EQ(play("menu Edit/Paste"),
                  "alert Unable to import because the following error has occurred: data incorrect for this "
                  "format.\nok\n");
        EXPECT_EQ(objects(), "*rect 20 20 101 81");
    }
}

TEST_F(EditorTest, PastingIntoAnotherCourseOffersTheVariablesThatItLacks) {
    onPage("var score\ntool Text\nclick 30 50\ntype {score + 2}\ntool Pointer\nmenu Edit/Copy");
    // The paste opens a dialog for the missing variable, and the script goes on inside it. With 5
    // as the initial value, {score + 2} shows 7.
    play("new\ninsert display Other\nedit Other\nmenu Edit/Paste\nset Initial value = 5\npress OK");
    EXPECT_EQ(objects(), "*text 25 42 \"7\"");
}

TEST_F(EditorTest, APausedPiecesObjectsCanBeMovedAndOpened) {
    onPage(kBox + "endedit\nrestart\nwait 100\nmenu Control/Pause");
    // The press takes the box by its left edge and moves it by 50, 100, so 20, 20 becomes 70, 120.
    // The place is kept as a property of the icon.
    onPage("drag 20 35 70 135");
    EXPECT_EQ(iconPropGetPoint(page, PropertyTag::DisplayPosition), (Point{70, 120}));
    // The second undo takes back the first, so the box is at its moved place again when the double
    // click on its left edge opens the display.
    onPage("menu Edit/Undo\nmenu Edit/Undo\ndoubleclick 70 135");
    EXPECT_EQ(objects(), "*rect 70 120 151 181");
    // While the display is edited the running piece has no object for it; `endedit` puts it back
    // at the moved place.
    EXPECT_FALSE(exObjectExists(page));
    play("endedit");
    EXPECT_EQ(exObjectRect(page), (Rect{70, 120, 151, 181}));
}

TEST_F(EditorTest, TheSelectionReportsWhatItsObjectsShare) {
    onPage(kBox);
    tbApplyColour(Color::hex(0x0000FF), ColorRole::Pen);
    tbApplyColour(Color::hex(0x00FF00), ColorRole::Fill);
    // The new box takes over the fill applied before, so the two boxes differ in their pen colour
    // alone.
    onPage("drag 200 20 300 80");
    tbApplyColour(kBlack, ColorRole::Pen);
    play("menu Edit/Select All");

    const KnownAttributes shared = tbGetAttributes();
    EXPECT_FALSE(shared.known.has(Attribute::PenColor));
    // An attribute that is not shared still carries a value, here the blue of the first box;
    // `known` tells whether it holds for the whole selection.
    EXPECT_EQ(shared.style.penColor, Color::hex(0x0000FF));
    EXPECT_TRUE(shared.known.has(Attribute::FillOn | Attribute::FillPattern | Attribute::FillColor));
}

TEST_F(EditorTest, UndoOfAColourThatFilledAShapeEmptiesItAndKeepsTheColour) {
    onPage(kBox);
    tbApplyColour(Color::hex(0x00FF00), ColorRole::Fill);
    play("menu Edit/Undo\nmenu Edit/Select All");
    const KnownAttributes undone = tbGetAttributes();
    EXPECT_FALSE(undone.style.fillOn);
    EXPECT_EQ(undone.style.fillColor, Color::hex(0x00FF00));

    // A second undo works as a redo, so the fill comes back.
    play("menu Edit/Undo\nmenu Edit/Select All");
    EXPECT_TRUE(tbGetAttributes().style.fillOn);
}

TEST_F(EditorTest, APolygonTakesNoPointAfterItsLast) {
    constexpr int kMostPoints = 8176;
    ASSERT_TRUE(tbSelectTool(ToolId::Polygon));
    // The loop runs from 0 to 8176 inclusive and so offers one point more than the polygon takes.
    for (int index = 0; index <= kMostPoints; ++index) {
        // Rows of 100 points, 5 apart and 4 below one another, keep neighbouring points distinct:
        // index 8176 gives 390, 334.
        const Point point{10 + index % 100 * 5, 10 + index / 100 * 4};
        currentTool().press({.point = point, .rawPoint = point});
        currentTool().release({.point = point, .rawPoint = point});
    }
    // The double click ends the polygon at yet another place, which must not be added to the full
    // list either.
    currentTool().press({.point = {600, 400}, .rawPoint = {600, 400}, .doubleClick = true});
    currentTool().release({});

    const auto* polygon = dynamic_cast<PolygonObject*>(tbEditedObjects().back().get());
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->points().size(), size_t(kMostPoints));
}

// While a press lasts the Toolbox's caption tells the rectangle being drawn, the object picked and where it
// goes, the marquee, or the pointer's place for a polygon; the title comes back when the press is over.
TEST_F(EditorTest, TheToolboxTellsTheSizeOrPlaceWhileThePressLasts) {
    const Window toolbox = wndFindByType(WindowType::Toolbox);
    ASSERT_TRUE(toolbox);
    // The steps may leave the button down, so the caption is read in the middle of a press.
    const auto caption = [&](const std::string& steps) {
        onPage(steps);
        return windowText(toolbox);
    };
    EXPECT_EQ(caption("tool Rectangle\nmove 20 20\nmousedown"), "20, 20   0 x 0");
    // The size counts the pixel under the pointer: 100 - 20 + 1 = 81 and 80 - 20 + 1 = 61.
    EXPECT_EQ(caption("move 60 40\nmove 100 80"), "20, 20   81 x 61");
    EXPECT_EQ(caption("mouseup"), "Page");
    EXPECT_EQ(caption("tool Pointer\nmove 20 30\nmousedown"), "20, 20   81 x 61");
    // The pointer has gone from 20, 30 to 40, 40, which moves the box by 20, 10 to 40, 30.
    EXPECT_EQ(caption("move 30 35\nmove 40 40"), "40, 30   81 x 61");
    EXPECT_EQ(caption("mouseup\nmove 121 91\nmousedown\nmove 131 101"), "40, 30   91 x 71");  // a corner
    EXPECT_EQ(caption("mouseup"), "Page");
    // A marquee is told as the plain distance, 50 x 20, without the extra pixel of a rectangle.
    EXPECT_EQ(caption("move 300 300\nmousedown\nmove 350 320"), "300, 300   50 x 20");
    EXPECT_EQ(caption("mouseup"), "Page");
    EXPECT_EQ(caption("tool Polygon\nclick 200 200\nmove 230 210"), "230, 210");
    EXPECT_EQ(caption("doubleclick 230 210"), "Page");
}

}  // namespace
}  // namespace loom
