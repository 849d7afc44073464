#include "components/services/viewer_service.h"

#include <gtest/gtest.h>

#include <cstring>

#include "components/core/kov_core.h"
#include "components/core/kov_result.h"
#include "components/host/host_classes.h"
#include "components/hosting.h"
#include "components/media/media_ref.h"
#include "components/plugin_folder.h"
#include "components/registry/registrations.h"
#include "components/services/download_table.h"
#include "components/services/media_data.h"
#include "components/services/media_formats.h"
#include "components/services/viewer_component.h"
#include "core/alerts/alerts.h"
#include "core/files/fs_file.h"
#include "platform/drawing/image_codec.h"
#include "storage/records/record_files.h"
#include "support/alert_recorder.h"
#include "support/guarded_pages.h"
#include "support/loopback_server.h"
#include "support/pixel_art.h"
#include "support/plugin_hosting.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

const PixelArt kArt = {"#..#", ".##.", "#..#"};
const std::vector<int16_t> kSamples = {0, 1000, -1000, 32767, -32768, 7};

TEST(ViewerService, ReadsImagesAndSoundsByTheirBytes) {
    for (const auto& [format, name] : {std::pair{ImageFormat::Png, "PNG"}, {ImageFormat::Bmp, "BMP"}}) {
        const Result<ViewerMedia> image = viewerRead(encodeImage(bitmapOfArt(kArt), format));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->category, MediaCategory::Image);
        EXPECT_EQ(image->reader->format, name);
        EXPECT_EQ(artOfBitmap(image->image), kArt);
    }

    const Result<ViewerMedia> sound = viewerRead(test::wavFile(22050, 2, kSamples));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->category, MediaCategory::Sound);
    EXPECT_EQ(sound->reader->format, "WAV");
    EXPECT_EQ(sound->sound.format.sampleRate, 22050);
    EXPECT_EQ(sound->sound.format.channels, 2);
    EXPECT_EQ(sound->sound.format.frames, 3);
    EXPECT_EQ(sound->sound.samples, kSamples);
    EXPECT_EQ(viewerProbeSound(test::wavFile(8000, 1, kSamples))->frames, 6);

    const std::string text = "not a picture";
    EXPECT_EQ(viewerRead(asBytes(text)).error(), Error::UnsupportedFormat);
    Bytes cut = test::wavFile(8000, 1, kSamples);
    cut.resize(20);
    EXPECT_EQ(viewerRead(cut).error(), Error::UnsupportedFormat);
}

TEST(ViewerService, ListsItsReadersForChoosersAndNames) {
    EXPECT_EQ(viewerReaderForName("C:\\Art\\photo.JPEG")->format, "JPEG");
    EXPECT_EQ(viewerReaderForName("scan.tif")->category, MediaCategory::Image);
    EXPECT_EQ(viewerReaderForName("voice.aiff")->category, MediaCategory::Sound);
    EXPECT_EQ(viewerReaderForName("notes.txt"), nullptr);
    EXPECT_EQ(viewerReaderForName("README"), nullptr);
    EXPECT_EQ(viewerFilePatterns(MediaCategory::Sound),
              "*.wav;*.aif;*.aiff;*.aifc;*.au;*.snd;*.flac;*.ogg;*.oga;*.mp3");
    EXPECT_NE(viewerFilePatterns().find("*.webp"), std::string::npos);
}

TEST(ViewerService, ReadsFilesAndUrls) {
    TempFolder folder;
    const Bytes wav = test::wavFile(11025, 1, kSamples);
    const FileRef file = folder.ref("tone.wav");
    ASSERT_EQ(fsWriteFile(file, wav), Error::None);
    EXPECT_EQ(viewerReadFile(file)->sound.samples, kSamples);
    EXPECT_EQ(viewerReadFile(folder.ref("none.wav")).error(), Error::FileNotFound);

    rmInit();
    const test::PluginHosting hosting;
    ASSERT_TRUE(inetDownloadsInit());
    test::LoopbackServer server;
    server.serve("/tone.wav", {.body = std::string(asText(wav))});
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(viewerReadFile(fileRefFromUrl(server.url("/tone.wav")))->sound.samples, kSamples);
    EXPECT_EQ(server.requests("/tone.wav"), 1);
    EXPECT_EQ(viewerReadFile(fileRefFromUrl(server.url("/none.wav"))).error(), Error::ReadFailed);
    inetDownloadsFree();
}

