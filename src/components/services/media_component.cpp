/*
 * Gives plug-ins one component with four interfaces: format names, reading and filling data
 * objects, registering drop targets, and the paths of dragged files. The methods ignore the
 * instance they are called on, and the open readers sit in one list, so a reader opened through
 * one instance can be closed through another. A reader goes from openData through readData to
 * closeData, and mediaServicesShutDown frees those still open. Memory named by a plug-in is
 * reached through checked reads and writes, and failures go back as result codes.
 */
#include "components/services/media_component.h"

#include <courseloom/plugin.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/host/stream_reading.h"
#include "components/services/media_data.h"
#include "components/services/media_drops.h"
#include "components/services/media_formats.h"
#include "platform/system/shared_library.h"

/// A format's bytes as they are read.
struct KovDataReader {
    // A copy made at opening, so later puts into the data object do not change what this reader
    // gives.
    loom::Bytes bytes;
    // Never goes past the size of the bytes, which keeps the subtraction in readData from
    // wrapping.
    size_t at = 0;
};

namespace loom {
namespace {

constexpr size_t kMostNameBytes = KOV_FORMAT_MOST_NAME;
constexpr size_t kMostExtensionBytes = KOV_FORMAT_MOST_EXTENSION;
constexpr size_t kMostPathBytes = KOV_DRAGGED_FILE_MOST_PATH;

struct MediaFields {};

/// Copies the text with its NUL, cut to the buffer and to `most` bytes.
KovResult copyOut(const std::string& text, char* buffer, int32_t size, size_t most) {
    if (!buffer || size <= 0) return KOV_E_BAD_ARGUMENT;
    // One byte is kept for the NUL. With size 8 and most 64, room is 7, so a text of ten bytes
    // gives its first seven, and the result is KOV_OK all the same.
    const size_t room = std::min(size_t(size), most) - 1;
    const size_t length = std::min(text.size(), room);
    return kovCopyTextOut(std::string_view(text).substr(0, length), buffer) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

/// A format's name as a plug-in gives it, read without trusting its address or that it ends; none for one
/// that cannot be read.
std::optional<std::string> givenFormatName(const char* name) {
    return name ? readModuleText(name) : std::nullopt;
}

// Out arguments are the plug-in's: each is written without trusting its address, and one that leads nowhere
// writable is refused before anything is made for it.
KovResult formatId(KovMediaFormats*, const char* name, uint16_t* out) noexcept {
    if (!out || !writeModuleOut(out, uint16_t(0))) return KOV_E_BAD_ARGUMENT;
    const std::optional<std::string> given = givenFormatName(name);
    if (!given) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<uint16_t> id = mediaFormatId(*given);
        if (!writeModuleOut(out, id.value_or(0))) return KOV_E_BAD_ARGUMENT;
        return id ? KOV_OK : KOV_E_BAD_ARGUMENT;
    });
}

KovResult formatName(KovMediaFormats*, uint16_t id, char* buffer, int32_t size) noexcept {
    const std::optional<std::string> name = mediaFormatName(id);
    if (!name) return KOV_E_NOT_FOUND;
    return copyOut(*name, buffer, size, kMostNameBytes);
}

KovResult formatExtension(KovMediaFormats*, const char* name, char* buffer, int32_t size) noexcept {
    // No name at all is answered like a name without an extension, while one that cannot be read
    // is a bad argument.
    if (!name) return KOV_E_NOT_FOUND;
    const std::optional<std::string> given = givenFormatName(name);
    if (!given) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::string extension = mediaFormatExtension(*given);
        if (extension.empty()) return KOV_E_NOT_FOUND;
        return copyOut(extension, buffer, size, kMostExtensionBytes);
    });
}

// The data interface. Readers are the program's: one that a plug-in hands back is looked up among them.
struct MediaReaders {
    std::vector<std::unique_ptr<KovDataReader>> open;
};
MediaReaders readers;

// Compares addresses and never reads through the pointer, so one that is not in the list is
// refused without being touched. Methods that take a reader must call this before they use it.
bool isOpen(const KovDataReader* reader) {
    return reader &&
           std::ranges::any_of(readers.open, [reader](const auto& each) { return each.get() == reader; });
}

/// The formats of one of our data objects, and the format of a descriptor that asks for content. The
/// descriptor is the plug-in's, read without trusting its address.
struct FormatsAndFormat {
    std::vector<MediaFormatData>* formats = nullptr;
    uint16_t format = 0;
};
// Null formats in the result mean that the caller must refuse. The descriptor is copied once and
// only the copy is used, so a plug-in changing it between the check of the aspect and the use of
// the format has no effect.
FormatsAndFormat formatsFor(KovDataObject* data, const KovFormatDesc* given) {
    KovFormatDesc format{};
    if (!given || !readModuleBytes(given, &format, sizeof format) ||
        format.aspect != KOV_FORMAT_ASPECT_CONTENT)
        return {};
    return {mediaDataFormats(data), format.format};
}

