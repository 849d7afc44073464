#pragma once

// The rows of the External Media Browser: one for each link of an icon to a media file, with what the last
// check found, and what the row held before the browser first changed it.

#include <optional>
#include <string>
#include <vector>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "storage/icons/property_tags.h"
#include "storage/references/icon_reference.h"

namespace loom {

enum class LinkState : uint16_t {
    NotFound = 0,
    Unverified = 1,
    Found = 2,           ///< Where it says.
    FoundElsewhere = 3,  ///< Along the search path or in the standard places.
    Silent = 4,          ///< An internet address that gave no answer in time.
};

struct MediaRow {
    IconId icon;
    PropertyTag tag{};
    LinkState state = LinkState::Unverified;
    /// Once the browser has changed the row: the link's expression and dependencies as they were, empty
    /// where there was none, and the icon's references.
    bool saved = false;
    Bytes savedCode;
    Bytes savedDependencies;
    ReferenceList references;
};

/// Every link of the file's icons that are not library links and use external media.
std::vector<MediaRow> mediaRowsOf(IconId root);

/// The link's text as the author reads and types it: the path of a fixed name in the host's form, or "="
/// and the expression.
std::string mediaRowText(const MediaRow& row);
bool mediaRowIsLiteral(const MediaRow& row);

/// Looks for the file, or probes the address within the time.
LinkState mediaRowVerify(const MediaRow& row, uint32_t timeoutMs);
/// The time that a probe of an address may take, of the setting's seconds: none for a negative number, and
/// the longest that a time holds for more seconds than that.
uint32_t mediaProbeTimeoutMs(int32_t seconds);

/// The sort columns; the descending flag is added to them.
enum class MediaColumn : uint16_t { Link = 14, Icon = 15, Title = 16, FileName = 17 };
inline constexpr uint16_t kDescending = 0x8000;
/// Less than zero when `a` comes first. Never zero for two different rows.
int mediaRowCompare(const MediaRow& a, const MediaRow& b, uint16_t key);

/// A literal's text split at its last separator: the folder, with the separator, and the name.
std::pair<std::string, std::string> mediaSplitPath(std::string_view path);
/// The batch changes of a literal path: `*` keeps that part. Nothing when both are `*`.
std::optional<std::string> mediaBatchPath(std::string_view current, std::string_view folder,
                                          std::string_view name);
/// Exactly "*." and three characters.
bool isExtensionPattern(std::string_view name);

}  // namespace loom
