// Writing selected icons into a clip file. The course is left as it is.
#pragma once

#include <set>

#include "core/containers/id_set.h"
#include "mapwin/clipboard/clip_file.h"

namespace loom {

/// The selected icons of one map or library window.
struct ClipSelection {
    ClipSelection(IconId map, const IdSet& numbers);

    IconId map;
    std::set<IconId> selected;
    /// Those that are not attached to another selected one, in flow order.
    std::vector<IconId> topIcons;
};

enum class ClipPurpose : uint8_t {
    Copy,   ///< Of a selected icon's branch, only the selected icons come along.
    Cut,    ///< All of it does, since none of it can stay.
    Clear,  ///< The same, but it is only for Undo, which finds the text styles still in the file.
};

struct WrittenClip {
    ClipTables tables;
    /// The icons that the written ones refer to, but that stay behind.
    std::set<uint16_t> outsideTargets;
};

Result<WrittenClip> iconClipWrite(const ClipSelection& selection, ClipPurpose purpose, const FileRef& target);

}  // namespace loom
