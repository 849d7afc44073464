#include <algorithm>
#include <filesystem>
#include <fstream>

#include "components/hosting.h"
#include "components/media/media_element.h"
#include "components/media/media_link.h"
#include "components/media/media_sprites.h"
#include "components/services/viewer_component.h"
#include "core/error_text.h"
#include "core/files/fs_file.h"
#include "core/settings/folders.h"
#include "dialogs/export/export_media.h"
#include "dialogs/import/movie_import.h"
#include "displayedit/session/display_storing.h"
#include "engine/sound/sound_import.h"
#include "engine/sound/sound_source.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/movies/frame_movie.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_writer.h"
#include "media/export/export_files.h"
#include "media/import/picture_import.h"
#include "media/sound/stored_sound.h"
#include "platform/drawing/image_codec.h"
#include "platform/system/machine.h"
#include "platform/text/code_page.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"
#include "support/application_test.h"
#include "support/frame_writers.h"
#include "support/pixel_art.h"
#include "support/sound_writer.h"
#include "support/stored_frames.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

TEST(ExportNames, TitlesBecomeSafeFileNames) {
    struct Case {
        std::string_view title;
        bool numbered;
        std::string_view base;
    };
    const Case cases[] = {
        {"A.B 3", false, "A_B_3"},      {"A.B 3", true, "A_B_"}, {"", false, "Untitled"},
        {"x/y\\z:w", false, "x_y_z_w"}, {"Walk", true, "Walk"},  {"R2D2", true, "R_D_"},
    };
    for (const Case& test : cases) EXPECT_EQ(expFileBase(test.title, test.numbered), test.base) << test.title;
}

TEST(ExportNames, OnDoubleByteSystemsTwoByteCharactersStayWhole) {
    // The second byte of this character is that of a backslash; a numbered name keeps four characters.
    const std::string wide = "\x83\x5C";
    setDoubleByteMode(true);
    EXPECT_EQ(expFileBase(wide + "A.B", false), wide + "A_B");
    EXPECT_EQ(expFileBase(wide + wide + wide + "XYZ", true), wide + wide + wide + "X");
    setDoubleByteMode(false);
}

class ExportMedia : public ApplicationTest {
protected:
    FileRef outFolder() const {
        return fileRefFromFolder(fileRefGetPath(fileRefFromHost(folder.hostPath("out"))));
    }
    std::string outPath(const std::string& name) const { return folder.hostPath("out/" + name); }

    /// Exports go into the folder "out", which is there.
    void exportIntoOutFolder() {
        expSettings().folder = fileRefGetPath(outFolder());
        ASSERT_EQ(fsMakeFolders(outFolder()), Error::None);
    }

    static Bytes soundFile(uint32_t rate) {
        std::vector<int16_t> samples(500);
        for (size_t n = 0; n < samples.size(); ++n) samples[n] = int16_t(n * 11);
        return test::wavFile(rate, 1, samples);
    }

    /// A Sound icon that keeps its sound as files of an earlier version did.
    IconId soundIcon(const std::string& title, uint32_t rate) {
        const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert sound " + title))));
        const Result<StoredSound> sound = storedSoundFromFile(soundFile(rate));
        EXPECT_TRUE(sound);
        EXPECT_EQ(iconStoreSound(icon, *sound), Error::None);
        return icon;
    }

    /// A Sound icon holding 1,000 bytes of a sound of the earlier version, expanded by the viewer to twice
    /// its size for each of its `channels`.
    IconId expandedSoundIcon(const std::string& title, uint8_t channels) {
        const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert sound " + title))));
        const StoredSound sound{.header = {.dataSize = 1000,
                                           .format = SoundDataFormat::Expanded,
                                           .expansion = 2,
                                           .channels = channels,
                                           .bitsPerSample = 8,
                                           .rateCode = 3},
                                .data = Bytes(1000, 0x5A)};
        EXPECT_EQ(iconStoreSound(icon, sound), Error::None);
        return icon;
    }

    /// A Sound icon into which a file was imported, which is then gone.
    IconId importedSoundIcon(const std::string& title, uint32_t rate) {
        const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert sound " + title))));
        const FileRef file = fileRefFromHost(folder.hostPath("imported.wav"));
        EXPECT_EQ(fsWriteFile(file, soundFile(rate)), Error::None);
        EXPECT_EQ(exSoundImport(icon, file, /*link=*/false), Error::None);
        EXPECT_EQ(fsDelete(file), Error::None);
        return icon;
    }

