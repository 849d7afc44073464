#include "components/services/media_formats.h"

#include <map>

#include "components/services/viewer_service.h"
#include "core/text/strings.h"
#include "platform/base/enums.h"
#include "platform/text/code_page.h"
#include "platform/windows/clipboard.h"

namespace loom {
namespace {

struct StandardFormat {
    std::string_view name;
    ClipboardFormat clipboard;
    std::string_view extension;
};

constexpr StandardFormat kStandard[] = {
    {kFormatBitmap, ClipboardFormat::Bitmap, "BMP"},
    {kFormatDib, ClipboardFormat::Dib, "BMP"},
    {kFormatMetafilePicture, ClipboardFormat::MetafilePicture, "WMF"},
};

/// Formats that have no clipboard number of their own, but a known extension.
constexpr std::pair<std::string_view, std::string_view> kExtensions[] = {
    {kFormatBmp, "BMP"}, {kFormatSound, "WAV"}, {kFormatRichText, "RTF"}};

struct FormatState {
    std::map<uint16_t, std::string> registered;
} formats;

const StandardFormat* standardFormat(std::string_view name) {
    for (const StandardFormat& format : kStandard) {
        if (format.name == name) return &format;
    }
    return nullptr;
}

}  // namespace

std::optional<uint16_t> mediaFormatId(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (const StandardFormat* format = standardFormat(name)) return raw(format->clipboard);
    const uint16_t id = raw(registerClipboardFormat(name));
    formats.registered.emplace(id, std::string(name));
    return id;
}

std::optional<std::string> mediaFormatName(uint16_t id) {
    for (const StandardFormat& format : kStandard) {
        if (raw(format.clipboard) == id) return std::string(format.name);
    }
    const auto found = formats.registered.find(id);
    if (found == formats.registered.end()) return std::nullopt;
    return found->second;
}

std::string mediaFormatExtension(std::string_view name) {
    if (const StandardFormat* format = standardFormat(name)) return std::string(format->extension);
    for (const auto& [format, extension] : kExtensions) {
        if (format == name) return std::string(extension);
    }
    // A plug-in's format is known by the name of one of the viewer's readers.
    for (const ViewerReader& reader : viewerReaders()) {
        if (strEqualNoCase(reader.format, name))
            return textToUpper(reader.extensions.substr(0, reader.extensions.find(';')));
    }
    return {};
}

void mediaFormatsReset() { formats = {}; }

}  // namespace loom
