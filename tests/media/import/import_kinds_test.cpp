#include "media/import/import_kinds.h"

#include <gtest/gtest.h>

#include "components/hosting.h"
#include "core/files/fs_file.h"
#include "media/import/picture_import.h"
#include "media/movies/movie_drivers.h"
#include "platform/drawing/image_codec.h"
#include "support/pixel_art.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

/// What the modules that the build puts in the module folder take: the text importer, the frame importers
/// and our movie driver.
TEST(ImportKinds, AFileIsIdentifiedWithTheReaderThatTakesIt) {
    ASSERT_TRUE(kovHostStartup());
    const struct {
        const char* name;
        ImportKinds accepted;
        ImportKind kind;
        ImportReader reader;
        const char* readerName;
    } cases[] = {
        {"a.PNG", kImportAllKinds, ImportKind::Image, ImportReader::Picture, ""},
        {"b.wav", kImportAllKinds, ImportKind::Sound, ImportReader::Sound, "WAV"},
        {"c.rtf", kImportAllKinds, ImportKind::Text, ImportReader::StillModule, "Rich Text Format"},
        {"d.flc", kImportAllKinds, ImportKind::Movie, ImportReader::MovieModule, "FLC animations"},
        {"e.webm", kImportAllKinds, ImportKind::Movie, ImportReader::MovieDriver, "WebM movie"},
        // What the display being edited does not take is nothing to it.
        {"f.webm", kImportStillKinds, ImportKind::None, ImportReader::None, ""},
        {"g.wav", kImportStillKinds, ImportKind::None, ImportReader::None, ""},
        {"h.rtf", ImportKind::Image, ImportKind::None, ImportReader::None, ""},
        {"README", kImportAllKinds, ImportKind::None, ImportReader::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportSource source =
            impIdentifyFile(c.accepted, fileRefFromPath(std::string("C:\\m\\") + c.name));
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.reader, c.reader);
        EXPECT_EQ(source.readerName, c.readerName);
        const bool byModule = c.reader == ImportReader::StillModule || c.reader == ImportReader::MovieModule;
        EXPECT_EQ(source.module.has_value(), byModule);
        EXPECT_EQ(source.linkable(), c.reader == ImportReader::Picture);
        ASSERT_EQ(source.driverKind.has_value(), c.reader == ImportReader::MovieDriver);
        if (source.driverKind) {
            EXPECT_EQ(xmoKinds()[*source.driverKind].name, c.readerName);
        }
    }
    // Sounds are read through the viewer service, and nothing reads them while it does not run.
    kovHostShutdown();
    EXPECT_EQ(impClassifyFile(kImportAllKinds, fileRefFromPath("C:\\m\\b.wav")), ImportKind::None);
    EXPECT_EQ(impClassifyFile(kImportAllKinds, fileRefFromPath("C:\\m\\a.png")), ImportKind::Image);
}

// A file that a reader's extension names is opened by the viewer services, and what they open it as is what
// it is: a picture named as a sound is a picture where pictures are taken. A sound that is cut short, which
// they do not open, is still one by its name.
TEST(ImportKinds, AFileThatAReaderNamesIsWhatTheViewerOpensItAs) {
    ASSERT_TRUE(kovHostStartup());
    TempFolder folder;
    const FileRef picture = folder.ref("named.wav");
    ASSERT_EQ(fsWriteFile(picture, encodeImage(bitmapOfArt({"#."}), ImageFormat::Png)), Error::None);
    const FileRef cut = folder.ref("cut.wav");
    Bytes wave = test::wavFile(8000, 1, {1, 2, 3});
    wave.resize(20);
    ASSERT_EQ(fsWriteFile(cut, wave), Error::None);
    EXPECT_EQ(impIdentifyFile(kImportAllKinds, picture).reader, ImportReader::Picture);
    EXPECT_EQ(impClassifyFile(ImportKind::Sound, picture), ImportKind::Sound);
    EXPECT_EQ(impClassifyFile(kImportAllKinds, cut), ImportKind::Sound);
    kovHostShutdown();
}

// Paste Special takes the DIB and the bitmap first, then the formats of the viewer's readers of the accepted
// kinds, each with its reader's name.
TEST(ImportKinds, TheClipboardFormatsAreThoseOfTheReadersOfTheAcceptedKinds) {
    ASSERT_TRUE(kovHostStartup());
    const auto formatsOf = [](ImportKinds accepted) {
        std::vector<std::string> names;
        for (const ImportClipFormat& format : impClipboardFormats(accepted)) names.push_back(format.format);
        return names;
    };
    const auto has = [](const std::vector<std::string>& names, std::string_view name) {
        return std::ranges::find(names, name) != names.end();
    };
    const std::vector<std::string> images = formatsOf(ImportKind::Image);
    ASSERT_GE(images.size(), 3u);
    EXPECT_EQ(images[0], "kKovCfFormat_DIB");
    EXPECT_EQ(images[1], "kKovCfFormat_BITMAP");
    EXPECT_TRUE(has(images, "PNG"));
    EXPECT_FALSE(has(images, "WAV"));
    const std::vector<std::string> sounds = formatsOf(ImportKind::Sound);
    EXPECT_TRUE(has(sounds, "WAV"));
    EXPECT_FALSE(has(sounds, "PNG"));
    EXPECT_TRUE(has(formatsOf(ImportKind::Image | ImportKind::Sound), "WAV"));
    EXPECT_EQ(formatsOf(ImportKind::Text).size(), 2u);
    const std::vector<ImportClipFormat> listed = impClipboardFormats(ImportKind::Sound);
    EXPECT_EQ(std::ranges::find(listed, "WAV", &ImportClipFormat::format)->entry, "Wave Sound");
    kovHostShutdown();
    EXPECT_EQ(formatsOf(kImportAllKinds).size(), 2u);
}

}  // namespace
}  // namespace loom
