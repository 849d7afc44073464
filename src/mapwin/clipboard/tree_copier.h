// Copying icons, with the icons in them, from one file into another.
#pragma once

#include <functional>
#include <vector>

#include "mapwin/map/place.h"
#include "storage/icons/icon_copy.h"

namespace loom {

struct CopiedIcon {
    IconId original;
    IconId copy;
};

/// The copies keep their references as they are. After a failure `discard` takes all of them away again.
class TreeCopier {
public:
    explicit TreeCopier(Flags<IconCopy> what) : what_(what) {}

    /// Which icons come along with their parent.
    std::function<bool(IconId)> takesChild = [](IconId) { return true; };
    /// The number that a copy should have, if that is free; 0 for any.
    std::function<uint16_t(IconId)> wantedNumber = [](IconId) { return 0; };

    Result<IconId> copyTree(IconId original, const MapPlace& place);

    /// Each after its parent.
    const std::vector<CopiedIcon>& copies() const { return copies_; }
    void discard();

private:
    /// Links the copy after `sibling`, or without one at `place`.
    Result<IconId> copyOne(IconId original, const MapPlace& place, IconId sibling);
    Error copyChildren(CopiedIcon parent);

    Flags<IconCopy> what_;
    std::vector<CopiedIcon> copies_;
};

/// Unlinks and deletes an icon without children, and gives up its use of a library link.
void iconDeleteWithLink(IconId icon);

/// Takes what the icons refer to off the lists of back-references, or enters it there. Much faster than
/// doing so icon by icon, when many use the same variable or style.
bool bkrefRemoveIcons(std::span<const IconId> icons);
bool bkrefAddIcons(std::span<const IconId> icons);

}  // namespace loom
