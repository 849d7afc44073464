#include "components/services/viewer_component.h"

#include <courseloom/plugin.h>

#include <algorithm>
#include <cstring>

#include "components/assets/asset_registry.h"
#include "components/core/kov_core.h"
#include "components/core/kov_result.h"
#include "components/host/asset_properties.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/host/stream_reading.h"
#include "components/hosting.h"
#include "components/registry/registrations.h"
#include "components/services/host.h"
#include "components/services/media_data.h"
#include "components/services/media_formats.h"
#include "components/services/viewer_service.h"
#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/text/strings.h"
#include "platform/base/scope.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

/// A reader's name goes into a buffer of 256 bytes with its terminator; no other text of a reader can be
/// longer than the whole filter of a file chooser.
constexpr size_t kLongestReaderName = 255;
constexpr size_t kLongestReaderText = 2000;

struct ViewerFields {};

/// The readers that a walk of the running viewer has listed so far; none outside a walk.
std::vector<ViewerListing>* readerWalk = nullptr;

/// What the plug-in hands over is read only where its memory can be read; a reader that is not there, or
/// one of whose texts leads nowhere readable, is passed over.
std::optional<ViewerListing> readListing(const KovMediaReader* given) {
    KovMediaReader reader{};
    if (!readModuleBytes(given, &reader, sizeof reader)) return std::nullopt;
    bool readable = true;
    auto text = [&readable](const char* each, size_t most) {
        if (!each) return std::string();
        std::optional<std::string> read = readModuleText(each, most);
        readable = readable && read;
        return std::move(read).value_or(std::string());
    };
    ViewerListing listing{text(reader.formatCategory, kLongestReaderText),
                          text(reader.format, kLongestReaderText), text(reader.fileExts, kLongestReaderText),
                          text(reader.displayName, kLongestReaderName),
                          text(reader.patterns, kLongestReaderText)};
    if (!readable) return std::nullopt;
    return listing;
}

KovResult start(KovViewer*) noexcept { return KOV_OK; }
KovResult stop(KovViewer*) noexcept { return KOV_OK; }

/// A plug-in's sprite type that reads files, with its "FileExts" as given: ".pdot; .pdots".
bool readsFiles(const AssetType& type) { return !type.format.empty() && !type.fileExts.empty(); }

/// ".png;.jpg" of "png;jpg".
std::string dottedExtensions(std::string_view extensions) {
    std::string dotted;
    for (const std::string_view extension : strSplit(extensions, ';'))
        dotted.append(dotted.empty() ? "." : ";.").append(extension);
    return dotted;
}

/// "*.png;*.jpg" of ".png; .jpg".
std::string patternsOf(std::string_view fileExts) {
    std::string patterns;
    for (const std::string_view extension : strSplit(fileExts, ';'))
        patterns.append(patterns.empty() ? "*" : ";*").append(strTrim(extension));
    return patterns;
}

KovResult listReader(KovMediaReaderFn fn, void* user, std::string_view category, std::string_view format,
                     std::string_view fileExts, std::string_view displayName) {
    const std::string texts[] = {std::string(category), std::string(format), std::string(fileExts),
                                 std::string(displayName), patternsOf(fileExts)};
    const KovMediaReader reader{texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str(),
                                texts[4].c_str()};
    return fn(&reader, user);
}

/// The program's own readers of images and sounds, then the plug-ins' sprite types that read files, which
/// show as images.
KovResult forEachReader(KovViewer*, const KovGuid* category, KovMediaReaderFn fn, void* user) noexcept {
    // The category is the plug-in's, read without trusting its address.
    KovGuid asked{};
    if (!category || !fn || !readModuleBytes(category, &asked, sizeof asked)) return KOV_E_BAD_ARGUMENT;
    if (!(asked == KOV_CATEGORY_MEDIA_READER)) return KOV_E_NOT_FOUND;
    for (const ViewerReader& reader : viewerReaders()) {
        const std::string_view kind = reader.category == MediaCategory::Sound ? "Sound" : "Image";
        if (const KovResult result = listReader(fn, user, kind, reader.format,
                                                dottedExtensions(reader.extensions), reader.displayName);
            result != KOV_OK)
            return result;
    }
    for (const AssetType& type : zorbAssetTypes()) {
        if (!readsFiles(type)) continue;
        if (const KovResult result =
                listReader(fn, user, "Image", type.format, type.fileExts, zorbAssetMenuName(type));
            result != KOV_OK)
            return result;
    }
    return KOV_OK;
}