    /// Writes `bytes` over the start of the stored header of the display's 6 × 6 bitmap.
    void overwriteHeaderOfSixBySix(IconId icon, ByteView bytes) {
        Bytes picture = *rmCopyRecord(iconContentRecord(icon));
        ByteWriter header;
        header.u32(kDibHeaderSize).i32(6).i32(6);
        const auto found =
            std::search(picture.begin(), picture.end(), header.view().begin(), header.view().end());
        ASSERT_NE(found, picture.end());
        std::ranges::copy(bytes, found);
        ASSERT_TRUE(dispEditStore(icon, picture));
    }

    IconId displayWith(const std::string& title, const std::vector<Dib>& bitmaps) {
        const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert display " + title))));
        PigWriter writer(icon.file());
        int left = 0;
        for (const Dib& bitmap : bitmaps) {
            const Rect bounds = bitmap.header.bounds();
            EXPECT_EQ(writer.write(PigBitmap{bitmap, std::nullopt, bounds, bounds.moved({left, 0})}),
                      PigError::None);
            left += bounds.width();
        }
        EXPECT_TRUE(dispEditStore(icon, writer.finish()));
        return icon;
    }

    static Dib grey(int side, uint32_t colors) {
        Dib dib;
        dib.header = {.width = side, .height = side, .bitCount = 8, .colorsUsed = colors};
        for (uint32_t n = 0; n < colors; ++n) dib.colors.push_back(Color::rgb(n % 256, n % 256, n % 256));
        dib.bits.assign(dibRowSize(side, 8) * side, 1);
        return dib;
    }

    static std::string exportAll() { return "menu File/Export Media...\npress All\npress OK"; }
};

// A sound of an earlier version becomes a WAVE file; an imported one is written as its file was.
TEST_F(ExportMedia, SoundsAndPicturesGoToFilesNamedForTheirIconsAndLinkedSoundsPlayThem) {
    const IconId intro = soundIcon("Intro", 11025);
    const IconId again = importedSoundIcon("Intro", 22050);
    const Result<StoredSound> before = exSoundOfIcon(again);
    const IconId display = displayWith("A.B 3", {grey(8, 4)});
    exportIntoOutFolder();
    const std::string played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;

    const Result<Bytes> second = fsReadFile(fileRefFromHost(outPath("Intro1.WAV")));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, soundFile(22050));
    const Result<StoredSound> reimported = storedSoundFromFile(*second);
    ASSERT_TRUE(reimported);
    EXPECT_EQ(reimported->header.sampleRate(), before->header.sampleRate());
    EXPECT_EQ(reimported->header.dataSize, before->header.dataSize);
    EXPECT_EQ(reimported->data, before->data);
    EXPECT_TRUE(std::filesystem::exists(outPath("Intro.WAV")));

    const Result<Bytes> bmp = fsReadFile(fileRefFromHost(outPath("A_B_3.BMP")));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(decodeImage(*bmp).size(), (Size{8, 8}));

    // Linked now: the display shows its exported file, the sounds play theirs, and a second export writes
    // nothing for the sounds.
    EXPECT_TRUE(iconHasMediaLink(display));
    EXPECT_EQ(MediaLink(display, PropertyTag::MediaFile).pathText(),
              fileRefGetPath(fileRefFromHost(outPath("A_B_3.BMP"))));
    EXPECT_TRUE(iconHasMediaLink(intro) && iconHasMediaLink(again));
    EXPECT_EQ(exSoundPath(again), fileRefGetPath(fileRefFromHost(outPath("Intro1.WAV"))));
    EXPECT_EQ(exSoundOfIcon(again)->data, before->data);
    play(exportAll());
    EXPECT_FALSE(std::filesystem::exists(outPath("Intro2.WAV")));
}

// A long sound is written a piece at a time; a cancel between pieces leaves no part of it and says nothing.
// A Sound icon that no sound was put into holds nothing to export: alone it leaves nothing to do, and
// beside others it is passed over.
TEST_F(ExportMedia, AnEmptySoundIconIsPassedOver) {
    (void)valueOf("insert sound Empty");
    exportIntoOutFolder();
    std::string played = play(exportAll());
    EXPECT_NE(played.find("alert No icons containing internal media were selected for export."),
              std::string::npos)
        << played;

    soundIcon("Intro", 11025);
    played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_TRUE(std::filesystem::exists(outPath("Intro.WAV")));
    EXPECT_FALSE(std::filesystem::exists(outPath("Empty.WAV")));
}