/// A fixture's viewer among the plug-ins.
class InstalledViewer : public ::testing::Test {
protected:
    /// What the fixture's viewer counts: instances made, starts, stops and calls that ask for media; null
    /// when it does not load.
    const int32_t* install(const std::string& fixture) {
        folder_.add(fixture);
        plugin_ = SharedLibrary::load(folder_.path(fixture + ".z32"));
        return plugin_ ? static_cast<const int32_t*>(plugin_->find("viewerCalls")) : nullptr;
    }

    /// With hosting started, no media operation of the viewer is called: media are read as though no viewer
    /// ran.
    static void expectMediaReadWithoutAViewer() {
        TempFolder media;
        const FileRef sound = media.ref("tone.wav");
        ASSERT_EQ(fsWriteFile(sound, test::wavFile(8000, 1, kSamples)), Error::None);
        EXPECT_EQ(viewerListReaders().error(), Error::ZorbNotFound);
        EXPECT_EQ(viewerOpenFile(sound).error(), Error::ZorbNotFound);
        Result<KovPtr<KovDataObject>> data = viewerDataOf(test::wavFile(8000, 1, kSamples), "WAV");
        ASSERT_TRUE(data);
        EXPECT_EQ(viewerSoundOf(data->get()).error(), Error::ZorbNotFound);
        EXPECT_EQ(viewerAssetFor(data->get()).error(), Error::ZorbNotFound);
    }

    AlertRecorder alerts_;
    PluginFolder folder_;
    Result<SharedLibrary> plugin_ = Error::FileNotFound;
};

TEST(ViewerService, HostingStartsItLastAndStopsItFirst) {
    AlertRecorder alerts;
    ASSERT_TRUE(kovHostStartup());
    EXPECT_TRUE(viewerService());
    KovPtr<KovUnknown> viewer = kovMake<KovUnknown>(CLSID_KovViewerService, IID_IUnknown);
    EXPECT_TRUE(viewer);
    viewer.reset();
    kovHostShutdown();
    EXPECT_EQ(viewerService().error(), Error::ZorbNotFound);
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(InstalledViewer, AnInstalledPluginsViewerServicesAreTheOnesThatRun) {
    const int32_t* calls = install("viewer");
    ASSERT_TRUE(calls);
    const int32_t starts = calls[1], stops = calls[2];

    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(calls[1], starts + 1);
    EXPECT_EQ(calls[2], stops);
    EXPECT_TRUE(viewerService());
    // It is the registration's shared instance, which a plug-in asking for it gets too.
    const int32_t made = calls[0];
    const std::vector<Registration> regs = kovRegistrationsOf(IID_KovViewer);
    ASSERT_EQ(regs.size(), 1u);
    KovRegistry* registry = kovHostRegistry();
    KovPtr<KovViewer> shared;
    ASSERT_EQ(registry->vtbl->GetInstance(registry, regs[0].reg, &IID_KovViewer, shared.out()), KOV_OK);
    shared.reset();
    EXPECT_EQ(calls[0], made);
    // Media readers are the plug-in's.
    const int32_t asked = calls[3];
    const std::vector<ViewerListing> listed = *viewerListReaders();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].patterns, "*.fxp");
    EXPECT_EQ(listed[1].category, "Sound");
    EXPECT_EQ(calls[3], asked + 1);
    // Its sound reader's files play as its own tone, whatever they hold; the program's own formats are not
    // its to read.
    TempFolder media;
    const FileRef fixtureSound = media.ref("tone.fxs");
    ASSERT_EQ(fsWriteFile(fixtureSound, asBytes(std::string("anything"))), Error::None);
    Result<KovPtr<KovDataObject>> opened = viewerOpenFile(fixtureSound);
    ASSERT_TRUE(opened);
    EXPECT_EQ(viewerDataFormat(opened->get()), "FixtureSound");
    const Result<Bytes> played = viewerSoundOf(opened->get());
    ASSERT_TRUE(played);
    const Result<ViewerMedia> tone = viewerRead(*played);
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->sound.format.frames, 1234);
    EXPECT_EQ(tone->sound.samples.front(), 0x2000);
    EXPECT_EQ(mediaRefTemporary(fixtureSound)->playingMedia().valueOr({}), *played);
    opened->reset();
    const FileRef wave = media.ref("tone.wav");
    ASSERT_EQ(fsWriteFile(wave, test::wavFile(8000, 1, kSamples)), Error::None);
    EXPECT_EQ(viewerOpenFile(wave).error(), Error::FileNotFound);
    kovHostShutdown();
    EXPECT_EQ(calls[2], stops + 1);
    EXPECT_EQ(viewerService().error(), Error::ZorbNotFound);
    EXPECT_TRUE(alerts_.shown().empty());

    // Without it the program's own run again.
    folder_.remove("viewer.z32");
    ASSERT_TRUE(kovHostStartup());
    EXPECT_TRUE(viewerService());
    EXPECT_EQ(calls[1], starts + 1);
}