/// A file larger than this is read only when a reader takes its extension: what no reader names, such as a
/// movie, is not read whole to be told.
constexpr int64_t kMostUnnamedFile = 1 << 20;

/// Whether the file is too large to be read for its bytes to tell what it is.
bool tooLargeToTell(const FileRef& file, std::string_view name) {
    if (viewerReaderForName(name)) return false;
    Result<FsFile> opened = fsOpen(file);
    if (!opened) return false;
    const Result<int64_t> size = fsSize(*opened);
    fsClose(*opened);
    return size && *size > kMostUnnamedFile;
}

/// The format that reads the file: a plug-in's by the extension, else the program's own reader of the bytes.
KovResult openFileAt(const FileRef& file, KovDataObject** out) {
    const std::string name = fileRefGetName(file);
    const AssetType* type = zorbAssetRegForFile(name);
    const bool plugins = type && readsFiles(*type);
    if (!plugins && tooLargeToTell(file, name)) return KOV_E_NOT_FOUND;
    Result<Bytes> bytes = fsReadFile(file);
    if (!bytes) return KOV_E_NOT_FOUND;
    std::string format;
    if (plugins) {
        format = type->format;
    } else {
        const Result<const ViewerReader*> reader = viewerIdentify(*bytes);
        if (!reader) return KOV_E_NOT_FOUND;
        format = std::string((*reader)->format);
    }
    const std::optional<uint16_t> id = mediaFormatId(format);
    KovPtr<KovDataObject> data = mediaNewData();
    std::vector<MediaFormatData>* formats = data ? mediaDataFormats(data.get()) : nullptr;
    if (!id || !formats) return KOV_E_OUT_OF_MEMORY;
    mediaDataPut(*formats, *id, std::move(*bytes));
    if (!writeModuleOut(out, data.get())) return KOV_E_BAD_ARGUMENT;
    (void)data.release();
    return KOV_OK;
}

// Out arguments are the plug-in's: each is written without trusting its address, and what was made for one
// that leads nowhere writable is let go.
KovResult openFile(KovViewer*, const char* path, KovDataObject** out) noexcept {
    if (!out || !writeModuleOut(out, static_cast<KovDataObject*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    // The path is the plug-in's, read without trusting its address or that it ends.
    const std::optional<std::string> given = path ? readModuleText(path) : std::nullopt;
    if (!given || given->empty()) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return openFileAt(fileRefFromPath(*given), out); });
}

/// The first format of the data that answers the test, with its name; none when no format does.
template <typename Test>
std::optional<std::pair<const MediaFormatData*, std::string>> firstFormat(KovDataObject* data, Test&& test) {
    const std::vector<MediaFormatData>* formats = data ? mediaDataFormats(data) : nullptr;
    if (!formats) return std::nullopt;
    for (const MediaFormatData& each : *formats) {
        std::optional<std::string> name = mediaFormatName(each.format);
        if (name && test(*name)) return std::pair{&each, std::move(*name)};
    }
    return std::nullopt;
}

