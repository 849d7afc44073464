#include <filesystem>
#include <regex>

#include "core/containers/tag_list.h"
#include "displayedit/session/session.h"
#include "drive/flowline_builder.h"
#include "engine/motion/motion_icon.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/picture/pig_records.h"
#include "lang/code/source_text.h"
#include "mapwin/clipboard/models.h"
#include "mapwin/library/library_files.h"
#include "media/import/picture_import.h"
#include "media/sound/stored_sound.h"
#include "platform/base/scope.h"
#include "platform/controls/message_box.h"
#include "platform/text/code_page.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/record_files.h"
#include "storage/references/back_references.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/old_course_writer.h"
#include "support/sound_writer.h"
#include "sysfuncs/target/media_import.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

class TargetFunctions : public ApplicationTest {
protected:
    struct Step {
        std::string expression;
        std::string value;
    };

    /// In order. "$Name" is the icon of that title.
    void check(std::initializer_list<Step> steps) {
        for (const Step& step : steps) EXPECT_EQ(eval(step.expression), step.value) << step.expression;
    }

    std::string eval(std::string expression) {
        const std::regex title(R"(\$(\w+))");
        for (std::smatch match; std::regex_search(expression, match, title);)
            expression.replace(match.position(), match.length(), std::to_string(icon(match.str(1)).bits()));
        return valueOf("eval " + expression);
    }

    /// Only a variable takes subscripts.
    std::string part(const std::string& expression, const std::string& subscripts) {
        play("var whole");
        eval("whole := " + expression);
        return eval("whole" + subscripts);
    }

    static IconId icon(std::string_view title) { return iconFindByTitle(kCourseFile, title); }
    std::string quotedPath(const std::string& name) { return '"' + folder.hostPath(name) + '"'; }
};

TEST_F(TargetFunctions, EditTheFlowlineAlsoInAClosedMap) {
    play("build\n map Box\n  wait A\n  wait B\n  wait C\n wait Last click\n.");
    const Step edits[] = {
        {"SelectIcon($A) + SelectIcon($B, 1) + GroupIcons()", "Box (Untitled (A, B), C), Last"},
        {"UngroupIcons()", "Box (A, B, C), Last"},
        {"SelectIcon($Last) + SelectIcon($A, 1) + CutIcons()", "Box (B, C), Last"},
        {"SetPasteHand($C, #before) + PasteIcons()", "Box (B, A, C), Last"},
        {"SetPasteHand($Box, #beforeFirstChild) + SetPasteHand($Box, #afterLastChild, 3) + InsertIcon(1)",
         "Box (Untitled, B, A, C), Last"},
        {"ClearIcons() + InsertIcon(14) + InsertIcon(0)", "Box (B, A, C), Last"},
        {"SelectIcon($B) + SelectIcon() + ClearIcons()", "Box (B, A, C), Last"},
        {"SelectIcon($Last) + CopyIcons() + SetPasteHand($Box, #before) + PasteIcons()",
         "Last, Box (B, A, C), Last"},
    };
    for (const Step& edit : edits) {
        eval(edit.expression);
        EXPECT_EQ(valueOf("outline"), edit.value) << edit.expression;
    }
    check({{"GetPasteHand() = $Box", "1"}, {"SetPasteHand($C, #after) + GetPasteHand() + $C", "0"}});

    play("restart\nwait 100");
    eval("SelectIcon($Box) + ClearIcons()");
    EXPECT_EQ(valueOf("outline"), "Last, Box (B, A, C), Last") << "while the piece runs";
}

TEST_F(TargetFunctions, PasteAModel) {
    play("insert wait One\nsave " + folder.hostPath("a.c6p") + "\nselecticon One");
    ASSERT_EQ(modelsWriteSelection(fileRefFromHost(folder.hostPath("one.c6d"))), Error::None);
    check({{"SetPasteHand($One, #after) + PasteModel(\"one.c6d\")", "0"},
           {"PasteModel(\"none.c6d\") ^ IOStatus", "22"},
           {"PasteModel(\"a.c6p\") <> 0", "1"}});
    EXPECT_EQ(valueOf("outline"), "One, One");
    // What cannot be read is told without an alert, as a missing model is.
    std::filesystem::create_directory(folder.hostPath("folder.c6d"));
    check({{"PasteModel(\"folder.c6d\") ^ IOStatus", "55"}});
    EXPECT_EQ(valueOf("lastalert"), "");
    EXPECT_EQ(valueOf("outline"), "One, One");
}

