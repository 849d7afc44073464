/*
 * Drives the map window through play scripts and direct calls, then checks what cut, copy, paste,
 * undo and model files do to a course. A typical test builds icons, puts some on the clipboard,
 * changes the course or starts a new one, and pastes. The clipboard outlives the script command
 * new, so one clip can go into several courses, while kCourseFile stands for the course open at
 * that moment. Scripts and calls share this state, so their order is part of each test.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "buttons/built_in_buttons.h"
#include "buttons/button_copying.h"
#include "buttons/button_links.h"
#include "buttons/button_store.h"
#include "components/media/media_link.h"
#include "engine/presentation/host.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/dib/dib_bitmaps.h"
#include "lang/variables/user_variables.h"
#include "mapwin/clip_test.h"
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "media/toolink/wizard_link.h"
#include "media/usercode/user_functions.h"
#include "platform/base/scope.h"
#include "platform/drawing/metafile.h"
#include "platform/windows/clipboard.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/models/model_list.h"
#include "storage/slots/header_record.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using Clipboard = ClipTest;

TEST_F(Clipboard, ReferencesFollowACutIconAndAreLostWithTheClipboard) {
    play("insert display A\ninsert calc Uses\nvar x");
    ASSERT_TRUE(varCreate(icon("A"), "own", 5));
    setCalculation(icon("Uses"), "x := own@\"A\"");

    // The wait icon goes in while A is off the flowline, so A may find its old number taken when
    // it returns. The reference in Uses has to follow A itself, not the number.
    play("selecticon A\nmenu Edit/Cut\ninsert wait Takes its number\nhand end\nmenu Edit/Paste");
    EXPECT_EQ(calculationOf(icon("Uses")), "x := own@\"A\"");
    play("hand end\nmenu Edit/Paste");
    EXPECT_EQ(outline(), "Uses, Takes its number, A, A2");
    EXPECT_EQ(calculationOf(icon("Uses")), "x := own@\"A\"");

    // Copying A2 replaces the clip that held the cut A, so nothing can bring A back and the
    // reference reads as deleted. Pasting the copy of A2 doesn't revive it.
    play("selecticon A\nmenu Edit/Cut\nselecticon A2\nmenu Edit/Copy\nhand end\nmenu Edit/Paste");
    EXPECT_EQ(calculationOf(icon("Uses")), "x := DeletedVariable@\"DeletedIcon\"");
    expectSoundReferences();
}

TEST_F(Clipboard, ACopyNeverRefersToTheIconThatTookAClearedOnesNumber) {
    play("insert display A\ninsert calc Uses\nvar x");
    setCalculation(icon("Uses"), "x := IconID@\"A\"");
    // Uses is copied while A exists. Deleting A and undoing that brings A back, so the pasted copy
    // still finds it.
    play(
        "selecticon Uses\nmenu Edit/Copy\nselecticon A\nkey Delete\nmenu Edit/Undo\nhand end\nmenu "
        "Edit/Paste");
    EXPECT_EQ(calculationOf(iconLastChild(kTop)), "x := IconID@\"A\"");
    // Other is inserted once A is gone. A lookup by the bare number could give IconID@"Other", so
    // the paste has to notice that the number now belongs to a different icon.
    play("selecticon A\nkey Delete\nhand end\ninsert display Other\nhand end\nmenu Edit/Paste");
    EXPECT_EQ(calculationOf(iconLastChild(kTop)), "x := IconID@\"DeletedIcon\"");
}

TEST_F(Clipboard, PastingIntoAnotherCourseBringsWhatTheIconsUse) {
    play("insert display Page\ninsert calc Count\ninsert interaction Ask\nhand in Ask\nvar unused score");
    const IconId answer = mapInsertIconAtPasteHand({.type = IconType::Map, .askResponseType = false}).icon;
    // The button gets an unusual size, so that a standard button put in its place would fail the
    // later check for 123 by 45.
    ButtonDefinition button = *buttonCopyToFile(*buttonGet(buttonIdOfIcon(answer)), kCourseFile);
    button.record.size = {123, 45};
    buttonAssignToIcon(answer, *buttonAdd(button));
    setCalculation(icon("Count"), "score := score + 1");
    fillDisplay(icon("Page"), namedStyle(kCourseFile, "Heading", 30));
    const Bitmap before = lookOf(icon("Page"));

    // The new course gets its own variable score and, from the next call, a Heading of size 10
    // against the copied 30, so both names clash with the clip.
    play("menu Edit/Select All\nmenu Edit/Copy\nnew\nvar score");
    namedStyle(kCourseFile, "Heading", 10);
    play("menu Edit/Paste\npress Cancel");
    EXPECT_EQ(iconCount(kCourseFile), 0);
    play(
        "menu Edit/Paste\npress #4\npress OK\nclick 30 54\npress #4\nkey Ctrl+A\ntype points\npress "
        "Rename\npress OK");

    EXPECT_EQ(calculationOf(icon("Count")), "points := points + 1");
    EXPECT_EQ(txtStyleLock(txtStyleFindByName(kCourseFile, "Heading2")).pointSize, 30);
    // Comparing pixels covers the picture and the style together: text drawn with the course's own
    // Heading of size 10 would look different.
    EXPECT_TRUE(std::ranges::equal(lookOf(icon("Page")).pixels(), before.pixels()));
    EXPECT_EQ(buttonGet(buttonIdOfIcon(iconFirstChild(icon("Ask"))))->record.size, (Size{123, 45}));
    EXPECT_EQ(varFindByName(kCourseFile, "unused"), VariableId::None);
    expectSoundReferences();
}

/// The paths that the media links of the course's icons name, in flowline order.
std::vector<std::string> linkedPaths() {
    std::vector<std::string> paths;
    for (const IconId each : iconDescendants(topIcon(kCourseFile))) {
        // An icon without media links adds nothing, while a link without a path adds "none", so a
        // lost path shows in the comparison instead of shortening the list.
        for (const PropertyTag tag : iconMediaLinkTags(each))
            paths.push_back(MediaLink(each, tag).pathText().value_or("none"));
    }
    return paths;
}

TEST_F(Clipboard, LinkedMediaNameTheirFilesAlsoInACourseOfAnotherFolder) {
    std::filesystem::create_directories(folder.hostPath("media"));
    std::filesystem::create_directories(folder.hostPath("other"));
    const std::string sound = folder.hostPath("media/tone.wav");
    play("sound " + sound + " 8000 1 800\nsave " + folder.hostPath("media/first.c6p") +
         "\nchoosecheck 208\nchoose " + sound + "\nmenu File/Import...");
    ASSERT_EQ(linkedPaths(), std::vector<std::string>{".\\tone.wav"});

    // Copies in the course itself, and a cut icon taken back, keep the path from the course's folder.
    play(
        "selecticon tone.wav\nmenu Edit/Copy\nhand end\nmenu Edit/Paste\nselecticon tone.wav\nmenu "
        "Edit/Cut\nmenu Edit/Undo");
    EXPECT_EQ(linkedPaths(), (std::vector<std::string>{".\\tone.wav", ".\\tone.wav"}));

    // A course elsewhere names the file by its whole path; one whose folder holds it, from there.
    play("menu Edit/Select All\nmenu Edit/Copy\nnew\nsave " + folder.hostPath("other/second.c6p") +
         "\nmenu Edit/Paste");
    const std::string whole = fileRefFromHost(sound).path;
    EXPECT_EQ(linkedPaths(), (std::vector<std::string>{whole, whole}));
    // The clip still comes from the first course. Saving before pasting gives the new course a
    // folder, from which .\media\tone.wav reaches the file.
    play("new\nsave " + folder.hostPath("third.c6p") + "\nmenu Edit/Paste");
    EXPECT_EQ(linkedPaths(), (std::vector<std::string>{".\\media\\tone.wav", ".\\media\\tone.wav"}));
}

TEST_F(Clipboard, ATextStyleOfATakenNameIsNotAskedAboutWhileAToolHoldsTheInput) {
    play("insert display Page");
    fillDisplay(icon("Page"), namedStyle(kCourseFile, "Heading", 30));
    play("selecticon Page\nmenu Edit/Copy\nnew");
    namedStyle(kCourseFile, "Heading", 10);
    {
        // The flag is set for the paste alone and restored at the end of the block. The script
        // holds no answer to a question about Heading, so the paste must finish by itself.
        const ScopedValue waiting(wizardLink().waiting, true);
        play("menu Edit/Paste");
    }
    EXPECT_EQ(iconCount(kCourseFile), 1);
    EXPECT_FALSE(txtStyleFindByName(kCourseFile, "Heading2"));
}

TEST_F(Clipboard, ABranchingIconPastedOntoABranchComesInsideAMapWhoseTitleIsInEdit) {
    play(
        "insert interaction Quiz\ninsert sound Tune\nselecticon Tune\nmenu Edit/Copy\nhand in Quiz\nmenu "
        "Edit/Paste\npress OK");
    // Parentheses enclose children: the new map Untitled hangs on Quiz and holds the pasted Tune,
    // while the last Tune is the copied original.
    EXPECT_EQ(outline(), "Quiz (Untitled (Tune)), Tune");
    EXPECT_EQ(mapTitleEditIcon(), iconFirstChild(icon("Quiz")));
}

TEST_F(Clipboard, CopyingAFunctionWhoseLibraryIsUnknownSaysSo) {
    play("insert calc Uses\nvar x");
    ASSERT_TRUE(ucdAddFunction(kCourseFile, {.name = "Lost", .result = "L", .arguments = "L"}));
    setCalculation(icon("Uses"), "x := Lost(1)");
    play("selecticon Uses\nmenu Edit/Copy");
    EXPECT_EQ(valueOf("lastalert"),
              "The file path is missing for user code \"Lost\".  Reload user code to correct this.");
    // The alert stops neither step: the copy still filled the clipboard, and the paste repeats the
    // message but brings in the icon and its call.
    play("new\nmenu Edit/Paste");
    EXPECT_EQ(valueOf("lastalert"),
              "The file path is missing for user code \"Lost\".  Reload user code to correct this.");
    EXPECT_EQ(calculationOf(icon("Uses")), "x := Lost(1)");
    // Deleting keeps the function in the file, so there is nothing to say.
    play("selecticon Uses\nkey Delete");
    EXPECT_EQ(valueOf("lastalert"), "");
}

TEST_F(Clipboard, AFunctionDefinedOtherwiseWhereItIsPastedStopsThePaste) {
    const UserFunction function{.name = "Add", .result = "L", .arguments = "LL", .library = "C:\\sums.so"};
    play("insert calc Uses\nvar x");
    ASSERT_TRUE(ucdAddFunction(kCourseFile, function));
    setCalculation(icon("Uses"), "x := Add(1, 2)");
    play("selecticon Uses\nmenu Edit/Copy");
    {
        // The clip lists each function that it carries, by its numbers in the course and in the clip.
        ClipFile clip;
        ASSERT_TRUE(clip.open(fileRefNewMemory(*clipboardData(iconClipFormat()))));
        const Bytes functions = fg_get_item(fileRecordOf(kClipFile, HeaderWord::ClipboardTables), 6);
        // Four bytes make one entry of two 16-bit numbers, as one function is carried; the first
        // is its number in the course.
        ASSERT_EQ(functions.size(), 4u);
        EXPECT_EQ(ByteReader(functions).u16(), uint16_t(ucdFindFunction(kCourseFile, "Add")));
    }
    const std::string conflict =
        "Error occurred copying expression: user function \"Add\" has a conflicting definition.  "
        "Operation canceled.";
    const auto withArguments = [&](std::string arguments) {
        UserFunction other = function;
        other.arguments = std::move(arguments);
        return other;
    };
    const auto inLibrary = [&](std::string library) {
        UserFunction other = function;
        other.library = std::move(library);
        return other;
    };
    const struct {
        UserFunction present;
        bool clashes;
    } cases[] = {
        {withArguments("L"), true},
        {inLibrary("C:\\minus.so"), true},
        {function, false},
        // A copy of the library beside the other course is the same library.
        {inLibrary("C:\\other\\SUMS.so"), false},
    };
    // The clip is made once, before the loop, and pasted into a new course per case. The present
    // function has to be added before the paste, which compares against it.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.present.arguments + " " + each.present.library);
        play("new");
        ASSERT_TRUE(ucdAddFunction(kCourseFile, each.present));
        play("menu Edit/Paste");
        EXPECT_EQ(valueOf("lastalert"), each.clashes ? conflict : "");
        // A clash cancels the whole paste, not just the calculation, so the course stays empty.
        EXPECT_EQ(iconCount(kCourseFile), each.clashes ? 0 : 1);
        if (!each.clashes) {
            EXPECT_EQ(calculationOf(icon("Uses")), "x := Add(1, 2)");
        }
    }
}

TEST_F(Clipboard, HotTextKeepsItsDestinationThroughACutAndInAnotherCourse) {
    play("insert display Page\ninsert map Target");
    // The link runs in steps: the text's style holds the number of this navigate icon, and the
    // icon's property holds the number of Target. A paste has to carry both over.
    const IconId navigate =
        mapCreateIconInList(mapPlaceAtEnd(hyperlinkRoot(kCourseFile)), IconType::Navigate);
    iconSetInfo(navigate, sel::kNavDestination, icon("Target").number());
    bkrefAddIcon(navigate);
    const TextStyleId style = namedStyle(kCourseFile, "Link", 12);
    txtStyleSetLink(txtStyleLock(style), navigate.number());
    fillDisplay(icon("Page"), style);
    // The style is looked up by name at each call because its number can differ after a paste.
    // withNumber turns the stored number into an icon of the link's own file.
    const auto destination = [] {
        const IconId link = txtStyleLink(txtStyleFindByName(kCourseFile, "Link"));
        return link.withNumber(iconGetInfo(link, sel::kNavDestination));
    };

    // First is inserted between cut and paste so that it can take a number freed by the cut.
    play("menu Edit/Select All\nmenu Edit/Cut\ninsert wait First\nhand end\nmenu Edit/Paste");
    EXPECT_EQ(destination(), icon("Target"));
    expectSoundReferences();
    play("new\nmenu Edit/Paste");
    EXPECT_EQ(destination(), icon("Target"));
    expectSoundReferences();
}

TEST_F(Clipboard, IconsThatCannotBeKeptStayUnlessTheAuthorInsists) {
    play("var id\ninsert calc Uses\ninsert map Box\nhand in Box\ninsert calc Inside");
    // The two calculations name each other across the border of Box, so removing Box affects
    // references in both directions.
    setCalculation(icon("Uses"), "id := IconID@\"Inside\"");
    setCalculation(icon("Inside"), "id := IconID@\"Uses\"");
    const std::string before = describe();
    const int count = iconCount(kCourseFile);

    const ClipsFail failing;
    play("selecticon Box\nmenu Edit/Cut\nanswer Cancel\nmenu Edit/Clear\nlastalert\ncontains inactive");
    EXPECT_EQ(describe(), before);
    // Insisting removes Box and Inside, hence a count of two less, and leaves nothing to undo.
    // Uses named Inside until now, so the back-references are checked once more.
    play("answer Delete\nmenu Edit/Clear\nmenustate Edit/Undo\nexpect disabled");
    EXPECT_EQ(iconCount(kCourseFile), count - 2);
    expectSoundReferences();
}

TEST_F(Clipboard, AnEditorThatRefusesToEndKeepsItsIcon) {
    play("insert display Page");
    const ScopedValue edited(presentationHooks().editedIcon, {[] { return icon("Page"); }});
    // The hooks pretend that Page is open in an editor that won't close, so Cut has to give up
    // before touching the flowline. Both are restored when the test ends.
    const ScopedValue refusing(presentationHooks().closeEditedIcon, {[] { return false; }});
    EXPECT_FALSE(editOpPerform({.code = EditOpCode::Cut}));
    EXPECT_EQ(outline(), "Page");
}

TEST_F(Clipboard, ThePreviewIsAMetafileForTheProgramAndAnImageForOthers) {
    play("insert display Page\nselecticon Page\nmenu Edit/Copy");
    EXPECT_EQ(clipboardFormats().front(), ClipboardFormat::MetafilePicture);
    // The view reads the clipboard's bytes, so they are kept while it is used.
    const Bytes dibBytes = clipboardData(ClipboardFormat::Dib).value_or(Bytes());
    const std::optional<DibView> image = dibUnpack(dibBytes);
    ASSERT_TRUE(image);
    const std::optional<MetafilePicture> preview =
        readMetafilePicture(clipboardData(ClipboardFormat::MetafilePicture).value_or(Bytes()));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size, image->header.pixelSize());
    const Bitmap played(preview->size);
    ASSERT_TRUE(metafilePlay(OwnedDc(played), preview->metafile, played.bounds()));
    EXPECT_TRUE(std::ranges::equal(played.pixels(), dibToBitmap(*image).pixels()));
}

TEST_F(Clipboard, DamagedDataIsRefused) {
    play("insert display A\nselecticon A\nmenu Edit/Copy");
    Bytes image = *clipboardData(iconClipFormat());
    image.resize(image.size() / 2);
    // Emptying first removes the intact formats, so the halved data is what the paste finds.
    emptyClipboard(window());
    setClipboardData(iconClipFormat(), image);
    play("hand end\nmenu Edit/Paste\nlastalert\ncontains can't paste this");
    EXPECT_EQ(outline(), "A");
}

TEST_F(Clipboard, AModelIsPastedAndUndoneWithoutTouchingTheClipboard) {
    const std::string path = folder.hostPath("one.c6d");
    play("insert calc Saved\ninsert wait Held\nselecticon Saved\nchoose " + path);
    cmdExecute(Command::SaveInModel);
    // Held is cut after the model is saved, so clipboard and model hold different icons and the
    // outline tells which one a paste used.
    play("selecticon Held\nmenu Edit/Cut\nhand end");
    ASSERT_TRUE(editOpPerform({.code = EditOpCode::PasteModel, .data = fileRefFromHost(path)}));
    EXPECT_EQ(outline(), "Saved, Saved");
    // Undo takes back the model's paste; the ordinary paste then brings Held, which shows that the
    // clipboard kept the cut icon throughout.
    play("menu Edit/Undo\nhand end\nmenu Edit/Paste");
    EXPECT_EQ(outline(), "Saved, Held");
}

TEST_F(Clipboard, AModelIsNeverSavedOverTheOpenCourse) {
    const std::string path = folder.hostPath("open.c6p");
    play("insert calc Saved\nsave " + path);
    // Read past the program's own locks, as another program would.
    const auto contents = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = contents();
    play("selecticon Saved\nchoose " + path);
    // Posted instead of executed, so that the script below can press Yes while the command waits.
    cmdPost(Command::SaveInModel);
    const std::string shown = play("press Yes\nlastalert");
    EXPECT_NE(shown.find("Unable to save the file"), std::string::npos) << shown;
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both files.
    EXPECT_TRUE(contents() == before) << "the course was written over";
    EXPECT_EQ(outline(), "Saved");
}

// As Copy does, both ways of saving a model ask about the attached icons that are out of sight.
TEST_F(Clipboard, SavingAModelAsksAboutAttachedIconsOutOfSight) {
    std::string paths = "build\n  decision Choice\n";
    for (int n = 1; n <= 9; ++n) paths += "    map P" + std::to_string(n) + "\n";
    play(paths + ".\nselecticon P1, P2, P3, P4, P5");
    for (const Command command : {Command::SaveInModel, Command::SaveModel}) {
        const std::string path = folder.hostPath("paths" + std::to_string(raw(command)) + ".c6d");
        // The answer and the path are set up before the command is posted, since the command asks
        // for both. SaveModel also wants a description, typed in below.
        play("answer All Attached Icons\nchoose " + path);
        cmdPost(command);
        if (command == Command::SaveModel) play("type Paths\npress OK");
        const std::string shown = play("lastalert");
        EXPECT_NE(shown.find("has 9 icons attached, but only 5 are selected"), std::string::npos) << shown;
        EXPECT_EQ(valueOf("selection"), "P1, P2, P3, P4, P5, P6, P7, P8, P9");
        EXPECT_TRUE(std::filesystem::exists(path));
        // The answer widened the selection to nine icons, so it is narrowed again; otherwise the
        // second command would have nothing to ask.
        play("selecticon P1, P2, P3, P4, P5");
    }
}

TEST_F(Clipboard, AModelWithADescriptionIsLoadedUntilItIsUnloaded) {
    const std::string path = folder.hostPath("quiz.c6d");
    play("insert calc Saved\nselecticon Saved\nchoose " + path);
    cmdPost(Command::SaveModel);
    play("type A quiz\npress OK");
    ASSERT_EQ(modelsLoaded().size(), 1u);
    EXPECT_EQ(modelsLoaded().front().name, "A quiz");
    cmdPost(Command::UnloadModel);
    // The last choose is for LoadModel below, which needs a path for the model that it loads
    // again.
    const std::string shown = play("choices #3\nclick 30 20\npress Unload\npress OK\nchoose " + path);
    // The model's file as this machine writes its path.
    EXPECT_NE(shown.find("A quiz (" + path + ")"), std::string::npos) << shown;
    EXPECT_TRUE(modelsLoaded().empty());
    cmdExecute(Command::LoadModel);
    EXPECT_EQ(modelsLoaded().size(), 1u);
}

TEST_F(Clipboard, RandomEditsKeepTheCourseSoundAndCanBeUndone) {
    // Random edits can open dialogs that no script answers, so open ones are ended with OK at idle
    // time and the loop goes on.
    setIdleHandler([](IdleKind) {
        for (Window dialog : dlgOpenDialogs()) dlgEnd(dialog, kOkItem, kOkItem);
        return true;
    });
    std::mt19937 random(randomSeed());
    const auto anyOf = [&](const std::vector<IconId>& icons) { return icons[random() % icons.size()]; };
    const auto placeHand = [&](IconId near) {
        // The hand goes inside near about half the time when near can hold icons, else to its own
        // place; without an icon it goes to the end of the top level.
        const bool inside = (iconIsMapLike(near) || iconHasChildLists(near)) && random() % 2;
        mapMarkSet(MapMark::PasteHand, !near    ? mapPlaceAtEnd(kTop)
                                       : inside ? mapPlaceAtEnd(near)
                                                : mapPlaceOf(near));
    };
    ASSERT_TRUE(varCreate({kCourseFile, 0}, "x"));
    for (int step = 0; step < 500; ++step) {
        const std::vector<IconId> all = iconDescendants(kTop);
        const IconId some = all.empty() ? IconId() : anyOf(all);
        // An empty course forces an insertion, as there is nothing to cut or copy.
        const int choice = some ? int(random() % 10) : 0;
        // Cleared so that undoAvailable below speaks for this step alone.
        undoClear();
        if (some) mapGoToIcon(some);
        placeHand(some);
        if (choice < 3) {
            const IconType type = IconType(1 + random() % raw(IconType::Navigate));
            const IconId added = mapInsertNewIcon(mapMarkGet(MapMark::PasteHand), {.type = type}).icon;
            // The closing t keeps titles apart: a copy of T1 would become T12, the title from step
            // 12, while a copy of T1t becomes T1t2.
            iconSetTitle(added, "T" + std::to_string(step) + "t");
            // The reference is written by title, so it needs one that belongs to a single icon.
            if (some && iconMatchTitle(kCourseFile, iconGetTitle(some)).unique &&
                iconGetTitle(some).starts_with('T'))
                setCalculation(added, "x := IconID@\"" + iconGetTitle(some) + '"');
            continue;
        }
        if (some && random() % 2) mapSetSelected(anyOf(iconsOnFlowline(iconFlowOwnerOf(some))));
        const EditOpCode codes[] = {EditOpCode::Cut, EditOpCode::Copy, EditOpCode::Clear};
        // Choices 3, 4 and 5 give Cut, Copy and Clear, and 6 to 9 paste. Above 80 icons these wrap
        // round the table too (6 Cut, 7 Copy, 8 Clear, 9 Cut), which holds down the growth.
        const EditOpCode code = choice < 6 || all.size() > 80 ? codes[choice % 3] : EditOpCode::Paste;
        const std::string before = describe();
        if (!editOpPerform({.code = code}) || !undoAvailable()) continue;
        const std::string after = describe();
        // The first undo must restore the state before the edit; the second takes the undo back
        // and so must give the state after it.
        undoPerform();
        ASSERT_EQ(describe(), before) << "step " << step << ", operation " << raw(code);
        undoPerform();
        ASSERT_EQ(describe(), after) << "step " << step << ", operation " << raw(code);
        // An icon still counted in the file but unreachable from the top would make these differ.
        ASSERT_EQ(std::ssize(iconDescendants(kTop)), iconCount(kCourseFile));
        ASSERT_TRUE(expectSoundReferences()) << "step " << step;
    }
    const std::string whole = describe();
    const std::string path = folder.hostPath("random.c6p");
    play("save " + path + "\nopen " + path);
    EXPECT_EQ(describe(), whole);

    // The same again in another course, under the same name.
    std::filesystem::create_directory(folder.hostPath("other"));
    // The top-level window is raised first so that Select All takes in the whole course.
    wndBringToFront(mapOpenWindowChain(kTop));
    play("window\nmenu Edit/Select All\nmenu Edit/Copy\nnew\nmenu Edit/Paste\nsave " +
         folder.hostPath("other/random.c6p"));
    EXPECT_EQ(describe(), whole);
    EXPECT_TRUE(expectSoundReferences());
}

}  // namespace
}  // namespace loom
