// The functions of a running piece whose work a scenario cannot see.

#include <filesystem>
#include <fstream>
#include <thread>

#include "components/media/kept_files.h"
#include "components/media/media_element.h"
#include "components/services/download_table.h"
#include "core/files/fs_file.h"
#include "core/memory.h"
#include "core/settings/folders.h"
#include "displayedit/session/display_storing.h"

#include "engine/run/run.h"
#include "engine/sound/sound_playback.h"
#include "graphics/colors/program_palette.h"
#include "graphics/dib/dib.h"
#include "graphics/picture/pig_writer.h"
#include "graphics/screen/host.h"
#include "media/sound/stored_sound.h"
#include "media/tools/input_block.h"
#include "platform/base/not_built.h"
#include "platform/base/scope.h"
#include "platform/drawing/image_codec.h"
#include "platform/drawing/printer.h"
#include "platform/windows/window.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/record_cache.h"
#include "support/alert_recorder.h"
#include "support/loopback_server.h"
#include "support/pdf_pages.h"
#include "support/pixel_art.h"
#include "support/presentation_test.h"
#include "support/sound_writer.h"
#include "support/stand_in_program.h"
#include "toolkit/controls/drawn_scroll_bar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// Gives each test a saved course to work on: a file icon set to resume, the display "Sky" with a
// blue box, and the wait icon "Here", at which a run comes to rest. Tests drive the program
// through play() and read answers with valueOf(), and go to the engine's own calls for state that
// a script cannot read, such as the palette, the caches and the downloads.
class PresentationFunctions : public PresentationTest {
protected:
    // The file takes the name of the running test, so that the saved courses of two tests do not
    // meet.
    PresentationFunctions() {
        play("build\n file resume\n display Sky box=20,20,90,90 color=0000FF\n wait Here click\n.\nsave " +
             folder.hostPath(testing::UnitTest::GetInstance()->current_test_info()->name() +
                             std::string(".c6p")));
    }

    FileRef file(const std::string& name) { return fileRefFromHost(folder.hostPath(name)); }

    /// Has "Sky" show a sprite of a white picture that the server sends from the address, fetched once to
    /// be linked and then forgotten by the run's downloads.
    static void showSpriteLinkedTo(test::LoopbackServer& server, const std::string& url) {
        // The checks below that stop on failure leave this helper and not the test that calls it,
        // which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        const Bytes png = encodeImage(whiteBitmap({30, 20}));
        server.serve("/linked.png", {.body = std::string(png.begin(), png.end())});
        const IconId display = iconFindByTitle(kCourseFile, "Sky");
        MediaElement linked(display);
        // With false the element keeps a link to the address; with true, as in the test of
        // imported pictures, it would take the data into a record of the course.
        ASSERT_EQ(linked.loadFile(fileRefFromUrl(url), false), Error::None);
        PigWriter writer(display.file());
        writer.write(PigEmbedded{PigOpcode::Sprite, Rect{40, 5, 70, 25}, *linked.write()});
        ASSERT_TRUE(dispEditStore(display, writer.finish()));
        // Loading left the answer among the run's downloads. Unless it is dropped, a later
        // inetDownloadFind would succeed without Preload having done anything.
        ASSERT_EQ(inetDownloadDrop(url), Error::None);
    }
};

/// Its entries all read 1, 2, 3, 0.
Bytes withEntries(ByteWriter& head, int count) {
    // The bytes are written as 01 02 03 00. A RIFF palette stores red first and a bitmap stores
    // blue first, so the same entry reads as rgb(1, 2, 3) from the one and rgb(3, 2, 1) from the
    // other.
    for (int entry = 0; entry < count; ++entry) head.u32(0x030201);
    return head.take();
}

// The stated count goes into the header and the present count is how many entries follow, so that
// the two can be made to disagree. The sizes of the chunks are mere dots, and a palette of 256
// colours still loads with them.
Bytes riffPalette(int stated, int present) {
    ByteWriter out;
    out.bytes(asBytes("RIFF....PAL data....")).u16(0x300).u16(stated);
    return withEntries(out, present);
}

