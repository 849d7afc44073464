#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../plugins/sprite/sprite_state.h"
#include "components/media/media_link.h"
#include "components/services/download_table.h"
#include "core/files/fs_file.h"
#include "core/settings/folders.h"
#include "displayedit/session/display_storing.h"
#include "engine/menubar/menu_bar.h"
#include "engine/objects/runtime_object.h"
#include "engine/sound/sound_playback.h"
#include "graphics/picture/pig_writer.h"
#include "lang/code/source_text.h"
#include "mapwin/clip_test.h"
#include "mapwin/library/library_files.h"
#include "platform/controls/file_chooser.h"
#include "platform/controls/layout_source.h"
#include "platform/media/media_capture.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "shell/app/application.h"
#include "shell/app/command_line.h"
#include "storage/document/course.h"
#include "storage/document/file_save.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/libraries/link_resolve.h"
#include "storage/packaging/packager.h"
#include "storage/records/record_files.h"
#include "storage/slots/slot_files.h"
#include "support/file_faults.h"
#include "support/loopback_server.h"
#include "support/patience.h"
#include "support/sound_writer.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/controls/progress.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

/// Of the chooser that finds a library's packaged file.
constexpr int kFindPackagedExtras = 1009;
constexpr int kPromptItem = 200;
constexpr int kPackageButton = 201;

class Packaging : public ClipTest {
protected:
    Packaging() {
        play("var score\ninsert display Page\ninsert calc Add\ninsert wait Here");
        fillDisplay(icon("Page"), namedStyle(kCourseFile, "Heading", 30));
        setCalculation(icon("Add"), "score := score + 7");
        look = lookOf(icon("Page"));
    }

    void linkPageToLibrary() {
        library = libNewCommand();
        ASSERT_TRUE(editOpPerform(
            {.code = EditOpCode::AddToLibrary, .window = fileRecord(library)->window, .icon = icon("Page")}));
        ASSERT_EQ(fileSaveAs(fileKey(library), fileRefFromHost(folder.hostPath("parts.c6l"))), Error::None);
    }

    std::string save() { return play("save " + folder.hostPath("course.c6p")); }

    /// Saves a piece of the test dot, which shows its media as its colour, linked to a file of green media
    /// beside the course; null when the dot cannot be had.
    SpriteState* savedDotLinkedToGreen() {
        Result<SharedLibrary> module =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeDot.z32");
        if (!module) return nullptr;
        dotModule_ = std::move(*module);
        auto* dot = static_cast<SpriteState*>(dotModule_->find("spriteState"));
        const auto linkFile = reinterpret_cast<SpriteLinkFile>(dotModule_->find("spriteLinkFile"));
        if (!dot || !linkFile) return nullptr;
        dot->showsMedia = 1;
        play("new\nmenu Insert/Probes/Probe Dot\ntype \\r\ninsert wait Stay");
        save();
        fs::create_directory(folder.hostPath("media"));
        std::ofstream(folder.hostPath("media/dot.txt")) << "#00C000";
        if (linkFile(fileRefFromHost(folder.hostPath("media/dot.txt")).path.c_str()) != KOV_OK)
            return nullptr;
        save();
        return dot;
    }

    std::optional<SharedLibrary> dotModule_;

    /// Packages the piece from a script, with its external media inside or left linked.
    void packageWithMedia(const std::string& output, bool inside) {
        const std::string packaged =
            play("eval PackageFile(\"" + output + "\", 0, 0, 0, " + (inside ? "1" : "0") + ", 0)");
        EXPECT_EQ(packaged.find("alert"), std::string::npos) << packaged;
    }

    struct MediaCase {
        std::string_view how;
        std::string packaging;
        bool inside;
    };

    /// Packaging into the output with the media inside through the Package dialog, then linked by a script.
    static std::vector<MediaCase> mediaCases(const std::string& output) {
        return {{"the dialog, media inside",
                 "choose " + output +
                     "\nmenu File/Publish/Package...\npress Package External Media Internally\n"
                     "press Save File(s) & Package...",
                 true},
                {"a script, media linked", "eval PackageFile(\"" + output + "\", 0, 0, 0, 0, 0)", false}};
    }

    /// What the drive command (`pixel`, `movieframe`) reads in the middle of the icon's object on the
    /// presentation; the presentation's menu bar lies above the objects.
    std::string readAtTheMiddleOf(std::string_view title, std::string_view command) {
        const DisplayObject* object = exFindObject(icon(title));
        if (!object) return "no object";
        const Point middle = object->bounds().center() + Point{0, smenuBarHeight()};
        const std::string read = valueOf("window Presentation Window\n" + std::string(command) + " " +
                                         std::to_string(middle.x) + " " + std::to_string(middle.y));
        play("window");
        return read;
    }

    std::string colourAtTheMiddleOf(std::string_view title) {
        play("restart\nwait 200");
        return readAtTheMiddleOf(title, "pixel");
    }

    /// What lies in the folder, and with `deep` in its sub-folders too, but the course and its library.
    std::vector<std::string> leftInFolder(bool deep = false) const {
        std::vector<std::string> names;
        const auto list = [&](auto entries) {
            for (const auto& entry : entries) names.push_back(fs::relative(entry.path(), folder.hostPath()));
        };
        if (deep) {
            list(fs::recursive_directory_iterator(folder.hostPath()));
        } else {
            list(fs::directory_iterator(folder.hostPath()));
        }
        std::erase_if(names,
                      [](const std::string& name) { return name == "course.c6p" || name == "parts.c6l"; });
        std::ranges::sort(names);
        return names;
    }