KovResult assetFor(KovViewer*, KovDataObject* data, KovAsset** out, char* typeName, int32_t size) noexcept {
    if (!out || !writeModuleOut(out, static_cast<KovAsset*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    if (!data || (typeName && size < 1)) return KOV_E_BAD_ARGUMENT;
    const auto found = firstFormat(data, [](const std::string& name) {
        const AssetType* type = zorbAssetRegForFormat(name);
        return type && type->registration;
    });
    if (!found) return KOV_E_NOT_FOUND;
    const AssetType& type = *zorbAssetRegForFormat(found->second);
    KovPtr<KovAsset> asset;
    if (const KovResult made = kovRegCreateInstance(type.registration.get(), &IID_KovAsset, asset.out());
        made != KOV_OK)
        return made;
    // An asset whose method table cannot be read up to its last routine is refused before it reads.
    if (!KOV_MODULE_METHOD(asset.get(), KovAssetVtbl, DrawThumbnail)) return KOV_E_BAD_ARGUMENT;
    if (const KovResult read = kovLoadAssetMedia(asset.get(), found->first->bytes); read != KOV_OK)
        return read;
    if (typeName &&
        !kovCopyTextOut(std::string_view(type.name).substr(0, std::min(type.name.size(), size_t(size) - 1)),
                        typeName))
        return KOV_E_BAD_ARGUMENT;
    if (!writeModuleOut(out, asset.get())) return KOV_E_BAD_ARGUMENT;
    (void)asset.release();
    return KOV_OK;
}

bool isSoundFormat(std::string_view name) {
    if (name == kFormatSound) return true;
    return std::ranges::any_of(viewerReaders(), [&](const ViewerReader& reader) {
        return reader.category == MediaCategory::Sound && strEqualNoCase(reader.format, name);
    });
}

ViewerHooks hooks;

/// A sound reader's format plays as it is; a sound as the course keeps it, as the samples it stands for.
KovResult soundStream(KovViewer*, KovDataObject* data, KovStream** out) noexcept {
    if (!out || !writeModuleOut(out, static_cast<KovStream*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    if (!data) return KOV_E_BAD_ARGUMENT;
    const auto found = firstFormat(data, [](const std::string& name) { return isSoundFormat(name); });
    if (!found) return KOV_E_NOT_FOUND;
    std::optional<Bytes> samples;
    if (found->second == kFormatSound) {
        samples = hooks.playedSamples(found->first->bytes);
        if (!samples) return KOV_E_UNSUPPORTED_FORMAT;
    }
    KovPtr<KovStream> stream = kovReadingStream(samples ? ByteView(*samples) : ByteView(found->first->bytes));
    if (!stream) return KOV_E_OUT_OF_MEMORY;
    if (!writeModuleOut(out, stream.get())) return KOV_E_BAD_ARGUMENT;
    (void)stream.release();
    return KOV_OK;
}

constexpr KovViewerVtbl kViewerMethods = {
    KOV_HOST_UNKNOWN(KovViewer), start, stop, openFile, forEachReader, assetFor, soundStream};
constexpr HostInterface kViewerInterfaces[] = {{&IID_KovViewer, makeHostInterface<kViewerMethods>}};

const HostClass& viewerServiceClass() {
    static const HostClass hostClass = hostClassOf<ViewerFields>(&CLSID_KovViewerService, kViewerInterfaces);
    return hostClass;
}

struct ViewerState {
    KovPtr<KovViewer> viewer;
    /// Whether its table holds the media operations after Start and Stop.
    bool readsMedia = false;
} running;

/// The shared instance of the first registration of a plug-in that offers the viewer services; one whose
/// instance cannot be had is passed over.
KovResult takeRegisteredViewer(KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                               KovDictionary* reg, const KovGuid* classId, const KovGuid* iid, void*) {
    if (!(*classId == CLSID_KovViewerService) || !(*iid == IID_KovViewer)) return KOV_OK;
    KovRegistry* registry = kovHostRegistry();
    void* viewer = nullptr;
    if (registry->vtbl->GetInstance(registry, reg, &IID_KovViewer, &viewer) != KOV_OK || !viewer)
        return KOV_OK;
    running.viewer = KovPtr<KovViewer>(static_cast<KovViewer*>(viewer));
    return KOV_E_WRONG_STATE;  // Any answer but success ends the walk.
}

}  // namespace

ViewerHooks& viewerHooks() { return hooks; }

Error viewerServiceRegister() { return kovAddBuiltinClass(viewerServiceClass()); }

bool viewerStart() {
    viewerStop();
    (void)kovForEachRegistration(takeRegisteredViewer, nullptr, PluginFolders::Both);
    if (!running.viewer) {
        const KovResult made = kovCreate(CLSID_KovViewerService, IID_KovViewer, running.viewer.out());
        if (made != KOV_OK) {
            alertShow(Alert::ViewerServicesMissing);
            return made == KOV_E_UNKNOWN_CLASS;
        }
    }
    // One whose method table cannot be read as far as Stop is refused, as one that is not given is; it is not
    // released through that table either.
    if (!KOV_MODULE_METHOD(running.viewer.get(), KovViewerVtbl, Start) ||
        !KOV_MODULE_METHOD(running.viewer.get(), KovViewerVtbl, Stop)) {
        if (!KOV_MODULE_METHOD(running.viewer.get(), KovViewerVtbl, QueryInterface) ||
            !KOV_MODULE_METHOD(running.viewer.get(), KovViewerVtbl, Release))
            (void)running.viewer.release();
        running.viewer.reset();
        alertShow(Alert::ViewerServicesMissing);
        return false;
    }
    // A viewer that does not start is still the one that stops at the end.
    KovViewer* viewer = running.viewer.get();
    // One that claims the media operations but lacks one of them in its table answers as one of an older
    // interface.
    running.readsMedia = viewer->vtbl == &kViewerMethods ||
                         (kovInterfaceVersion(CLSID_KovViewerService, IID_KovViewer) >= KOV_VIEWER_VERSION &&
                          KOV_MODULE_METHOD(viewer, KovViewerVtbl, OpenFile) &&
                          KOV_MODULE_METHOD(viewer, KovViewerVtbl, ForEachReader) &&
                          KOV_MODULE_METHOD(viewer, KovViewerVtbl, AssetFor) &&
                          KOV_MODULE_METHOD(viewer, KovViewerVtbl, SoundStream));
    (void)kovCallPlugin([&] { return viewer->vtbl->Start(viewer); });
    return true;
}

void viewerStop() {
    if (KovViewer* viewer = running.viewer.get())
        (void)kovCallPlugin([&] { return viewer->vtbl->Stop(viewer); });
    running.viewer.reset();
    running.readsMedia = false;
}

Result<KovViewer*> viewerService() {
    if (!running.viewer) return Error::ZorbNotFound;
    return running.viewer.get();
}

namespace {

/// The started instance, when its table holds the media operations; a viewer of an older interface answers
/// as a missing one does.
Result<KovViewer*> mediaViewer() {
    if (!running.readsMedia) return kovResultToError(KOV_E_NO_INTERFACE);
    return viewerService();
}

}  // namespace

Result<std::vector<ViewerListing>> viewerListReaders() {
    const Result<KovViewer*> viewer = mediaViewer();
    if (!viewer) return viewer.error();
    std::vector<ViewerListing> listed;
    // The list being filled is the host's own to know: the user pointer that comes back with each reader
    // is the plug-in's word, and a reader that it hands over after the walk has nowhere to go.
    const ScopedValue walking(readerWalk, &listed);
    const KovMediaReaderFn take = [](const KovMediaReader* given, void*) noexcept -> KovResult {
        return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
            if (std::optional<ViewerListing> listing = readListing(given); listing && readerWalk)
                readerWalk->push_back(std::move(*listing));
            return KOV_OK;
        });
    };
    KovViewer* raw = *viewer;
    const KovResult result = kovCallPlugin(
        [&] { return raw->vtbl->ForEachReader(raw, &KOV_CATEGORY_MEDIA_READER, take, &listed); });
    if (result != KOV_OK) return kovResultToError(result);
    return listed;
}

bool viewerReadsFile(const ViewerListing& reader, std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == fileName.size()) return false;
    const std::string_view extension = fileName.substr(dot + 1);
    for (const std::string_view taken : strSplit(reader.fileExts, ';')) {
        std::string_view bare = strTrim(taken);
        if (bare.starts_with('.')) bare.remove_prefix(1);
        if (!bare.empty() && strEqualNoCase(bare, extension)) return true;
    }
    return false;
}