KovResult openData(KovMediaData*, KovDataObject* data, const KovFormatDesc* format,
                   KovDataReader** out) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        if (!out || !writeModuleOut(out, static_cast<KovDataReader*>(nullptr))) return KOV_E_BAD_ARGUMENT;
        const auto [formats, id] = formatsFor(data, format);
        if (!formats) return KOV_E_BAD_ARGUMENT;
        const Bytes* bytes = mediaDataFind(*formats, id);
        if (!bytes) return KOV_E_NOT_FOUND;
        auto reader = std::make_unique<KovDataReader>(KovDataReader{*bytes});
        // The local pointer still owns the reader here, so a failed write frees it and the list
        // never holds a reader that the plug-in was not given.
        if (!writeModuleOut(out, reader.get())) return KOV_E_BAD_ARGUMENT;
        readers.open.push_back(std::move(reader));
        return KOV_OK;
    });
}

KovResult dataSize(KovMediaData*, KovDataReader* reader, uint32_t* size) noexcept {
    if (!size || !isOpen(reader)) return KOV_E_BAD_ARGUMENT;
    return writeModuleOut(size, uint32_t(reader->bytes.size())) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult readData(KovMediaData*, KovDataReader* reader, void* buffer, uint32_t count,
                   uint32_t* done) noexcept {
    if (!writeModuleOut(done, uint32_t(0)) || !isOpen(reader) || (!buffer && count))
        return KOV_E_BAD_ARGUMENT;
    const size_t left = reader->bytes.size() - reader->at;
    // Asking for 0 bytes at the end is a success. With 10 bytes and at on 8, a request for 5 gives
    // 2 and moves at to 10; the next request gives KOV_E_STREAM_END with 0 done.
    if (left == 0 && count) return KOV_E_STREAM_END;
    const size_t taken = std::min<size_t>(left, count);
    // A buffer that cannot take the bytes reads none, and the reader stays where it was.
    if (!writeModuleBytes(buffer, reader->bytes.data() + reader->at, taken)) return KOV_E_BAD_ARGUMENT;
    reader->at += taken;
    static_cast<void>(writeModuleOut(done, uint32_t(taken)));  // written once already
    return KOV_OK;
}

KovResult closeData(KovMediaData*, KovDataReader* reader) noexcept {
    if (!isOpen(reader)) return KOV_E_BAD_ARGUMENT;
    // Erasing the owning pointer frees the reader, so closing it a second time finds it no longer
    // listed and is refused.
    std::erase_if(readers.open, [reader](const auto& each) { return each.get() == reader; });
    return KOV_OK;
}

KovResult newData(KovMediaData*, KovDataObject** out) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        if (!out || !writeModuleOut(out, static_cast<KovDataObject*>(nullptr))) return KOV_E_BAD_ARGUMENT;
        KovPtr<KovDataObject> data = mediaNewData();
        if (!data) return KOV_E_OUT_OF_MEMORY;
        // The plug-in becomes the owner only after it has the address; when the write fails, the
        // local pointer lets the object go.
        if (!writeModuleOut(out, data.get())) return KOV_E_BAD_ARGUMENT;
        (void)data.release();
        return KOV_OK;
    });
}

KovResult putBlock(KovMediaData*, KovDataObject* data, const KovFormatDesc* format, const void* bytes,
                   uint32_t size) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const auto [formats, id] = formatsFor(data, format);
        // An id without a name is refused, so nothing is stored under a format that formatName
        // could not name. A null pointer passes this check only with size 0.
        if (!formats || !mediaFormatName(id) || (!bytes && size)) return KOV_E_BAD_ARGUMENT;
        // The plug-in's bytes are read without trusting its address, as far as its size says; room is taken
        // for them only once they can be read.
        if (!moduleBytesReadable(bytes, size)) return KOV_E_BAD_ARGUMENT;
        Bytes block(size);
        // The memory can change after the check above, so this copy may still fail; the data
        // object is left alone until it has succeeded.
        if (!readModuleBytes(bytes, block.data(), block.size())) return KOV_E_BAD_ARGUMENT;
        mediaDataPut(*formats, id, std::move(block));
        return KOV_OK;
    });
}