TEST_F(InstalledViewer, AViewerOfAnOlderInterfaceIsOnlyStartedAndStopped) {
    const int32_t* calls = install("viewer2");
    ASSERT_TRUE(calls);
    const int32_t starts = calls[1], stops = calls[2], asked = calls[3];

    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(calls[1], starts + 1);
    ASSERT_TRUE(viewerService());
    // Its table ends after Stop: media are read as though no viewer ran.
    expectMediaReadWithoutAViewer();
    EXPECT_TRUE(viewerPluginReaders().empty());
    EXPECT_EQ(calls[3], asked);
    kovHostShutdown();
    EXPECT_EQ(calls[2], stops + 1);
    EXPECT_TRUE(alerts_.shown().empty());
}

// So is one that claims the media operations in its interface version while its table ends after Stop;
// before, the host called the empty slots past it and fell.
TEST_F(InstalledViewer, AViewerWhoseTableLacksTheMediaOperationsIsOnlyStartedAndStopped) {
    const int32_t* calls = install("short_viewer");
    ASSERT_TRUE(calls);
    const int32_t starts = calls[1], stops = calls[2];
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(calls[1], starts + 1);
    expectMediaReadWithoutAViewer();
    kovHostShutdown();
    EXPECT_EQ(calls[2], stops + 1);
    EXPECT_TRUE(alerts_.shown().empty());
}

// One whose table ends before Start is refused as one not given: hosting tells that the viewer services are
// missing and does not start; before, the host called the empty slot and fell.
TEST_F(InstalledViewer, AViewerWithoutStartAndStopIsRefused) {
    ASSERT_TRUE(install("startless_viewer"));
    EXPECT_FALSE(kovHostStartup());
    EXPECT_EQ(alerts_.take(), std::vector<Alert>{Alert::ViewerServicesMissing});
    EXPECT_EQ(kovHostCore(), nullptr);
}

// A reader that a viewer hands over is read only as far as its memory can be read: one that is not there, or
// whose texts lead nowhere readable, is passed over, and a name is cut to what a chooser's entry holds.
TEST_F(InstalledViewer, ReadersThatCannotBeReadArePassedOver) {
    ASSERT_TRUE(install("hostile_viewer"));
    auto* leadsNowhere = static_cast<int32_t*>(plugin_->find("viewerLeadsNowhere"));
    ASSERT_TRUE(leadsNowhere);
    ASSERT_TRUE(kovHostStartup());
    const Result<std::vector<ViewerListing>> listed = viewerListReaders();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 5u);
    EXPECT_EQ((*listed)[0].format, "LongNamed");
    EXPECT_EQ((*listed)[0].displayName, std::string(255, 'N'));
    EXPECT_EQ((*listed)[0].patterns, "*.lnp");
    EXPECT_EQ((*listed)[1].displayName, "Barred | name");
    EXPECT_EQ((*listed)[2].patterns, "*.brp|*.brq");
    EXPECT_EQ((*listed)[3].displayName, "Fixture Picture");
    EXPECT_EQ((*listed)[4].format, "FixtureSound");

    // A data object, asset or stream that it hands back whose method table leads nowhere readable is
    // refused, and never called. Before, the program called through them and fell.
    *leadsNowhere = 1;
    TempFolder media;
    const FileRef file = media.ref("dot.fxp");
    ASSERT_EQ(fsWriteFile(file, asBytes(std::string("anything"))), Error::None);
    EXPECT_EQ(viewerOpenFile(file).error(), kovResultToError(KOV_E_BAD_ARGUMENT));
    Result<KovPtr<KovDataObject>> data = viewerDataOf(asBytes(std::string("anything")), "FixtureSound");
    ASSERT_TRUE(data);
    EXPECT_EQ(viewerAssetFor(data->get()).error(), kovResultToError(KOV_E_BAD_ARGUMENT));
    EXPECT_EQ(viewerSoundOf(data->get()).error(), kovResultToError(KOV_E_BAD_ARGUMENT));
    data->reset();
    *leadsNowhere = 0;
    kovHostShutdown();
    EXPECT_TRUE(alerts_.shown().empty());
}