    /// Read past the program's own file layer, which refuses files that a slot holds.
    std::string onDisk(std::string_view name) const {
        std::ifstream in(folder.hostPath(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    LibraryIndex library = LibraryIndex::None;
    Bitmap look;
};

TEST_F(Packaging, APackagedPieceWithItsLibraryBesideItRunsToTheSameEndWithoutTheOriginals) {
    linkPageToLibrary();
    save();
    const std::string flowline = play("flow");
    play("restart\nwait 200\nposition\nexpect Here\neval score\nexpect 7");

    // The library's packaged file is asked for, and made; then the piece is.
    play("choose " + folder.hostPath("course.c6r") + "\nchoose " + folder.hostPath("parts packaged.c6e") +
         "\nchooseclick " + std::to_string(kPackageButton) +
         "\nmenu File/Publish/Package...\npress Save File(s) & Package...\npress Package");
    EXPECT_EQ(leftInFolder(), (std::vector<std::string>{"course.c6r", "parts packaged.c6e"}));

    play("new");
    fs::rename(folder.hostPath("course.c6p"), folder.hostPath("away.c6p"));
    fs::rename(folder.hostPath("parts.c6l"), folder.hostPath("away.c6l"));
    EXPECT_EQ(play("open " + folder.hostPath("course.c6r") + "\nflow"), "ok\n" + flowline);
    EXPECT_TRUE(rmFileIsReadOnly(kCourseFile));
    ASSERT_TRUE(libLinkedIcon(icon("Page")));
    EXPECT_TRUE(rmFileIsReadOnly(libLinkedIcon(icon("Page")).file()));
    EXPECT_TRUE(std::ranges::equal(lookOf(icon("Page")).pixels(), look.pixels()));
    play("restart\nwait 200\nposition\nexpect Here\neval score\nexpect 7");
}

TEST_F(Packaging, APackagedPieceWithItsLibraryInsideRunsToTheSameEndWithoutTheOriginals) {
    struct Case {
        std::string_view how;
        std::string packaging;
        size_t iconsInside;
    };
    const std::string output = folder.hostPath("course.c6r");
    const Case cases[] = {
        {"a script, all libraries inside", "eval PackageFile(\"" + output + "\", 0, 0, 1, 0, 0)", 2},
        {"the dialogs, the referenced icons of this one",
         "choose " + output +
             "\nmenu File/Publish/Package...\npress Save File(s) & Package...\npress Internal to Piece\n"
             "press Referenced Icons Only\npress Package",
         1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        play("new\nvar score\ninsert display Page\ninsert calc Add\ninsert calc Spare\ninsert wait Here");
        setCalculation(icon("Add"), "score := score + 7");
        fillDisplay(icon("Page"), namedStyle(kCourseFile, "Heading", 30));
        linkPageToLibrary();
        // A library icon that nothing links to.
        ASSERT_TRUE(editOpPerform({.code = EditOpCode::AddToLibrary,
                                   .window = fileRecord(library)->window,
                                   .icon = icon("Spare")}));
        play("window\nselecticon Spare\nmenu Edit/Clear");
        ASSERT_EQ(fileSave(fileKey(library)), Error::None);
        save();
        const std::string flowline = play("flow");
        play("restart\nwait 200\nposition\nexpect Here\neval score\nexpect 7");

        const std::string packaged = play(each.packaging);
        EXPECT_EQ(packaged.find("alert"), std::string::npos) << packaged;
        EXPECT_EQ(leftInFolder(), std::vector<std::string>{"course.c6r"});
        // The piece that was packaged is as it was.
        EXPECT_EQ(fileFindInternal(), LibraryIndex::None);
        EXPECT_EQ(libLinkedIcon(icon("Page")).file(), fileKey(library));

        play("new");
        fs::rename(folder.hostPath("course.c6p"), folder.hostPath("away.c6p"));
        fs::rename(folder.hostPath("parts.c6l"), folder.hostPath("away.c6l"));
        EXPECT_EQ(play("open " + output + "\nflow"), "ok\n" + flowline);
        ASSERT_TRUE(libLinkedIcon(icon("Page")));
        EXPECT_EQ(libLinkedIcon(icon("Page")).file(), kCourseFile);
        EXPECT_EQ(size_t(std::ranges::distance(iconChildren(libraryRoot(kCourseFile)))), each.iconsInside);
        EXPECT_TRUE(std::ranges::equal(lookOf(icon("Page")).pixels(), look.pixels()));
        play("restart\nwait 200\nposition\nexpect Here\neval score\nexpect 7");
        play("new");
        for (const char* name : {"course.c6r", "away.c6p", "away.c6l"}) fs::remove(folder.hostPath(name));
    }
}

TEST_F(Packaging, APackagedPieceCarriesTheFilesThatItsPicturesShowWhenAsked) {
    // A display and an interaction whose pictures show a file, as Link to Exported Files leaves them.
    const IconId shown(std::stoul(valueOf("insert display Shown")));
    const IconId asked(std::stoul(valueOf("insert interaction Asked")));
    Dib dib;
    dib.header = {.width = 8, .height = 8, .bitCount = 8, .colorsUsed = 4};
    for (uint32_t n = 0; n < 4; ++n) dib.colors.push_back(Color::rgb(60 * n, 200, 255 - 60 * n));
    dib.bits.assign(dibRowSize(8, 8) * 8, 2);
    for (const IconId each : {shown, asked}) {
        PigWriter writer(each.file());
        const Rect bounds = dib.header.bounds();
        ASSERT_EQ(writer.write(PigBitmap{dib, std::nullopt, bounds, bounds.moved({20, 20})}), PigError::None);
        ASSERT_TRUE(dispEditStore(each, writer.finish()));
    }
    const std::string exported =
        play("menu File/Export Media...\npress All\nset #5 = " + folder.hostPath("media") +
             "\nanswer Yes\npress OK");
    ASSERT_TRUE(iconHasMediaLink(shown)) << exported;
    ASSERT_TRUE(iconHasMediaLink(asked)) << exported;
    save();
    const Bitmap showing = lookOf(shown);
    ASSERT_TRUE(std::ranges::equal(lookOf(asked).pixels(), showing.pixels()));

    const std::string output = folder.hostPath("course.c6r");
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        packageWithMedia(output, inside);
        fs::rename(folder.hostPath("media"), folder.hostPath("away"));
        play("open " + output);
        EXPECT_EQ(std::ranges::equal(lookOf(icon("Shown")).pixels(), showing.pixels()), inside);
        EXPECT_EQ(std::ranges::equal(lookOf(icon("Asked")).pixels(), showing.pixels()), inside);
        fs::rename(folder.hostPath("away"), folder.hostPath("media"));
        // The piece that was packaged still links to the file.
        play("open " + folder.hostPath("course.c6p"));
        EXPECT_FALSE(rmFileIsReadOnly(kCourseFile));
        EXPECT_TRUE(iconHasMediaLink(icon("Shown")));
    }

    // A library packaged by itself carries them too.
    library = libNewCommand();
    ASSERT_TRUE(editOpPerform(
        {.code = EditOpCode::AddToLibrary, .window = fileRecord(library)->window, .icon = icon("Shown")}));
    ASSERT_EQ(fileSaveAs(fileKey(library), fileRefFromHost(folder.hostPath("parts.c6l"))), Error::None);
    const std::string packaged = play("eval PackageLibrary(" + std::to_string(raw(library)) + ", \"" +
                                      folder.hostPath("parts.c6e") + "\", 0, 0, 1)\nexpect 0");
    EXPECT_EQ(packaged.find("alert"), std::string::npos) << packaged;
    fs::rename(folder.hostPath("media"), folder.hostPath("away"));
    constexpr FileIndex kLooked{20};
    ASSERT_EQ(fileOpenWithSignature(kLooked, folder.ref("parts.c6e"), false, FileSignature::PackagedLibrary),
              Error::None);
    const std::vector<IconId> inside = [&] {
        std::vector<IconId> icons;
        for (const IconId each : iconChildren(libraryRoot(kLooked))) icons.push_back(each);
        return icons;
    }();
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_TRUE(std::ranges::equal(lookOf(inside.front()).pixels(), showing.pixels()));
    (void)fileSlotClose(kLooked);
}

// A picture that shows what a web address sends goes inside as what the address sends now, so that the
// package shows it with the server gone; an address that sends no picture stops the package and says why.
TEST_F(Packaging, APictureLinkedToAnAddressGoesInsideWhenAsked) {
    auto server = std::make_unique<test::LoopbackServer>();
    const std::string local = folder.hostPath("red.png");
    play("picture " + local + " 40 30 FF0000");
    const Result<Bytes> png = fsReadFile(fileRefFromHost(local));
    ASSERT_TRUE(png);
    server->serve("/red.png", {.body = std::string(png->begin(), png->end())});
    server->serve("/page.png", {.body = "<html>not a picture</html>"});
    const auto linkTo = [&](const std::string& path) {
        play("edit red.png\nmenu Edit/Select All\nmenu Modify/Image Properties...\nset #32 = " +
             server->url(path) + "\npress OK\nendedit");
    };
    play("choosecheck 208\nchoose " + local + "\nmenu File/Import...");
    ASSERT_TRUE(fs::remove(local));
    const std::string output = folder.hostPath("out.c6r");
    for (const std::string_view path : {"/gone.png", "/page.png"}) {
        SCOPED_TRACE(path);
        linkTo(std::string(path));
        const std::string played = play("eval PackageFile(\"" + output + "\", 0, 0, 0, 1, 1)");
        EXPECT_NE(played.find("alert The file \"out.c6r\" while at icon \"red.png\" could not be packaged"),
                  std::string::npos)
            << played;
        EXPECT_EQ(played.find("filename format"), std::string::npos) << played;
        EXPECT_FALSE(fs::exists(output));
    }
    linkTo("/red.png");
    save();
    const Bitmap showing = lookOf(icon("red.png"));
    ASSERT_NE(std::ranges::count(showing.pixels(), showing.pixels().front()),
              ptrdiff_t(showing.pixels().size()));
    packageWithMedia(output, true);
    // Nothing that this run fetched is kept: the package shows what it carries.
    server.reset();
    inetDownloadsClear();
    play("open " + output);
    EXPECT_TRUE(std::ranges::equal(lookOf(icon("red.png")).pixels(), showing.pixels()));
}

TEST_F(Packaging, APackagedPiecePlaysTheSoundOfItsLinkedFileWithTheFileMovedAwayWhenAsked) {
    constexpr uint32_t kRate = 8000;
    std::vector<int16_t> tone(2000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 40) * 500 - 10000);
    const std::string sound = folder.hostPath("sounds/beep.wav");
    fs::create_directory(folder.hostPath("sounds"));
    ASSERT_EQ(fsWriteFile(fileRefFromHost(sound), test::wavFile(kRate, 1, tone)), Error::None);
    play("new\nbuild\n  sound Beep timing=wait file=\"" + sound + "\"\n  wait Stay click\n.");
    save();

    const auto playedSamples = [this] {
        mediaCaptureAudio(true);
        play("restart");
        (void)test::waitUntil([&] {
            if (!exSoundIsPlaying()) return true;
            play("wait 100");
            return false;
        });
        std::vector<int16_t> samples = mediaCapturedAudio();
        mediaCaptureAudio(false);
        return samples;
    };
    const std::string output = folder.hostPath("course.c6r");
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        packageWithMedia(output, inside);
        fs::rename(folder.hostPath("sounds"), folder.hostPath("away"));
        play("open " + output);
        EXPECT_EQ(iconHasMediaLink(icon("Beep")), !inside);
        EXPECT_EQ(playedSamples(), inside ? tone : std::vector<int16_t>());
        fs::rename(folder.hostPath("away"), folder.hostPath("sounds"));
        // The piece that was packaged still plays the file.
        play("open " + folder.hostPath("course.c6p"));
        EXPECT_TRUE(iconHasMediaLink(icon("Beep")));
    }
    EXPECT_EQ(playedSamples(), tone);

    // A sound that cannot be read stops packaging, which names its icon and leaves no package.
    fs::remove(output);
    fs::rename(folder.hostPath("sounds"), folder.hostPath("away"));
    const std::string refused = play("eval PackageFile(\"" + output + "\", 0, 0, 0, 1, 0)");
    EXPECT_NE(refused.find("could not be packaged"), std::string::npos) << refused;
    EXPECT_NE(refused.find("at icon \"Beep\""), std::string::npos) << refused;
    EXPECT_FALSE(fs::exists(output));
}

// A sprite's media are in its plug-in's own form, which the plug-in reads from the linked file when packaged
// with the media inside; the test dot shows its media as its colour and nothing without them.
TEST_F(Packaging, APackagedPieceShowsTheMediaThatASpriteLinksToWithTheFileMovedAwayWhenAsked) {
    SpriteState* const dotState = savedDotLinkedToGreen();
    ASSERT_TRUE(dotState);
    SpriteState& dot = *dotState;
    ASSERT_TRUE(icon("Probe Dot"));
    constexpr std::string_view kGreen = "00C000";
    ASSERT_EQ(colourAtTheMiddleOf("Probe Dot"), kGreen);

    const std::string output = folder.hostPath("course.c6r");
    for (const MediaCase& each : mediaCases(output)) {
        SCOPED_TRACE(each.how);
        const std::string packaged = play(each.packaging);
        EXPECT_EQ(packaged.find("alert"), std::string::npos) << packaged;
        fs::rename(folder.hostPath("media"), folder.hostPath("away"));
        play("open " + output);
        EXPECT_EQ(iconHasMediaLink(icon("Probe Dot")), !each.inside);
        EXPECT_EQ(colourAtTheMiddleOf("Probe Dot") == kGreen, each.inside);
        fs::rename(folder.hostPath("away"), folder.hostPath("media"));
        // The piece that was packaged still shows the file.
        play("open " + folder.hostPath("course.c6p"));
        EXPECT_TRUE(iconHasMediaLink(icon("Probe Dot")));
        EXPECT_EQ(colourAtTheMiddleOf("Probe Dot"), kGreen);
    }
    dot.showsMedia = 0;

    // Media that cannot be read stop packaging, which names the icon and leaves no package.
    fs::remove(output);
    fs::rename(folder.hostPath("media"), folder.hostPath("away"));
    const std::string refused = play("eval PackageFile(\"" + output + "\", 0, 0, 0, 1, 0)");
    EXPECT_NE(refused.find("at icon \"Probe Dot\""), std::string::npos) << refused;
    EXPECT_FALSE(fs::exists(output));
}

// A driver plays from a file: a movie packaged inside is written out for the run that shows it, into a
// folder of the run's own that goes when the package closes.
TEST_F(Packaging, APackagedPiecePlaysTheMovieOfItsLinkedFileWithTheFileMovedAwayWhenAsked) {
    fs::create_directory(folder.hostPath("movies"));
    const std::string movie = folder.hostPath("movies/eight.webm");
    play("new");
    save();
    play("movie " + movie + " 8\nchoose " + movie + "\nmenu File/Import...\ninsert wait Stay");
    ASSERT_TRUE(icon("eight.webm"));
    save();
    const std::string frameFive =
        "restart\nwait 100\neval MediaPause(IconID@\"eight.webm\", 1)\n"
        "eval MediaSeek(IconID@\"eight.webm\", 5)\nwait 300";
    play(frameFive);
    ASSERT_EQ(readAtTheMiddleOf("eight.webm", "movieframe"), "4");
    const auto runFolders = [] {
        std::vector<std::string> names;
        const std::string cache = *pathToHost(userFolder(UserFolder::Cache));
        if (fs::exists(cache))
            for (const auto& entry : fs::directory_iterator(cache))
                if (entry.path().filename().string().starts_with("movies-"))
                    names.push_back(entry.path().filename());
        return names;
    };

    const std::string output = folder.hostPath("course.c6r");
    for (const MediaCase& each : mediaCases(output)) {
        SCOPED_TRACE(each.how);
        const std::string packaged = play(each.packaging);
        EXPECT_EQ(packaged.find("alert"), std::string::npos) << packaged;
        fs::rename(folder.hostPath("movies"), folder.hostPath("away"));
        // Where a linked movie went is asked when the package opens and runs, and not told.
        const std::string untold = each.inside ? "" : "choose\n";
        play(untold + "open " + output);
        EXPECT_EQ(iconHasMediaLink(icon("eight.webm")), !each.inside);
        play(untold + frameFive);
        EXPECT_EQ(readAtTheMiddleOf("eight.webm", "movieframe"), each.inside ? "4" : "no object");
        const std::vector<std::string> written = runFolders();
        ASSERT_EQ(written.size(), each.inside ? 1u : 0u);
        // Named for this process, so that a later start can tell whether its run has ended.
        if (each.inside) {
            EXPECT_TRUE(written[0].starts_with("movies-" + std::to_string(getpid()) + "-")) << written[0];
        }
        fs::rename(folder.hostPath("away"), folder.hostPath("movies"));
        // The piece that was packaged still plays the file; the run's folder went with the package.
        play("open " + folder.hostPath("course.c6p"));
        EXPECT_TRUE(runFolders().empty());
        EXPECT_TRUE(iconHasMediaLink(icon("eight.webm")));
        play(frameFive);
        EXPECT_EQ(readAtTheMiddleOf("eight.webm", "movieframe"), "4");
    }

    // A movie that cannot be read stops packaging, which names its icon and leaves no package.
    fs::remove(output);
    fs::rename(folder.hostPath("movies"), folder.hostPath("away"));
    const std::string refused = play("eval PackageFile(\"" + output + "\", 0, 0, 0, 1, 0)");
    EXPECT_NE(refused.find("at icon \"eight.webm\""), std::string::npos) << refused;
    EXPECT_FALSE(fs::exists(output));
}

// A driver movie linked to a web address goes inside as the address sends it, and plays with the server
// gone.
TEST_F(Packaging, APackagedPiecePlaysTheMovieOfAnAddressWithTheServerGoneWhenAsked) {
    auto server = std::make_unique<test::LoopbackServer>();
    const std::string movie = folder.hostPath("eight.webm");
    play("new");
    save();
    play("movie " + movie + " 8\nchoose " + movie + "\nmenu File/Import...\ninsert wait Stay");
    const Result<Bytes> webm = fsReadFile(fileRefFromHost(movie));
    ASSERT_TRUE(webm);
    server->serve("/eight.webm", {.body = std::string(webm->begin(), webm->end())});
    // Linked as the Movie dialog's File field links it.
    ASSERT_EQ(MediaLink(icon("eight.webm"), PropertyTag::MediaFile)
                  .storeText(exprQuoteString(server->url("/eight.webm"))),
              Error::None);
    ASSERT_TRUE(fs::remove(movie));
    save();

    const std::string output = folder.hostPath("course.c6r");
    packageWithMedia(output, true);
    EXPECT_EQ(server->requests("/eight.webm"), 1);
    server.reset();
    inetDownloadsClear();
    play("open " + output);
    EXPECT_FALSE(iconHasMediaLink(icon("eight.webm")));
    play(
        "restart\nwait 100\neval MediaPause(IconID@\"eight.webm\", 1)\neval MediaSeek(IconID@\"eight.webm\", "
        "5)\n"
        "wait 300");
    EXPECT_EQ(readAtTheMiddleOf("eight.webm", "movieframe"), "4");
}

TEST_F(Packaging, ALibraryInFrontIsPackagedByItselfWithItsOwnOptions) {
    linkPageToLibrary();
    // A second library icon, which nothing links to once its course icon is gone.
    ASSERT_TRUE(editOpPerform(
        {.code = EditOpCode::AddToLibrary, .window = fileRecord(library)->window, .icon = icon("Add")}));
    play("window\nselecticon Add\nmenu Edit/Clear");
    ASSERT_FALSE(icon("Add"));
    ASSERT_EQ(std::ranges::distance(iconChildren(libraryRoot(fileKey(library)))), 2);
    wndBringToFront(fileRecord(library)->window);
    play(
        "menu File/Publish/Package...\npress Use Default Name\npress Referenced Icons Only\n"
        "press Save File & Package...");
    EXPECT_TRUE(fileRecordHasFlag(library, LibraryFlag::PackReferencedOnly));
    EXPECT_TRUE(fileRecordHasFlag(library, LibraryFlag::PackUseDefaultName));
    EXPECT_FALSE(fileRecordHasFlag(library, LibraryFlag::PackMediaInternally));
    // With the default name, nothing is asked and the package lies beside the library.
    EXPECT_EQ(asText(fsReadFile(folder.ref("parts.c6e")).valueOr({})).substr(0, 4), "PLIB");
    EXPECT_EQ(std::ranges::distance(iconChildren(libraryRoot(fileKey(library)))), 2);

    // Only the icon that the piece links to went into the package.
    constexpr FileIndex kLooked{20};
    ASSERT_EQ(fileOpenWithSignature(kLooked, folder.ref("parts.c6e"), false, FileSignature::PackagedLibrary),
              Error::None);
    std::vector<IconId> packaged;
    for (const IconId each : iconChildren(libraryRoot(kLooked))) packaged.push_back(each);
    ASSERT_EQ(packaged.size(), 1u);
    EXPECT_EQ(packaged[0].number(), libLinkedIcon(icon("Page")).number());
    (void)fileSlotClose(kLooked);
}

TEST_F(Packaging, ThePiecesPackageIsNamedInAChooserWhoseButtonPackagesAndTheLibrarysInAPlainOne) {
    linkPageToLibrary();
    save();
    std::vector<std::string> asked;
    setFileChooserResponder([&](FileChooser&, const FileChooserSpec& spec) {
        const ParsedLayout below = loadDialogLayout(spec.extras);
        asked.push_back(spec.title + " / " + (spec.extras && below ? below->text : "Save"));
    });
    play("selecticon Page\nmenu File/Publish/Package...\npress Save File(s) & Package...");
    wndBringToFront(fileRecord(library)->window);
    play("menu File/Publish/Package...\npress Save File & Package...");
    setFileChooserResponder({});
    EXPECT_EQ(asked, (std::vector<std::string>{"Package File As / &Package", "Package Library As / Save"}));
    EXPECT_EQ(leftInFolder(), std::vector<std::string>{});
}

TEST_F(Packaging, OptionsChosenForASavedCourseAreAChangeOfItOnceItIsPackaged) {
    save();
    play("choose " + folder.hostPath("course.c6r") +
         "\nmenu File/Publish/Package...\npress Package External Media Internally\n"
         "press Save File(s) & Package...");
    ASSERT_TRUE(fs::exists(folder.hostPath("course.c6r")));
    EXPECT_TRUE(fileIsModified(kCourseFile));
    save();
    play("close\nopen " + folder.hostPath("course.c6p"));
    EXPECT_TRUE(iconGetInfo(topIcon(kCourseFile), sel::kPackMediaInternally));
}

TEST_F(Packaging, ADialogClosedByItsCloseBoxPackagesNothingAndKeepsNoOption) {
    linkPageToLibrary();
    save();
    int asked = 0;
    setFileChooserResponder([&](FileChooser&, const FileChooserSpec&) { ++asked; });
    play(
        "selecticon Page\nmenu File/Publish/Package...\nwindow Package File\n"
        "press Package External Media Internally\n"
        "closebox\nwindow");
    EXPECT_FALSE(iconGetInfo(topIcon(kCourseFile), sel::kPackMediaInternally));
    wndBringToFront(fileRecord(library)->window);
    play("menu File/Publish/Package...\nwindow Package Library\npress Use Default Name\nclosebox\nwindow");
    EXPECT_FALSE(fileRecordHasFlag(library, LibraryFlag::PackUseDefaultName));
    setFileChooserResponder({});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(leftInFolder(), std::vector<std::string>{});
}

TEST_F(Packaging, ALibraryThatCannotBePackagedUnderItsDefaultNameIsPackagedUnderOneThatTheAuthorGives) {
    linkPageToLibrary();
    fs::create_directory(folder.hostPath("parts.c6e"));  // in the way of the package
    wndBringToFront(fileRecord(library)->window);
    const std::string played =
        play("choose " + folder.hostPath("other.c6e") +
             "\nmenu File/Publish/Package...\nset Use Default Name = on\npress Save File & Package...");
    EXPECT_NE(played.find("alert The file \"parts.c6e\" cannot be packaged"), std::string::npos) << played;
    EXPECT_EQ(asText(fsReadFile(folder.ref("other.c6e")).valueOr({})).substr(0, 4), "PLIB");
    EXPECT_TRUE(fs::is_directory(folder.hostPath("parts.c6e")));
}

// A default name that the packager refuses (here the open piece's own file) is told of and asked again,
// as a failed packaging is; before, the refusal ended the command.
TEST_F(Packaging, ALibrarysDefaultNameThatMayNotBeWrittenIsToldOfAndAnotherIsAsked) {
    linkPageToLibrary();
    ASSERT_EQ(play("save " + folder.hostPath("parts.c6e")), "ok\n");
    wndBringToFront(fileRecord(library)->window);
    const std::string played =
        play("choose " + folder.hostPath("other.c6e") +
             "\nmenu File/Publish/Package...\nset Use Default Name = on\npress Save File & Package...");
    EXPECT_NE(played.find("alert The file \"parts.c6e\" cannot be packaged"), std::string::npos) << played;
    EXPECT_EQ(asText(fsReadFile(folder.ref("other.c6e")).valueOr({})).substr(0, 4), "PLIB") << played;
    EXPECT_NE(onDisk("parts.c6e").substr(0, 4), "PLIB");
}

TEST_F(Packaging, APieceWhoseLibraryIsMissingIsAskedAboutAndNotPackaged) {
    linkPageToLibrary();
    save();
    play("new");
    fs::rename(folder.hostPath("parts.c6l"), folder.hostPath("away.c6l"));
    // Where the library went is not told.
    play("choose\nopen " + folder.hostPath("course.c6p"));
    ASSERT_FALSE(libLinkedIcon(icon("Page")));

    std::string played = play("answer Cancel\nmenu File/Publish/Package...");
    EXPECT_NE(played.find("alert File \"course\" contains broken links.  Package anyway?"), std::string::npos)
        << played;
    EXPECT_EQ(played.find("dialog"), std::string::npos) << played;
    played = play("choose " + folder.hostPath("course.c6r") +
                  "\nmenu File/Publish/Package...\npress Save File(s) & Package...");
    EXPECT_NE(played.find("alert Packaging cannot continue without library \"parts"), std::string::npos)
        << played;
    EXPECT_EQ(leftInFolder(), std::vector<std::string>{"away.c6l"});
}

TEST_F(Packaging, WithDefaultNamesThePackagedLibraryBesideItIsTakenWithoutAsking) {
    linkPageToLibrary();
    save();
    const std::string library =
        "eval PackageLibrary(" + std::to_string(raw(this->library)) + ", \"\", 0, 1, 0)";
    ASSERT_EQ(play(library).find("alert"), std::string::npos);
    ASSERT_TRUE(fs::exists(folder.hostPath("parts.c6e")));
    // The library's own option says nothing of default names; the piece's does.
    fileRecordSetFlag(this->library, LibraryFlag::PackUseDefaultName, false);
    // A chooser for the packaged library is counted and cancelled.
    int asked = 0;
    setFileChooserResponder([&](FileChooser&, const FileChooserSpec&) { ++asked; });
    const std::string played = play(
        "selecticon Page\nmenu File/Publish/Package...\nset Use Default Names When Packaging = on\n"
        "press Save File(s) & Package...");
    setFileChooserResponder({});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_EQ(leftInFolder(), (std::vector<std::string>{"course.c6r", "parts.c6e"}));

    // Without them the library's own "Use Default Name" goes to the packager and asks nothing away: the
    // author is asked for the piece's package and then for the library's, and cancels.
    fs::remove(folder.hostPath("course.c6r"));
    std::vector<std::string> titles;
    setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec& spec) {
        titles.push_back(spec.title);
        if (titles.size() > 1) return;
        chooser.setName(folder.hostPath("course.c6r"));
        EXPECT_TRUE(chooser.accept());
    });
    play(
        "selecticon Page\nmenu File/Publish/Package...\nset Use Default Names When Packaging = off\n"
        "press Save File(s) & Package...\nset Use Default Name = on\npress Package");
    setFileChooserResponder({});
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_NE(titles[1].find("parts"), std::string::npos) << titles[1];
    EXPECT_TRUE(fileRecordHasFlag(this->library, LibraryFlag::PackUseDefaultName));
    EXPECT_EQ(leftInFolder(), (std::vector<std::string>{"parts.c6e"}));
}