/// With a header of that size, of which the part beyond the first 40 bytes is zeros.
Bytes bitmapFile(uint16_t bits, uint32_t used, int present, uint32_t headerSize = kDibHeaderSize) {
    ByteWriter out;
    // The two letters and twelve dots fill the 14 bytes of a bitmap's file header; its size and
    // offset fields hold no usable values.
    out.bytes(asBytes("BM............"));
    // A colorsUsed of 0 means as many colours as the bits allow: for 8 bits that is 256, so 255
    // entries are one short.
    writeDibHeader(out, {.size = headerSize, .width = 1, .height = 1, .bitCount = bits, .colorsUsed = used});
    // A header size of 12 is below the 40 bytes where this starts, so nothing is added for it; 108
    // adds 68 zeros.
    for (uint32_t beyond = kDibHeaderSize; beyond < headerSize; ++beyond) out.u8(0);
    return withEntries(out, present);
}

// The answers are told apart by number: 0 for a palette taken, 4 for contents that are no whole
// palette, and other numbers for the cases checked singly.
TEST_F(PresentationFunctions, SetPaletteTakesOnlyWholePalettes) {
    EXPECT_EQ(valueOf("eval SetPalette()"), "1");
    // The ^ joins its operands as text, so this is the answer 3 followed by the answer 2, not
    // thirty-two.
    EXPECT_EQ(valueOf("restart\neval SetPalette(\"absent\") ^ SetPalette(\"\")"), "32");

    // Rewrites one file for each set of contents and gives back what SetPalette answers. The
    // script names it without a folder, and it lies beside the saved course.
    const auto load = [&](const Bytes& contents) {
        EXPECT_EQ(fsWriteFile(file("colours"), contents), Error::None);
        return valueOf("eval SetPalette(\"colours\", 0, 0, 2)");
    };
    // These are counts beyond 256, an entry fewer than stated, no entry at all, a bitmap depth
    // without a colour table, header sizes of 12 and 200, and an empty file. The palette stating 0
    // colours fails here with no entry after its count, while the one below, with a single entry
    // present, gets as far as the answer 2.
    for (const Bytes& bad : {riffPalette(300, 300), riffPalette(257, 257), riffPalette(16, 15),
                             riffPalette(0, 0), bitmapFile(24, 0, 9), bitmapFile(8, 0, 255),
                             bitmapFile(8, 0, 256, 12), bitmapFile(8, 0, 256, 200), Bytes()}) {
        EXPECT_EQ(load(bad), "4");
    }
    // A palette of no colours is one, yet none can be made of it.
    EXPECT_EQ(load(riffPalette(0, 1)), "2");
    // 256 is the largest count accepted, and index 255 shows that the last entry was read too.
    EXPECT_EQ(load(riffPalette(256, 256)), "0");
    EXPECT_EQ(colorPalette().colorAt(255), Color::rgb(1, 2, 3));
    // Four bits allow 16 colours and 16 are present, but the header says that 5 are used, so the
    // palette ends at index 4.
    EXPECT_EQ(load(bitmapFile(4, 5, 16)), "0");
    EXPECT_EQ(colorPalette().size(), 5u);
    EXPECT_EQ(colorPalette().colorAt(4), Color::rgb(3, 2, 1));
    // Drawing programs write the longer headers of later versions before the colours.
    for (const uint32_t headerSize : {108u, 124u}) {
        EXPECT_EQ(load(bitmapFile(8, 0, 256, headerSize)), "0") << headerSize;
        EXPECT_EQ(colorPalette().size(), 256u);
        EXPECT_EQ(colorPalette().colorAt(255), Color::rgb(3, 2, 1));
    }

    // Without arguments the call puts the default palette back. It answers 0 now, where the same
    // call before the restart answered 1.
    EXPECT_EQ(valueOf("eval SetPalette()"), "0");
    EXPECT_EQ(colorPalette().size(), colorDefaultLogPalette().size());
}

TEST_F(PresentationFunctions, PrintScreenPrintsOrSaysWhyNot) {
    // The former printer file is captured while this object is made, so it has to stand before the
    // setting is changed. A setting that was absent comes back as an empty one.
    const ScopeExit restore([previous = printerFile().value_or("")] { setPrinterFile(previous); });
    setPrinterFile(folder.hostPath("page.pdf"));
    // The order of these two scripts matters: after the first play command the call must leave no
    // page behind, and after the next one it must write it.
    play("restart\nplay\neval PrintScreen()");
    EXPECT_FALSE(fsExists(file("page.pdf")));
    play("play\neval PrintScreen()");
    // The page shows the screen: Sky's blue box among white.
    const int bluePixels = pdfFirstPagePixelCount(
        folder.hostPath("page.pdf"),
        [](int red, int green, int blue) { return red < 60 && green < 60 && blue > 200; });
    // White has red and green at 255 and fails the test for blue, so the count comes from the box
    // and not from the paper.
    EXPECT_GT(bluePixels, 100);

    // A page that cannot be written, here for want of its folder, gives a different alert from a
    // printer file that is not set at all.
    setPrinterFile(folder.hostPath("no folder/page.pdf"));
    play("eval PrintScreen()\nlastalert\ncontains Cannot communicate with printer");
    setPrinterFile("");
    play("eval PrintScreen()\nlastalert\ncontains Cannot load default printer");
}

