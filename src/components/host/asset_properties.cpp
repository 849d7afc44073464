/*
 * Bytes pass between the program and an asset's own read and write routines through a host memory
 * stream. For reading, the bytes are copied into a memory block, a stream is opened over it, and
 * the asset's routine is called with that stream. For writing, the stream starts without a block,
 * and what the asset wrote is taken out as a block and copied into `Bytes`. Properties and media
 * share one load and one save path, which differ only in a small table of method pointers, while
 * the `KovPersist` pair uses the same stream helpers directly. Nothing is kept between calls.
 */
#include "components/host/asset_properties.h"

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "core/memory.h"

namespace loom {
namespace {

constexpr uint32_t kPropertiesGrowBy = 1024;
constexpr uint32_t kMediaGrowBy = 4096;

// Two interfaces of one object: `setup` is queried from `stream`, and serves to put a block in and
// take it out, while `stream` is what the asset's routine is given.
struct Stream {
    KovPtr<KovStream> stream;
    KovPtr<KovMemoryStreamSetup> setup;
};

// The block is set before the stream is opened. A failure at any step gives none, so a caller
// never gets a half-prepared stream.
std::optional<Stream> newStream(MemHandle block, uint32_t length, int32_t mode, uint32_t growBy) {
    Stream made{kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream), {}};
    if (!made.stream) return std::nullopt;
    made.setup = made.stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    if (!made.setup || made.setup->SetBlock(made.setup.get(), 0, KOV_STREAM_READ_WRITE, block.bits(), length,
                                            growBy) != KOV_OK)
        return std::nullopt;
    if (made.stream->Open(made.stream.get(), mode, KOV_SEEK_SEQUENTIAL) != KOV_OK) return std::nullopt;
    return made;
}

// The asset's reader or writer of one of its blocks, with its stream's growth.
struct BlockCalls {
    // Pointers to members of the method table, not to functions: `asset->vtbl->*calls.read` picks
    // the routine from whichever asset is passed, so one constant serves every asset.
    KovResult (*KovAssetVtbl::*read)(KovAsset*, KovStream*);
    KovResult (*KovAssetVtbl::*write)(KovAsset*, KovStream*);
    KovResult (*KovAssetVtbl::*writeSize)(KovAsset*, int32_t*);
    uint32_t growBy;
};

constexpr BlockCalls kProperties{&KovAssetVtbl::ReadProperties, &KovAssetVtbl::WriteProperties,
                                 &KovAssetVtbl::PropertiesWriteSize, kPropertiesGrowBy};
constexpr BlockCalls kMedia{&KovAssetVtbl::ReadMedia, &KovAssetVtbl::WriteMedia,
                            &KovAssetVtbl::MediaWriteSize, kMediaGrowBy};

KovResult loadBlock(KovAsset* asset, ByteView bytes, const BlockCalls& calls) {
    return kovReadFromStream(
        bytes, [&](KovStream* stream) { return (asset->vtbl->*calls.read)(asset, stream); }, calls.growBy);
}

/// What a writer writes into a host memory stream, or the result of the call that failed.
Result<Bytes, KovResult> writeWithResult(const std::function<KovResult(KovStream*)>& write,
                                         uint32_t growBy = kPropertiesGrowBy) {
    // A null block of length 0: the writer begins with nothing, and `growBy` is handed over for
    // the growth.
    std::optional<Stream> stream = newStream(MemHandle(), 0, KOV_STREAM_WRITE, growBy);
    if (!stream) return KOV_E_OUT_OF_MEMORY;
    if (const KovResult written = kovCallPlugin([&] { return write(stream->stream.get()); });
        written != KOV_OK)
        return written;
    stream->stream->Close(stream->stream.get());
    KovMemHandle block = 0;
    uint32_t length = 0;
    if (const KovResult taken = stream->setup->TakeBlock(stream->setup.get(), &block, &length);
        taken != KOV_OK)
        return taken;
    // Only the first `length` bytes are copied, the count that `TakeBlock` reported. The copy must
    // come before the free below, since it reads from the block.
    Bytes bytes(memData(MemHandle(block)).begin(), memData(MemHandle(block)).begin() + length);
    memFree(MemHandle(block));
    return bytes;
}

Result<Bytes, KovResult> saveBlock(KovAsset* asset, const BlockCalls& calls) {
    int32_t expected = 0;
    if (const KovResult sized =
            kovCallPlugin([&] { return (asset->vtbl->*calls.writeSize)(asset, &expected); });
        sized != KOV_OK)
        return sized;
    // Only a size of exactly 0 skips the writer. Any other value merely lets it run: the length of
    // the result comes from the stream, so an asset that announces 10 and writes 12 gives 12
    // bytes.
    if (expected == 0) return Bytes();
    return writeWithResult([&](KovStream* stream) { return (asset->vtbl->*calls.write)(asset, stream); },
                           calls.growBy);
}

}  // namespace