TEST_F(ExportMedia, ACancelWhileALongSoundIsWrittenLeavesNoFileAndNoAlert) {
    // An imported sound is written as it came; a stored one as the WAVE file it makes, which is the same.
    const Bytes wave = test::wavFile(22050, 1, std::vector<int16_t>(200000, 1000));
    for (const bool imported : {true, false}) {
        const std::string title = imported ? "Imported" : "Stored";
        SCOPED_TRACE(title);
        const IconId icon = IconId(uint32_t(std::stoul(valueOf("insert sound " + title))));
        if (imported) {
            const FileRef file = fileRefFromHost(folder.hostPath("long.wav"));
            ASSERT_EQ(fsWriteFile(file, wave), Error::None);
            ASSERT_EQ(exSoundImport(icon, file, /*link=*/false), Error::None);
        } else {
            const Result<StoredSound> sound = storedSoundFromFile(wave);
            ASSERT_TRUE(sound);
            ASSERT_EQ(iconStoreSound(icon, *sound), Error::None);
        }
        exportIntoOutFolder();

        const std::string played = play("cancelopening\n" + exportAll());
        EXPECT_EQ(played.find("alert"), std::string::npos) << played;
        EXPECT_FALSE(std::filesystem::exists(outPath(title + ".WAV")));
        EXPECT_FALSE(iconHasMediaLink(icon));

        play(exportAll());
        EXPECT_EQ(fsReadFile(fileRefFromHost(outPath(title + ".WAV"))).valueOr({}), wave);
    }
}

// A sound of an earlier version is written as the viewer services convert it: the WAVE header that its own
// header makes, then the samples that the started viewer makes of it. Without a viewer nothing is written.
TEST_F(ExportMedia, AStoredSoundIsWrittenAsTheViewerConvertsIt) {
    // The program's own viewer expands an expanded sound to six times its stored size.
    expandedSoundIcon("Packed", 1);
    exportIntoOutFolder();
    std::string played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    const Bytes expanded = fsReadFile(fileRefFromHost(outPath("Packed.WAV"))).valueOr({});
    ASSERT_EQ(expanded.size(), 6044u);
    EXPECT_EQ(readAt(expanded, 4).u32(), 6036u);
    EXPECT_EQ(readAt(expanded, 24).u32(), 11025u);
    EXPECT_EQ(readAt(expanded, 40).u32(), 6000u);

    // A viewer plug-in's samples are the ones written: the test viewer's tone, whatever the sound holds.
    const std::string plugins = moduleFolder(ModuleFolder::Plugins);
    // The plug-ins are copied into a folder of the current one, which is the test's own meanwhile.
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(folder.hostPath("."));
    play("withplugin viewer");
    std::filesystem::current_path(current);
    soundIcon("Tone", 8000);
    played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    const Result<StoredSound> tone =
        storedSoundFromFile(fsReadFile(fileRefFromHost(outPath("Tone.WAV"))).valueOr({}));
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->header.sampleRate(), 8000);
    EXPECT_EQ(tone->data,
              storedSoundFromFile(test::wavFile(8000, 1, std::vector<int16_t>(1234, 0x2000)))->data);

    viewerStop();
    soundIcon("Silent", 8000);
    played = play(exportAll());
    EXPECT_NE(played.find("alert Export Media failed at icon \"Silent\""), std::string::npos) << played;
    EXPECT_FALSE(std::filesystem::exists(outPath("Silent.WAV")));
    kovHostShutdown();
    setModuleFolderForTesting(ModuleFolder::Plugins, plugins);
    EXPECT_TRUE(kovHostStartup());
}

// An expanded sound whose damaged header names channels that its data cannot be expanded for has no samples
// to give: it is not written as a WAVE file of none.
TEST_F(ExportMedia, AStoredSoundThatCannotBeExpandedIsNotWritten) {
    expandedSoundIcon("Broken", 3);
    exportIntoOutFolder();
    const std::string played = play(exportAll());
    EXPECT_NE(played.find("alert Export Media failed at icon \"Broken\""), std::string::npos) << played;
    EXPECT_FALSE(std::filesystem::exists(outPath("Broken.WAV")));
}

