#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <thread>

#include "components/media/media_element.h"
#include "components/services/drop_target.h"
#include "core/memory.h"
#include "core/time/wait_cursor.h"
#include "dialogs/import/import_dialog.h"
#include "displayedit/session/display_storing.h"
#include "drive/flowline_builder.h"
#include "engine/sound/sound_import.h"
#include "engine/sound/sound_source.h"
#include "graphics/movies/frame_playback.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "mapwin/map/selection.h"
#include "media/import/importer_modules.h"
#include "media/sound/stored_sound.h"
#include "platform/controls/file_chooser.h"
#include "platform/drawing/image_codec.h"
#include "platform/windows/cursor.h"
#include "shell/commands/import_command.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/dialog_play.h"
#include "support/fixture_modules.h"
#include "support/frame_writers.h"
#include "support/large_png.h"
#include "support/movie_writer.h"
#include "support/pipe_writer.h"
#include "support/sample_picture.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kOpenListButton = 205;
constexpr int kCloseListButton = 206;
constexpr int kShowPreviewCheck = 209;
constexpr int kAddButton = 213;
constexpr int kAddAllButton = 214;

/// The author lists files in the import dialog with Add, then confirms.
class ImportCommand : public ApplicationTest {
protected:
    ImportCommand() {
        for (const char* name : {"a.png", "b.bmp", "c.jpg"})
            play(std::string("picture ") + folder.hostPath(name) + " 20 10 00FF00");
        folder.write("broken.gif", "no picture");
        folder.write("notes.xyz", "nothing we read");
        setFileChooserResponder([this](FileChooser& chooser, const FileChooserSpec&) { steps(chooser); });
    }
    ~ImportCommand() override { setFileChooserResponder({}); }

    /// With the list opened by "+".
    void listing(std::vector<std::string> names) {
        steps = [this, names](FileChooser& chooser) {
            chooser.click(kOpenListButton);
            for (const std::string& name : names) {
                chooser.setName(folder.hostPath(name));
                chooser.click(kAddButton);
            }
            chooser.accept();
        };
    }

    TempFolder folder;
    std::function<void(FileChooser&)> steps;
};

TEST_F(ImportCommand, SeveralPicturesBecomeIconsInTheirOrder) {
    play("picture " + folder.hostPath("d.gif") + " 20 10 00FF00");
    listing({"b.bmp", "a.png", "d.gif", "c.jpg"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "b.bmp, a.png, d.gif, c.jpg");
    for (const auto& [title, format] : {std::pair{"b.bmp", "BMP"}, std::pair{"a.png", "PNG"},
                                        std::pair{"d.gif", "GIF"}, std::pair{"c.jpg", "JPEG"}}) {
        EXPECT_NE(valueOf(std::string("eval GetIconContents(IconID@\"") + title + "\")")
                      .find(std::string("#Format:\"") + format + "\""),
                  std::string::npos)
            << title;
    }
}

/// A JPEG whose frame header announces 8000 x 8000 pixels.
std::string hugeJpegHeader(std::string jpeg) {
    constexpr std::string_view kFrameStart = "\xFF\xC0";
    constexpr size_t kHeightAt = 5;
    constexpr size_t kWidthAt = 7;
    const size_t frame = jpeg.find(kFrameStart);
    for (const size_t at : {frame + kHeightAt, frame + kWidthAt}) {
        jpeg[at] = char(8000 >> 8);
        jpeg[at + 1] = char(8000 & 0xFF);
    }
    return jpeg;
}

TEST_F(ImportCommand, APictureTooLargeToKeepIsToldSoWithTheLimit) {
    folder.write("huge.png", test::uniformPng(8000, 8000, 0x00FF00));
    folder.write("huge.jpg", hugeJpegHeader(folder.read("c.jpg")));
    // Few pixels, but longer than a display's 16-bit edges reach: placed, it would wrap round.
    folder.write("wide.png", test::uniformPng(65600, 2, 0x00FF00));
    folder.write("high.png", test::uniformPng(2, 65536, 0x00FF00));
    for (const char* name : {"huge.png", "huge.jpg", "wide.png", "high.png"}) {
        listing({name});
        AlertRecorder alerts;
        EXPECT_EQ(valueOf("menu File/Import...\noutline"), "") << name;
        EXPECT_NE(
            alerts.lastText().find("the picture is too large: a picture may have at most 33 million pixels"),
            std::string::npos)
            << name << ": " << alerts.lastText();
    }
}

TEST_F(ImportCommand, AfterAFailureContinueImportsTheRestAndQuitStops) {
    listing({"a.png", "broken.gif", "c.jpg"});
    EXPECT_EQ(valueOf("answer Continue\nmenu File/Import...\noutline"), "a.png, c.jpg");
    play("new");
    EXPECT_EQ(valueOf("answer Quit\nmenu File/Import...\noutline"), "a.png");
    // A list that holds one file is a list still, and the file named alone is not.
    AlertRecorder alerts;
    listing({"broken.gif"});
    play("menu File/Import...");
    steps = [this](FileChooser& chooser) {
        chooser.setName(folder.hostPath("broken.gif"));
        chooser.accept();
    };
    play("menu File/Import...");
    std::vector<Alert> told;
    for (const AlertBox& shown : alerts.shown()) told.push_back(shown.alert);
    EXPECT_EQ(told, (std::vector<Alert>{Alert::ImportErrorOrQuit, Alert::ImportError}));
    // The files listed are imported as a list also when "-" has closed it again.
    play("new");
    steps = [this](FileChooser& chooser) {
        chooser.click(kOpenListButton);
        for (const char* name : {"a.png", "broken.gif", "c.jpg"}) {
            chooser.setName(folder.hostPath(name));
            chooser.click(kAddButton);
        }
        chooser.click(kCloseListButton);
        chooser.setName(folder.hostPath("b.bmp"));
        chooser.accept();
    };
    EXPECT_EQ(valueOf("answer Quit\nmenu File/Import...\noutline"), "a.png");
}

// A failure that the import's own alert told asks too whether to go on with the files after it; the last
// file of the list is told once.
TEST_F(ImportCommand, AFailureToldByTheImportAsksWhetherToGoOnWithTheRest) {
    folder.write("empty.txt", "");
    folder.write("bitmap.flc", folder.read("b.bmp"));
    constexpr AlertAnswer kQuit = AlertAnswer::First;
    constexpr AlertAnswer kContinue = AlertAnswer::Second;
    for (const std::string failing : {"empty.txt", "bitmap.flc"}) {
        for (const auto& [answer, outline] :
             {std::pair{kContinue, "a.png, c.jpg"}, std::pair{kQuit, "a.png"}}) {
            play("new");
            listing({"a.png", failing, "c.jpg"});
            AlertRecorder alerts;
            alerts.answerNext(AlertAnswer::First);  // the import alert's Cancel
            alerts.answerNext(answer);
            EXPECT_EQ(valueOf("menu File/Import...\noutline"), outline) << failing;
            EXPECT_EQ(alerts.take(), (std::vector<Alert>{Alert::ImportFailed, Alert::ImportErrorOrQuit}))
                << failing;
        }
        play("new");
        listing({"a.png", failing});
        AlertRecorder alerts;
        EXPECT_EQ(valueOf("menu File/Import...\noutline"), "a.png") << failing;
        EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ImportFailed}) << failing;
    }
}