namespace {

/// A format of the program's own image readers.
bool isOwnPictureFormat(std::string_view format) {
    return std::ranges::any_of(viewerReaders(), [&](const ViewerReader& reader) {
        return reader.category == MediaCategory::Image && strEqualNoCase(reader.format, format);
    });
}

}  // namespace

std::vector<ViewerListing> viewerPluginReaders() {
    Result<std::vector<ViewerListing>> readers = viewerListReaders();
    if (!readers) return {};
    std::erase_if(*readers, [](const ViewerListing& reader) {
        return reader.category == "Image" && isOwnPictureFormat(reader.format);
    });
    return std::move(*readers);
}

std::optional<ViewerListing> viewerPluginReaderFor(std::string_view fileName) {
    for (ViewerListing& reader : viewerPluginReaders()) {
        if (viewerReadsFile(reader, fileName)) return std::move(reader);
    }
    return std::nullopt;
}

std::optional<ViewerListing> viewerPluginReaderOf(std::string_view format) {
    if (format.empty()) return std::nullopt;
    for (ViewerListing& reader : viewerPluginReaders()) {
        if (strEqualNoCase(reader.format, format)) return std::move(reader);
    }
    return std::nullopt;
}

Result<KovPtr<KovDataObject>> viewerOpenFile(const FileRef& file) {
    const Result<KovViewer*> viewer = mediaViewer();
    if (!viewer) return viewer.error();
    const std::string path = fileRefGetAbsolutePath(file);
    KovViewer* raw = *viewer;
    KovPtr<KovDataObject> data;
    const KovResult opened = kovCallPlugin([&] {
        return raw->vtbl->OpenFile(raw, path.c_str(), reinterpret_cast<KovDataObject**>(data.out()));
    });
    if (opened != KOV_OK) return kovResultToError(opened);
    if (!data) return Error::FileNotFound;
    // A data object whose method table cannot be read cannot be asked or let go of either.
    if (!KOV_MODULE_METHOD(data.get(), KovDataObjectVtbl, QueryInterface) ||
        !KOV_MODULE_METHOD(data.get(), KovDataObjectVtbl, FormatAt)) {
        (void)data.release();
        return kovResultToError(KOV_E_BAD_ARGUMENT);
    }
    return data;
}