TEST_F(ExportMedia, PicturesKeptAsMediaObjectsAreWrittenOutAndLinkedPicturesStayWhereTheyAre) {
    const IconId display = IconId(uint32_t(std::stoul(valueOf("insert display Photo"))));
    const Bytes png = encodeImage(whiteBitmap({30, 20}));
    MediaElement kept(display);
    kept.fit = MediaFit::AsIs;
    ASSERT_EQ(kept.loadData(png, "PNG"), Error::None);
    const std::string elsewhere = folder.hostPath("elsewhere.png");
    ASSERT_EQ(fsWriteFile(fileRefFromHost(elsewhere), png), Error::None);
    MediaElement linked(display);
    ASSERT_EQ(linked.loadFile(fileRefFromHost(elsewhere), false), Error::None);
    PigWriter writer(display.file());
    writer.write(PigEmbedded{PigOpcode::Sprite, Rect{5, 5, 15, 25}, *kept.write(), Rect{0, 0, 10, 20}});
    writer.write(PigEmbedded{PigOpcode::Sprite, Rect{40, 5, 70, 25}, *linked.write()});
    ASSERT_TRUE(dispEditStore(display, writer.finish()));

    exportIntoOutFolder();
    const std::string played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    const Result<Bytes> written = fsReadFile(fileRefFromHost(outPath("Photo.PNG")));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, png);
    EXPECT_FALSE(std::filesystem::exists(outPath("Photo1.PNG")));

    // Linked now: the kept picture shows the exported file, fitted and cut as before, in its place; the
    // other still shows its own file.
    std::vector<std::pair<Rect, MediaElement>> sprites;
    const Result<Bytes> picture = rmCopyRecord(iconContentRecord(display));
    ASSERT_TRUE(picture);
    (void)pigForEachEmbedded(*picture, [&](const PigEmbedded& sprite) {
        Result<MediaElement> element = mediaElemOfSprite(sprite.data, display, sprite.crop);
        EXPECT_TRUE(element);
        if (element) sprites.emplace_back(sprite.rect, std::move(*element));
        return PigError::None;
    });
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].first, (Rect{5, 5, 15, 25}));
    ASSERT_TRUE(sprites[0].second.isLinked());
    EXPECT_EQ(fileRefGetPath(*sprites[0].second.ref()->file()),
              fileRefGetPath(fileRefFromHost(outPath("Photo.PNG"))));
    EXPECT_EQ(sprites[0].second.fit, MediaFit::AsIs);
    EXPECT_EQ(sprites[0].second.crop, (Rect{0, 0, 10, 20}));
    ASSERT_TRUE(sprites[1].second.isLinked());
    EXPECT_EQ(fileRefGetPath(*sprites[1].second.ref()->file()), fileRefGetPath(fileRefFromHost(elsewhere)));
    EXPECT_TRUE(iconHasMediaLink(display));
}

// A cancel is looked for before each piece of each media file of a display: one made while a file was
// written stops the display's next file before it begins, and the display keeps its own media.
TEST_F(ExportMedia, ACancelStopsTheNextMediaFileOfADisplayBeforeItBegins) {
    const IconId display = IconId(uint32_t(std::stoul(valueOf("insert display Photo"))));
    PigWriter writer(display.file());
    for (const int left : {5, 40}) {
        MediaElement kept(display);
        ASSERT_EQ(kept.loadData(encodeImage(whiteBitmap({30, 20})), "PNG"), Error::None);
        writer.write(PigEmbedded{PigOpcode::Sprite, Rect{left, 5, left + 30, 25}, *kept.write()});
    }
    ASSERT_TRUE(dispEditStore(display, writer.finish()));
    exportIntoOutFolder();

    const std::string played = play("cancelopening\n" + exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_TRUE(std::filesystem::is_empty(folder.hostPath("out")));
    EXPECT_FALSE(iconHasMediaLink(display));

    play(exportAll());
    EXPECT_TRUE(std::filesystem::exists(outPath("Photo.PNG")));
    EXPECT_TRUE(std::filesystem::exists(outPath("Photo1.PNG")));
    EXPECT_TRUE(iconHasMediaLink(display));
}

// Media of a plug-in's format are written with the extension of the files its sprite type reads, as they
// were imported.
TEST_F(ExportMedia, APluginsMediaGoToAFileOfTheExtensionItsTypeReads) {
    std::ofstream(folder.hostPath("dot.pdot")) << "hello";
    play("insert display Dots\nedit Dots\nchoose " + folder.hostPath("dot.pdot") +
         "\nmenu File/Import...\nendedit\nwindow");
    exportIntoOutFolder();
    const std::string played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    const Result<Bytes> written = fsReadFile(fileRefFromHost(outPath("Dots.PDOT")));
    ASSERT_TRUE(written);
    EXPECT_EQ(asText(*written), "hello");
}

// A sound is written with the extension its format has, as the media services give it, and one whose format
// they cannot name goes nowhere, not to a file named after where it came from.
TEST_F(ExportMedia, ASoundsExtensionIsTheOneItsFormatHas) {
    importedSoundIcon("Intro", 22050);
    const IconId odd = importedSoundIcon("Odd", 22050);
    std::optional<MediaElement> element = exSoundElement(odd);
    ASSERT_TRUE(element);
    ASSERT_EQ(element->ref()->setFormatName("kKovCfFormat_Unplugged"), Error::None);
    ASSERT_EQ(iconPropSet(odd, PropertyTag::SoundInfo, *element->write()), Error::None);
    exportIntoOutFolder();

    const std::string played = play(exportAll());
    EXPECT_NE(
        played.find("alert Export Media failed at icon \"Odd\":  " + fileErrorText(Error::ZorbNotFound)),
        std::string::npos)
        << played;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.hostPath("out")))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"Intro.WAV"});
}