// Find Packaged Library: OK takes a packaged file that is there as it is, Package writes one at the typed
// name, asking before it replaces a file, and Cancel stops everything.
TEST_F(Packaging, TheAuthorFindsOrPackagesTheFileThatThePackagedPieceReadsItsLibraryFrom) {
    linkPageToLibrary();
    save();
    const std::string found = folder.hostPath("found.c6e");
    const std::string fresh = folder.hostPath("fresh.c6e");
    const std::string packaging =
        "eval PackageLibrary(" + std::to_string(raw(library)) + ", \"" + found + "\", 0, 0, 0)";
    ASSERT_EQ(play(packaging).find("alert"), std::string::npos);
    fs::last_write_time(found, fs::last_write_time(found) - std::chrono::hours(1));
    const fs::file_time_type foundTime = fs::last_write_time(found);
    const std::string foundBytes(asText(fsReadFile(folder.ref("found.c6e")).valueOr({})));

    struct Case {
        std::string_view how;
        bool freshThere;          ///< Before: a file in the way at the new name.
        std::string_view answer;  ///< To the question whether it is replaced.
        std::function<void(FileChooser&)> steps;
        std::string_view
            readFrom;  ///< The package the packaged piece reads its library from; none is written.
        std::string_view freshStart;  ///< What lies at the new name afterwards.
    };
    const auto packageAt = [](std::string name) {
        return [name](FileChooser& chooser) {
            chooser.setName(name);
            chooser.click(kPackageButton);
        };
    };
    const Case cases[] = {
        {"OK with a file that is there", false, "",
         [&](FileChooser& chooser) {
             chooser.setName(folder.hostPath("missing.c6e"));
             EXPECT_FALSE(chooser.accept());
             chooser.setName(found);
             EXPECT_TRUE(chooser.accept());
         },
         "found.c6e", ""},
        {"Package at a new name", false, "", packageAt(fresh), "fresh.c6e", "PLIB"},
        {"Package over a file, replacing it", true, "Yes", packageAt(fresh), "fresh.c6e", "PLIB"},
        {"Package over a file, keeping it", true, "No", packageAt(fresh), "", "old!"},
        {"Cancel", false, "", [](FileChooser&) {}, "", ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        if (each.freshThere) {
            ASSERT_EQ(fsWriteFile(folder.ref("fresh.c6e"), asBytes("old!")), Error::None);
        }
        int asked = 0;
        setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec& spec) {
            if (spec.extras != kFindPackagedExtras) {
                chooser.setName(folder.hostPath("course.c6r"));
                EXPECT_TRUE(chooser.accept());
                return;
            }
            ++asked;
            EXPECT_EQ(spec.title, "Find packaged version of parts.c6l");
            EXPECT_EQ(chooser.text(kPromptItem), "Find packaged version of parts.c6l:");
            each.steps(chooser);
        });
        const std::string played = play(
            (each.answer.empty() ? "" : "answer " + std::string(each.answer) + "\n") +
            "selecticon Page\nmenu File/Publish/Package...\npress Save File(s) & Package...\npress Package");
        setFileChooserResponder({});
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(played.find("\"fresh.c6e\" \\n\\nThis file already exists.") != std::string::npos,
                  each.freshThere)
            << played;
        EXPECT_EQ(asText(fsReadFile(folder.ref("fresh.c6e")).valueOr({})).substr(0, 4), each.freshStart);
        EXPECT_EQ(asText(fsReadFile(folder.ref("found.c6e")).valueOr({})), foundBytes);
        EXPECT_EQ(fs::last_write_time(found), foundTime);
        EXPECT_EQ(fs::exists(folder.hostPath("course.c6r")), !each.readFrom.empty());
        if (!each.readFrom.empty()) {
            play("open " + folder.hostPath("course.c6r"));
            ASSERT_TRUE(libLinkedIcon(icon("Page")));
            EXPECT_EQ(fileRefGetName(rmFileRef(libLinkedIcon(icon("Page")).file()).value_or(FileRef())),
                      each.readFrom);
            play("open " + folder.hostPath("course.c6p"));
        }
        fs::remove(folder.hostPath("course.c6r"));
        fs::remove(fresh);
    }
}