// The icons that one import brought in are selected together, and one Undo takes them all away again, also
// when a file between them failed.
TEST_F(ImportCommand, OneUndoTakesAwayEveryIconOfTheImport) {
    listing({"a.png", "broken.gif", "c.jpg"});
    EXPECT_EQ(valueOf("answer Continue\nmenu File/Import...\noutline"), "a.png, c.jpg");
    EXPECT_EQ(valueOf("menustate Edit/Undo"), "enabled");
    EXPECT_EQ(valueOf("menu Edit/Undo\noutline"), "");
    EXPECT_EQ(valueOf("menu Edit/Undo\noutline"), "a.png, c.jpg");

    // So it is in the display being edited.
    play("insert display Shown\nedit Shown");
    listing({"a.png", "c.jpg"});
    play("menu File/Import...");
    EXPECT_EQ(valueOf("objects"), "*picture 310 224 330 234, *picture 310 224 330 234");
    EXPECT_EQ(valueOf("menu Edit/Undo\nobjects"), "");
    EXPECT_EQ(valueOf("menu Edit/Undo\nobjects"), "picture 310 224 330 234, *picture 310 224 330 234");
    play("endedit");

    // So it is in a library.
    play("menu File/New/Library");
    const IconId root = libraryRoot(FileIndex(uint16_t(wndIdOf(wndTopDocumentWindow()))));
    listing({"a.png", "c.jpg"});
    play("menu File/Import...");
    EXPECT_EQ(iconChildCount(root), 2);
    EXPECT_TRUE(mapIsSelected(iconFirstChild(root)) && mapIsSelected(iconLastChild(root)));
    play("menu Edit/Undo");
    EXPECT_EQ(iconChildCount(root), 0);
}

// The later pages of a document are icons of the import too: they end selected, and Undo takes them away.
TEST_F(ImportCommand, OneUndoTakesAwayEveryPageOfADocument) {
    folder.write("story.rtf", "{\\rtf1\\ansi One\\page Two\\page Three}");
    const std::string importing = "choose " + folder.hostPath("story.rtf") +
                                  "\nmenu File/Import...\npress Create New Display Icon\npress OK";
    play(importing);
    EXPECT_EQ(valueOf("outline"), "story.rtf, story.rtf : 2, story.rtf : 3");
    EXPECT_TRUE(mapIsSelected(iconTitled("story.rtf : 3")));
    EXPECT_EQ(valueOf("menu Edit/Undo\noutline"), "");

    play("menu File/New/Library");
    const IconId root = libraryRoot(FileIndex(uint16_t(wndIdOf(wndTopDocumentWindow()))));
    play(importing);
    EXPECT_EQ(iconChildCount(root), 3);
    play("menu Edit/Undo");
    EXPECT_EQ(iconChildCount(root), 0);
}

// Between the files of a long import the busy cursor shows; it is gone once they are in.
TEST_F(ImportCommand, TheBusyCursorShowsWhileTheFilesComeIn) {
    listing({"a.png", "broken.gif", "c.jpg"});
    const Cursor busy = standardCursor(StandardCursor::Wait);
    bool busyBetweenFiles = false;
    const AlertPresenter before = setAlertPresenter([&](const AlertBox&) {
        clock.advance(2000);
        waitCursorTick();
        busyBetweenFiles = mouseCursor() == busy;
        return AlertAnswer::Second;  // Continue
    });
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "a.png, c.jpg");
    setAlertPresenter(before);
    EXPECT_TRUE(busyBetweenFiles);
    EXPECT_NE(mouseCursor(), busy);
}

// Another program's image or rich text dropped on the display being edited comes in there; plain text does
// not.
TEST_F(ImportCommand, AnImageOrRichTextDroppedOnTheEditedDisplayComesInThere) {
    play("insert display D\nedit D\nwindow Presentation Window");
    play("dropdata 200 200 image/png @" + folder.hostPath("a.png") + "\nwait 50");
    EXPECT_EQ(valueOf("objects"), "*picture 190 171 210 181");
    play("dropdata 200 200 text/rtf {\\rtf1\\ansi Hello}\nwait 50\npress OK\nwindow Presentation Window");
    const std::string objects = valueOf("objects");
    EXPECT_NE(objects.find("\"Hello\""), std::string::npos) << objects;
    play("dropdata 200 200 text/plain words\nwait 50");
    EXPECT_EQ(valueOf("objects"), objects);
}

// A document dropped on the display being edited, as a file or as data, begins where it was dropped; one
// imported through the menu is centred.
TEST_F(ImportCommand, ADocumentDroppedOnTheEditedDisplayBeginsAtTheDropPoint) {
    folder.write("story.rtf", "{\\rtf1\\ansi Dropped story}");
    play("insert display D\nedit D\nwindow Presentation Window");
    // The presentation's menu bar lies above the display, 24 pixels high.
    play("dropfiles 100 124 " + folder.hostPath("story.rtf") + "\npress OK\nwindow Presentation Window");
    play("dropdata 300 224 text/rtf {\\rtf1\\ansi Dropped data}\npress OK\nwindow Presentation Window");
    play("choose " + folder.hostPath("story.rtf") + "\nmenu File/Import...\npress OK");
    EXPECT_EQ(valueOf("objects"),
              "text 100 100 \"Dropped story\", text 300 200 \"Dropped data\", "
              "*text 40 220 \"Dropped story\"");
}

// The presentation window refuses a drag as it comes in unless a display is being edited in it.
TEST_F(ApplicationTest, ThePresentationTakesDragsOnlyWhileADisplayIsEdited) {
    play("build\n  wait Stay click\n.\nrestart\nwait 50");
    const Window presentation = wndFindByType(WindowType::Presentation);
    ASSERT_TRUE(presentation);
    EXPECT_FALSE(dropTargetHooks().accepts(presentation));
    play("insert display D\nedit D");
    EXPECT_TRUE(dropTargetHooks().accepts(presentation));
    EXPECT_TRUE(dropTargetHooks().accepts(wndMainWindow()));
}

// Dropped on a flowline, each becomes a new Display icon at the point that holds it.
TEST_F(ImportCommand, AnImageOrRichTextDroppedOnAFlowlineBecomesADisplayIconThere) {
    play("window [Untitled]\ndropdata 100 100 image/png @" + folder.hostPath("a.png") + "\nwait 50");
    play("dropdata 100 150 text/rtf {\\rtf1\\ansi Words}\nwait 50\npress OK");
    play("dropdata 100 150 text/plain nothing\nwait 50");
    EXPECT_EQ(valueOf("outline"), "Untitled, Untitled");
    for (IconId icon = iconFirstChild(topIcon(kCourseFile)); icon; icon = iconNextSibling(icon))
        EXPECT_TRUE(iconContentRecord(icon));
}

// The files of one drop are told apart and brought in with one loading of the importer modules, not one for
// each file and each look at it.
TEST_F(ImportCommand, OneDropLoadsTheImporterModulesOnceForAllItsFiles) {
    std::string paths;
    for (const char* name : {"m1.webm", "m2.webm", "m3.webm", "m4.webm", "m5.webm"}) {
        play(std::string("movie ") + folder.hostPath(name) + " 2");
        paths += std::string(" ") + folder.hostPath(name);
    }
    const size_t before = impFolderLoadsForTesting();
    play("window [Untitled]\ndropfiles 100 100" + paths + "\nwait 50");
    EXPECT_EQ(valueOf("outline"), "m1.webm, m2.webm, m3.webm, m4.webm, m5.webm");
    // Still and movie modules, once as the drop is looked at and once as it comes in.
    EXPECT_EQ(impFolderLoadsForTesting() - before, 4u);
}