TEST_F(ExportMedia, AMoviesFramesGoIntoAFolderOfItsOwnThatSeparatorsInTheTitleCannotLeave) {
    const FileRef out = outFolder();
    const Result<FileRef> walk = expMakeFolder(out, "Walk");
    ASSERT_TRUE(walk);
    EXPECT_EQ(fileRefGetPath(*walk), fileRefGetPath(out) + "Walk\\");
    ASSERT_EQ(fsMakeFolders(*walk), Error::None);
    EXPECT_EQ(fileRefGetPath(*expMakeFolder(out, "Walk")), fileRefGetPath(out) + "Walk1\\");
    EXPECT_EQ(fileRefGetPath(*expMakeFolder(out, "..\\up/a:b 2")), fileRefGetPath(out) + "___up_a_b__\\");
    EXPECT_FALSE(expMakeFolder(out, ""));
    // The numbers go up to 999; after that every name is taken.
    for (int suffix = 2; suffix < 999; ++suffix)
        ASSERT_EQ(fsMakeFolders(fileRefFromFolder(fileRefGetPath(out) + "Walk" + std::to_string(suffix))),
                  Error::None);
    ASSERT_EQ(fsMakeFolders(fileRefFromFolder(fileRefGetPath(out) + "Walk1")), Error::None);
    EXPECT_EQ(fileRefGetPath(*expMakeFolder(out, "Walk")), fileRefGetPath(out) + "Walk999\\");
    ASSERT_EQ(fsMakeFolders(fileRefFromFolder(fileRefGetPath(out) + "Walk999")), Error::None);
    EXPECT_EQ(expMakeFolder(out, "Walk").error(), Error::LibraryNotFound);

    const IconId movie = IconId(uint32_t(std::stoul(valueOf("insert movie A.B 3"))));
    const std::string first = test::writeBitmapSequence(folder.hostPath(""), "frame", {.frames = 3});
    ASSERT_EQ(movImportIntoIcon(movie, {.file = fileRefFromHost(first)}).result, MovieImportResult::Done);
    expSettings().folder = fileRefGetPath(out);
    constexpr int kFirstLineItem = 101;
    std::string title;
    thermWhenNextOpened([&](Window dialog) { title = dlgGetItemText(dialog, kFirstLineItem); });
    const std::string played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_EQ(title, "Exporting Media:");
    for (const char* name : {"A_B_0000.BMP", "A_B_0001.BMP", "A_B_0002.BMP"}) {
        const Result<Bytes> frame = fsReadFile(fileRefFromHost(outPath(std::string("A_B__/") + name)));
        ASSERT_TRUE(frame) << name;
        EXPECT_FALSE(decodeImage(*frame).size().empty()) << name;
    }
}

// Frames kept in the course that cannot be read are no movie to pass over: the run stops at the icon and
// names it, where it said nothing and wrote nothing, as for a movie that a driver plays.
TEST_F(ExportMedia, AMovieWhoseKeptFramesCannotBeReadStopsTheRunAndNamesTheIcon) {
    const IconId movie = IconId(uint32_t(std::stoul(valueOf("insert movie Walk"))));
    const std::string first = test::writeBitmapSequence(folder.hostPath(""), "frame", {.frames = 3});
    ASSERT_EQ(movImportIntoIcon(movie, {.file = fileRefFromHost(first)}).result, MovieImportResult::Done);
    // Frames of 24 bits cannot be decoded.
    ASSERT_EQ(test::giveStoredFramesBitCount(movie, 24), Error::None);
    const IconId after = soundIcon("After", 11025);
    exportIntoOutFolder();

    const std::string played = play(exportAll());
    EXPECT_NE(
        played.find("alert Export Media failed at icon \"Walk\":  " + fileErrorText(Error::DamagedFile)),
        std::string::npos)
        << played;
    EXPECT_FALSE(std::filesystem::exists(outPath("Walk")));
    // The run ended there.
    EXPECT_FALSE(std::filesystem::exists(outPath("After.WAV")));
    EXPECT_FALSE(iconHasMediaLink(after));
}

