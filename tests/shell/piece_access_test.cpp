/*
 * Drives the interface through which a plug-in works on the open piece, in the way a plug-in does:
 * a link from the host services yields the piece access, whose pointer is then passed as the first
 * argument of its own methods. The tests fill the course with icons, variables, sounds or
 * pictures, call the interface, and check the result code together with what the host's own
 * functions report afterwards, such as the variable store, the current palette or the pixels on
 * the screen. Out-parameters often start with a marked value, so that a refused call can be seen
 * to clear them or leave them. Memory handles that a successful call returns are freed by the
 * test.
 */
#include "components/core/kov_core.h"
#include "components/core/kov_result.h"
#include "components/values/kov_values.h"
#include "core/memory.h"
#include "drive/flowline_builder.h"
#include "engine/sound/sound_playback.h"
#include "graphics/colors/program_palette.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_format.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/host.h"
#include "lang/variables/user_variables.h"
#include "media/sound/stored_sound.h"
#include "platform/drawing/shapes.h"
#include "platform/media/media_capture.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_info.h"
#include "storage/records/records.h"
#include "support/application_test.h"
#include "support/sample_picture.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"
#include "support/test_course.h"

namespace loom {
namespace {

// A plug-in reaches the open piece: its code, variables, icons, files and presentation window.
struct PieceAccess : ApplicationTest {
    // The link lives only until the return, so the piece access has to stay usable without it. The
    // result code is not passed on: an empty pointer is the sign that the link or the piece was
    // not to be had, which is why the tests assert it before the first call.
    KovPtr<KovPieceAccess> open() {
        KovPtr<KovPieceLink> link = kovMake<KovPieceLink>(CLSID_KovHostServices, IID_KovPieceLink);
        KovPtr<KovPieceAccess> piece;
        if (link) link->PieceAccess(link.get(), reinterpret_cast<KovPieceAccess**>(piece.out()));
        return piece;
    }
};

// The steps build on one another: total holds 42 for the later checks, and fresh has to be missing
// until the one call that may create it.
TEST_F(PieceAccess, EvaluatesCodeAndReadsAndSetsVariables) {
    play("var total\ninsert display Scores");
    KovPtr<KovPieceAccess> piece = open();
    ASSERT_TRUE(piece);
    KovValue value;
    EXPECT_EQ(piece->Evaluate(piece.get(), "total := 40 + 2", &value, 0, nullptr, nullptr), KOV_OK);
    // The evaluation filled this value, so it is released before GetVariable writes over the same
    // struct.
    kovValueRelease(value);
    EXPECT_EQ(piece->GetVariable(piece.get(), "total", 0, &value), KOV_OK);
    EXPECT_EQ(value.type, KOV_VALUE_INTEGER);
    EXPECT_EQ(value.payload, 42);
    int32_t start = -1, end = -1;
    // The parenthesis is never closed, so the code cannot be evaluated. The reported range is
    // checked for its order alone, the end not before the start, and not for exact positions.
    EXPECT_EQ(piece->Evaluate(piece.get(), "total := (", &value, 0, &start, &end) != KOV_OK, true);
    EXPECT_GE(end, start);

    const KovValue given = kovValueFromInt(7);
    // The fourth argument says whether a missing variable may be made. With 0 the unknown name is
    // refused; the same call with 1 succeeds further down.
    EXPECT_EQ(piece->SetVariable(piece.get(), "fresh", 0, 0, &given), KOV_E_NO_VARIABLE);
    // Nothing could name a variable of no name, of a name that is no name in a script, or of a reserved word.
    for (const char* unnamable : {"", "1x", "x+y", " lead", "if", "IconID@\"x\""}) {
        // Creation is allowed here, so the refusal comes from the name itself. The store is then
        // asked directly, to show that no entry was left under that name.
        EXPECT_EQ(piece->SetVariable(piece.get(), unnamable, 0, 1, &given), KOV_E_NO_VARIABLE) << unnamable;
        EXPECT_EQ(variableStore().exVarFindByName(unnamable), VariableId::None) << unnamable;
    }
    // A value of a type the host does not know must fail without leaving the name behind, even
    // though creation is allowed; otherwise a failed call would still add a variable to the run.
    const KovValue unreadable{99, 0};
    EXPECT_NE(piece->SetVariable(piece.get(), "fresh", 0, 1, &unreadable), KOV_OK);
    EXPECT_EQ(piece->GetVariable(piece.get(), "fresh", 0, &value), KOV_E_NO_VARIABLE) << "none was made";
    EXPECT_EQ(piece->SetVariable(piece.get(), "fresh", 0, 1, &given), KOV_OK);
    EXPECT_EQ(piece->GetVariable(piece.get(), "fresh", 0, &value), KOV_OK);
    EXPECT_EQ(value.payload, 7);
    // It lives with the run: the piece has no new variable until the author makes one, which takes its value.
    EXPECT_EQ(varFindUser(fileHolder(kCourseFile), "fresh"), VariableId::None);
    EXPECT_EQ(valueOf("var fresh\neval fresh"), "7");
    // An icon that does not exist is refused, and no variable is made for it.
    const int32_t noIcon = 0x7FFF1234;
    // total exists, so this error can come from the icon alone.
    EXPECT_EQ(piece->GetVariable(piece.get(), "total", noIcon, &value), kovCalcErrorToResult(23));
    EXPECT_EQ(piece->SetVariable(piece.get(), "unseen", noIcon, 1, &given), kovCalcErrorToResult(23));
    EXPECT_EQ(piece->GetVariable(piece.get(), "unseen", 0, &value), KOV_E_NO_VARIABLE);
    // The language refuses `IconID := 7` too.
    for (const int32_t create : {0, 1})
        EXPECT_EQ(piece->SetVariable(piece.get(), "IconID", 0, create, &given), KOV_E_NOT_ASSIGNABLE);

    int32_t icon = 0;
    EXPECT_EQ(piece->IconByTitle(piece.get(), "Scores", &icon), KOV_OK);
    EXPECT_NE(icon, 0);
    // Lookup failures arrive as calculation errors turned into result codes, and the plug-in can
    // tell them apart: 23 for a title that no icon has, 28 for an empty title, 26 for a title that
    // more than one icon has.
    EXPECT_EQ(piece->IconByTitle(piece.get(), "Nothing", &icon), kovCalcErrorToResult(23));
    EXPECT_EQ(piece->IconByTitle(piece.get(), "", &icon), kovCalcErrorToResult(28)) << "reserved";
    play("insert display Scores");
    EXPECT_EQ(piece->IconByTitle(piece.get(), "Scores", &icon), kovCalcErrorToResult(26)) << "ambiguous";
    // The refusal gives no icon at all, so a plug-in that skips the result code does not end up
    // working on whichever Scores was found first.
    EXPECT_EQ(icon, 0);
}

// A plug-in's code, title, variable name or file name that leads nowhere readable is refused as a bad
// argument, as its other texts are, and a path is written only into a buffer that can take it; the program
// read and wrote them as given and fell.
TEST_F(PieceAccess, TextsThatCannotBeReadAndBuffersThatCannotBeWrittenAreRefused) {
    play("var total\ninsert display Scores");
    KovPtr<KovPieceAccess> piece = open();
    ASSERT_TRUE(piece);
    // The first page of memory is never mapped; the program's own code may only be read.
    const auto* unreadable = reinterpret_cast<const char*>(16);
    // The address of the loaded module can be read but not written, so it exercises the check of
    // the output buffer and not the check of the texts.
    auto* readOnly = reinterpret_cast<char*>(programModule());
    KovValue value{KOV_VALUE_INTEGER, 1};
    // These are marks. A refused IconByTitle has to turn the 5 into 0, while a refused Evaluate
    // has to leave both ends at -1, because no code was read in which an error could have a place.
    int32_t icon = 5, start = -1, end = -1;
    EXPECT_EQ(piece->Evaluate(piece.get(), unreadable, &value, 0, &start, &end), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
    EXPECT_EQ(piece->IconByTitle(piece.get(), unreadable, &icon), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(icon, 0);
    EXPECT_EQ(piece->GetVariable(piece.get(), unreadable, 0, &value), KOV_E_BAD_ARGUMENT);
    const KovValue given = kovValueFromInt(7);
    EXPECT_EQ(piece->SetVariable(piece.get(), unreadable, 0, 1, &given), KOV_E_BAD_ARGUMENT);
    TempFolder folder;
    folder.write("found.txt");
    char path[300];
    EXPECT_EQ(piece->LocateFile(piece.get(), unreadable, path, sizeof path), KOV_E_BAD_ARGUMENT);
    // The file exists and its name is readable, so this refusal is owed to the buffer.
    const std::string name = folder.path("found.txt");
    EXPECT_EQ(piece->LocateFile(piece.get(), name.c_str(), readOnly, 300), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->GetVariable(piece.get(), "total", 0, &value), KOV_OK) << "the piece goes on";
}

TEST_F(PieceAccess, LocatesFilesAndDrawsOnThePresentationWindow) {
    TempFolder folder;
    folder.write("found.txt");
    KovPtr<KovPieceAccess> piece = open();
    ASSERT_TRUE(piece);
    char path[300];
    EXPECT_EQ(piece->LocateFile(piece.get(), folder.path("found.txt").c_str(), path, sizeof path), KOV_OK);
    // In the host's form, which the plug-in opens with the C library.
    EXPECT_EQ(std::string(path), folder.hostPath("found.txt"));
    EXPECT_EQ(piece->LocateFile(piece.get(), folder.path("lost.txt").c_str(), path, sizeof path),
              KOV_E_NOT_FOUND);
    // A path cut to the buffer would name another file: the buffer must take it whole, its NUL included.
    const std::string found = folder.hostPath("found.txt");
    // One byte more than the path is long, for the NUL. A path of 20 characters gets 21 bytes and
    // fits; told that there are 20, the second call is refused although just the NUL is too much.
    std::vector<char> exact(found.size() + 1, 'x');
    EXPECT_EQ(
        piece->LocateFile(piece.get(), folder.path("found.txt").c_str(), exact.data(), int32_t(exact.size())),
        KOV_OK);
    EXPECT_EQ(std::string(exact.data()), found);
    EXPECT_EQ(piece->LocateFile(piece.get(), folder.path("found.txt").c_str(), exact.data(),
                                int32_t(exact.size() - 1)),
              KOV_E_WRONG_SIZE);
    // The buffer still held the path of the call before. The refused call empties it, so a caller
    // that overlooks the result finds neither an old path nor a cut one.
    EXPECT_EQ(exact[0], '\0');

    // Without a presentation window there is nothing to draw on.
    KovGraphics* none = reinterpret_cast<KovGraphics*>(&exact);
    EXPECT_EQ(piece->PresentationContext(piece.get(), &none), KOV_E_NO_PRESENTATION);
    EXPECT_EQ(none, nullptr);
    // The piece access opened before this window existed must find it now, without being fetched
    // again.
    play("menu Window/Presentation");
    KovPtr<KovGraphics> context;
    ASSERT_EQ(piece->PresentationContext(piece.get(), reinterpret_cast<KovGraphics**>(context.out())),
              KOV_OK);
    KovRect bounds;
    EXPECT_EQ(context->Bounds(context.get(), &bounds), KOV_OK);
    EXPECT_GT(bounds.right, 0);
}

// The picture goes straight into the content record of a Display icon and comes back as a bitmap
// drawn with the piece's palette. The second half installs one palette after another and checks
// what the program holds after each step, so the order of these calls matters.
TEST_F(PieceAccess, RendersADisplaysPictureAndHandsOutAndInstallsPalettes) {
    const IconId display = TestCourse::add(IconType::Display, "Picture");
    const Bytes picture = samplePicture(kCourseFile);
    ASSERT_EQ(rmPutRecord(iconNewContentRecord(display), RecordType::Unknown, picture), Error::None);
    const IconId code = TestCourse::add(IconType::Calc, "Code");
    KovPtr<KovPieceAccess> piece = open();
    ASSERT_TRUE(piece);
    KovMemHandle block = 1;
    // No icon at all, an icon of a kind that has no picture, and a number far beyond the icons of
    // this course. The handle starts at 1, so the first refusal has to clear it.
    for (const IconId refused : {IconId(), code, IconId(kCourseFile, 60000)}) {
        EXPECT_EQ(piece->PictureAsDib(piece.get(), &block, 0, int32_t(refused.bits())), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(piece->PictureAsMetafile(piece.get(), &block, int32_t(refused.bits())), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(block, 0u);
    }

    KovPalette palette = 0;
    ASSERT_EQ(piece->Palette(piece.get(), &palette), KOV_OK);
    // The piece hands its palette out as a memory block in logical palette form. The colours are
    // read back from it for the comparisons, and its size later serves as the mark of the file's
    // own palette.
    const Palette handed = colorReadLogPalette(memData(MemHandle(palette)));
    ASSERT_TRUE(handed);
    ASSERT_EQ(piece->PictureAsDib(piece.get(), &block, palette, int32_t(display.bits())), KOV_OK);
    // The block is read in its order: header, colour table, then the pixel bytes that rest()
    // returns. Reading the table needs the header first, which tells how many colours there are.
    ByteReader in(memData(MemHandle(block)));
    const DibHeader header = readDibHeader(in);
    EXPECT_EQ(header.pixelSize(), pigGetBounds(picture).size());
    EXPECT_EQ(header.bitCount, 8);
    const std::vector<Color> colors = readDibColors(in, dibColorCount(header));
    ASSERT_EQ(colors.size(), handed.size());
    // With 8 bits to the pixel, a pixel byte is an index into the colour table. The table has to
    // follow the palette handed in, so the index at which the palette holds red must hold red in
    // the table and must turn up among the pixels.
    const size_t red = handed.nearestIndex(kSampleRed);
    EXPECT_EQ(colors[red], kSampleRed);
    EXPECT_NE(std::ranges::count(in.rest(), uint8_t(red)), 0) << "the red rectangle";
    memFree(MemHandle(block));

    const Palette two(std::vector<PaletteEntry>{PaletteEntry::of(kSampleRed), PaletteEntry::of(kSampleBlue)});
    const MemHandle given = memNewFromData(colorWriteLogPalette(two));
    // The palette's size of two tells it from the file's palette. The handle remains the test's
    // after the call: it is handed in a second time below and freed at the end.
    EXPECT_EQ(piece->SetPalette(piece.get(), given.bits(), 0, 1), KOV_OK);
    EXPECT_EQ(colorPalette().size(), 2u);
    EXPECT_FALSE(colorPreservesSystemColors());
    EXPECT_NE(colorPaletteKind(), 0u) << "fitted, it equals any palette of the same colours";
    // The options byte asks for the palette as it is, as SetPalette's option 2 does: it equals no other.
    EXPECT_EQ(piece->SetPalette(piece.get(), given.bits(), 1, 4), KOV_OK);
    EXPECT_EQ(colorPalette().size(), 2u);
    EXPECT_TRUE(colorPreservesSystemColors());
    EXPECT_EQ(colorPaletteKind(), 0u);
    // Puts the palette of the file back, so that the refused calls that follow can be seen to
    // change nothing.
    EXPECT_EQ(piece->FilePalette(piece.get()), KOV_OK);
    EXPECT_EQ(colorPalette().size(), handed.size());
    // Two bytes are too few even for the version and the entry count that begin a logical palette.
    // Such a block is refused with the code for lack of memory, whereas a null handle is a bad
    // argument.
    const MemHandle damaged = memNewFromData(asBytes("xy"));
    EXPECT_EQ(piece->SetPalette(piece.get(), damaged.bits(), 0, 1), KOV_E_OUT_OF_MEMORY);
    EXPECT_EQ(piece->SetPalette(piece.get(), 0, 0, 1), KOV_E_BAD_ARGUMENT);
    // A palette of more entries than the SetPalette function takes is refused as that refuses it, and the
    // palette stays; one that a byte indexes whole is taken.
    const auto ofSize = [](size_t count) {
        return memNewFromData(colorWriteLogPalette(Palette(std::vector<PaletteEntry>(count))));
    };
    // A byte runs from 0 to 255 and so numbers 256 entries; 257 is one more than it can reach. The
    // entries are default ones, as the count alone matters here.
    const MemHandle tooLarge = ofSize(257);
    const MemHandle largest = ofSize(256);
    EXPECT_EQ(piece->SetPalette(piece.get(), tooLarge.bits(), 1, 1), KOV_E_OUT_OF_MEMORY);
    EXPECT_EQ(colorPalette().size(), handed.size());
    EXPECT_EQ(piece->SetPalette(piece.get(), largest.bits(), 1, 1), KOV_OK);
    EXPECT_EQ(colorPalette().size(), 256u);
    for (const MemHandle own : {MemHandle(palette), given, damaged, tooLarge, largest}) memFree(own);
}

using PlayPictureMetafile = KovResult (*)(KovPieceAccess*, KovMetafiles*, int32_t, const KovRect*);

// The drawing is started from inside a loaded plug-in library, which is given both interfaces, the
// icon and a rectangle. What reaches the screen is compared with the host's own rendering of the
// same picture.
TEST_F(PieceAccess, APlugInPlaysADisplaysPictureAsAMetafileAsItIsDrawn) {
    const IconId display = TestCourse::add(IconType::Display, "Picture");
    const Bytes picture = samplePicture(kCourseFile);
    ASSERT_EQ(rmPutRecord(iconNewContentRecord(display), RecordType::Unknown, picture), Error::None);
    const IconId empty = TestCourse::add(IconType::Display, "Empty");
    const Result<SharedLibrary> probe =
        SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "Probe.z32");
    ASSERT_TRUE(probe);
    // The address lies inside the loaded library, so probe has to stay alive for as long as
    // playMetafile is called.
    const auto playMetafile = reinterpret_cast<PlayPictureMetafile>(probe->find("ProbePlayPictureMetafile"));
    ASSERT_TRUE(playMetafile);
    KovPtr<KovPieceAccess> piece = open();
    KovPtr<KovMetafiles> metafiles = kovMake<KovMetafiles>(CLSID_KovHostServices, IID_KovMetafiles);
    ASSERT_TRUE(piece && metafiles);
    play("menu Window/Presentation");

    const Bitmap expected = pigToBitmap(picture, kCourseFile, display);
    // Away from the display that the presentation shows.
    const Point at{300, 150};
    // The order is top, left, bottom, right: for the point (300, 150) the top is 150 and the left
    // 300. The rectangle has exactly the size of the expected bitmap, so pixels can be compared
    // one to one.
    const KovRect rect{at.y, at.x, at.y + expected.size().height, at.x + expected.size().width};
    ASSERT_EQ(playMetafile(piece.get(), metafiles.get(), int32_t(display.bits()), &rect), KOV_OK);
    const OwnedDc screen = screenGetDC();
    // Counting gives one failure with the number of wrong pixels, where a check inside the loops
    // would report them one by one.
    int differing = 0;
    for (int y = 0; y < expected.size().height; ++y)
        for (int x = 0; x < expected.size().width; ++x)
            differing += getPixel(screen, at + Point{x, y}) != expected.colorAt({x, y});
    EXPECT_EQ(differing, 0);

    // A Display icon without a picture is of the right kind, so it is reported as not found,
    // unlike the Calc icon that the test above sees refused as a bad argument.
    EXPECT_EQ(playMetafile(piece.get(), metafiles.get(), int32_t(empty.bits()), &rect), KOV_E_NOT_FOUND);
    // A context that leads nowhere, or has no methods, and a rectangle that leads nowhere are refused.
    KovMemHandle metafile = 0;
    ASSERT_EQ(piece->PictureAsMetafile(piece.get(), &metafile, int32_t(display.bits())), KOV_OK);
    // This is a raw pointer, so the reference that PresentationContext gives has to be released by
    // hand, after the last Play that uses it.
    KovGraphics* context = nullptr;
    ASSERT_EQ(piece->PresentationContext(piece.get(), &context), KOV_OK);
    const void* const* noMethods = nullptr;
    auto* nowhere = reinterpret_cast<KovGraphics*>(uintptr_t(16));
    // This object can be read, but its pointer to the methods is null, while nowhere cannot be
    // read at all. Play has to recognise both before it calls a method of the context.
    auto* withoutMethods = reinterpret_cast<KovGraphics*>(&noMethods);
    const auto* rectNowhere = reinterpret_cast<const KovRect*>(uintptr_t(16));
    // Each pair has one bad part and one good one, and the metafile is valid throughout, so every
    // refusal has a single cause. The Play after the loop shows that the metafile and the context
    // are still usable.
    for (const auto& [target, area] :
         {std::pair(nowhere, &rect), std::pair(withoutMethods, &rect), std::pair(context, rectNowhere)})
        EXPECT_EQ(metafiles->Play(metafiles.get(), target, metafile, area), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(metafiles->Play(metafiles.get(), context, metafile, &rect), KOV_OK);
    context->vtbl->Release(context);
    EXPECT_EQ(metafiles->Free(metafiles.get(), metafile), KOV_OK);
    // A live block with other content is refused and not freed, so it remains the test's to free.
    // The handle 0 is accepted as nothing to do.
    const MemHandle notAPicture = memNewFromData(asBytes("not a metafile picture"));
    EXPECT_EQ(metafiles->Free(metafiles.get(), notAPicture.bits()), KOV_E_BAD_ARGUMENT);
    memFree(notAPicture);
    EXPECT_EQ(metafiles->Free(metafiles.get(), 0), KOV_OK);
}

TEST_F(PieceAccess, StopsTheSoundThatPlays) {
    mediaCaptureAudio(true);
    // The condition 0 never becomes true, so the sound repeats without an end of its own, and
    // concurrent timing lets the flow go on to the Wait icon. The 2000 samples at 8000 a second
    // last a quarter of a second; that it falls silent is therefore due to StopSound.
    play("build\n  sound Beep timing=concurrent plays=until stopwhen=0\n  wait Stay click\n.");
    const std::vector<int16_t> samples(2000, 1000);
    const Result<StoredSound> sound = storedSoundFromFile(test::wavFile(8000, 1, samples));
    ASSERT_TRUE(sound);
    ASSERT_EQ(iconStoreSound(iconTitled("Beep"), *sound), Error::None);
    // The icon got its samples after the piece was built, so the piece is started anew to play
    // them.
    play("restart\nwait 100");
    EXPECT_TRUE(exSoundIsPlaying());
    // Stopping the sound is a method of the link itself, so no piece access is needed.
    KovPtr<KovPieceLink> link = kovMake<KovPieceLink>(CLSID_KovHostServices, IID_KovPieceLink);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->StopSound(link.get()), KOV_OK);
    EXPECT_FALSE(exSoundIsPlaying());
    mediaCaptureAudio(false);
}

// Keeps the first three characters, the drive with its colon and backslash, and turns the later
// backslashes into colons: C:\a\b.txt becomes C:\a:b.txt. The path must have at least three
// characters, or the start of the range would lie past its end.
std::string colonsAfterDrive(std::string path) {
    std::replace(path.begin() + 3, path.end(), '\\', ':');
    return path;
}

TEST_F(PieceAccess, LocatesNamesBesideTheCourseAlsoInColonNotation) {
    TempFolder folder;
    folder.write("media/clip.txt");
    folder.write("up.txt");
    // Saving gives the course a place, the folder lesson, from which the relative names below are
    // resolved. Two leading colons mean the folder above, so ::up.txt is the up.txt that lies next
    // to lesson.
    play("save " + folder.hostPath("lesson/course.c6p"));
    KovPtr<KovPieceAccess> piece = open();
    ASSERT_TRUE(piece);
    const std::string clip = folder.hostPath("media/clip.txt");
    const struct {
        std::string name, found;
    } cases[] = {
        {"..\\media\\clip.txt", clip},
        {"::media:clip.txt", clip},
        {"::up.txt", folder.hostPath("up.txt")},
        {colonsAfterDrive(folder.path("media/clip.txt")), clip},
    };
    for (const auto& test : cases) {
        // Zeroed anew for each name, so that a failed lookup does not show the path found for the
        // name before.
        char path[300] = {};
        EXPECT_EQ(piece->LocateFile(piece.get(), test.name.c_str(), path, sizeof path), KOV_OK) << test.name;
        EXPECT_EQ(std::string(path), test.found) << test.name;
    }
}

}  // namespace
}  // namespace loom