TEST_F(TargetFunctions, ChangeTitlesCalculationsPlacesAndObjects) {
    play(
        "build\n display Pic box=0,0,9,9\n motion Move\n calc Sum\n interaction Ask\n  map Word on=text\n"
        "  map Spot on=spot area=10,10,40,30\n  map Drop on=target\n  map If on=condition\n.");
    check({
        {R"x(SetCalc($Sum, "ABS(1)\rGoTo(IconID@\"Pic\")") ^ GetCalc($Sum))x",
         R"x(0ABS(1)\rGoTo(IconID@"Pic"))x"},
        {R"x(SetCalc($Sum, "nobody := 1") ^ LineCount(GetCalc($Sum)))x", "222"},
        {R"(SetIconTitle($Move, "Pic") + EvalStatus)", "26"},
        {R"x(SetCalc($Sum, "") ^ GetCalc($Sum))x", "0"},
        {R"(SetIconTitle(5, "x") ^ EvalMessage)", "0The icon '5' does not exist."},
        {R"x(SetIconTitle($If, "1 +") + EvalStatus > 0)x", "1"},
        // A condition is no calculation, though the script that sets it is one.
        {R"x(SetIconTitle($If, "GetPasteHand() = 0") + EvalStatus)x", "30"},
        {R"x(SetIconTitle($If, "1 = 1") ^ EvalStatus ^ IconTitle($If))x", "001 = 1"},
        {"GetPostPoint($Word, #response)", "point(150, 150)"},
        {"SetPostSize($Word, #response, Point(50, 20)) ^ String(GetPostSize($Word, #response))",
         "0point(50, 20)"},
        {"SetPostPoint($Spot, #response, Point(5, 6)) ^ String(GetPostSize($Spot, #response))",
         "0point(30, 20)"},
        {"SetPostPoint($Spot, #response, Point(40000, 0)) ^ String(GetPostPoint($Spot, #response))",
         "0point(5, 6)"},
        {"SetPostPoint($Pic, #display, Point(7, 8)) ^ String(GetPostPoint($Pic, #display))", "0point(7, 8)"},
        {"GetPostPoint($Sum, #display)", ""},
        {"SetMotionObject($Sum, $Pic) ^ SetMotionObject($Move, 5) ^ SetMotionObject($Move, $Pic)", "001"},
        {"SetTargetObject($Drop, 5) ^ SetTargetObject($Spot, $Pic) ^ SetTargetObject($Drop, $Pic)", "011"},
        {R"(Movable@"Pic")", "1"},
    });
    EXPECT_EQ(exMovedObject(icon("Move")).object.icon, icon("Pic"));
    EXPECT_EQ(bkrefReferrers(IconReference::toIcon(icon("Pic"))).size(), 2u);

    // A response whose settings have no room left for the object.
    play("build\n interaction Full\n  map Aim on=target\n.");
    for (const PropertyTag tag : {PropertyTag::ModelDescription, PropertyTag::EntryFieldText}) {
        size_t fits = 0;
        for (size_t step = TagList::kMaxItemLength; step > 0; step /= 2) {
            if (!failed(iconPropSet(icon("Aim"), tag, Bytes(fits + step, 'x')))) fits += step;
        }
        ASSERT_EQ(iconPropSet(icon("Aim"), tag, Bytes(fits, 'x')), Error::None);
    }
    check({{"SetTargetObject($Aim, $Pic) ^ GetIconProperty($Aim, #kxTargetObject)", "0"}});
}