TEST_F(ExportMedia, EveryBitmapMustFitTheWorkBlockAndTheFailureNamesTheIcon) {
    // The second bitmap's header says that it is longer than the usual 40 bytes: with its full colour table
    // it does not fit.
    const IconId icon = displayWith("Pictures", {grey(4, 4), grey(6, 256)});
    ByteWriter longer;
    longer.u32(124);
    overwriteHeaderOfSixBySix(icon, longer.view());
    exportIntoOutFolder();
    const std::string played = play(exportAll());
    EXPECT_NE(played.find("alert Export Media failed at icon \"Pictures\":  the bitmap cannot be used."),
              std::string::npos)
        << played;
    EXPECT_TRUE(std::filesystem::exists(outPath("Pictures.BMP")));
    EXPECT_FALSE(std::filesystem::exists(outPath("Pictures1.BMP")));
}

// A bitmap whose damaged header gives it no rows, or no width, draws as nothing, but no reader would take
// the file of it: the export fails at it, and names the icon, where it wrote such a file and went on.
TEST_F(ExportMedia, ABitmapWithoutRowsOrWidthIsRefusedAndTheFailureNamesTheIcon) {
    for (const auto& [width, height] : {std::pair{0x800006, 0}, std::pair{6, 0}, std::pair{0, 6}}) {
        SCOPED_TRACE(height);
        const IconId icon = displayWith("Empty", {grey(4, 4), grey(6, 2)});
        ByteWriter damaged;
        damaged.u32(kDibHeaderSize).i32(width).i32(height);
        overwriteHeaderOfSixBySix(icon, damaged.view());
        exportIntoOutFolder();
        const std::string played = play(exportAll());
        EXPECT_NE(played.find("alert Export Media failed at icon \"Empty\":  the bitmap cannot be used."),
                  std::string::npos)
            << played;
        EXPECT_FALSE(std::filesystem::exists(outPath("Empty1.BMP")));
        iconUnlink(icon);
        iconDelete(icon);
        std::filesystem::remove_all(folder.hostPath("out"));
    }
}

// A coded bitmap whose stream breaks off shows what it codes up to there, the rest in its first colour; it
// goes out uncompressed as it shows, since no reader takes the stream, and the display that links the file
// still shows it.
TEST_F(ExportMedia, ABitmapWhoseStreamIsDamagedGoesOutAsTheDisplayShowsIt) {
    Dib coded;
    coded.header = {
        .width = 4, .height = 4, .bitCount = 8, .compression = DibCompression::Rle8, .colorsUsed = 2};
    coded.colors = {Color::rgb(255, 0, 0), Color::rgb(0, 0, 255)};
    // The bottom row in the second colour, then a row of four pixels of which the stream holds none.
    coded.bits = {4, 1, 0, 0, 0, 4};
    coded.header.imageSize = uint32_t(coded.bits.size());
    const IconId icon = displayWith("Broken", {coded});
    exportIntoOutFolder();
    const std::string played = play(exportAll());
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    const Result<Dib> exported = impReadPictureFile(fileRefFromHost(outPath("Broken.BMP")));
    ASSERT_TRUE(exported);
    const Bitmap shown = dibToBitmap(*exported);
    EXPECT_EQ(shown.colorAt({0, 3}), Color::rgb(0, 0, 255));
    EXPECT_EQ(shown.colorAt({3, 0}), Color::rgb(255, 0, 0));
    EXPECT_TRUE(iconHasMediaLink(icon));
}

