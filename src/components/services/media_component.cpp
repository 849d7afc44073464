#include "components/services/media_component.h"

#include <courseloom/plugin.h>

#include <cstring>

#include "components/host/host_classes.h"
#include "components/services/media_formats.h"

namespace loom {
namespace {

KOV_GUID(IID_KovMediaFormats, 0x0DC991D2, 0xCA88, 0x11CF, 0xAD, 0x29, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);

constexpr size_t kMostNameBytes = 256;
constexpr size_t kMostExtensionBytes = 32;

KOV_INTERFACE(KovMediaFormats);
struct KovMediaFormatsVtbl {
    KOV_UNKNOWN_SLOTS(KovMediaFormats);
    KovResult (*FormatId)(KovMediaFormats* self, const char* name, uint16_t* out);
    KovResult (*FormatName)(KovMediaFormats* self, uint16_t id, char* buffer, int32_t size);
    KovResult (*FormatExtension)(KovMediaFormats* self, const char* name, char* buffer, int32_t size);
};

struct MediaFields {};

/// Copies the text with its NUL, cut to the buffer and to `most` bytes.
KovResult copyOut(const std::string& text, char* buffer, int32_t size, size_t most) {
    if (!buffer || size <= 0) return KOV_E_BAD_ARGUMENT;
    const size_t room = std::min(size_t(size), most) - 1;
    const size_t length = std::min(text.size(), room);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return KOV_OK;
}

KovResult formatId(KovMediaFormats*, const char* name, uint16_t* out) noexcept {
    if (!name || !out) return KOV_E_BAD_ARGUMENT;
    const std::optional<uint16_t> id = mediaFormatId(name);
    *out = id.value_or(0);
    return id ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult formatName(KovMediaFormats*, uint16_t id, char* buffer, int32_t size) noexcept {
    const std::optional<std::string> name = mediaFormatName(id);
    if (!name) return KOV_E_NOT_FOUND;
    return copyOut(*name, buffer, size, kMostNameBytes);
}

KovResult formatExtension(KovMediaFormats*, const char* name, char* buffer, int32_t size) noexcept {
    const std::string extension = name ? mediaFormatExtension(name) : std::string();
    if (extension.empty()) return KOV_E_NOT_FOUND;
    return copyOut(extension, buffer, size, kMostExtensionBytes);
}

constexpr KovMediaFormatsVtbl kFormatMethods = {KOV_HOST_UNKNOWN(KovMediaFormats), formatId, formatName,
                                                formatExtension};
constexpr HostInterface kMediaInterfaces[] = {{&IID_KovMediaFormats, makeHostInterface<kFormatMethods>}};

const HostClass& mediaServicesClass() {
    static const HostClass hostClass{&CLSID_KovMediaServices, HostFieldsOf<MediaFields>::size,
                                     HostFieldsOf<MediaFields>::init, HostFieldsOf<MediaFields>::term,
                                     kMediaInterfaces};
    return hostClass;
}

}  // namespace

Error mediaServicesRegister() { return kovAddBuiltinClass(mediaServicesClass()); }

}  // namespace loom