TEST_F(Packaging, TheDialogsPictureWhatTheChoicesMake) {
    linkPageToLibrary();
    save();
    // The course's flowline in front, not the library.
    const std::string played = play(
        "selecticon Page\nmenu File/Publish/Package...\nset #3 = For Windows 3.1\nwindows\nset #3 = Without "
        "Runtime\nwindows\n"
        "choose " +
        folder.hostPath("course.c6r") +
        "\npress Save File(s) & Package...\npress Internal to Piece\nwindows\npress In Separate Package\n"
        "windows\npress Cancel");
    // The pictures of each listing, from its dialog's line to the main window's.
    std::vector<std::string> shown;
    for (size_t at = played.find("  dialog "); at != std::string::npos;
         at = played.find("  dialog ", at + 1)) {
        const std::string listing = played.substr(at, played.find("CLXMainClass", at) - at);
        std::string pictures;
        for (const int item : {5, 6, 7, 10, 11}) {
            if (listing.find("static #" + std::to_string(item) + " ") != std::string::npos)
                pictures += std::to_string(item) + " ";
        }
        shown.push_back(pictures);
    }
    // The player in front of the piece, or the packaged piece and the program that plays it; then the
    // library inside the piece, or in a package of its own.
    EXPECT_EQ(shown, (std::vector<std::string>{"7 ", "5 6 ", "10 ", "7 "})) << played;
    EXPECT_EQ(leftInFolder(), std::vector<std::string>{});
}