KovResult putStream(KovMediaData*, KovDataObject* data, const KovFormatDesc* format,
                    KovStream* stream) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const auto [formats, id] = formatsFor(data, format);
        // Checked before the stream is read, since reading moves the plug-in's stream on and a
        // refusal should not cost it that.
        if (!formats || !stream || !mediaFormatName(id)) return KOV_E_BAD_ARGUMENT;
        Result<Bytes, KovResult> bytes = kovReadWholeStream(stream);
        if (!bytes) return bytes.error();
        mediaDataPut(*formats, id, std::move(*bytes));
        return KOV_OK;
    });
}

// The drag-and-drop interface.
KovResult registerTarget(KovMediaDragDrop*, KovWindow window, KovDropTarget* target,
                         KovDropToken* token) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return mediaDropRegister(Window(window), target, token); });
}

KovResult revokeTarget(KovMediaDragDrop*, KovDropToken token) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return mediaDropRevoke(token); });
}

// The dragged-files interface.
std::optional<std::vector<std::string>> draggedFilesOf(KovDataObject* data) {
    const std::vector<MediaFormatData>* formats = mediaDataFormats(data);
    const std::optional<uint16_t> id = mediaFormatId(kFormatDraggedFiles);
    const Bytes* block = formats && id ? mediaDataFind(*formats, *id) : nullptr;
    if (!block) return std::nullopt;
    return mediaDraggedFiles(*block);
}

KovResult fileCount(KovDraggedFiles*, KovDataObject* data, int32_t* count) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        if (!count || !writeModuleOut(count, int32_t(0))) return KOV_E_BAD_ARGUMENT;
        const std::optional<std::vector<std::string>> files = draggedFilesOf(data);
        // The count stays 0 from the write above; the result code tells a missing list from an
        // empty one.
        if (!files) return KOV_E_NOT_FOUND;
        return writeModuleOut(count, int32_t(files->size())) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    });
}

KovResult filePath(KovDraggedFiles*, KovDataObject* data, int32_t n, char* buffer, int32_t size) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::vector<std::string>> files = draggedFilesOf(data);
        if (!files) return KOV_E_NOT_FOUND;
        if (n < 0 || size_t(n) >= files->size()) return KOV_E_NO_SUCH_KEY;
        if (!buffer || size <= 0) return KOV_E_BAD_ARGUMENT;
        // A path cut short names another file, or none: one that does not fit is not given at all.
        const std::string& path = (*files)[size_t(n)];
        // Leaves an empty string in the buffer for when the path proves too long.
        if (!kovCopyTextOut({}, buffer)) return KOV_E_BAD_ARGUMENT;
        // Equal lengths are refused too, because of the NUL: when size is 8 and below the path
        // limit, a path of 7 bytes fits and one of 8 gives KOV_E_WRONG_SIZE. Past this check
        // copyOut has nothing to cut.
        if (path.size() >= std::min(size_t(size), kMostPathBytes)) return KOV_E_WRONG_SIZE;
        return copyOut(path, buffer, size, kMostPathBytes);
    });
}

constexpr KovMediaFormatsVtbl kFormatMethods = {KOV_HOST_UNKNOWN(KovMediaFormats), formatId, formatName,
                                                formatExtension};
// The methods are matched to the interface's slots by position, so their order here must follow
// its declaration.
constexpr KovMediaDataVtbl kDataMethods = {
    KOV_HOST_UNKNOWN(KovMediaData), openData, dataSize, readData, closeData, newData, putBlock, putStream};
constexpr KovMediaDragDropVtbl kDragDropMethods = {KOV_HOST_UNKNOWN(KovMediaDragDrop), registerTarget,
                                                   revokeTarget};
constexpr KovDraggedFilesVtbl kFilesMethods = {KOV_HOST_UNKNOWN(KovDraggedFiles), fileCount, filePath};
constexpr HostInterface kMediaInterfaces[] = {
    {&IID_KovMediaFormats, makeHostInterface<kFormatMethods>},
    {&IID_KovMediaData, makeHostInterface<kDataMethods>},
    {&IID_KovMediaDragDrop, makeHostInterface<kDragDropMethods>},
    {&IID_KovDraggedFiles, makeHostInterface<kFilesMethods>},
};

const HostClass& mediaServicesClass() {
    static const HostClass hostClass = hostClassOf<MediaFields>(&CLSID_KovMediaServices, kMediaInterfaces);
    return hostClass;
}

}  // namespace

Error mediaServicesRegister() {
    (void)mediaDataRegister();
    return kovAddBuiltinClass(mediaServicesClass());
}

void mediaServicesShutDown() {
    mediaDropsShutDown();
    // Frees the readers that plug-ins left open; a pointer they still hold is then refused by
    // isOpen.
    readers = {};
}

}  // namespace loom
