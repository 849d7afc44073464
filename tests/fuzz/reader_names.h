#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/services/viewer_component.h"
#include "components/services/viewer_service.h"

namespace loom {

/// The names under which a file comes: `base` without an extension, and with one of each extension that
/// one of the program's readers or of the plug-in viewer readers lists.
inline std::vector<std::string> fuzzReaderFileNames(std::string_view base) {
    std::vector<std::string> names{std::string(base)};
    const auto add = [&](std::string_view extensions) {
        std::string_view extension = extensions.substr(0, extensions.find(';'));
        if (extension.starts_with('.')) extension.remove_prefix(1);
        if (!extension.empty()) names.push_back(std::string(base) + "." + std::string(extension));
    };
    for (const ViewerReader& reader : viewerReaders()) add(reader.extensions);
    if (const Result<std::vector<ViewerListing>> plugins = viewerListReaders()) {
        for (const ViewerListing& plugin : *plugins) add(plugin.fileExts);
    }
    return names;
}

}  // namespace loom