// While a text is being typed the import brings in documents only; while another object of the display is
// edited, pictures too.
TEST_F(ImportCommand, TheTextBeingEditedTakesOnlyDocuments) {
    std::vector<std::string> offered;
    setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec& spec) {
        offered.clear();
        for (const FileTypeFilter& filter : spec.filters)
            offered.insert(offered.end(), filter.patterns.begin(), filter.patterns.end());
        chooser.end(kCancelItem);
    });
    const auto offers = [&](std::string_view pattern) { return std::ranges::count(offered, pattern) > 0; };
    play("insert display Story\nedit Story\ntool Text\nclick 100 100\ntype Start\nmenu File/Import...");
    EXPECT_TRUE(offers("*.rtf"));
    EXPECT_FALSE(offers("*.png"));
    play("tool Pointer\nmenu File/Import...");
    EXPECT_TRUE(offers("*.rtf"));
    EXPECT_TRUE(offers("*.png"));
}

// `ImportMedia` brings a document into a display that exists, as its first text, without asking.
TEST_F(ImportCommand, ImportMediaAddsADocumentToADisplay) {
    folder.write("note.rtf", "{\\rtf1\\ansi Hello {\\b there}}");
    folder.write("plain.txt", "Plain words");
    play("insert display Note");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Note\", \"" + folder.hostPath("note.rtf") + "\")"), "0");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Note\", \"" + folder.hostPath("plain.txt") + "\", 1)"), "0");
    EXPECT_EQ(valueOf("eval GetDispText(IconID@\"Note\", 1) ^ \"|\" ^ GetDispText(IconID@\"Note\", 2)"),
              "Hello there|Plain words");
    EXPECT_EQ(valueOf("outline"), "Note");
}

// `ImportMedia` takes a file for what the icon takes: the first of numbered bitmaps is a movie's first frame
// to a Movie icon, and a picture to a Display icon. A Sound icon takes neither.
TEST_F(ImportCommand, ImportMediaTakesAFileForWhatTheIconTakes) {
    const std::string first = test::writeBitmapSequence(folder.hostPath(""), "walk", {.frames = 3});
    const IconId film = IconId(uint32_t(std::stoul(valueOf("insert movie Film"))));
    play("insert display Still\ninsert sound Voice");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Film\", \"" + first + "\", 1) ^ MediaLength@\"Film\""),
              "03");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Still\", \"" + first + "\", 1)"), "0");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Voice\", \"" + first + "\", 1)"), "5004");
    EXPECT_EQ(valueOf("eval GetIconContents(IconID@\"Still\")"),
              "[[#type:#image, #rect:rect(300, 202, 340, 232), #filename:\"walk01.bmp\", #storage:#internal, "
              "#Format:\"BMP\"]]");

    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(film);
    ASSERT_TRUE(player);
    for (const int32_t frame : {0, 1, 2}) {
        ASSERT_TRUE(player->decode(frame));
        const Bitmap& picture = player->frameBitmap();
        EXPECT_EQ(picture.colorAt({picture.width() / 2, picture.height() / 2}).toHex(),
                  test::movieFrameColor(frame))
            << frame;
        EXPECT_EQ(picture.colorAt({0, 0}), kWhite) << frame;
    }
}

// A pipe is no frame: a numbered sequence ends before one that takes the next frame's name, and an animation
// that is a pipe is refused, both unopened. A writer stands by all the while, so that an opening that waits
// for one ends, and is seen.
TEST_F(ImportCommand, APipeNamedLikeAFrameIsNeverOpened) {
    const std::string first = test::writeBitmapSequence(folder.hostPath(""), "walk", {.frames = 3});
    const std::vector<std::string> pipes = {folder.hostPath("walk02.bmp"), folder.hostPath("spin.flc")};
    test::PipeWriter writer(pipes, "not a frame");
    ASSERT_TRUE(writer.made());
    play("insert movie Film");
    const std::string length =
        valueOf("eval ImportMedia(IconID@\"Film\", \"" + first + "\", 1) ^ \",\" ^ MediaLength@\"Film\"");
    const std::string animation =
        valueOf("eval ImportMedia(IconID@\"Film\", \"" + pipes[1] + "\", 1) ^ \",\" ^ MediaLength@\"Film\"");
    EXPECT_FALSE(writer.stop());
    EXPECT_EQ(length, "0,1");
    EXPECT_NE(animation.substr(0, 2), "0,");
}

// A driver's movie is told by the driver's alert, once the program is idle; a frame movie by the import's.
TEST_F(ImportCommand, ADamagedMovieIsToldOnceByNameAndLeavesNoIcon) {
    for (const auto& [name, alert] :
         {std::pair{"damaged.webm", Alert::BadMovieFile}, std::pair{"damaged.flc", Alert::ImportFailed}}) {
        folder.write(name, std::string(3000, 'x'));
        listing({name});
        AlertRecorder alerts;
        EXPECT_EQ(valueOf("menu File/Import...\nwait 1000\noutline"), "") << name;
        ASSERT_EQ(alerts.shown().size(), 1u) << name << ": " << alerts.lastText();
        EXPECT_EQ(alerts.shown().front().alert, alert) << name;
        EXPECT_NE(alerts.lastText().find(name), std::string::npos) << alerts.lastText();
    }
}

// Dropped on a Movie icon, a damaged movie is told once by its name, as the import tells it, and the icon
// keeps the movie it had.
TEST_F(ImportCommand, ADamagedMovieDroppedOnAMovieIconIsToldOnceAndTheIconKeepsItsMovie) {
    play("movie " + folder.hostPath("good.webm") + " 2\ninsert movie Mov\nwindow [Untitled]");
    play("dropfiles 24 40 " + folder.hostPath("good.webm") + "\nwait 50");
    const std::string before = valueOf("eval GetIconContents(IconID@\"Mov\")");
    ASSERT_NE(before.find("good.webm"), std::string::npos) << before;
    for (const auto& [name, alert] :
         {std::pair{"damaged.webm", Alert::BadMovieFile}, std::pair{"damaged.flc", Alert::ImportFailed}}) {
        folder.write(name, std::string(3000, 'x'));
        AlertRecorder alerts;
        play("dropfiles 24 40 " + folder.hostPath(name) + "\nwait 1000");
        ASSERT_EQ(alerts.shown().size(), 1u) << name << ": " << alerts.lastText();
        EXPECT_EQ(alerts.shown().front().alert, alert) << name;
        EXPECT_NE(alerts.lastText().find(name), std::string::npos) << alerts.lastText();
        EXPECT_EQ(valueOf("eval GetIconContents(IconID@\"Mov\")"), before) << name;
    }
}

/// The bytes of the file, cut to its first `size` or changed at `at`.
std::string cutTo(std::string bytes, size_t size) { return bytes.substr(0, size); }
std::string withU16At(std::string bytes, size_t at, uint16_t value) {
    writeAt(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()), at).u16(value);
    return bytes;
}

/// A WebM's header alone, cut before its first cluster, with 255 x 255 as its picture's size.
std::string hollowWebm(std::string movie) {
    constexpr std::string_view kCluster = "\x1F\x43\xB6\x75";
    constexpr std::string_view kPixelWidth = "\xB0\x81";
    constexpr std::string_view kPixelHeight = "\xBA\x81";
    std::string header = movie.substr(0, movie.find(kCluster));
    for (const std::string_view element : {kPixelWidth, kPixelHeight}) {
        const size_t at = header.find(element);
        if (at != std::string::npos) header[at + element.size()] = char(0xFF);
    }
    return header;
}