// The bitmaps of a display are numbered one after the other, so that more than a thousand of them find their
// names.
TEST_F(ExportMedia, TheBitmapsOfADisplayAreNumberedOneAfterTheOther) {
    displayWith("Crowd", std::vector<Dib>(1002, grey(1, 2)));
    exportIntoOutFolder();
    const std::string played = play("menu File/Export Media...\npress All\nset #10 = off\npress OK");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played.substr(0, 300);
    for (const char* name : {"Crowd.BMP", "Crowd1.BMP", "Crowd1000.BMP", "Crowd1001.BMP"})
        EXPECT_TRUE(std::filesystem::exists(outPath(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(outPath("Crowd1002.BMP")));
}

// An icon has 300 media tags. A display of more bitmaps than that cannot link them all: its export fails
// and leaves the display as it was, without a link of its own, so that it can still take media. Before, the
// links made up to the failure stayed and took every tag of the icon for good.
TEST_F(ExportMedia, ADisplayThatCannotLinkEveryBitmapKeepsItsPictureAndNoLink) {
    const IconId icon = displayWith("Many", std::vector<Dib>(301, grey(1, 2)));
    const Bytes before = *rmCopyRecord(iconContentRecord(icon));
    exportIntoOutFolder();
    const std::string played = play(exportAll());
    EXPECT_NE(played.find("alert Export Media failed at icon \"Many\":  too many objects."),
              std::string::npos)
        << played.substr(0, 300);
    EXPECT_TRUE(std::filesystem::exists(outPath("Many300.BMP")));
    EXPECT_EQ(*rmCopyRecord(iconContentRecord(icon)), before);
    EXPECT_TRUE(std::ranges::none_of(iconPropTags(icon), isMediaFileTag));
    EXPECT_FALSE(iconHasMediaLink(icon));
    EXPECT_TRUE(iconFreeMediaTag(icon));
}

// A bitmap whose header leaves its image size and colour count at 0 goes out with what they stand for.
TEST_F(ExportMedia, AnExportedBitmapsHeaderGivesItsImageSizeAndColourCount) {
    Dib mono;
    mono.header = {.width = 8, .height = 8, .bitCount = 1};
    mono.colors = {Color::rgb(0, 0, 0), Color::rgb(255, 255, 255)};
    mono.bits.assign(dibRowSize(8, 1) * 8, 0x0F);
    displayWith("Mono", {mono, grey(8, 0)});
    exportIntoOutFolder();
    const std::string played = play("menu File/Export Media...\npress All\nset #10 = off\npress OK");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    struct Written {
        const char* name;
        uint32_t imageSize;
        uint32_t colors;
    };
    for (const Written& expected : {Written{"Mono.BMP", 32, 2}, Written{"Mono1.BMP", 64, 256}}) {
        const Result<Bytes> bmp = fsReadFile(fileRefFromHost(outPath(expected.name)));
        ASSERT_TRUE(bmp) << expected.name;
        ByteReader header(ByteView(*bmp).subspan(14));
        const DibHeader written = readDibHeader(header);
        EXPECT_EQ(written.imageSize, expected.imageSize) << expected.name;
        EXPECT_EQ(written.colorsUsed, expected.colors) << expected.name;
        EXPECT_FALSE(decodeImage(*bmp).size().empty()) << expected.name;
    }
}

// A display gives at most 2000 bitmaps; its media objects are not among them.
TEST_F(ExportMedia, ADisplayOfMoreThan2000BitmapsFailsWithTooManyObjects) {
    const IconId full = IconId(uint32_t(std::stoul(valueOf("insert display Full"))));
    MediaElement kept(full);
    ASSERT_EQ(kept.loadData(encodeImage(whiteBitmap({3, 2})), "PNG"), Error::None);
    PigWriter writer(full.file());
    const Dib dot = grey(1, 2);
    for (int n = 0; n < 2000; ++n)
        ASSERT_EQ(writer.write(PigBitmap{dot, std::nullopt, dot.header.bounds(), dot.header.bounds()}),
                  PigError::None);
    writer.write(PigEmbedded{PigOpcode::Sprite, Rect{0, 10, 3, 12}, *kept.write()});
    ASSERT_TRUE(dispEditStore(full, writer.finish()));
    displayWith("Over", std::vector<Dib>(2001, grey(1, 2)));
    exportIntoOutFolder();

    const std::string played = play("menu File/Export Media...\npress All\nset #10 = off\npress OK");
    EXPECT_NE(played.find("alert Export Media failed at icon \"Over\":  too many objects."),
              std::string::npos)
        << played.substr(0, 300);
    EXPECT_EQ(played.find("alert Export Media failed at icon \"Full\""), std::string::npos);
    for (const char* name : {"Full.BMP", "Full1999.BMP", "Full.PNG", "Over1999.BMP"})
        EXPECT_TRUE(std::filesystem::exists(outPath(name))) << name;
    EXPECT_FALSE(std::filesystem::exists(outPath("Over2000.BMP")));
}

TEST_F(ExportMedia, ARelativeFolderStartsAtTheProgramsFolderUntilTheCourseIsSaved) {
    EXPECT_EQ(fileRefGetFolder(expFolderRef("out")), fileRefGetFolder(moduleFolderRef()));
    play("save " + folder.hostPath("course.c6p"));
    EXPECT_EQ(fileRefGetFolder(expFolderRef("out")), fileRefGetFolder(fileRefFromHost(folder.hostPath("x"))));

    // The dialog shows a relative folder with this machine's separator and keeps it in the program's form.
    soundIcon("Tune", 8000);
    const std::string played = play("menu File/Export Media...\nset #5 = media/clips\nanswer Yes\npress OK");
    EXPECT_NE(played.find("alert Output folder media/clips does not exist."), std::string::npos) << played;
    EXPECT_EQ(expSettings().folder, "media\\clips");
    EXPECT_TRUE(std::filesystem::exists(folder.hostPath("media/clips/Tune.WAV"))) << played;
    EXPECT_EQ(valueOf("menu File/Export Media...\nget #5"), "media/clips");
}

TEST_F(ExportMedia, TheDialogKeepsItsChoicesAndRefusesAFolderItCannotUse) {
    soundIcon("Tune", 8000);
    std::string played =
        play("menu File/Export Media...\npress OK\npress Link to Exported Files\npress All\nset #5 = " +
             folder.hostPath("made") + "\nanswer No\npress OK\nwindows\npress Cancel");
    EXPECT_NE(played.find("alert Cannot Export Media. No output folder chosen."), std::string::npos)
        << played;
    EXPECT_NE(played.find("dialog \"Export Media\""), std::string::npos) << played;
    EXPECT_TRUE(expSettings().link);

    // A plain file where the folder should be is a folder problem: the dialog stays open and nothing runs.
    const std::string plainFile = folder.hostPath("plain");
    ASSERT_EQ(fsWriteFile(fileRefFromHost(plainFile), asBytes("x")), Error::None);
    played = play("menu File/Export Media...\npress All\nset #5 = " + plainFile +
                  "\npress OK\nwindows\npress Cancel");
    EXPECT_NE(played.find("alert Invalid folder name " + plainFile + "."), std::string::npos) << played;
    EXPECT_EQ(played.find("alert Export Media failed"), std::string::npos) << played;
    EXPECT_NE(played.find("dialog \"Export Media\""), std::string::npos) << played;
    EXPECT_EQ(std::filesystem::file_size(plainFile), 1u);

    played =
        play("menu File/Export Media...\npress Link to Exported Files\nset #5 = " + folder.hostPath("made") +
             "\nanswer Yes\npress OK");
    EXPECT_TRUE(std::filesystem::is_directory(folder.hostPath("made")));
    EXPECT_TRUE(std::filesystem::exists(folder.hostPath("made/Tune.WAV"))) << played;
    EXPECT_FALSE(expSettings().link);
    EXPECT_EQ(valueOf("menu File/Export Media...\nget #10"), "off");

    // The folder is shown and taken as this machine writes it.
    expSettings().folder = fileRefGetPath(fileRefFromFolder(folder.hostPath("made")));
    played = play("menu File/Export Media...\nget #5\nset #5 = " + folder.hostPath("other") +
                  "\nanswer Yes\npress OK");
    EXPECT_NE(played.find("ok " + folder.hostPath("made") + "/\n"), std::string::npos) << played;
    EXPECT_NE(played.find("alert Output folder " + folder.hostPath("other") + " does not exist."),
              std::string::npos)
        << played;
    EXPECT_EQ(expSettings().folder, fileRefGetPath(fileRefFromHost(folder.hostPath("other"))));

    // Closing the window is Cancel: nothing is asked or written, and the choices are those from before.
    played = play("menu File/Export Media...\npress Link to Exported Files\npress All\nset #5 = " +
                  folder.hostPath("closed") + "\nclosebox\nwindows");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_EQ(played.find("dialog \"Export Media\""), std::string::npos) << played;
    EXPECT_FALSE(std::filesystem::exists(folder.hostPath("closed")));
    EXPECT_EQ(expSettings().folder, fileRefGetPath(fileRefFromHost(folder.hostPath("other"))));
    EXPECT_FALSE(expSettings().link);
    EXPECT_FALSE(expSettings().all);
}

}  // namespace
}  // namespace loom