TEST_F(PresentationFunctions, OleFunctionsSayThatOleIsAbsentForIconsThatCouldShowAnObject) {
    std::vector<std::string> missing;
    // Setting a listener hands back the one before, which is put back at the end. The listener
    // writes to the vector above, so the vector must be declared first: it is then destroyed after
    // the listener has gone.
    const ScopeExit restore([previous = setNotBuiltListener([&](std::string_view name) {
                                 missing.emplace_back(name);
                             })] { setNotBuiltListener(previous); });
    const drive::Command eval = commands["eval"];
    // A failing eval would end the script. This command runs the same eval but turns the failure's
    // text into its answer, so that valueOf can return it for the checks.
    commands["answer-of"] = {"", [eval](drive::Call& call) {
                                 try {
                                     eval.play(call);
                                 } catch (const drive::Failure& failure) {
                                     call.value = failure.text;
                                 }
                             }};
    // A wait icon and a title given as plain text do not lead to a display that could hold an
    // object, so the answer is a plain 0 and the listener hears nothing.
    EXPECT_EQ(valueOf("eval OLEGetObjectVerbs(IconID@\"Here\") & OLEGetTrigger(\"Sky\")"), "0");
    EXPECT_TRUE(missing.empty());
    for (const std::string call : {"OLEGetTrigger", "OLEGetTriggerVerb", "OLEDoVerb"}) {
        EXPECT_NE(valueOf("answer-of " + call + "(IconID@\"Sky\")").find("OLE objects"), std::string::npos);
    }
    // One report for each of the three calls, with nothing added by the two calls before them.
    EXPECT_EQ(missing, std::vector<std::string>(3, "OLE objects"));
}