TEST_F(TargetFunctions, ALongTitleIsCutBetweenCharacters) {
    setDoubleByteMode(true);
    const ScopeExit singleByte([] { setDoubleByteMode(false); });
    play("build\n wait Long\n.");
    const IconId held = icon("Long");
    // The limit falls inside the first double-byte character.
    EXPECT_EQ(eval(R"(SetIconTitle($Long, RepeatString("a", 408) ^ Char(130) ^ Char(160)))"), "0");
    EXPECT_EQ(iconGetTitle(held), std::string(408, 'a'));
}

TEST_F(TargetFunctions, VariablesKeepToTheirScope) {
    play("insert map Own");
    check({
        {R"x(NewVariable("n", 1, "") ^ NewVariable("n", 2, "", $Own))x", "00"},
        {R"x(NewVariable("n", 1, "") ^ NewVariable("1n", 1, "") ^ NewVariable("m", 1, "", 5))x", "545323"},
        {R"x(SetVariable(7, "n", $Own) ^ GetVariable("n") ^ GetVariable("n", $Own))x", "017"},
        {R"x(SetVariable(1, "Pi") ^ EvalStatus ^ SetInitialValue(1, "EntryText", $Own) ^ EvalStatus)x",
         "012012"},
        {R"(GetVariable("IconTitle") ^ EvalStatus ^ GetVariable("IconTitle", $Own))", "22Own"},
        {R"(SetInitialValue([Point(1, 2)], "n") ^ EvalMessage)",
         "0Reference to any function is not allowed."},
    });
    fileSetModified(kCourseFile, false);
    check({
        {R"x(SetInitialValue([1, "a"], "n", $Own) ^ IsCourseChanged())x", "01"},
        {R"x(GetInitialValue("n") ^ String(GetInitialValue("n", $Own)))x", R"(1[1, "a"])"},
        {"GetVariableList(0, #VariableName, #Type)", R"([[#VariableName:"n", #type:"Number"]])"},
        {"GetVariableList(97, $Own, #Type)", R"([[#type:"Linear List"]])"},
        {"String(GetVariableList(13)) ^ EvalStatus ^ String(GetFunctionList(1, #x))", "[]52[]"},
    });
    EXPECT_EQ(part("GetVariableList($Own)", "[1][#VariableName]"), R"(n@"Own")");
    EXPECT_EQ(part("GetVariableList(12)", "[1][#Category]"), "Interaction");
    EXPECT_EQ(part("GetFunctionList(1)", "[1][#Category] ^ ListCount(whole[1])"), "Math3");
    // A system variable's name is taken, blanks around a name are not part of it, and 40 bytes is the most.
    check({
        {R"x(NewVariable("iconid", 1, "") ^ NewVariable("While", 1, "") ^ NewVariable(RepeatString("a", 41), 1, ""))x",
         "545353"},
        {R"x(NewVariable(" " ^ RepeatString("b", 40) ^ "  ", 2, "") ^ GetVariable(RepeatString("B", 40)))x",
         "02"},
    });
}

TEST_F(TargetFunctions, FilePropertiesTakeOnlyTheirKindOfValue) {
    check({
        {"SetFileProperty(#kxWindowSize, [#type:#fixed, #size:Point(800, 600)]) ^ IsCourseChanged()", "11"},
        {"GetFileProperty(#kxWindowSize)", "[#type:#fixed, #size:point(800, 600)]"},
        {"SetFileProperty(#kxWindowSize, 3) ^ SetFileProperty(#nothing, 1) ^ GetFileProperty(#nothing)",
         "00"},
    });
}

TEST_F(TargetFunctions, NoCourseIsLostToABadName) {
    check({{"SaveFile() ^ SaveFile(\"a.c6p\")", "80188018"},
           // Nor is an untitled course packaged under a name of its own or beside it.
           {R"x(PackageFile("", 0, 0, 0, 0, 1) ^ PackageFile("x", 0, 0, 0, 0, 1))x", "80188018"},
           {"SaveFile(" + quotedPath("a.c6p") + ") + SaveFile(\"b.c6p\")", "0"},
           {"WriteExtFile(" + quotedPath("text.c6p") + ", \"no course\")", "0"}});
    EXPECT_TRUE(std::filesystem::exists(folder.hostPath("b.c6p")));

    play("insert wait Unsaved");
    check({{"OpenFile(\"missing.c6p\")", "2"}, {"OpenFile(\"text.c6p\") <> 0", "1"}});
    EXPECT_EQ(valueOf("outline"), "Unsaved");

    // From a running piece, whose calculation goes no further.
    play(
        "build\n interaction Leave: OpenFile(\"a.c6p\")\n.\nhand end\nrestart\nwait 100\ngoto Leave\nwait "
        "100");
    EXPECT_EQ(courseTitle(), "a");
    eval("OpenFile(\"\")");
    EXPECT_TRUE(fileIsUntitled(kCourseFile));
}

