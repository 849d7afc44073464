#include "components/services/media_formats.h"

#include <map>

#include "components/services/viewer_component.h"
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

constexpr char kExtensionSeparator = ';';

/// The first of a list of extensions, without its dot, as the other formats give theirs.
std::string firstExtension(std::string_view extensions) {
    std::string_view first = strTrim(extensions.substr(0, extensions.find(kExtensionSeparator)));
    if (first.starts_with('.')) first.remove_prefix(1);
    return textToUpper(first);
}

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
    const ClipboardFormat format = registerClipboardFormat(name);
    if (format == ClipboardFormat::None) return std::nullopt;
    formats.registered.emplace(raw(format), std::string(name));
    return raw(format);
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
    // A reader's format is known by the name of one of the program's readers, a plug-in's by the files that
    // the started viewer's reader of it reads.
    for (const ViewerReader& reader : viewerReaders()) {
        if (strEqualNoCase(reader.format, name)) return firstExtension(reader.extensions);
    }
    if (const std::optional<ViewerListing> reader = viewerPluginReaderOf(name))
        return firstExtension(reader->fileExts);
    return {};
}

void mediaFormatsReset() { formats = {}; }

}  // namespace loom