TEST_F(Packaging, APackagedPieceRunsFromTheCommandLineAndJumpsToAnotherThatWasPackagedBesideIt) {
    const std::string package = "eval PackageFile(\"\", 0, 0, 0, 0, 1)";
    play("new\nbuild\n wait There click\n.\nsave " + folder.hostPath("other.c6p") + "\n" + package);
    play("new\nbuild\n calc Go: JumpFile(\"other\")\n.\nsave " + folder.hostPath("first.c6p") + "\n" +
         package);
    fs::remove(folder.hostPath("other.c6p"));
    play("close");
    const fs::path workingFolder = fs::current_path();
    cmdlineOpenFile(cmdlineParse(std::vector<std::string>{"-RUN", folder.hostPath("first.c6r")}));
    fs::current_path(workingFolder);
    play("wait 300\nposition\nexpect There");
    EXPECT_EQ(fileRefGetName(currentCourse().ref), "other.c6r");
}

TEST_F(Packaging, APackagedPieceOpensThroughTheOpenCommandWithoutAWordAlsoFromAPlaceThatTakesNoChanges) {
    play("new\nbuild\n wait There click\n.\nsave " + folder.hostPath("other.c6p") +
         "\neval PackageFile(\"\", 0, 0, 0, 0, 1)\nnew");
    fs::permissions(folder.hostPath("other.c6r"), fs::perms::owner_read | fs::perms::group_read);
    const std::string played = play("choose " + folder.hostPath("other.c6r") + "\nmenu File/Open/File...");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_EQ(fileRefGetName(currentCourse().ref), "other.c6r");
}