Result<KovPtr<KovDataObject>> viewerDataOf(ByteView bytes, std::string_view format) {
    const std::optional<uint16_t> id = mediaFormatId(format);
    KovPtr<KovDataObject> data = mediaNewData();
    std::vector<MediaFormatData>* formats = data ? mediaDataFormats(data.get()) : nullptr;
    if (!id || !formats) return Error::OutOfMemory;
    mediaDataPut(*formats, *id, Bytes(bytes.begin(), bytes.end()));
    return data;
}

std::string viewerDataFormat(KovDataObject* data) {
    if (!data) return {};
    KovFormatDesc first{};
    if (kovCallPlugin([&] { return data->vtbl->FormatAt(data, 0, &first); }) != KOV_OK) return {};
    return mediaFormatName(first.format).value_or(std::string());
}

Result<ViewerAsset> viewerAssetFor(KovDataObject* data) {
    const Result<KovViewer*> viewer = mediaViewer();
    if (!viewer) return viewer.error();
    KovViewer* raw = *viewer;
    ViewerAsset given;
    char typeName[32] = {};
    const KovResult asked = kovCallPlugin([&] {
        return raw->vtbl->AssetFor(raw, data, reinterpret_cast<KovAsset**>(given.asset.out()), typeName,
                                   int32_t(sizeof typeName));
    });
    if (asked != KOV_OK) return kovResultToError(asked);
    if (!given.asset) return Error::FileNotFound;
    // So is an asset whose method table cannot be read up to its last routine.
    if (!KOV_MODULE_METHOD(given.asset.get(), KovAssetVtbl, QueryInterface) ||
        !KOV_MODULE_METHOD(given.asset.get(), KovAssetVtbl, DrawThumbnail)) {
        (void)given.asset.release();
        return kovResultToError(KOV_E_BAD_ARGUMENT);
    }
    given.typeName = std::string(typeName, strnlen(typeName, sizeof typeName - 1));
    return given;
}

Result<Bytes> viewerSoundOf(KovDataObject* data) {
    const Result<KovViewer*> viewer = mediaViewer();
    if (!viewer) return viewer.error();
    KovViewer* raw = *viewer;
    KovPtr<KovStream> stream;
    const KovResult asked = kovCallPlugin(
        [&] { return raw->vtbl->SoundStream(raw, data, reinterpret_cast<KovStream**>(stream.out())); });
    if (asked != KOV_OK) return kovResultToError(asked);
    if (!stream) return Error::FileNotFound;
    KovStream* playing = stream.get();
    // So is a stream whose method table cannot be read up to its Read.
    if (!KOV_MODULE_METHOD(playing, KovStreamVtbl, Read) ||
        !KOV_MODULE_METHOD(playing, KovStreamVtbl, QueryInterface)) {
        (void)stream.release();
        return kovResultToError(KOV_E_BAD_ARGUMENT);
    }
    Result<Bytes, KovResult> whole = kovReadWholeStream(playing);
    if (!whole) return kovResultToError(whole.error());
    (void)kovCallPlugin([&] { return playing->vtbl->Close(playing); });
    return std::move(*whole);
}

}  // namespace loom