// A packaged piece opens, to be played, and a course of an older version is brought up to date, as File >
// Open opens them. A packaged piece is packaged again as the Package command packages it.
TEST_F(TargetFunctions, OpenFileOpensPackagedAndOlderCoursesAndPackageFilePackagesAPackagedOne) {
    play("insert wait Unsaved\nsave " + folder.hostPath("a.c6p"));
    check({{"PackageFile(\"a\", 0, 0, 0, 0, 0)", "0"}});
    // The calculation that opens goes no further than the call.
    check({{"OpenFile(" + quotedPath("a.c6r") + ")", ""}, {"IOStatus", "0"}});
    EXPECT_TRUE(rmFileIsPackaged(kCourseFile));
    EXPECT_EQ(valueOf("outline"), "Unsaved");
    // And is packaged again as it is, as the Package command packages it.
    check({{"PackageFile(\"again\", 0, 0, 0, 0, 0)", "0"}});
    EXPECT_TRUE(fsExists(folder.ref("again.c6r")));

    writeOldCourse(kClipFile, folder.ref("v21.c6p"), 21);
    check({{"OpenFile(" + quotedPath("v21.c6p") + ")", ""}, {"IOStatus", "0"}});
    EXPECT_EQ(courseTitle(), "v21");
    EXPECT_TRUE(iconFindByTitle(kCourseFile, kOldCourseTitles[0]));

    // One of the release before, which only a conversion into a new file would open, leaves the course open.
    writeOldCourse(kClipFile, folder.ref("before.c6p"), kCurrentFileVersion);
    makePreviousGeneration(folder.ref("before.c6p"));
    check({{"OpenFile(" + quotedPath("before.c6p") + ")", "5001"}});
    EXPECT_EQ(courseTitle(), "v21");
}

TEST_F(TargetFunctions, ASaveFromAScriptStoresTheCalculationWindowsWithoutAsking) {
    play("save " + folder.hostPath("a.c6p") +
         "\nvar note\nplaineditor\ninsert calc Note\nopenicon Note\ntype note := 5");
    const AlertRecorder alerts;
    check({{"SaveFile()", "0"}});
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_TRUE(iconPropHas(iconTitled("Note"), PropertyTag::Calculation));
    EXPECT_FALSE(fileIsModified(kCourseFile));
}