TEST_F(PresentationFunctions, TheNetworkProfilerCountsWhatARunReadsAndReportsItWhenSwitchedOn) {
    const FileRef data = appDataFolderRef(true);
    // The presence of this empty file is what switches the profiler on. It lies in the program's
    // data folder and not in the test's own, so it has to be removed again at the end.
    ASSERT_EQ(fsWriteFile(fileRefWithName(data, "NETPROF.on"), {}), Error::None);
    const ScopeExit off([&] { (void)fsDelete(fileRefWithName(data, "NETPROF.on")); });
    // The sources have different sizes, 1000 bytes here and 600 from the server, so that a total
    // shows which of them were counted.
    ASSERT_EQ(fsWriteFile(file("notes.txt"), Bytes(1000, 'n')), Error::None);
    test::LoopbackServer server;
    server.serve("/lesson.txt", {.body = std::string(600, 'l')});
    const std::string picture = valueOf("picture " + folder.hostPath("linked.png") + " 40 30 FF0000");
    play("new\nvar notes lesson\nbuild\n calc Read: notes := ReadExtFile(\"" + folder.hostPath("notes.txt") +
         "\")\n calc Fetch: lesson := ReadURL(\"" + server.url("/lesson.txt") + "\")\n wait Here click\n.");
    // A display that shows the picture by a link, which a run reads from its file.
    play("hand Read\nchoose " + picture + "\nchoosecheck 208\nmenu File/Import...");
    const std::string course = folder.hostPath("profiled.c6p");
    play("save " + course);
    restartApplication();
    play("open " + course + "\nrestart\nwait 200\nposition\nexpect Here");
    const int64_t pictureBytes = int64_t(std::filesystem::file_size(picture));
    // The three outside sources add up: the text file, the answer of the server and the linked
    // picture at its size on disk.
    const std::string external = std::to_string(1000 + 600 + pictureBytes);
    EXPECT_EQ(valueOf("eval Bandwidth(#external, 1)"), external);
    EXPECT_NE(valueOf("eval Bandwidth(#piece, 1)"), "0");
    // The piece that quits writes it at once, and the end of the run again.
    (void)fsDelete(fileRefWithName(data, "NETPROF.txt"));
    play("calc\nQuit(1)\n.\nwait 100");
    // That the file can be deleted proves that quitting wrote it. It also clears the way, so that
    // the report read below must come from the close.
    EXPECT_EQ(fsDelete(fileRefWithName(data, "NETPROF.txt")), Error::None);
    play("close");

    // A report that cannot be read becomes an empty text, and each line looked for then fails with
    // its own message.
    const std::string report(asText(fsReadFile(fileRefWithName(data, "NETPROF.txt")).valueOr({})));
    // The tab after a number keeps 600 from matching the start of a longer one. The line of the
    // piece itself is checked without its byte count.
    for (const std::string& line :
         {"external\t" + fileRefFromHost(folder.hostPath("notes.txt")).path + "\t1000\t",
          "external\t" + server.url("/lesson.txt") + "\t600\t",
          "external\t" + fileRefFromHost(picture).path + "\t" + std::to_string(pictureBytes) + "\t",
          "external\t(all)\t" + external + "\t", "piece\t" + fileRefFromHost(course).path + "\t"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;

    play("open " + course + "\nrestart\nwait 200");
    // Three answers joined: the reset gives 0, the external count is 0 after it, and a kind that
    // does not exist counts 0 as well.
    EXPECT_EQ(valueOf("eval ResetBandwidth(1) ^ Bandwidth(#external, 1) ^ Bandwidth(#nowhere, 1)"), "000");
}

TEST_F(PresentationFunctions, SavedRecordsHoldWhatWasDrawn) {
    // The circle is drawn before SaveRecords is called, and the line after it. The long wait then
    // lies between the line and the box, and the records are expected to hold the first two shapes
    // but not the box.
    play("restart\neval Circle(0, 100, 100, 200, 200) + SaveRecords(2)\nwait 100");
    play("eval Line(5, 300, 100, 400, 100)\nwait 121000\neval Box(0, 300, 200, 400, 300)");
    const std::string course = fileRefGetHostPath(currentCourse().ref);
    const FileRef records = *currentCourse().stateRef;
    // The records are copied while the run is still on and written back after the restart, so that
    // the resumed run reads them as they stood here, whatever the end of the run does to the file.
    const Bytes asSaved = [&] {
        std::ifstream in(fileRefGetHostPath(records), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }();

    restartApplication();
    ASSERT_EQ(fsWriteFile(records, asSaved), Error::None);
    play("open " + course + "\nplay\nplay");
    // The points are the middle of the circle, of the line and of the box. The last is white
    // because the box was drawn too late to be in the copied records.
    EXPECT_EQ(colorAt({150, 150}), kBlack);
    EXPECT_EQ(colorAt({350, 100}), kBlack);
    EXPECT_EQ(colorAt({350, 250}), kWhite);
}

TEST_F(PresentationFunctions, ARestartForgetsWhatScriptsHaveSet) {
    // Three settings are changed in one expression; the scroll bar style can be asked for
    // directly, while a later drawing has to show the fill and the layer.
    play("restart\neval OldStyleScrollBars() + SetFill(0) + SetLayer(3)");
    EXPECT_TRUE(ssbOldStyle());
    play("restart\neval Box(1, 100, 100, 200, 200)");
    EXPECT_FALSE(ssbOldStyle());
    // The point lies in the middle of the box, far from its outline, so it shows the fill that is
    // in force after the restart.
    EXPECT_EQ(colorAt({150, 150}), kBlack);
}

TEST_F(PresentationFunctions, AJumpToANameTooLongForAPathGoesNowhere) {
    play("new\nbuild\n wait There click\n.\nsave " + folder.hostPath("Others.c6p"));
    // The name leads to a real course, is lengthened with "./" until it reaches the limit, and
    // gets 40 more letters when it is used. Cut at the limit it could open Others.c6p, so staying
    // at "Here" shows that it was refused and not shortened.
    std::string name = "Others.c6p";
    while (name.size() < kMaxPathLength) name = "./" + name;
    play("new\nbuild\n calc Go: JumpFile(\"" + name + std::string(40, 'x') +
         "\")\n wait Here click\n.\nsave " + folder.hostPath("Main.c6p"));
    const std::string played = play("restart\nwait 100\nposition\nexpect Here");
    EXPECT_NE(played.find("alert JumpFile function cancelled."), std::string::npos) << played;
}

TEST_F(PresentationFunctions, AJumpWhoseRecordsFolderCannotBeMadeIsCancelledAndSaysSo) {
    play("new\nbuild\n file resume\n wait There click\n.\nsave " + folder.hostPath("Others.c6p"));
    // The stream is a temporary and closes at the end of the statement, so the file is on disk
    // before the piece tries to make a folder below it.
    std::ofstream(folder.hostPath("plain")) << "a file, where a folder would have to be\n";
    AlertRecorder alerts;
    play("new\nbuild\n calc Go: JumpFileReturn(\"Others\", \"\", \"" + folder.hostPath("plain/records") +
         "\")\n mark After\n wait Here click\n.\nsave " + folder.hostPath("Main.c6p") +
         "\nrestart\nwait 100\nposition\nexpect Here");
    ASSERT_EQ(alerts.shown().size(), 1u) << alerts.lastText();
    EXPECT_EQ(alerts.lastText(),
              "JumpFile function cancelled.  Error creating folders specified in Records Folder.");
    // The mark was passed, so the run went on after the cancelled jump, and it did so in the
    // course that made it.
    EXPECT_EQ(valueOf("trace"), "After");
    EXPECT_EQ(fileRefGetName(currentCourse().ref), "Main.c6p");
}

TEST_F(PresentationFunctions, AProgramNameTooLongForAPathStartsNothing) {
    // As with the jump above, a cut at the limit could drop the "-not" and leave a path to the
    // real touch, which would create the file that must not appear.
    std::string program = "touch";
    while (program.size() < kMaxPathLength - std::string_view("/usr/bin/").size()) program = "./" + program;
    const std::string made = folder.hostPath("made.txt");
    play("new\nbuild\n calc Launch: JumpOutReturn(\"/usr/bin/" + program + "-not\", \"" + made +
         "\")\n mark After\n.\nsave " + folder.hostPath("Launch.c6p") + "\nrestart\nwait 100");
    // A program that was started runs beside the test, so its file could come a little later; half
    // a second is allowed before its absence counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST_F(PresentationFunctions, ADocumentThatTheDesktopHasNoProgramForIsToldAsAShellError) {
    const std::string document = folder.hostPath("notes.txt");
    std::ofstream(document) << "notes\n";
    // The opener ends so when it finds no program for the document.
    StandInProgram opener("xdg-open", 3);
    AlertRecorder alerts;
    play("new\nbuild\n calc Launch: JumpOutReturn(\"\", \"" + document + "\")\n mark After\n.\nsave " +
         folder.hostPath("Launch.c6p") + "\nrestart\nwait 100");
    // With no program named, the document goes to the desktop's opener as its single argument.
    EXPECT_EQ(opener.arguments(), std::vector{document});
    // The error is known once the opener has ended, which the piece does not wait for, so the
    // alert may come after the script is done.
    EXPECT_TRUE(runUntil([&] { return !alerts.shown().empty(); }));
    // 31 is the number by which the Windows shell says that no program is associated with a
    // document.
    EXPECT_EQ(alerts.lastText(), "Unable to execute due to shell error: 31.");
}

TEST_F(PresentationFunctions, PrintingADocumentSaysThatItIsNotAvailable) {
    AlertRecorder alerts;
    play("new\nbuild\n calc Print: JumpPrintReturn(\"true\", \"notes.txt\")\n mark After\n.\nsave " +
         folder.hostPath("Print.c6p") + "\nrestart");
    ASSERT_EQ(alerts.shown().size(), 1u) << alerts.lastText();
    EXPECT_EQ(alerts.lastText(), "\"JumpPrintReturn\" is not available in this version of Courseloom.");
    // The missing function is told once and the run goes on to the next icon.
    EXPECT_EQ(valueOf("trace"), "After");
}

TEST_F(PresentationFunctions, LeavingForAProgramAsksAboutUnsavedChangesOnce) {
    AlertRecorder alerts;
    // No: the changes are not saved, and would not be either if asked again.
    alerts.answerNext(AlertAnswer::Third);
    // The second answer stands ready so that a repeated question would be answered and recorded,
    // and the count of one below would then fail.
    alerts.answerNext(AlertAnswer::Third);
    play("new\nbuild\n calc Launch: JumpOut(\"true\")\n.\nrestart");
    ASSERT_EQ(alerts.shown().size(), 1u) << alerts.lastText();
    EXPECT_EQ(alerts.shown().front().alert, Alert::SaveChanges);
    // JumpOut without a return ends the program, so its main window is gone.
    EXPECT_FALSE(isWindow(wndMainWindow()));
}

TEST_F(PresentationFunctions, ShowWindowPausesThePieceWhileAToolOwnsTheInput) {
    // The first call shows that ShowWindow does not pause by itself; what makes the difference
    // below is the blocked input.
    play("restart\nwait 100\neval ShowWindow(1)");
    EXPECT_FALSE(exIsPaused());
    toolBlockInput();
    // The block belongs to the whole program, so it is lifted on leaving the test however that
    // happens.
    const ScopeExit unblock(toolUnblockInput);
    play("eval ShowWindow(1)");
    EXPECT_TRUE(exIsPaused());
}

TEST_F(PresentationFunctions, BeepWithAFrequencySoundsATone) {
    // With one argument or none, no sound of the run is started.
    play("restart\neval Beep(7) + Beep()");
    EXPECT_FALSE(exSoundIsPlaying());
    play("eval Beep(440, 200)");
    EXPECT_TRUE(exSoundIsPlaying());
    // A frequency of 20 gives no tone, and the tone of 440 is no longer playing by then either.
    play("eval Beep(20, 200)");
    EXPECT_FALSE(exSoundIsPlaying());
}

TEST_F(PresentationFunctions, ZoomRectLeavesNoTrace) {
    play("restart");
    // The screen is taken after the restart, so that what the piece shows is in both pictures and
    // a difference could come from the zoom alone.
    const Bitmap before = shown();
    play("eval ZoomRect(50, 50)");
    EXPECT_TRUE(samePixels(shown(), before));
}

TEST_F(PresentationFunctions, ContentsStandWhereTheAuthorHasMovedThem) {
    const Dib image{{{.width = 2, .height = 2, .bitCount = 32}, {}}, Bytes(16)};
    PigWriter writer;
    // The picture stands at 30, 40 and measures 20 by 30. Moved to 100, 200 it keeps that size,
    // which gives the rect(100, 200, 120, 230) below.
    ASSERT_EQ(writer.write(PigBitmap{image, {}, {0, 0, 2, 2}, {30, 40, 50, 70}}), PigError::None);
    const IconId sky = iconFindByTitle(kCourseFile, "Sky");
    ASSERT_EQ(rmPutRecord(iconContentRecord(sky), RecordType::Picture, writer.finish()), Error::None);
    ASSERT_EQ(iconPropSetPoint(sky, PropertyTag::DisplayPosition, {100, 200}), Error::None);
    EXPECT_EQ(
        valueOf("eval GetIconContents(@\"Sky\")"),
        R"([[#type:#image, #rect:rect(100, 200, 120, 230), #filename:"", #storage:#internal, #Format:"BMP"]])");

    // The picture's record is still there, but an unresolved link takes precedence over it in the
    // answer.
    iconSetLinkIndex(sky, kUnresolvedLink);
    EXPECT_EQ(valueOf("eval GetIconContents(@\"Sky\")"), "[[#type:#brokenlinkedIcon]]");
}

// A medium held for a sprite is named by the last part of its format's name, as a sound is.
TEST_F(PresentationFunctions, ContentsNameTheFormatOfASpritesMediumByItsLastPart) {
    const IconId display = iconFindByTitle(kCourseFile, "Sky");
    MediaElement held(display);
    // Of the format name given here, the part after the last underscore is what the answer has to
    // show.
    ASSERT_EQ(held.loadData(encodeImage(whiteBitmap({4, 4})), "kKovCfFormat_BMP", MediaRefKind::PluginRead),
              Error::None);
    PigWriter writer(display.file());
    writer.write(PigEmbedded{PigOpcode::Sprite, Rect{40, 5, 70, 25}, *held.write()});
    ASSERT_TRUE(dispEditStore(display, writer.finish()));
    const std::string contents = valueOf("eval GetIconContents(@\"Sky\")");
    EXPECT_NE(contents.find(R"(#storage:#internal, #Format:"BMP")"), std::string::npos) << contents;
}

// A sound that an earlier version kept as its header and data has no element: its header names its data.
TEST_F(PresentationFunctions, ContentsNameASoundKeptAsItsHeaderAndDataByItsKindOfData) {
    // The new icon has no sound yet and its format is given as "UNK"; the same question after
    // storing shows what the header adds.
    const IconId sound = TestCourse::add(IconType::Sound, "Tune");
    EXPECT_EQ(valueOf("eval GetIconContents(@\"Tune\")"),
              R"([[#type:#sound, #filename:"", #storage:#internal, #Format:"UNK"]])");
    const Result<StoredSound> stored = storedSoundFromFile(test::wavFile(8000, 2, std::vector<int16_t>(400)));
    ASSERT_TRUE(stored);
    ASSERT_EQ(iconStoreSound(sound, *stored), Error::None);
    EXPECT_EQ(valueOf("eval GetIconContents(@\"Tune\")"),
              R"([[#type:#sound, #filename:"", #storage:#internal, #Format:"Uncompressed Sound"]])");
}

TEST_F(PresentationFunctions, PreloadAndUnloadMoveAnIconsPicture) {
    const RecordId picture = iconContentRecord(iconFindByTitle(kCourseFile, "Sky"));
    // Unloading comes first because building and saving the course may have left the picture in
    // the cache, where Preload would have nothing to prove.
    play("eval Unload(@\"Sky\")");
    EXPECT_FALSE(rmRecordIsCached(picture));
    play("eval Preload(@\"Sky\")");
    EXPECT_TRUE(rmRecordIsCached(picture));
}

// The pictures that a display shows from records of the course of their own come and go with it.
TEST_F(PresentationFunctions, PreloadAndUnloadMoveThePicturesImportedIntoADisplay) {
    const IconId display = iconFindByTitle(kCourseFile, "Sky");
    const FileRef file = fileRefFromHost(folder.hostPath("imported.png"));
    ASSERT_EQ(fsWriteFile(file, encodeImage(whiteBitmap({30, 20}))), Error::None);
    MediaElement imported(display);
    // With true the file is imported, so the element holds a record of the course. That record is
    // separate from the display's own content record, and both are checked below.
    ASSERT_EQ(imported.loadFile(file, true), Error::None);
    const RecordId record = imported.ref()->heldRecord();
    ASSERT_TRUE(record);
    PigWriter writer(display.file());
    writer.write(PigEmbedded{PigOpcode::Sprite, Rect{40, 5, 70, 25}, *imported.write()});
    ASSERT_TRUE(dispEditStore(display, writer.finish()));

    play("eval Preload(@\"Sky\")");
    EXPECT_TRUE(rmRecordIsCached(record));
    play("eval Unload(@\"Sky\")");
    EXPECT_FALSE(rmRecordIsCached(record));
    EXPECT_FALSE(rmRecordIsCached(iconContentRecord(display)));
}

// An interaction's responses and a decision's paths come with it only when it is loaded inside another icon.
TEST_F(PresentationFunctions, PreloadTakesWhatIsAttachedToAnIconOnlyInsideAnother) {
    play(
        "build\n map Lesson\n  interaction Ask\n   mark Yes on=button\n   mark No on=button\n"
        "  decision Pick\n   mark One\n   mark Two\n   mark Three\n.");
    // Asked for directly, the interaction and the decision count 1 each. Inside the map they bring
    // what is attached: the map, Ask with Yes and No, and Pick with its three paths make 8.
    EXPECT_EQ(valueOf("eval Preload(@\"Ask\") ^ \" \" ^ Preload(@\"Pick\") ^ \" \" ^ Preload(@\"Lesson\")"),
              "1 1 8");
    // An icon id of 0 loads nothing, and a response asked for by itself counts as one icon.
    EXPECT_EQ(valueOf("eval NetPreload(@\"Lesson\") ^ \" \" ^ Preload(0) ^ \" \" ^ Preload(@\"Yes\")"),
              "8 0 1");
}

// The sound that plays is looked after before each icon is loaded.
TEST_F(PresentationFunctions, PreloadLooksAfterThePlayingSoundAtEachIcon) {
    play("build\n map Three\n  display A\n  display B\n  display C\n.");
    int polls = 0;
    // The new hook refers to the local counter, so the former hook must be back before the counter
    // goes; the object below sees to that.
    const std::function<void()> before = std::exchange(screenHooks().pollSound, [&] { ++polls; });
    const ScopeExit back([&] { screenHooks().pollSound = before; });
    EXPECT_EQ(valueOf("eval Preload(@\"Three\")"), "4");
    // The map itself is loaded as an icon too, so there are four polls for its three displays.
    EXPECT_EQ(polls, 4);
}

// Where memory runs out on the way, the count of the icons loaded until then comes back negative.
TEST_F(PresentationFunctions, PreloadThatRunsOutOfMemoryTellsHowFarItCame) {
    play(
        "build\n map Three\n  display A box=0,0,40,40 color=FF0000\n  display B box=0,0,40,40\n"
        "  display C box=0,0,40,40\n.");
    // Unload answers 0 and Preload answers 4, the map and its three displays, which join to "04".
    EXPECT_EQ(valueOf("eval Unload(-1) ^ Preload(@\"Three\")"), "04");
    const int64_t budget = memBudget();
    // The budget is changed by differences, so the way back is the old value less whatever holds
    // at that moment.
    const ScopeExit back([&] { memAdjustBudget(budget - memBudget()); });
    memAdjustBudget(-budget);
    // Nothing is left of the budget. The map is counted, then the first picture finds no room, and
    // the count of 1 comes back as -1.
    EXPECT_EQ(valueOf("eval Unload(-1) ^ Preload(@\"Three\")"), "0-1");
}

TEST_F(PresentationFunctions, PreloadKeepsTheFilesThatTheSpritesOfADisplayLinkUnlessTheOptionIsZero) {
    const IconId display = iconFindByTitle(kCourseFile, "Sky");
    const FileRef file = fileRefFromHost(folder.hostPath("linked.png"));
    ASSERT_EQ(fsWriteFile(file, encodeImage(whiteBitmap({30, 20}))), Error::None);
    MediaElement linked(display);
    ASSERT_EQ(linked.loadFile(file, false), Error::None);
    PigWriter writer(display.file());
    writer.write(PigEmbedded{PigOpcode::Sprite, Rect{40, 5, 70, 25}, *linked.write()});
    ASSERT_TRUE(dispEditStore(display, writer.finish()));

    // The cases build on one another: the third needs the file that the second has kept, and the
    // last loads and unloads within one expression, from left to right.
    for (const auto& [preload, kept] :
         {std::pair("Preload(@\"Sky\", 0)", false), std::pair("Preload(@\"Sky\")", true),
          std::pair("Unload(@\"Sky\")", false), std::pair("Preload(@\"Sky\", 1) ^ Unload(-1)", false)}) {
        play(std::string("eval ") + preload);
        EXPECT_EQ(mediaKeptFile(file).has_value(), kept) << preload;
    }
}

// What an address sent stays with the run's downloads once preloaded, and goes with Unload, so that the next
// use fetches it anew.
TEST_F(PresentationFunctions, UnloadLetsGoOfWhatAnAddressThatASpriteLinksSent) {
    test::LoopbackServer server;
    const std::string url = server.url("/linked.png");
    ASSERT_NO_FATAL_FAILURE(showSpriteLinkedTo(server, url));

    play("eval Preload(@\"Sky\")");
    EXPECT_TRUE(inetDownloadFind(url));
    // Linking the sprite has already asked the server, so the checks compare with the count at
    // this point and not with a fixed number.
    const int fetched = server.requests("/linked.png");
    play("eval Preload(@\"Sky\")");
    EXPECT_EQ(server.requests("/linked.png"), fetched);
    play("eval Unload(@\"Sky\")");
    EXPECT_FALSE(inetDownloadFind(url));
    play("eval Preload(@\"Sky\")");
    EXPECT_EQ(server.requests("/linked.png"), fetched + 1);
    // The last Preload put the download back; it is dropped so that it does not outlast the server
    // it came from.
    static_cast<void>(inetDownloadDrop(url));
}

// What an address sends counts against the budget, as a file does, and is not kept where it does not fit.
TEST_F(PresentationFunctions, PreloadKeepsWhatAnAddressSentOnlyWithinTheBudget) {
    test::LoopbackServer server;
    const std::string url = server.url("/linked.png");
    ASSERT_NO_FATAL_FAILURE(showSpriteLinkedTo(server, url));

    const int64_t budget = memBudget();
    {
        // The inner block ends before the next Preload, which therefore runs with the full budget
        // again.
        const ScopeExit back([&] { memAdjustBudget(budget - memBudget()); });
        memAdjustBudget(-budget);
        // "01" would mean that Sky was loaded in full. The answer must differ, and nothing of the
        // download may remain.
        EXPECT_NE(valueOf("eval Unload(-1) ^ Preload(@\"Sky\")"), "01");
        EXPECT_FALSE(inetDownloadFind(url));
    }
    EXPECT_EQ(valueOf("eval Preload(@\"Sky\")"), "1");
    EXPECT_TRUE(inetDownloadFind(url));
    // If the download stayed, the address would not be asked again and the new answer served below
    // would go unseen.
    static_cast<void>(inetDownloadDrop(url));

    // One that announces more than any stream holds has run out of memory on the way.
    server.serve("/linked.png", {.body = "x", .stallAfter = 1, .claimedLength = 5ull << 32});
    // The claimed length is 5 times 2 to the 32nd, whose lower 32 bits are all zero, so a length
    // cut to 32 bits would pass for 0. Memory runs out before an icon has been counted, and the
    // negative of 0 is 0.
    EXPECT_EQ(valueOf("eval Unload(-1) ^ Preload(@\"Sky\")"), "00");
    EXPECT_FALSE(inetDownloadFind(url));
}

}  // namespace
}  // namespace loom