// What cannot be real is told as damaged, whatever its kind, an empty file as empty, and a file of another
// kind, a still picture named as a movie among them, as not matching its extension; none leaves an icon. The
// whole files that they were made from come in.
TEST_F(ImportCommand, HollowOrAbsurdMediaHeadersAreToldAsDamaged) {
    const std::string wave(asText(test::wavFile(11025, 1, std::vector<int16_t>(200, 3))));
    const std::string bitmap = folder.read("b.bmp");
    const std::string flic(asText(test::flicFile({.frames = 3})));
    play("picture " + folder.hostPath("whole.gif") + " 20 10 00FF00");
    const std::string gif = folder.read("whole.gif");
    play("picture " + folder.hostPath("still.png") + " 20 10 00FF00");
    const std::string png = folder.read("still.png");
    folder.write("whole.wav", wave);
    folder.write("whole.flc", flic);
    constexpr std::string_view kBadData = "data incorrect for this format";
    constexpr std::string_view kDamaged = "The file is damaged or cut short.";
    struct Case {
        std::string name;
        std::string bytes;
        std::string_view told;
    };
    std::vector<Case> damaged = {
        {"hollow.wav", std::string(asText(test::wavFile(0, 0, {1, 2}))), kBadData},
        {"absurd.wav", std::string(asText(test::wavFile(0xFFFFFFFF, 0xFFFF, {1, 2}))), kBadData},
        {"cut.wav", cutTo(wave, wave.size() - 100), kBadData},
        {"cut.bmp", cutTo(bitmap, bitmap.size() / 2), kBadData},
        {"cut.gif", cutTo(gif, gif.size() / 2), kBadData},
        {"endless.flc", withU16At(flic, 6, 0xFFFF), kDamaged},
        {"cut.flc", cutTo(flic, 20), kDamaged},
        {"half.flc", cutTo(flic, flic.size() / 2), kDamaged},
        {"sizeless.flc", withU16At(withU16At(flic, 8, 0), 10, 0), kDamaged},
        {"still.webm", png, "Unable to process external movie file: still.webm"},
        {"bitmap.flc", bitmap, "contents do not match the file type implied by its extension"},
        {"empty.txt", "", "The file is empty."},
        {"unclosed.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}", kDamaged},
        {"blank.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}}", "The file is empty."},
    };
    std::vector<std::string> whole = {"whole.wav", "b.bmp", "whole.gif", "whole.flc"};
    if (test::canWriteMovie(test::MovieContainer::WebM)) {
        ASSERT_TRUE(test::writeMovie(folder.hostPath("whole.webm"), {.frames = 5, .withSound = false}));
        const std::string movie = folder.read("whole.webm");
        damaged.push_back({"hollow.webm", hollowWebm(movie), kDamaged});
        damaged.push_back({"cut.webm", cutTo(movie, 40), kDamaged});
        whole.emplace_back("whole.webm");
    }
    // An MP3 whose information frame counts its bytes tells when it was cut short.
    if (test::writeMp3Sound(folder.hostPath("whole.mp3"), 22050, 1, 11025)) {
        const std::string mp3 = folder.read("whole.mp3");
        damaged.push_back({"cut.mp3", cutTo(mp3, mp3.size() / 2), kBadData});
        whole.emplace_back("whole.mp3");
    }
    for (const Case& test : damaged) {
        folder.write(test.name, test.bytes);
        listing({test.name});
        AlertRecorder alerts;
        // A driver's movie is told once the program is idle; an RTF document asks how to take its pages.
        const std::string answer = test.name.ends_with(".rtf") ? "press OK\n" : "";
        EXPECT_EQ(valueOf("menu File/Import...\n" + answer + "wait 1000\noutline"), "") << test.name;
        EXPECT_EQ(alerts.shown().size(), 1u) << test.name;
        EXPECT_NE(alerts.lastText().find(test.told), std::string::npos)
            << test.name << ": " << alerts.lastText();
    }
    for (const std::string& name : whole) {
        play("new");
        listing({name});
        AlertRecorder alerts;
        EXPECT_EQ(valueOf("menu File/Import...\nwait 1000\noutline"), name);
        EXPECT_TRUE(alerts.shown().empty()) << name << ": " << alerts.lastText();
    }
}

// While the list of files to import is open, Enter in the name field adds the file named and the dialog
// stays; OK imports the list, or the file named when the list is empty, and stays open when there is none.
TEST_F(ImportCommand, WithTheListOpenEnterAddsTheFileAndOkImportsTheList) {
    steps = [this](FileChooser& chooser) {
        chooser.click(kOpenListButton);
        for (const char* name : {"a.png", "c.jpg"}) {
            chooser.setName(folder.hostPath(name));
            EXPECT_FALSE(chooser.accept(/*byEnter=*/true)) << name;
        }
        chooser.setName("");
        EXPECT_TRUE(chooser.accept());
    };
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "a.png, c.jpg");

    play("new");
    steps = [this](FileChooser& chooser) {
        chooser.click(kOpenListButton);
        EXPECT_FALSE(chooser.accept());
        chooser.setName(folder.hostPath("b.bmp"));
        EXPECT_TRUE(chooser.accept());
    };
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "b.bmp");

    // The list starts closed, and then Enter imports at once.
    play("new");
    steps = [this](FileChooser& chooser) {
        chooser.setName(folder.hostPath("c.jpg"));
        EXPECT_TRUE(chooser.accept(/*byEnter=*/true));
    };
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "c.jpg");
}