/// The bytes of the format that the data carry; empty when they lack it.
Bytes dataOf(KovDataObject* data, std::string_view format) {
    const std::vector<MediaFormatData>* formats = mediaDataFormats(data);
    const Bytes* bytes = formats ? mediaDataFind(*formats, *mediaFormatId(format)) : nullptr;
    return bytes ? *bytes : Bytes();
}

template <typename Interface>
Interface** outOf(KovPtr<Interface>& object) {
    return reinterpret_cast<Interface**>(object.out());
}

Bytes readAll(KovStream* stream) {
    Bytes bytes;
    uint8_t chunk[16];
    uint32_t done = 0;
    while (stream->vtbl->Read(stream, chunk, sizeof chunk, &done) == KOV_OK && done > 0)
        bytes.insert(bytes.end(), chunk, chunk + done);
    bytes.insert(bytes.end(), chunk, chunk + done);
    return bytes;
}

TEST(ViewerService, ItsOwnInstanceOpensFilesListsReadersAndPlaysSounds) {
    AlertRecorder alerts;
    TempFolder folder;
    const Bytes wav = test::wavFile(11025, 1, kSamples);
    const Bytes png = encodeImage(bitmapOfArt(kArt), ImageFormat::Png);
    ASSERT_EQ(fsWriteFile(folder.ref("tone.wav"), wav), Error::None);
    ASSERT_EQ(fsWriteFile(folder.ref("named.wav"), png), Error::None);
    ASSERT_EQ(fsWriteFile(folder.ref("notes.txt"), asBytes(std::string("text"))), Error::None);
    ASSERT_TRUE(kovHostStartup());
    KovViewer* viewer = *viewerService();

    const std::vector<ViewerListing> listed = *viewerListReaders();
    const auto listing = [&](std::string_view format) {
        return *std::ranges::find_if(listed,
                                     [&](const ViewerListing& each) { return each.format == format; });
    };
    EXPECT_EQ(listing("WAV").category, "Sound");
    EXPECT_EQ(listing("WAV").displayName, "Wave Sound");
    EXPECT_EQ(listing("JPEG").category, "Image");
    EXPECT_EQ(listing("JPEG").fileExts, ".jpg;.jpeg;.jpe;.jfif");
    EXPECT_EQ(listing("JPEG").patterns, "*.jpg;*.jpeg;*.jpe;*.jfif");
    const KovMediaReaderFn none = [](const KovMediaReader*, void*) { return KOV_OK; };
    EXPECT_EQ(viewer->vtbl->ForEachReader(viewer, &IID_KovViewer, none, nullptr), KOV_E_NOT_FOUND);
    // The walk ends with the first answer that is not success.
    int32_t asked = 0;
    const KovMediaReaderFn first = [](const KovMediaReader*, void* user) {
        ++*static_cast<int32_t*>(user);
        return KOV_E_WRONG_STATE;
    };
    EXPECT_EQ(viewer->vtbl->ForEachReader(viewer, &KOV_CATEGORY_MEDIA_READER, first, &asked),
              KOV_E_WRONG_STATE);
    EXPECT_EQ(asked, 1);

    // A file is told by its bytes, whatever its name says.
    KovPtr<KovDataObject> sound, picture, other;
    ASSERT_EQ(viewer->vtbl->OpenFile(viewer, fileRefGetPath(folder.ref("tone.wav")).c_str(), outOf(sound)),
              KOV_OK);
    EXPECT_EQ(dataOf(sound.get(), "WAV"), wav);
    ASSERT_EQ(viewer->vtbl->OpenFile(viewer, fileRefGetPath(folder.ref("named.wav")).c_str(), outOf(picture)),
              KOV_OK);
    EXPECT_EQ(dataOf(picture.get(), "PNG"), png);
    for (const char* name : {"notes.txt", "none.wav"}) {
        EXPECT_EQ(viewer->vtbl->OpenFile(viewer, fileRefGetPath(folder.ref(name)).c_str(), outOf(other)),
                  KOV_E_NOT_FOUND)
            << name;
        EXPECT_FALSE(other);
    }
    // A path that runs into memory that cannot be read is refused, where the program fell.
    {
        const GuardedPages pages(2);
        ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
        const std::string tone = fileRefGetPath(folder.ref("tone.wav"));
        char* unended = pages.endOf(0, tone.size());
        std::memcpy(unended, tone.data(), tone.size());
        for (const char* path : std::initializer_list<const char*>{unended, pages.page(1), ""}) {
            EXPECT_EQ(viewer->vtbl->OpenFile(viewer, path, outOf(other)), KOV_E_BAD_ARGUMENT);
            EXPECT_FALSE(other);
        }
        // So is a category that does.
        const auto* category = reinterpret_cast<const KovGuid*>(pages.endOf(0, 4));
        EXPECT_EQ(viewer->vtbl->ForEachReader(viewer, category, none, nullptr), KOV_E_BAD_ARGUMENT);
        // And data that lead nowhere readable carry nothing it takes.
        auto* nowhere = reinterpret_cast<KovDataObject*>(pages.page(1));
        KovPtr<KovAsset> noAsset;
        KovPtr<KovStream> silent;
        EXPECT_EQ(viewer->vtbl->AssetFor(viewer, nowhere, outOf(noAsset), nullptr, 0), KOV_E_NOT_FOUND);
        EXPECT_EQ(viewer->vtbl->SoundStream(viewer, nowhere, outOf(silent)), KOV_E_NOT_FOUND);
    }

    {
        // Out arguments that lead nowhere writable get nothing, and what was made for them is let go, where
        // the program fell.
        static void* const kReadOnly = nullptr;
        const int32_t live = kovLiveInterfaces();
        for (void** out : {const_cast<void**>(&kReadOnly), reinterpret_cast<void**>(uintptr_t(16))}) {
            EXPECT_EQ(viewer->vtbl->OpenFile(viewer, fileRefGetPath(folder.ref("tone.wav")).c_str(),
                                             reinterpret_cast<KovDataObject**>(out)),
                      KOV_E_BAD_ARGUMENT);
            EXPECT_EQ(viewer->vtbl->SoundStream(viewer, sound.get(), reinterpret_cast<KovStream**>(out)),
                      KOV_E_BAD_ARGUMENT);
            EXPECT_EQ(
                viewer->vtbl->AssetFor(viewer, picture.get(), reinterpret_cast<KovAsset**>(out), nullptr, 0),
                KOV_E_BAD_ARGUMENT);
        }
        EXPECT_EQ(kovLiveInterfaces(), live);
    }

    KovPtr<KovStream> playing;
    ASSERT_EQ(viewer->vtbl->SoundStream(viewer, sound.get(), outOf(playing)), KOV_OK);
    EXPECT_EQ(readAll(playing.get()), wav);
    EXPECT_EQ(viewer->vtbl->SoundStream(viewer, picture.get(), outOf(playing)), KOV_E_NOT_FOUND);
    // The program's own formats have no plug-in asset.
    KovPtr<KovAsset> asset;
    char type[32] = "x";
    EXPECT_EQ(viewer->vtbl->AssetFor(viewer, picture.get(), outOf(asset), type, sizeof type),
              KOV_E_NOT_FOUND);
    EXPECT_FALSE(asset);

    // What the test holds goes before hosting does, as a plug-in's objects do.
    sound.reset();
    picture.reset();
    playing.reset();
    kovHostShutdown();
    EXPECT_EQ(viewerService().error(), Error::ZorbNotFound);
    EXPECT_EQ(viewerListReaders().error(), Error::ZorbNotFound);
    EXPECT_TRUE(alerts.shown().empty());
}

TEST(ViewerService, ItsAbsenceIsToldByTheFileItComesIn) {
    AlertRecorder alerts;
    alertShow(Alert::ViewerServicesMissing);
    EXPECT_EQ(alerts.lastText(),
              "The Viewer Services Zorb (Lumbrel.z32) cannot be found.  Sounds will not play "
              "and some images will not display.");
}

}  // namespace
}  // namespace loom