TEST_F(Packaging, AScriptPackagesWhatThePieceHoldsAlsoWhenItIsNotSaved) {
    save();
    play("insert wait Later\neval PackageFile(\"\", 0, 0, 0, 0, 1)\nopen " + folder.hostPath("course.c6r"));
    EXPECT_TRUE(icon("Later"));
    EXPECT_TRUE(rmFileIsReadOnly(kCourseFile));
}

// A packaged piece, which can never be saved, keeps other options of a package for the run without being
// changed, by the Package command and by a script alike. Before, it was marked changed, and closing it asked
// to save a file that no save could write.
TEST_F(Packaging, APackagedPiecePackagedWithOtherOptionsIsNotChanged) {
    play("new\ninsert wait There\nsave " + folder.hostPath("piece.c6p") +
         "\neval PackageFile(\"\", 0, 0, 0, 0, 1)\nopen " + folder.hostPath("piece.c6r"));
    ASSERT_TRUE(rmFileIsPackaged(kCourseFile));
    const std::string played =
        play("eval PackageFile(\"" + folder.hostPath("again.c6r") + "\", 0, 1, 0, 0, 0)");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_TRUE(fs::exists(folder.hostPath("again.c6r")));
    EXPECT_TRUE(iconGetInfo(topIcon(kCourseFile), sel::kPackResolveLinksAtRuntime)) << "kept for the run";
    EXPECT_FALSE(fileIsModified(kCourseFile));
    play("choose " + folder.hostPath("other.c6r") +
         "\nmenu File/Publish/Package...\npress Resolve Broken Links at Runtime\n"
         "press Save File(s) & Package...");
    EXPECT_TRUE(fs::exists(folder.hostPath("other.c6r")));
    EXPECT_FALSE(iconGetInfo(topIcon(kCourseFile), sel::kPackResolveLinksAtRuntime));
    EXPECT_FALSE(fileIsModified(kCourseFile));
}