// The list beside the files takes its room from the dialog, which is as much wider while it is open.
TEST_F(ImportCommand, TheDialogGrowsByTheListWhileItIsOpen) {
    std::vector<int> widths;
    steps = [&widths](FileChooser& chooser) {
        for (const int button : {kOpenListButton, kCloseListButton, 0}) {
            widths.push_back(chooser.snapshot().size().width);
            if (button) chooser.click(button);
        }
    };
    play("menu File/Import...");
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GT(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
}

/// The first row of the picture that has a pixel of the colour; -1 when none has.
int firstRowWith(const Bitmap& picture, uint32_t rgb) {
    for (int y = 0; y < picture.size().height; ++y)
        for (int x = 0; x < picture.size().width; ++x)
            if (picture.colorAt({x, y}).toHex() == rgb) return y;
    return -1;
}

// Controls that do not show leave no room: where the dialog offers no movie options, the preview stands
// higher.
TEST_F(ImportCommand, ControlsThatDoNotShowLeaveNoRoom) {
    constexpr uint32_t kRed = 0xFF0000;
    play("picture " + folder.hostPath("red.png") + " 40 40 FF0000");
    std::vector<int> tops;
    steps = [&](FileChooser& chooser) {
        if (!chooser.isChecked(kShowPreviewCheck)) chooser.click(kShowPreviewCheck);
        chooser.setName(folder.hostPath("red.png"));
        tops.push_back(firstRowWith(chooser.snapshot(), kRed));
    };
    play("menu File/Import...");
    play("insert display Scene\nedit Scene\nmenu Insert/Image...\npress Import...\npress Cancel\nendedit");
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_GT(tops[0], 0);
    EXPECT_GT(tops[1], 0);
    EXPECT_LT(tops[1], tops[0]);
}

// "Show Preview" is off in a program just started; turned on, it stays on for the next import.
TEST_F(ImportCommand, ShowPreviewStartsOffAndStaysAsTheAuthorLeftIt) {
    std::vector<bool> shown;
    steps = [&shown](FileChooser& chooser) {
        shown.push_back(chooser.isChecked(kShowPreviewCheck));
        if (!shown.back()) chooser.click(kShowPreviewCheck);
    };
    play("menu File/Import...\nmenu File/Import...");
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(ImportCommand, APictureThatBecomesTheFirstResponseOfAnInteractionAsksForItsType) {
    play("build\n  interaction Ask\n.\nhand in Ask");
    listing({"a.png", "b.bmp"});
    // Once, after the files are in.
    const std::string shown = play("menu File/Import...\nwindows\npress OK\noutline");
    EXPECT_NE(shown.find("dialog \"Response Type\""), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("ok Ask (a.png, b.bmp)\n")) << shown;
}

// As for a paste, the author is asked once, and every response that came in takes the type chosen: the later
// pages of a document too.
TEST_F(ImportCommand, TheResponsesThatCameInAfterTheFirstTakeTheTypeChosenForIt) {
    folder.write("d.rtf", "{\\rtf1\\ansi One\\page Two}");
    play("build\n  interaction Ask\n.\nhand in Ask");
    listing({"a.png", "d.rtf", "b.bmp"});
    play("menu File/Import...\npress Create New Display Icon\npress OK\nset Keypress = on\npress OK");
    ASSERT_EQ(valueOf("outline"), "Ask (a.png, d.rtf, d.rtf : 2, b.bmp)");
    for (const char* title : {"a.png", "d.rtf", "d.rtf : 2", "b.bmp"})
        EXPECT_EQ(valueOf(std::string("eval ResponseType@\"") + title + "\""), "5")
            << title << ", a keypress";
}

// The pages stored before a page that fails stay in the piece, the first one's icon too; an RTF document
// dropped on the flowline alike.
TEST_F(ImportCommand, ADocumentThatFailsAfterItsFirstPageKeepsThePagesBefore) {
    const std::string rtf = "{\\rtf1\\ansi One\\page Two\\page Three \\{1+\\}}";
    folder.write("bad.rtf", rtf);
    play("choose " + folder.hostPath("bad.rtf") +
         "\nmenu File/Import...\npress Create New Display Icon\npress OK");
    EXPECT_EQ(valueOf("lastalert"),
              "Unable to import because the following error has occurred: file contains an invalid embedded "
              "expression.");
    EXPECT_EQ(valueOf("outline"), "bad.rtf, bad.rtf : 2");

    play("new");
    play("dropdata 100 100 text/rtf " + rtf + "\npress Create New Display Icon\npress OK");
    EXPECT_EQ(valueOf("outline"), "Untitled, Untitled : 2");

    // A document whose first page fails leaves nothing.
    play("new");
    folder.write("first.rtf", "{\\rtf1\\ansi \\{1+\\}\\page Two}");
    play("choose " + folder.hostPath("first.rtf") +
         "\nmenu File/Import...\npress Create New Display Icon\npress OK");
    EXPECT_EQ(valueOf("outline"), "");
}

// A page for which a full course has no new icon ends the import with the alert of the icon's creation only.
TEST_F(ImportCommand, ADocumentThatFillsTheCourseIsToldOnce) {
    const std::string rtf = "{\\rtf1\\ansi One\\page Two}";
    folder.write("two.rtf", rtf);
    const struct {
        std::string way, script;
    } kWays[] = {
        {"File > Import", "choose " + folder.hostPath("two.rtf") + "\nmenu File/Import..."},
        {"a drop", "dropdata 100 100 text/rtf " + rtf},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.way);
        play("new\ninsert display Page");
        const IconId map = iconCreate(kCourseFile, IconType::Map, "Filler");
        iconLinkLast(map, topIcon(kCourseFile));
        while (const IconId icon = iconCreate(kCourseFile, IconType::Wait, "")) iconLinkFirst(icon, map);
        play("edit Page");
        AlertRecorder alerts;
        play(way.script + "\npress Create New Display Icon\npress OK");
        std::vector<std::string> texts;
        for (const AlertBox& shown : alerts.shown()) texts.push_back(shown.text);
        EXPECT_EQ(texts, std::vector<std::string>{
                             "Unable to add a new icon.  Too many icons or insufficient memory."});
    }
}

// Files for which a full course has no new icon are told by the alert of the icon's creation, and the author
// is asked whether to go on with the files after them by what stopped them.
TEST_F(ImportCommand, FilesThatFindTheCourseFullAreToldByTheIconAlert) {
    folder.write("tone.wav", asText(test::wavFile(11025, 1, {5, -5, 100, -100})));
    const std::string noIcon = "Unable to add a new icon.  Too many icons or insufficient memory.";
    const std::string goOn =
        "Unable to import because the following error has occurred: too many icons or "
        "variables.";
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"a.png", "tone.wav"}, std::vector<std::string>{"b.bmp"}}) {
        SCOPED_TRACE(names.front());
        play("new\ninsert display Page");
        const IconId map = iconCreate(kCourseFile, IconType::Map, "Filler");
        iconLinkLast(map, topIcon(kCourseFile));
        while (const IconId icon = iconCreate(kCourseFile, IconType::Wait, "")) iconLinkFirst(icon, map);
        listing(names);
        AlertRecorder alerts;
        alerts.answerNext(AlertAnswer::First);   // the icon alert's one button
        alerts.answerNext(AlertAnswer::Second);  // Continue
        play("menu File/Import...");
        std::vector<std::string> texts;
        for (const AlertBox& shown : alerts.shown()) texts.push_back(shown.text);
        const std::vector<std::string> expected = names.size() > 1
                                                      ? std::vector<std::string>{noIcon, goOn, noIcon}
                                                      : std::vector<std::string>{noIcon};
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(ImportCommand, InALibraryEachFileBecomesANewIconThere) {
    play("menu File/New/Library");
    const FileIndex library = FileIndex(uint16_t(wndIdOf(wndTopDocumentWindow())));
    listing({"a.png", "b.bmp"});
    play("menu File/Import...");
    std::vector<std::string> titles;
    for (IconId icon = iconFirstChild(libraryRoot(library)); icon; icon = iconNextSibling(icon))
        titles.push_back(titleGet(icon));
    EXPECT_EQ(titles, (std::vector<std::string>{"b.bmp", "a.png"})) << "each new one comes at the top";
    EXPECT_EQ(valueOf("outline"), "") << "nothing comes onto the flowline";

    // A file dropped on the library's window comes in the same way; one of no known kind does not.
    play("window [Untitled-1]\ndropfiles 100 100 " + folder.hostPath("c.jpg") + "\ndropfiles 100 100 " +
         folder.hostPath("notes.xyz"));
    EXPECT_EQ(titleGet(iconFirstChild(libraryRoot(library))), "c.jpg");
    EXPECT_EQ(iconChildCount(libraryRoot(library)), 3);

    // While a picture is dragged over the rows, the picture of a Display icon shows under the pointer; on the
    // picture of the first row's Display icon, the file goes into that icon.
    EXPECT_EQ(valueOf("dragfiles 150 150 " + folder.hostPath("a.png") + "\npixel 132 150"), "2B3442");
    EXPECT_EQ(valueOf("dragfiles 56 48 " + folder.hostPath("a.png") + "\npixel 132 150"), "FFFFFF");
    play("dropfiles 56 48 " + folder.hostPath("a.png"));
    EXPECT_EQ(iconChildCount(libraryRoot(library)), 3);
}

TEST_F(ImportCommand, AddAllTakesTheFilesOfTheChosenType) {
    steps = [this](FileChooser& chooser) {
        chooser.click(kOpenListButton);
        chooser.setName(folder.hostPath("a.png"));
        chooser.click(kAddAllButton);
        chooser.accept();
    };
    // "broken.gif" is listed by its name and refused for its contents; "notes.xyz" is never listed. A
    // shortcut stands for its target, and one that leads nowhere is left out.
    std::filesystem::create_symlink(folder.hostPath("c.jpg"), folder.hostPath("pointer.lnk"));
    std::filesystem::create_symlink(folder.hostPath("gone.png"), folder.hostPath("nowhere.lnk"));
    EXPECT_EQ(valueOf("answer Continue\nmenu File/Import...\noutline"), "a.png, b.bmp, c.jpg, c.jpg");
}

// The active window decides where the files go, and the state of display editing what is offered: a map
// takes them only at its paste hand, and while a display is edited only what a display takes comes in.
TEST(ImportRoute, FollowsTheActiveWindowAndOffersWhatTheTargetTakes) {
    const auto state = [](WindowType active, bool pasteHand, bool editing, bool textInEdit = false) {
        AuthoringState now;
        now.activeType = active;
        now.flowline.showsPasteHand = pasteHand;
        if (editing)
            now.editor = {.icon = IconId(kCourseFile, 2), .editable = true, .textInEdit = textInEdit};
        return now;
    };
    const ImportKinds text = ImportKind::Text;
    const struct {
        AuthoringState now;
        std::optional<ImportTarget> target;
        ImportKinds accepted;
    } cases[] = {
        {state(WindowType::Map, true, false), ImportTarget::PasteHand, kImportAllKinds},
        {state(WindowType::Map, true, true), ImportTarget::PasteHand, kImportStillKinds},
        {state(WindowType::Map, false, true), std::nullopt, {}},
        {state(WindowType::Map, false, false), std::nullopt, {}},
        {state(WindowType::Library, false, false), ImportTarget::Library, kImportAllKinds},
        {state(WindowType::Library, false, true), ImportTarget::Library, kImportStillKinds},
        {state(WindowType::Presentation, false, true), ImportTarget::EditedDisplay, kImportStillKinds},
        {state(WindowType::Presentation, false, true, true), ImportTarget::EditedDisplay, text},
        {state(WindowType::Presentation, false, false), std::nullopt, {}},
    };
    for (const auto& [now, target, accepted] : cases) {
        const std::optional<ImportRoute> route = importRouteOf(now);
        ASSERT_EQ(route.has_value(), target.has_value()) << raw(now.activeType) << " " << now.editing();
        if (!route) continue;
        EXPECT_EQ(route->target, *target) << raw(now.activeType) << " " << now.editing();
        EXPECT_EQ(route->accepted, accepted) << raw(now.activeType) << " " << now.editing();
    }
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

class SoundImport : public ImportCommand {};

// The file's bytes as they are go into records of at most 4096 bytes that the element of the icon's sound
// information names, and the icon plays at its normal rate.
TEST_F(SoundImport, ASoundFileBecomesASoundIconWhoseElementKeepsTheFile) {
    const std::vector<int16_t> samples(3000, 1234);
    const Bytes wave = test::wavFile(11025, 1, samples);
    folder.write("beep.wav", asText(wave));
    listing({"beep.wav"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "beep.wav");
    const IconId icon = iconTitled("beep.wav");
    EXPECT_EQ(iconType(icon), IconType::Sound);

    const std::optional<MediaElement> element = exSoundElement(icon);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->state(), MediaRefKind::Sound);
    const std::optional<ChunkList> records = iconRecordListGet(icon);
    ASSERT_TRUE(records);
    ASSERT_EQ(chunkListCount(*records), 2u);
    for (size_t chunk = 1; chunk <= 2; ++chunk) {
        EXPECT_EQ(rmRecordType(chunkRecordId(*records, chunk)), RecordType::MediaPiece);
        EXPECT_LE(rmRecordSize(chunkRecordId(*records, chunk)), 4096u);
    }
    EXPECT_EQ(element->ref()->media().valueOr({}), wave);
    const Result<CompiledCode> rate = iconPropCode(icon, PropertyTag::SoundRate);
    ASSERT_TRUE(rate);
    EXPECT_EQ(exprTokensToText(icon, *rate), "100");
    const Result<StoredSound> played = exSoundOfIcon(icon);
    ASSERT_TRUE(played);
    EXPECT_EQ(soundWaveFile(played->header, played->data), wave);
}

// A sound or a movie is no response: with the paste hand inside an Interaction it goes to the Interaction's
// place on the flowline, and so does one dropped there.
TEST_F(SoundImport, ASoundImportedInsideAnInteractionGoesBesideIt) {
    folder.write("beep.wav", asText(test::wavFile(11025, 1, {1, 2})));
    play("build\n  display Intro\n  interaction Ask\n    mark Yes on=button\n.\nhand in Ask");
    listing({"beep.wav"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "Intro, beep.wav, Ask (Yes)");
}

// A sound file of more than 16384 bytes shows the progress of storing it. Its Cancel leaves the icon the
// sound it had and no record behind.
TEST_F(SoundImport, CancellingTheProgressOfALongSoundKeepsTheSoundBefore) {
    folder.write("first.wav", asText(test::wavFile(11025, 1, {1, 2, 3})));
    const Bytes longer = test::wavFile(11025, 1, std::vector<int16_t>(8193, 7));
    folder.write("longer.wav", asText(longer));
    const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert sound Voice"))));
    ASSERT_EQ(exSoundImport(icon, fileRefFromHost(folder.hostPath("first.wav")), false), Error::None);
    const Bytes first = exSoundElement(icon)->ref()->media().valueOr({});
    const size_t records = rmRecordCount(kCourseFile);

    // Its Cancel is pressed before the first piece is stored.
    ASSERT_TRUE(thermOpen("Importing", 0, 1));
    injectClickOn(dlgItem(thermWindow(), kCancelItem));
    EXPECT_EQ(exSoundImport(icon, fileRefFromHost(folder.hostPath("longer.wav")), false),
              Error::SaveCancelled);
    thermClose();
    EXPECT_EQ(rmRecordCount(kCourseFile), records);
    EXPECT_EQ(exSoundElement(icon)->ref()->media().valueOr({}), first);

    ASSERT_EQ(exSoundImport(icon, fileRefFromHost(folder.hostPath("longer.wav")), false), Error::None);
    EXPECT_FALSE(thermWindow());
    EXPECT_EQ(exSoundElement(icon)->ref()->media().valueOr({}), longer);
    // The icon names only the file imported last.
    EXPECT_NE(exSoundPath(icon).find("longer.wav"), std::string::npos);
    EXPECT_EQ(std::ranges::count_if(iconPropTags(icon), isMediaFileTag), 1);
}

// An icon whose properties have no room for the new sound's element, or for its link, keeps the sound it had
// stored in its records, or the damaged list of records it had, and nothing of the new sound stays behind;
// with enough room the new sound is kept.
TEST_F(SoundImport, ASoundWhoseElementCannotBeStoredKeepsTheSoundBefore) {
    const Bytes wave = test::wavFile(11025, 1, std::vector<int16_t>(300, 5));
    folder.write("new.wav", asText(wave));
    const Result<StoredSound> earlier = storedSoundFromFile(test::wavFile(11025, 1, {1, 2, 3, 4}));
    ASSERT_TRUE(earlier);
    size_t refused = 0;
    size_t kept = 0;
    // The room left sweeps past the link's and the element's sizes, so that each in turn is what fails.
    for (const bool damaged : {false, true}) {
        for (const bool link : {false, true}) {
            for (size_t room = 0; room < 400; room += 4) {
                const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert sound Voice"))));
                if (damaged) {
                    ASSERT_EQ(iconPropSet(icon, PropertyTag::DataRecords, Bytes{1, 2, 3}), Error::None);
                    ASSERT_FALSE(iconRecordListGet(icon));
                } else {
                    ASSERT_EQ(iconStoreSound(icon, *earlier), Error::None);
                }
                const Bytes list = copyOf(iconPropView(icon, PropertyTag::DataRecords));
                const size_t records = rmRecordCount(kCourseFile);
                ASSERT_EQ(iconPropSet(icon, PropertyTag(9999),
                                      Bytes(kSmallBlockLimit - iconPropList(icon).size() - room - 16, 'x')),
                          Error::None);
                const Error error = exSoundImport(icon, fileRefFromHost(folder.hostPath("new.wav")), link);
                const std::string where =
                    std::to_string(room) + (link ? " linked" : "") + (damaged ? " damaged" : "");
                if (!failed(error)) {
                    ++kept;
                    EXPECT_EQ(exSoundElement(icon)->ref()->media().valueOr({}), wave) << where;
                    continue;
                }
                ++refused;
                EXPECT_EQ(error, Error::OutOfMemory) << where;
                EXPECT_EQ(copyOf(iconPropView(icon, PropertyTag::DataRecords)), list) << where;
                if (!damaged) {
                    const Result<StoredSound> sound = exSoundOfIcon(icon);
                    ASSERT_TRUE(sound) << where;
                    EXPECT_EQ(sound->data, earlier->data) << where;
                }
                EXPECT_TRUE(iconPropView(icon, PropertyTag::SoundInfo).empty()) << where;
                EXPECT_EQ(std::ranges::count_if(iconPropTags(icon), isMediaFileTag), 0) << where;
                EXPECT_EQ(rmRecordCount(kCourseFile), records) << where;
            }
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(kept, 0u);
}

// A file of 16384 bytes is stored without showing its progress, so a Cancel waiting there stops it not; one
// byte more and the progress shows and takes the Cancel.
TEST_F(SoundImport, OnlyASoundOfMoreThan16384BytesShowsItsProgress) {
    const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert sound Voice"))));
    constexpr size_t kWaveHead = 44;
    // The progress's title says what it does.
    folder.write("long.wav", asText(test::wavFile(11025, 1, std::vector<int16_t>(8193, 7))));
    constexpr int kFirstLineItem = 101;
    std::string title;
    thermWhenNextOpened([&](Window dialog) { title = dlgGetItemText(dialog, kFirstLineItem); });
    EXPECT_EQ(exSoundImport(icon, fileRefFromHost(folder.hostPath("long.wav")), false), Error::None);
    EXPECT_EQ(title, "Importing File: Recording");
    for (const auto& [bytes, result] :
         {std::pair{16384, Error::None}, std::pair{16386, Error::SaveCancelled}}) {
        const size_t samples = (size_t(bytes) - kWaveHead) / sizeof(int16_t);
        folder.write("tone.wav", asText(test::wavFile(11025, 1, std::vector<int16_t>(samples, 7))));
        ASSERT_TRUE(thermOpen("Importing", 0, 1));
        injectClickOn(dlgItem(thermWindow(), kCancelItem));
        EXPECT_EQ(exSoundImport(icon, fileRefFromHost(folder.hostPath("tone.wav")), false), result) << bytes;
        thermClose();
    }
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

/// The module folder holds only the importer of pictures in a type that the program does not read itself.
class ModulePictureImport : public ImportCommand {
protected:
    FixtureModules modules{"pictures.imp"};
};

TEST_F(ModulePictureImport, APictureThatOnlyAModuleReadsComesInAsACopy) {
    folder.write("scan.pcx", "picture");
    // Even with Link To File: the file cannot be shown without its module.
    play("choosecheck 208");
    listing({"scan.pcx"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "scan.pcx");
    EXPECT_EQ(valueOf("eval String(GetIconContents(IconID@\"scan.pcx\"))"),
              "[[#type:#image, #rect:rect(319, 217, 321, 218), #filename:\"scan.pcx\", #storage:#internal, "
              "#Format:\"BMP\"]]");
    EXPECT_EQ(valueOf("eval ListCount(GetExternalMedia(IconID@\"scan.pcx\"))"), "0");
    play("restart\nwait 300");
    // The presentation's menu bar lies above the picture's coordinates.
    EXPECT_EQ(valueOf("pixel 319 241"), "FF0000");
    EXPECT_EQ(valueOf("pixel 320 241"), "0000FF");

    // A file that the module refuses leaves no icon.
    folder.write("bad.pcx", "result 6002");
    listing({"bad.pcx"});
    play("new");
    EXPECT_NE(play("menu File/Import...").find("alert"), std::string::npos);
    EXPECT_EQ(valueOf("outline"), "");
}

// What the module's failure told by the import alert is not told again, and a file that it cannot read,
// open or interpret is told by name with the import alert's own words; `ImportMedia` answers the failure
// without a word of its own.
TEST_F(ModulePictureImport, AFileThatTheModuleCannotReadIsToldOnceByName) {
    folder.write("unread.pcx", "result 1");
    folder.write("wrong.pcx", "result 2");
    folder.write("shut.pcx", "result 14");
    folder.write("blurred.pcx", "result 17");
    for (const auto& [name, told] :
         {std::pair{"unread.pcx", "Error reading \"unread.pcx\"."},
          std::pair{"wrong.pcx",
                    "Unable to import \"wrong.pcx\". It appears that the file contents do not "
                    "match the file type implied by its extension."},
          std::pair{"shut.pcx", "Error opening \"shut.pcx\"."},
          std::pair{"blurred.pcx",
                    "Unable to import \"blurred.pcx\". The importer is unable to interpret this image."}}) {
        SCOPED_TRACE(name);
        AlertRecorder alerts;
        listing({name});
        EXPECT_EQ(valueOf("menu File/Import...\noutline"), "");
        // The folder holds no movie importer, which the dialog tells as it opens.
        std::vector<std::string> texts;
        for (const AlertBox& shown : alerts.shown())
            if (!shown.text.starts_with("The movie importers")) texts.push_back(shown.text);
        EXPECT_EQ(texts, std::vector<std::string>{told});
    }
    AlertRecorder alerts;
    play("insert display Scan");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Scan\", \"" + folder.hostPath("unread.pcx") + "\")"),
              "1223");
    // A module that answers that it takes no such file is as none: the file is not found for it.
    folder.write("unclaimed.pcx", "result 4");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Scan\", \"" + folder.hostPath("unclaimed.pcx") + "\")"),
              "2");
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
}

/// The module folder holds only an importer that takes documents of "rtf" and answers what its files ask.
class ModuleDocumentImport : public ImportCommand {
protected:
    FixtureModules modules{"probe.imp"};
};

// A document module's codes that the text import never answers, such as a full disk, are told by the import
// alert's words for them, and `ImportMedia` answers the program's error for them; the text import's own
// answers keep their meaning.
TEST_F(ModuleDocumentImport, ACodeOfTheModulesOwnIsToldAsTheModulesFailure) {
    for (const auto& [code, told] :
         {std::pair{"12",
                    "Unable to import \"note.rtf\". Out of disk space. Free some space and then try again."},
          std::pair{"14", "Error opening \"note.rtf\"."},
          std::pair{"16", "Unable to import \"note.rtf\". Internal importer error: Failed to create PIG."},
          std::pair{
              "99",
              "Unable to import because the following error has occurred: import data format is unknown "
              "or invalid."},
          std::pair{"3",
                    "Unable to import \"note.rtf\". Out of memory. Try saving the file first or increase "
                    "Courseloom's partition size and try again."}}) {
        SCOPED_TRACE(code);
        folder.write("note.rtf", std::string("result ") + code);
        listing({"note.rtf"});
        AlertRecorder alerts;
        EXPECT_EQ(valueOf("menu File/Import...\noutline"), "");
        std::vector<std::string> texts;
        for (const AlertBox& shown : alerts.shown())
            if (!shown.text.starts_with("The movie importers")) texts.push_back(shown.text);
        EXPECT_EQ(texts, std::vector<std::string>{told});
    }
    play("insert display Note");
    for (const auto& [code, error] :
         {std::pair{"12", "112"}, std::pair{"14", "8000"}, std::pair{"99", "6000"}, std::pair{"1", "30"},
          std::pair{"-1", "6001"}}) {
        SCOPED_TRACE(code);
        folder.write("note.rtf", std::string("result ") + code);
        AlertRecorder alerts;
        EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Note\", \"" + folder.hostPath("note.rtf") + "\")"),
                  error);
        EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    }
}

/// The module folder holds only a movie importer that fails to open every movie.
class ModuleMovieImport : public ImportCommand {
protected:
    FixtureModules modules{"failing.imm"};
};

// A movie module's failure is told by name with the import alert's words for it, and one that has no words
// of its own as an error reading the file; none leaves an icon.
TEST_F(ModuleMovieImport, EveryFailureOfTheModuleIsToldOnceByName) {
    for (const auto& [code, told] :
         {std::pair{"15", "Unable to import \"walk.fmv\". Internal importer error: Bad argument handle."},
          std::pair{"16", "Unable to import \"walk.fmv\". Internal importer error: Failed to create PIG."},
          std::pair{"17", "Unable to import \"walk.fmv\". The importer is unable to interpret this image."},
          std::pair{"14", "Error opening \"walk.fmv\"."}, std::pair{"-1", "Error reading \"walk.fmv\"."},
          std::pair{"42", "Error reading \"walk.fmv\"."}}) {
        SCOPED_TRACE(code);
        folder.write("walk.fmv", std::string("result ") + code);
        listing({"walk.fmv"});
        AlertRecorder alerts;
        EXPECT_EQ(valueOf("menu File/Import...\noutline"), "");
        std::vector<std::string> texts;
        for (const AlertBox& shown : alerts.shown()) texts.push_back(shown.text);
        EXPECT_EQ(texts, std::vector<std::string>{told});
    }
    // A module that tells the import was cancelled, in its record's signed 16 bits, is not told of.
    folder.write("walk.fmv", "result -2");
    listing({"walk.fmv"});
    AlertRecorder alerts;
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "");
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
}