TEST_F(TargetFunctions, LibrariesAreSavedDescribedAndPackaged) {
    play("save " + folder.hostPath("a.c6p"));
    check({{"String(GetLibraryInfo()) ^ IsLibraryChanged(9) ^ IOStatus", "[]02"},
           {R"x(PackageLibrary(9, "x", 0, 0, 0) ^ SaveLibrary(9) ^ OpenLibrary("x.c6l"))x", "222"},
           // A name that is too long is refused before the library is looked for.
           {"SaveLibrary(9, \"" + std::string(kMaxPathLength + 1, 'x') + "\")", "160"},
           {R"x(PackageFile("x", 0, 0, 0, 0, 0) ^ IsCourseChanged())x", "00"},
           // The course is saved with the options of its last package.
           {R"x(PackageFile("x", 0, 1, 0, 0, 0) ^ IsCourseChanged())x", "01"}});
    EXPECT_TRUE(fsExists(folder.ref("x.c6r")));
    const LibraryIndex library = libNewCommand();
    const std::string id = std::to_string(raw(library));
    check(
        {{"SaveLibrary(" + id + ")", "8018"},
         {"SaveLibrary(" + id + ", \"\")", "2"},
         {"SaveLibrary(" + id + ", \"a.c6p\")", "5"},
         {"SaveLibrary(" + id + ", \"art.c6l\") + IsLibraryChanged(" + id + ")", "0"},
         {"SaveLibrary(" + id + ", \"\") + IsLibraryChanged(" + id + ")", "0"},
         // A name of a folder names no package.
         {R"x(PackageLibrary()x" + id + R"x(, "sub/", 0, 0, 0) ^ PackageFile("sub\\", 0, 0, 1, 0, 1))x",
          "80188018"},
         {R"x(PackageLibrary()x" + id + R"x(, "sub/..", 0, 0, 0) ^ PackageFile(".", 0, 0, 1, 0, 1))x",
          "80188018"},
         {"PackageLibrary(" + id + ", \"\", 0, 0, 0)", "160"},
         {"PackageLibrary(" + id + ", \"\", 0, 1, 0)", "0"},
         {R"x(PackageFile("x", 0, 0, 0, 0, 0) ^ PackageFile("x", 0, 0, 0, 0, 0, [[1, "no"]]))x", "1608019"}});
    EXPECT_TRUE(fsExists(folder.ref("art.c6e")));
    // A location's number must name an open library.
    const std::string other = std::to_string(raw(library) + 5);
    check({{R"x(PackageFile("x", 0, 0, 0, 0, 0, [[)x" + other + R"x(, "art"]]))x", "160"},
           // An element that is no list is skipped; an empty one has no number.
           {R"x(PackageFile("x", 0, 0, 0, 0, 0, [0]) ^ PackageFile("x", 0, 0, 0, 0, 0, [[]]))x", "0160"},
           {R"x(PackageFile("x", 0, 0, 0, 0, 0, [[)x" + id + R"x(, "art"]]))x", "0"}});
    EXPECT_FALSE(std::filesystem::exists(folder.hostPath("sub")));
    EXPECT_FALSE(std::filesystem::exists(folder.hostPath(".c6r")));
    EXPECT_EQ(part("GetLibraryInfo()", "[1][#kxPackDefaultNames] ^ whole[1][#kxPackMediaInternal]"), "10");
    check({{"SaveFile() ^ PackageLibrary(" + id + ", \"\", 0, 1, 1) ^ IsCourseChanged()", "001"}});
    // Each option keeps its own flag.
    EXPECT_EQ(part("GetLibraryInfo()", "[1][#kxPackDefaultNames] ^ whole[1][#kxPackMediaInternal]"), "11");
    libCloseEntry(library);
    check({{R"x(OpenLibrary("art.c6l") ^ ListCount(GetLibraryInfo()))x", "01"}});
}

TEST_F(TargetFunctions, ALibraryPackageThatCannotBeNamedKeepsTheLibrarysOptions) {
    const std::string id = std::to_string(raw(libNewCommand()));
    fileSetModified(kCourseFile, false);
    // The library has no name of its own, nor the course a folder for a relative one.
    check({{"PackageLibrary(" + id + ", \"\", 1, 1, 1) ^ PackageLibrary(" + id + ", \"art\", 1, 0, 1)",
            "80188018"},
           {"IsCourseChanged()", "0"}});
    EXPECT_EQ(part("GetLibraryInfo()",
                   "[1][#kxPackRefdOnly] ^ whole[1][#kxPackDefaultNames] ^ "
                   "whole[1][#kxPackMediaInternal]"),
              "000");
}