// A packaged piece is packaged again with its linked media inside, by a script and through the Package
// dialog, or with all libraries inside. Before, the media went nowhere: the copy that they are put into was
// refused as "file has bad or wrong type" (5004), and nothing was packaged.
TEST_F(Packaging, APackagedPieceIsPackagedAgainWithItsMediaInside) {
    SpriteState* const dotState = savedDotLinkedToGreen();
    ASSERT_TRUE(dotState);
    SpriteState& dot = *dotState;
    packageWithMedia(folder.hostPath("course.c6r"), false);

    const std::string output = folder.hostPath("again.c6r");
    const std::vector<std::pair<std::string_view, std::string>> ways = {
        {"a script", "eval PackageFile(\"" + output + "\", 0, 0, 0, 1, 0)"},
        {"the dialog", "choose " + output +
                           "\nmenu File/Publish/Package...\npress Package External Media Internally\n"
                           "press Save File(s) & Package..."},
        {"a script, all libraries inside", "eval PackageFile(\"" + output + "\", 0, 0, 1, 1, 0)"}};
    for (const auto& [how, packaging] : ways) {
        SCOPED_TRACE(how);
        play("open " + folder.hostPath("course.c6r"));
        ASSERT_TRUE(rmFileIsPackaged(kCourseFile));
        const std::string packaged = play(packaging);
        EXPECT_EQ(packaged.find("alert"), std::string::npos) << packaged;
        fs::rename(folder.hostPath("media"), folder.hostPath("away"));
        play("open " + output);
        EXPECT_FALSE(iconHasMediaLink(icon("Probe Dot")));
        EXPECT_EQ(colourAtTheMiddleOf("Probe Dot"), "00C000");
        fs::rename(folder.hostPath("away"), folder.hostPath("media"));
        fs::remove(output);
    }
    dot.showsMedia = 0;
}

// A packaged piece whose library was packaged beside it is packaged again with that library inside, with and
// without its media; the new package runs without the packaged library. Before, both were refused with 5004.
TEST_F(Packaging, APackagedPieceIsPackagedAgainWithItsLibraryInside) {
    linkPageToLibrary();
    save();
    ASSERT_FALSE(packageFile({.output = folder.ref("parts.c6e"), .file = fileKey(library)}));
    ASSERT_FALSE(packageFile({.output = folder.ref("course.c6r"),
                              .file = kCourseFile,
                              .libraries = {{library, {}, folder.ref("parts.c6e")}}}));
    const std::string output = folder.hostPath("again.c6r");
    for (const std::string options : {"0, 0, 1, 0, 0", "0, 0, 1, 1, 0"}) {
        SCOPED_TRACE(options);
        play("new\nopen " + folder.hostPath("course.c6r"));
        ASSERT_TRUE(rmFileIsPackaged(kCourseFile));
        ASSERT_NE(libLinkedIcon(icon("Page")).file(), kCourseFile);
        const std::optional<PackageFailure> cut = packageFile({.output = folder.ref("cut.c6e"),
                                                               .file = libLinkedIcon(icon("Page")).file(),
                                                               .packager = PackagerFlag::ReferencedOnly});
        EXPECT_FALSE(cut) << "the packaged library, its referenced icons only: " << int(cut->error);
        const std::string packaged = play("eval PackageFile(\"" + output + "\", " + options + ")");
        EXPECT_EQ(packaged.find("alert"), std::string::npos) << packaged;
        play("new");
        fs::rename(folder.hostPath("parts.c6e"), folder.hostPath("away.c6e"));
        play("open " + output);
        EXPECT_TRUE(rmFileIsPackaged(kCourseFile));
        EXPECT_EQ(libLinkedIcon(icon("Page")).file(), kCourseFile);
        EXPECT_TRUE(std::ranges::equal(lookOf(icon("Page")).pixels(), look.pixels()));
        play("new");
        fs::rename(folder.hostPath("away.c6e"), folder.hostPath("parts.c6e"));
        fs::remove(output);
    }
}

TEST_F(Packaging, AFailingDiskAtAnyChangeLeavesThePackageThatWasThere) {
    save();
    const PackageRequest request{.output = folder.ref("course.c6r"), .file = kCourseFile};
    int writes = 0;
    {
        const FileFaults counting;
        ASSERT_FALSE(packageFile(request));
        writes = counting.count();
    }
    const std::string whole(asText(fsReadFile(request.output).valueOr({})));
    ASSERT_GT(writes, 3);
    for (int n = 1; n <= writes; ++n) {
        play("insert wait Change " + std::to_string(n));
        ASSERT_EQ(fileSave(kCourseFile), Error::None);
        FileFaults faults;
        faults.failAt(n);
        const std::optional<PackageFailure> failure = packageFile(request);
        ASSERT_TRUE(failure) << n;
        EXPECT_EQ(asText(fsReadFile(request.output).valueOr({})), whole) << n;
        EXPECT_EQ(leftInFolder(), std::vector<std::string>{"course.c6r"}) << n;
    }
}

