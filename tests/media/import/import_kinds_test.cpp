#include "media/import/import_kinds.h"

#include <gtest/gtest.h>

#include "components/hosting.h"
#include "core/files/fs_file.h"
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

}  // namespace
}  // namespace loom
