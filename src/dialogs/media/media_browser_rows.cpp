/*
 * Collects the links to external media under an icon, checks and compares them, and works out new
 * paths for batch changes. A row names a link by icon and tag and doesn't hold its text, so the
 * text and path are read from the icon each time they are needed. The check returns a state that
 * the caller puts in the row, and comparing by the Link column relies on it.
 */
#include "dialogs/media/media_browser_rows.h"

#include <algorithm>
#include <limits>

#include "components/media/linked_media_tags.h"
#include "components/media/media_link.h"
#include "components/media/media_ref.h"
#include "components/services/url_fetch.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "platform/system/clock.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

constexpr std::string_view kWildcard = "*";
constexpr std::string_view kSeparators = "/:\\";
constexpr size_t kExtensionPatternSize = 5;

// Reduces a comparison to -1, 0 or 1, which can be negated without overflow for a descending sort.
int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

std::vector<MediaRow> mediaRowsOf(IconId root) {
    std::vector<MediaRow> rows;
    for (const IconId icon : iconSubtree(root)) {
        if (iconLinkIndex(icon) || !iconPropHas(icon, PropertyTag::MediaLinked)) continue;
        // An icon gives one row for each of its linked tags, so the same icon can appear several
        // times.
        for (const PropertyTag tag : mediaLinkedFileTags(icon)) rows.push_back({.icon = icon, .tag = tag});
    }
    return rows;
}

bool mediaRowIsLiteral(const MediaRow& row) {
    const MediaLink link(row.icon, row.tag);
    // A row without a stored link counts as literal, so a link that was emptied is edited as a
    // file path.
    return !link.exists() || link.isFixedName();
}

std::string mediaRowText(const MediaRow& row) { return MediaLink(row.icon, row.tag).shownText(); }

uint32_t mediaProbeTimeoutMs(int32_t seconds) {
    // The product is made in 64 bits, as it can pass the 32-bit limit: 5 seconds give 5000, while
    // 5,000,000 seconds would give 5,000,000,000 and are held at 4,294,967,295.
    const int64_t ms = int64_t(std::max(seconds, 0)) * kMillisecondsPerSecond;
    return uint32_t(std::min<int64_t>(ms, std::numeric_limits<uint32_t>::max()));
}

LinkState mediaRowVerify(const MediaRow& row, uint32_t timeoutMs) {
    const MediaLink link(row.icon, row.tag);
    const std::optional<std::string> path = link.pathText();
    // A link without a path, such as an expression that gives none, is reported as not found
    // before a probe or a disk search is tried.
    if (!path || path->empty()) return LinkState::NotFound;
    if (link.isUrl()) {
        const Probed probed = inetProbe(*path, timeoutMs);
        if (probed.answer == ProbeAnswer::Answers) return LinkState::Found;
        return probed.answer == ProbeAnswer::Silent ? LinkState::Silent : LinkState::NotFound;
    }
    FileRef file = fileRefFromPath(*path);
    fileRefResolveAgainstDefault(file);
    if (fsExists(file)) return LinkState::Found;
    // Where the piece finds it when it runs: along its search path, in its folder and the standard places.
    return fileLocate(file) ? LinkState::FoundElsewhere : LinkState::NotFound;
}

int mediaRowCompare(const MediaRow& a, const MediaRow& b, uint16_t key) {
    const auto column = MediaColumn(key & ~kDescending);
    int order = 0;
    switch (column) {
    // States sort by their numbers, so ascending order puts links that were not found first.
    case MediaColumn::Link: order = sign(int(a.state) - int(b.state)); break;
    case MediaColumn::Icon: order = sign(int(iconType(a.icon)) - int(iconType(b.icon))); break;
    case MediaColumn::FileName: order = sign(strCompareNoCase(mediaRowText(a), mediaRowText(b))); break;
    case MediaColumn::Title: break;
    }
    // Ties in the chosen column fall through to title, icon type, icon number and tag. The Title
    // column has no case of its own and starts here.
    if (order == 0) order = sign(strCompareNoCase(titleGet(a.icon), titleGet(b.icon)));
    if (order == 0 && column != MediaColumn::Icon)
        order = sign(int(iconType(a.icon)) - int(iconType(b.icon)));
    if (order == 0) order = sign(int(a.icon.number()) - int(b.icon.number()));
    // Two links of one icon go by their tags, so that the order holds whichever way it is asked.
    if (order == 0) order = sign(int(a.tag) - int(b.tag));
    // The flag turns the whole order round, tie-breaks included, so descending is the exact
    // reverse of ascending.
    return key & kDescending ? -order : order;
}

// The two parts always join up to the original path. "Art/a.png" gives "Art/" and "a.png",
// "C:a.png" gives "C:" and "a.png", and a bare name gets an empty folder.
std::pair<std::string, std::string> mediaSplitPath(std::string_view path) {
    const size_t separator = path.find_last_of(kSeparators);
    if (separator == std::string_view::npos) return {"", std::string(path)};
    return {std::string(path.substr(0, separator + 1)), std::string(path.substr(separator + 1))};
}

bool isExtensionPattern(std::string_view name) {
    return name.size() == kExtensionPatternSize && name.starts_with("*.");
}

std::optional<std::string> mediaBatchPath(std::string_view current, std::string_view folder,
                                          std::string_view name) {
    if (folder == kWildcard && name == kWildcard) return std::nullopt;
    const auto [ownFolder, ownName] = mediaSplitPath(current);
    if (isExtensionPattern(name)) {
        // The row keeps its folder and its name, and only the extension changes.
        const std::string_view extension = name.substr(2);
        const size_t dot = ownName.rfind('.');
        // Just the last dot counts: with "*.png", "old.name.bmp" becomes "old.name.png", and
        // "photo", which has no dot, becomes "photo.png".
        const std::string base = dot == std::string::npos ? ownName : ownName.substr(0, dot);
        return ownFolder + base + '.' + std::string(extension);
    }
    // The folder must already end in a separator here, which applyFields() sees to: "New/" and a
    // row at "Art/a.png" give "New/a.png".
    if (name == kWildcard) return std::string(folder) + ownName;
    // What remains is a new name for a folder of "*"; applyFields() handles a plain folder with a
    // plain name without coming here.
    return ownFolder + std::string(name);
}

}  // namespace loom
