#include "components/host/asset_properties.h"

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "core/memory.h"

namespace loom {
namespace {

constexpr uint32_t kGrowBy = 1024;
constexpr int32_t kReadWrite = 1;
constexpr int32_t kRead = 0;
constexpr int32_t kWrite = 2;
constexpr int32_t kSequential = 0;

struct Stream {
    KovPtr<KovStream> stream;
    KovPtr<KovMemoryStreamSetup> setup;
};

std::optional<Stream> newStream(MemHandle block, uint32_t length, int32_t mode) {
    Stream made{kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream), {}};
    if (!made.stream) return std::nullopt;
    made.setup = made.stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    if (!made.setup ||
        made.setup->SetBlock(made.setup.get(), 0, kReadWrite, block.bits(), length, kGrowBy) != KOV_OK)
        return std::nullopt;
    if (made.stream->Open(made.stream.get(), mode, kSequential) != KOV_OK) return std::nullopt;
    return made;
}

}  // namespace

KovResult kovLoadAssetProperties(KovAsset* asset, ByteView properties) {
    if (properties.empty()) return KOV_OK;
    const MemHandle block = memNewFromData(properties);
    if (!block) return KOV_E_OUT_OF_MEMORY;
    std::optional<Stream> stream = newStream(block, uint32_t(properties.size()), kRead);
    if (!stream) {
        memFree(block);
        return KOV_E_OUT_OF_MEMORY;
    }
    const KovResult read =
        kovCallPlugin([&] { return asset->vtbl->ReadProperties(asset, stream->stream.get()); });
    stream->stream->Close(stream->stream.get());
    return read;
}

std::optional<Bytes> kovSaveAssetProperties(KovAsset* asset) {
    int32_t expected = 0;
    if (kovCallPlugin([&] { return asset->vtbl->PropertiesWriteSize(asset, &expected); }) != KOV_OK)
        return std::nullopt;
    if (expected == 0) return Bytes();
    std::optional<Stream> stream = newStream(MemHandle(), 0, kWrite);
    if (!stream) return std::nullopt;
    if (kovCallPlugin([&] { return asset->vtbl->WriteProperties(asset, stream->stream.get()); }) != KOV_OK)
        return std::nullopt;
    stream->stream->Close(stream->stream.get());
    KovMemHandle block = 0;
    uint32_t length = 0;
    if (stream->setup->TakeBlock(stream->setup.get(), &block, &length) != KOV_OK) return std::nullopt;
    Bytes bytes(memData(MemHandle(block)).begin(), memData(MemHandle(block)).begin() + length);
    memFree(MemHandle(block));
    return bytes;
}

}  // namespace loom