// A module that someone else could have planted runs nothing: the author hears once which folder it lies
// in, and once only its owner may write there, it is loaded.
TEST_F(ModulePictureImport, AModuleInAFolderThatOthersMayWriteIsNotLoaded) {
    folder.write("scan.pcx", "picture");
    const std::filesystem::path modulesFolder = modules.modules.hostPath();
    std::filesystem::permissions(modulesFolder, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    AlertRecorder alerts;
    for (int attempt = 0; attempt < 2; ++attempt) {
        listing({"scan.pcx"});
        EXPECT_EQ(valueOf("menu File/Import...\nwait 1000\noutline"), "");
    }
    std::vector<std::string> told;
    for (const AlertBox& shown : alerts.shown())
        if (shown.alert == Alert::UnsafeModuleFolder) told.push_back(shown.text);
    ASSERT_EQ(told.size(), 1u);
    const std::string folderName = modulesFolder.parent_path().string();
    EXPECT_NE(told[0].find("\"" + folderName + "\""), std::string::npos) << told[0];

    std::filesystem::permissions(modulesFolder, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    listing({"scan.pcx"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "scan.pcx");
}

TEST_F(ModulePictureImport, AMetafileBecomesThePictureThatItsModuleHandsBack) {
    folder.write("chart.wmf", "picture");
    listing({"chart.wmf"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "chart.wmf");
    EXPECT_EQ(valueOf("eval String(GetIconContents(IconID@\"chart.wmf\"))"),
              "[[#type:#image, #rect:rect(319, 217, 321, 218), #filename:\"\", #storage:#internal, "
              "#Format:\"BMP\"]]");

    // Into the display being edited it becomes an object there, centred in what the editor shows.
    play("insert display Chart\nedit Chart");
    listing({"chart.wmf"});
    play("menu File/Import...");
    EXPECT_EQ(valueOf("objects"), "*picture 319 229 321 230");
    play("endedit");

    // `ImportMedia` adds it to a display that exists, as it adds a picture.
    play("insert display Plan");
    EXPECT_EQ(valueOf("eval ImportMedia(IconID@\"Plan\", \"" + folder.hostPath("chart.wmf") + "\")"), "0");
    EXPECT_EQ(valueOf("eval String(GetIconContents(IconID@\"Plan\"))"),
              "[[#type:#image, #rect:rect(319, 217, 321, 218), #filename:\"\", #storage:#internal, "
              "#Format:\"BMP\"]]");

    // A module's failure and a module that hands back nothing leave no icon and say why.
    folder.write("refused.wmf", "result 17");
    folder.write("empty.wmf", "nothing to hand back");
    for (const char* name : {"refused.wmf", "empty.wmf"}) {
        play("new");
        listing({name});
        EXPECT_NE(play("menu File/Import...").find("alert Unable to import"), std::string::npos) << name;
        EXPECT_EQ(valueOf("outline"), "") << name;
    }
}

// A picture that a module hands back for a display that cannot take it, as a damaged one cannot, leaves none
// of its bitmap records in the course, and the display as it was.
TEST_F(ModulePictureImport, APictureThatTheDisplayCannotTakeLeavesNoRecordsBehind) {
    // Large enough for its bitmap to go into a record of its own.
    const Bitmap image({300, 200});
    image.fill(Color::hex(0x3366CC));
    folder.write("chart.wmf", "image" + std::string(asText(encodeImage(image))));
    const IconId plan = IconId(uint32_t(std::stoul(valueOf("insert display Plan"))));
    ASSERT_TRUE(dispEditStore(plan, samplePicture(kCourseFile)));
    Bytes damaged = *rmCopyRecord(iconContentRecord(plan));
    damaged.resize(damaged.size() - 5);
    ASSERT_EQ(rmPutRecord(iconContentRecord(plan), RecordType::Picture, damaged), Error::None);

    const size_t records = rmRecordCount(kCourseFile);
    AlertRecorder alerts;
    EXPECT_NE(valueOf("eval ImportMedia(IconID@\"Plan\", \"" + folder.hostPath("chart.wmf") + "\")"), "0");
    EXPECT_EQ(rmRecordCount(kCourseFile), records);
    EXPECT_EQ(*rmCopyRecord(iconContentRecord(plan)), damaged);
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

/// The module folder holds only the importer that plays the script of its file, whose type is no document.
class ModuleScriptImport : public ImportCommand {
protected:
    FixtureModules modules{"script.imp"};
};

// A module that is asked for a picture and has the host place its file as a document instead places
// nothing: wherever the picture was to go, the failure is told and nothing comes in.
TEST_F(ModuleScriptImport, AModuleAskedForAPictureCannotHaveItsFilePlacedAsADocument) {
    folder.write("odd.tsc", "place\n");
    AlertRecorder alerts;
    listing({"odd.tsc"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "");
    EXPECT_TRUE(alerts.lastText().starts_with("Unable to import")) << alerts.lastText();

    play("insert display Ed\nedit Ed");
    listing({"odd.tsc"});
    play("menu File/Import...");
    EXPECT_EQ(valueOf("objects"), "");
    play("endedit");

    EXPECT_NE(valueOf("eval ImportMedia(IconID@\"Ed\", \"" + folder.hostPath("odd.tsc") + "\")"), "0");
    EXPECT_EQ(valueOf("eval String(GetIconContents(IconID@\"Ed\"))"), "[]");
}

}  // namespace
}  // namespace loom