TEST_F(TargetFunctions, LinkedMediaAreListed) {
    play("build\n map All\n  sound Tune\n.");
    ASSERT_EQ(exStoreExpression(icon("Tune"), PropertyTag::MediaFile, R"("media/tune.wav")"), Error::None);
    ASSERT_EQ(iconSetMediaLinked(icon("Tune"), true), Error::None);
    EXPECT_EQ(part("GetExternalMedia($All)", "[1][#MediaPath] ^ whole[1][#MediaFile]"), "media/tune.wav");
    // A calculated name is given as its expression, marked.
    ASSERT_EQ(exStoreExpression(icon("Tune"), PropertyTag::MediaFile, R"("media/" ^ "tune.wav")"),
              Error::None);
    EXPECT_EQ(
        part("GetExternalMedia($All)", "[1][#MediaPath] ^ whole[1][#MediaFile] ^ \"|\" ^ whole[1][#Literal]"),
        "media/=\"media/\" ^ \"tune.wav\"|0");
    // A double-byte character whose second byte is a backslash is part of the name, not a separator.
    setDoubleByteMode(true);
    const ScopeExit singleByte([] { setDoubleByteMode(false); });
    ASSERT_EQ(exStoreExpression(icon("Tune"), PropertyTag::MediaFile, "\"media/\x95\x5C.wav\""), Error::None);
    EXPECT_EQ(part("GetExternalMedia($All)", "[1][#MediaPath] ^ \"|\" ^ CharCount(whole[1][#MediaFile])"),
              "media/|5");
    setDoubleByteMode(false);
    check({{"String(GetExternalMedia(5)) ^ EvalStatus", "[]52"},
           {R"x(ImportMedia(5, "a.wav") ^ ImportMedia($Tune, "a.wav"))x", "522"}});
}

TEST_F(TargetFunctions, ImportMediaBringsFilesIntoIcons) {
    play("build\n display Pic box=0,0,9,9\n sound Tune\n calc Sum\n.");
    play("picture " + folder.hostPath("red.png") + " 20 10 FF0000");
    folder.write("tone.wav", asText(test::wavFile(11025, 1, {5, -5, 100, -100})));
    folder.write("broken.wav", "RIFF but no sound");
    const std::string red = quotedPath("red.png"), tone = quotedPath("tone.wav");
    check({
        // A picture stays linked unless it is to be stored; both show in the display's contents.
        {"ImportMedia($Pic, " + red + ") ^ IOStatus", "00"},
        {"ImportMedia($Pic, " + red + ", 1)", "0"},
    });
    EXPECT_EQ(part("GetIconContents($Pic)", "[1][#storage] ^ whole[2][#storage] ^ whole[1][#filename]"),
              "#external#internalred.png");
    // Only the linked picture is external media: the one stored in the course names no file.
    check({{"ListCount(GetExternalMedia($Pic))", "1"}});
    // A linked sound keeps its links when a sound that cannot be read is imported after it.
    check({
        {"ImportMedia($Tune, " + tone + ")", "0"},
        {"ImportMedia($Tune, " + quotedPath("broken.wav") + ", 1) <> 0", "1"},
    });
    EXPECT_EQ(part("GetExternalMedia($Tune)", "[1][#MediaFile]"), "tone.wav");
    check({
        {"ImportMedia($Tune, " + tone + ", 1) ^ ListCount(GetExternalMedia($Tune))", "00"},
        // What an icon does not take, and what is missing.
        {"ImportMedia($Sum, " + red + ") ^ ImportMedia($Tune, " + red + ") ^ ImportMedia($Pic, " + tone + ")",
         "500450045004"},
        {"ImportMedia($Pic, " + quotedPath("none.png") + ") ^ IOStatus", "22"},
    });
    EXPECT_TRUE(iconStoredSound(icon("Tune")));
    EXPECT_FALSE(iconHasMediaLink(icon("Tune")));
    EXPECT_TRUE(iconHasMediaLink(icon("Pic")));
}