KovResult kovReadFromStream(ByteView bytes, const std::function<KovResult(KovStream*)>& read,
                            uint32_t growBy) {
    if (bytes.empty()) return KOV_OK;
    const MemHandle block = memNewFromData(bytes);
    if (!block) return KOV_E_OUT_OF_MEMORY;
    std::optional<Stream> stream = newStream(block, uint32_t(bytes.size()), KOV_STREAM_READ, growBy);
    if (!stream) {
        memFree(block);
        return KOV_E_OUT_OF_MEMORY;
    }
    const KovResult result = kovCallPlugin([&] { return read(stream->stream.get()); });
    // The stream is closed whether or not the reader succeeded, and the reader's result is the one
    // returned.
    stream->stream->Close(stream->stream.get());
    return result;
}

KovPtr<KovStream> kovReadingStream(ByteView bytes) {
    const MemHandle block = memNewFromData(bytes);
    // A null block is a failure only when there were bytes to copy; empty input goes on to a
    // stream of length 0, unlike in `kovReadFromStream`, which then makes none.
    if (!block && !bytes.empty()) return {};
    std::optional<Stream> stream = newStream(block, uint32_t(bytes.size()), KOV_STREAM_READ, kMediaGrowBy);
    if (!stream) {
        memFree(block);
        return {};
    }
    // The stream is handed over still open; only the `setup` reference ends here.
    return std::move(stream->stream);
}

std::optional<Bytes> kovWriteToStream(const std::function<KovResult(KovStream*)>& write, uint32_t growBy) {
    Result<Bytes, KovResult> written = writeWithResult(write, growBy);
    // The failing call's result is dropped here. A writer that succeeds but writes nothing gives
    // empty bytes, which differ from none.
    if (!written) return std::nullopt;
    return std::move(*written);
}

KovResult kovLoadAssetProperties(KovAsset* asset, ByteView properties) {
    return loadBlock(asset, properties, kProperties);
}

Result<Bytes, KovResult> kovSaveAssetProperties(KovAsset* asset) { return saveBlock(asset, kProperties); }

KovResult kovLoadAssetMedia(KovAsset* asset, ByteView media) { return loadBlock(asset, media, kMedia); }

Result<Bytes, KovResult> kovSaveAssetMedia(KovAsset* asset) { return saveBlock(asset, kMedia); }

Result<Bytes, KovResult> kovReadAssetMedia(KovAsset* asset) {
    KovPtr<KovPersist> persist = KovPtr<KovAsset>::share(asset).query<KovPersist>(IID_KovPersist);
    if (!persist) return Bytes();
    // A size of -1 is not known beforehand: the asset is asked to write all the same.
    int32_t size = 0;
    if (const KovResult sized = kovCallPlugin([&] { return persist->DataSize(persist.get(), &size); });
        sized != KOV_OK)
        return sized;
    if (size == 0) return Bytes();
    return writeWithResult([&](KovStream* stream) { return persist->WriteData(persist.get(), stream); });
}

KovResult kovWriteAssetMedia(KovAsset* asset, ByteView media) {
    KovPtr<KovPersist> persist = KovPtr<KovAsset>::share(asset).query<KovPersist>(IID_KovPersist);
    // Having no media interface counts as success, matching the empty bytes that
    // `kovReadAssetMedia` gives for such an asset.
    if (!persist) return KOV_OK;
    return kovReadFromStream(media,
                             [&](KovStream* stream) { return persist->ReadData(persist.get(), stream); });
}

}  // namespace loom