TEST_F(Packaging, ALongOperationCancelledAtItsFirstStepLeavesTheCourseAndItsFilesAsTheyWere) {
    // Two displays that show pictures, so that an export can stop between them.
    const auto showPicture = [&](std::string_view title) {
        const IconId shown(std::stoul(valueOf("insert display " + std::string(title))));
        Dib dib;
        dib.header = {.width = 4, .height = 4, .bitCount = 8, .colorsUsed = 2};
        dib.colors = {Color::rgb(0, 0, 0), Color::rgb(255, 255, 255)};
        dib.bits.assign(dibRowSize(4, 8) * 4, 1);
        PigWriter writer(shown.file());
        const Rect bounds = dib.header.bounds();
        ASSERT_TRUE(writer.write(PigBitmap{dib, std::nullopt, bounds, bounds}) == PigError::None);
        ASSERT_TRUE(dispEditStore(shown, writer.finish()));
    };
    struct Case {
        std::string_view what;
        bool withLibrary;
        std::string command;
        /// What a cancelled run leaves; a run that is not cancelled leaves `done`.
        std::vector<std::string> cancelled, done;
    };
    constexpr std::string_view kCancel = "cancelopening\n";
    const std::string exportAll =
        "menu File/Export Media...\npress All\nset #5 = " + folder.hostPath("media") +
        "\nset Link to Exported Files = off\ncancelopening\npress OK";
    const Case cases[] = {
        {"a piece",
         false,
         "choose " + folder.hostPath("course.c6r") +
             "\nmenu File/Publish/Package...\ncancelopening\npress Save File(s) & Package...",
         {"media"},
         {"course.c6r", "media"}},
        {"a piece with its media inside",
         false,
         "choose " + folder.hostPath("course.c6r") +
             "\nmenu File/Publish/Package...\npress Package External Media Internally\n"
             "cancelopening\npress Save File(s) & Package...",
         {"media"},
         {"course.c6r", "media"}},
        // Exporting stops after the icon in hand; what it wrote stays.
        {"the media",
         false,
         exportAll,
         {"media", "media/Page.BMP"},
         {"media", "media/First.BMP", "media/Page.BMP", "media/Second.BMP"}},
        {"a library by itself",
         true,
         "menu File/Publish/Package...\nset Use Default Name = on\ncancelopening\npress Save File & "
         "Package...",
         {"media"},
         {"media", "parts.c6e"}},
    };
    showPicture("First");
    showPicture("Second");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        for (const std::string& name : leftInFolder(/*deep=*/true)) fs::remove_all(folder.hostPath(name));
        fs::create_directory(folder.hostPath("media"));
        if (each.withLibrary) linkPageToLibrary();
        save();
        const std::string flowline = play("flow");
        const std::string stored = onDisk("course.c6p");
        ASSERT_FALSE(stored.empty());

        if (each.withLibrary) wndBringToFront(fileRecord(library)->window);
        const std::string played = play(each.command);
        EXPECT_EQ(played.find("alert"), std::string::npos) << played;
        EXPECT_EQ(leftInFolder(/*deep=*/true), each.cancelled);
        EXPECT_EQ(onDisk("course.c6p"), stored);
        EXPECT_FALSE(fileIsModified(kCourseFile));
        EXPECT_EQ(play("flow"), flowline);

        // The next run is whole.
        for (const auto& entry : fs::directory_iterator(folder.hostPath("media"))) fs::remove(entry.path());
        std::string command = each.command;
        command.erase(command.find(kCancel), kCancel.size());
        const std::string again = play(command);
        EXPECT_EQ(again.find("alert"), std::string::npos) << again;
        EXPECT_EQ(leftInFolder(/*deep=*/true), each.done);
        EXPECT_FALSE(thermWindow());
    }
}

TEST_F(Packaging, AFailureIsReportedAndLeavesNoFileBehind) {
    save();
    const std::string blocked = folder.hostPath("blocked");
    ASSERT_TRUE(fsWriteFile(fileRefFromHost(blocked), asBytes("a file, not a folder")) == Error::None);
    std::string played = play("eval PackageFile(\"" + blocked + "/inside/out\", 0, 0, 0, 0, 1)");
    EXPECT_NE(played.find("alert The file \"out.c6r\" cannot be packaged"), std::string::npos) << played;

    const std::string withPlayer = "eval PackageFile(\"" + folder.hostPath("player") + "\", 2, 0, 0, 0, 1)";
    played = play(withPlayer);
    EXPECT_NE(played.find("packaging with a player is not available here"), std::string::npos) << played;
    // A program by the player's name that is no program.
    const FileRef player = fileRefWithName(moduleFolderRef(), kPlayerProgramName);
    ASSERT_EQ(fsWriteFile(player, asBytes("not a program")), Error::None);
    played = play(withPlayer);
    (void)fsDelete(player);
    EXPECT_NE(played.find("alert Packaging cannot continue because \"courseloom-player.exe\" is not a valid"),
              std::string::npos)
        << played;
    EXPECT_EQ(leftInFolder(), std::vector<std::string>{"blocked"});

    // A picture whose linked file no longer holds one would come inside as bytes that draw nothing.
    play("picture " + folder.hostPath("shown.png") +
         " 20 10 00FF00\ninsert display Shown\neval ImportMedia(@\"Shown\", \"" +
         folder.hostPath("shown.png") + "\", 0)\nexpect 0");
    save();
    ASSERT_EQ(fsWriteFile(folder.ref("shown.png"), asBytes("no picture")), Error::None);
    played = play("eval PackageFile(\"" + folder.hostPath("out") + "\", 0, 0, 0, 1, 1)");
    EXPECT_NE(
        played.find("alert The file \"out.c6r\" while at icon \"Shown\" could not be packaged because the "
                    "following error occurred: data incorrect for this format."),
        std::string::npos)
        << played;
    EXPECT_FALSE(fs::exists(folder.hostPath("out.c6r")));
}

// A package never takes the place of a course or library that is open, here or in another program, whose
// window would go on with a file that nobody can find again: it is refused as access denied.
TEST_F(Packaging, NoPackageTakesThePlaceOfAFileThatIsOpen) {
    save();
    const LibraryIndex parts = libNewCommand();
    ASSERT_EQ(fileSaveAs(fileKey(parts), folder.ref("parts.c6r")), Error::None);
    const LibraryIndex other = libNewCommand();
    ASSERT_EQ(fileSaveAs(fileKey(other), folder.ref("other.c6e")), Error::None);
    ASSERT_EQ(fsWriteFile(folder.ref("held.c6r"), asBytes("another program's")), Error::None);
    const Result<FsFile> held = fsOpen(folder.ref("held.c6r"), FileAccess::Read);
    ASSERT_TRUE(held);
    const std::string deniedParts =
        "alert The file \"parts.c6r\" cannot be packaged because the following error "
        "occurred: permission to access this file is denied.";
    struct Case {
        std::string_view how;
        std::string commands;
        std::string_view kept;
        std::string shown;
    };
    // The chooser asks first whether the file that is there is to be replaced.
    const std::string dialog = "\nmenu File/Publish/Package...\npress Save File(s) & Package...\npress Yes";
    const std::vector<Case> cases = {
        {"a script, over a library", "eval PackageFile(\"parts.c6r\", 0, 0, 1, 0, 0)\nexpect 5", "parts.c6r",
         deniedParts},
        {"a script, over another program's file", "eval PackageFile(\"held\", 0, 0, 1, 0, 0)\nexpect 5",
         "held.c6r", "cannot be packaged"},
        {"a script, a library over another",
         "eval PackageLibrary(" + std::to_string(raw(parts)) + ", \"other\", 0, 0, 0)\nexpect 5", "other.c6e",
         "cannot be packaged"},
        {"the dialog, over a library", "choose " + folder.hostPath("parts.c6r") + dialog, "parts.c6r",
         deniedParts},
        {"the dialog, over the course", "choose " + folder.hostPath("course.c6p") + dialog, "course.c6p",
         "alert You cannot package a file into itself."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        const std::string before = onDisk(each.kept);
        const std::string played = play("selecticon Page\n" + each.commands);
        EXPECT_NE(played.find(each.shown), std::string::npos) << played;
        EXPECT_FALSE(played.starts_with("error") || played.find("\nerror") != std::string::npos) << played;
        EXPECT_TRUE(onDisk(each.kept) == before) << "written over";
    }
    EXPECT_EQ(std::ranges::distance(iconChildren(topIcon(kCourseFile))), 3);
}

}  // namespace
}  // namespace loom