// Pictures that an importer module hands back for a display that is not being edited are added to it
// as display editing stores them: large bitmaps in records of their own, and no record that nothing names.
TEST_F(TargetFunctions, BitmapsAddedToADisplayStayInRecordsThatItsPictureNames) {
    play("build\n display Pic box=0,0,9,9\n.");
    const IconId pic = icon("Pic");
    const auto bitmapRecords = [] {
        std::vector<RecordId> bitmaps;
        for (const RecordId record : rmRecordIds(kCourseFile)) {
            if (rmRecordType(record) == RecordType::Bitmap) bitmaps.push_back(record);
        }
        return bitmaps;
    };
    for (const Color color : {Color::hex(0xFF0000), Color::hex(0x0000FF)}) {
        Bitmap image({90, 60});
        image.fill(color);
        const Result<Bytes> addition = impPictureOfBitmap(image, kCourseFile, {100, 100});
        ASSERT_TRUE(addition);
        ASSERT_EQ(sfAddPictureToDisplay(pic, *addition), Error::None);
    }
    const Bytes picture = *rmCopyRecord(iconContentRecord(pic));
    std::vector<RecordId> named = pigBitmapRecords(picture, kCourseFile);
    std::vector<RecordId> stored = bitmapRecords();
    std::ranges::sort(named);
    std::ranges::sort(stored);
    EXPECT_EQ(named.size(), 2u);
    EXPECT_EQ(stored, named);

    // A display whose picture is damaged takes nothing, and says so.
    Bytes damaged = picture;
    damaged.resize(damaged.size() - 4);
    ASSERT_EQ(rmPutRecord(iconContentRecord(pic), RecordType::Picture, damaged), Error::None);
    Bitmap image({9, 6});
    const Result<Bytes> addition = impPictureOfBitmap(image, kCourseFile, {100, 100});
    ASSERT_TRUE(addition);
    EXPECT_EQ(sfAddPictureToDisplay(pic, *addition), Error::DamagedFile);
    EXPECT_EQ(*rmCopyRecord(iconContentRecord(pic)), damaged);
}

// A file name stored by another platform, with colons for separators, names the same file as the media
// links of the course do.
TEST_F(TargetFunctions, AColonPathNamesTheFileInTheCoursesFolder) {
    play("save " + folder.hostPath("course.c6p"));
    play("build\n display Pic box=0,0,9,9\n.");
    std::filesystem::create_directory(folder.hostPath("media"));
    play("picture " + folder.hostPath("media/red.png") + " 20 10 FF0000");
    const std::string drivePath =
        exprQuoteString(fileRefFromHost(folder.hostPath("media")).path + ":red.png");
    check({
        {"ImportMedia($Pic, \":media:red.png\") ^ IOStatus", "00"},
        {"ImportMedia($Pic, " + drivePath + ") ^ IOStatus", "00"},
        {"ImportMedia($Pic, \":red.png\") ^ IOStatus", "22"},
    });
}

TEST_F(TargetFunctions, OpenIconChoosesTheWindow) {
    play("build\n map Box\n display Pic box=0,0,9,9\n.");
    eval("OpenIcon($Box, #map)");
    EXPECT_EQ(valueOf("window"), "Box");
    eval("OpenIcon($Pic, #display)");
    EXPECT_EQ(dispEditCurrentIcon(), icon("Pic"));
}

TEST_F(TargetFunctions, AStatusMessageNamesOnlyTheVariableTitleOrIconThatItIsAbout) {
    const auto message = [this](ExprError status) {
        sfSetEvalStatus(status, IconId(kCourseFile, 9), "Box");
        return eval("EvalMessage");
    };
    EXPECT_EQ(message(ExprError::Internal), "An internal error  occurred.");
    EXPECT_EQ(message(ExprError::AmbiguousTitle), "More than one icon is titled 'Box'.");
    EXPECT_EQ(message(ExprError::UndefinedVariable), "Variable 'Box' is not defined.");
    EXPECT_EQ(message(ExprError::NoSuchIcon), "The icon '65545' does not exist.");
}

TEST_F(TargetFunctions, TheMessageBoxIsStyledBySymbolsOrByANumber) {
    MessageIcon shown{};
    const ScopeExit restore([previous = setMessageBoxResponder([&](const MessageBoxSpec& box) {
                                 shown = box.icon;
                                 return box.defaultResult;
                             })] { setMessageBoxResponder(previous); });
    check({{R"x(SystemMessageBox(0, "a", "b", #YesNo, #Question, 2, #TaskModal))x", "7"}});
    EXPECT_EQ(shown, MessageIcon::Question);
    check({{R"x(SystemMessageBox(77, "a", "b", 512 + 48 + 2))x", "5"}});
    EXPECT_EQ(shown, MessageIcon::Warning);
    check({{R"x(SystemMessageBox(0, "a", "b", #OK, #Stop, 3))x", "1"}});
}

}  // namespace
}  // namespace loom
