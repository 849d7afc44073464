/*
 * Keeps data under format identifiers in an object that plug-ins can query. Objects are made
 * through the class identifier, so mediaDataRegister has to run before mediaNewData. The method
 * table gives out the number of formats and a description of each, not their bytes; the program
 * reaches the list itself through mediaDataFormats and works on it with mediaDataPut and
 * mediaDataFind. Two further functions turn paths into a dragged-files block and back.
 */
#include "components/services/media_data.h"

#include <algorithm>

#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

struct DataFields {
    std::vector<MediaFormatData> formats;
};

int32_t formatCount(KovDataObject* self) noexcept {
    return int32_t(hostFields<DataFields>(self).formats.size());
}

KovResult formatAt(KovDataObject* self, int32_t n, KovFormatDesc* out) noexcept {
    const std::vector<MediaFormatData>& formats = hostFields<DataFields>(self).formats;
    if (!out) return KOV_E_BAD_ARGUMENT;
    // With two formats, 0 and 1 are answered, while -1 and 2 give KOV_E_NO_SUCH_KEY.
    if (n < 0 || size_t(n) >= formats.size()) return KOV_E_NO_SUCH_KEY;
    const KovFormatDesc desc{.format = formats[size_t(n)].format,
                             .targetDevice = nullptr,
                             .aspect = KOV_FORMAT_ASPECT_CONTENT,
                             .index = KOV_FORMAT_INDEX_ALL,
                             .media = KOV_FORMAT_MEDIA_ANY};
    // The plug-in's descriptor is written without trusting its address.
    return writeModuleOut(out, desc) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

constexpr KovDataObjectVtbl kDataMethods = {KOV_HOST_UNKNOWN(KovDataObject), formatCount, formatAt};
constexpr HostInterface kDataInterfaces[] = {{&IID_KovDataObject, makeHostInterface<kDataMethods>}};

const HostClass& dataClass() {
    static const HostClass hostClass = hostClassOf<DataFields>(&CLSID_KovDataObject, kDataInterfaces);
    return hostClass;
}

}  // namespace

Error mediaDataRegister() { return kovAddBuiltinClass(dataClass()); }

KovPtr<KovDataObject> mediaNewData() {
    return kovMake<KovDataObject>(CLSID_KovDataObject, IID_KovDataObject);
}

std::vector<MediaFormatData>* mediaDataFormats(KovDataObject* data) {
    // What a plug-in hands in may be any object, or lead nowhere readable; only ours have our methods.
    const void* methods = nullptr;
    if (!data || !readModuleBytes(&static_cast<const InterfaceObject*>(static_cast<void*>(data))->methods,
                                  &methods, sizeof methods))
        return nullptr;
    // Without this test, hostFields would take a foreign object's memory for DataFields.
    if (methods != &kDataMethods) return nullptr;
    return &hostFields<DataFields>(data).formats;
}

// Replacing in place keeps one entry for each format, so a find by format has a single match.
void mediaDataPut(std::vector<MediaFormatData>& formats, uint16_t format, Bytes bytes) {
    const auto at = std::ranges::find(formats, format, &MediaFormatData::format);
    if (at != formats.end()) {
        at->bytes = std::move(bytes);
    } else {
        formats.push_back({format, std::move(bytes)});
    }
}

// The result points into the list, so a later mediaDataPut that adds a format may leave it
// dangling.
const Bytes* mediaDataFind(const std::vector<MediaFormatData>& formats, uint16_t format) {
    const auto at = std::ranges::find(formats, format, &MediaFormatData::format);
    return at == formats.end() ? nullptr : &at->bytes;
}

// "A" and "BC" become A, 0, B, C, 0, 0, and no paths a single 0. Paths must not be empty, since an
// empty one reads back as the end of the list.
Bytes mediaDraggedFilesBlock(const std::vector<std::string>& paths) {
    Bytes block;
    for (const std::string& path : paths) {
        block.insert(block.end(), path.begin(), path.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

std::optional<std::vector<std::string>> mediaDraggedFiles(const Bytes& block) {
    std::vector<std::string> paths;
    auto at = block.begin();
    while (at != block.end() && *at != 0) {
        const auto end = std::find(at, block.end(), uint8_t(0));
        // An unended path refuses the whole block, also the paths already read.
        if (end == block.end()) return std::nullopt;
        paths.emplace_back(at, end);
        at = end + 1;
    }
    // The closing NUL is missing, as in A, 0. A lone 0 passes and gives an empty list.
    if (at == block.end()) return std::nullopt;
    return paths;
}

}  // namespace loom
