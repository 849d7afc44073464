/*
 * Takes an icon's content off the screen and shows it again later at its former place in the
 * stacking. The constructor notes layer, sequence and the nearest staying object in front of each
 * piece, then erases it. `putBack` goes through these notes and shows whatever the icons hold by
 * then, which may be more or less than before.
 */
#include "displayedit/session/lifted_content.h"

#include "engine/executors/content_object.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/screen_update.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// For a library's icon, the linked icon at which the run has stopped, if it has.
IconId shownIconFor(IconId edited) {
    return libLinkedIcon(exCurrentIcon()) == edited ? exCurrentIcon() : edited;
}

// What is on the screen wins over the stored position.
std::optional<Point> placeOf(IconId icon) {
    if (const ContentObject* content = exFindContent(icon)) return content->pictureRect().topLeft();
    return iconPropGetPoint(icon, PropertyTag::DisplayPosition);
}

/// False for an icon without content.
bool show(IconId icon, int sequence) {
    return rmRecordSize(libResolvedIconMedia(icon)) > 0 && exDisplayObjectShow(icon, sequence);
}

/// An interaction that gets its first display in the middle of a run has its buttons on the screen already.
void putBehindControls(IconId icon) {
    const DisplayObject* content = exFindObject(icon);
    const DisplayObject* backmost = content;
    // The objects come from front to back, so the last match is the one farthest back. The content
    // must be on the screen here; `putBack` sees to that by calling this only after `show` has
    // succeeded.
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        const bool belongs = trailer.icon == icon || iconParent(trailer.icon) == icon;
        if (belongs && trailer.layer == exTrailer(*content)->layer) backmost = &object;
    });
    dispListRestack(screenList(), content->id(), backmost->id());
}

}  // namespace

// The place is read before the body runs, because the body erases the object it is read from.
LiftedContent::LiftedContent(IconId icon) : icon_(icon), place_(placeOf(icon)) {
    exClearTransition();
    DisplayObjectId follower = DisplayObjectId::None;
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        const bool showsIcon = trailer.icon == icon || libLinkedIcon(trailer.icon) == icon;
        if (trailer.number != ObjectNumber::Content || !showsIcon) {
            // Only objects that stay become followers, so several lifted ones in a row share the
            // same one.
            follower = object.id();
            return;
        }
        lifted_.push_back({trailer.icon, trailer.layer, trailer.sequence, follower});
        exObjectErase(object);
    });
}

void LiftedContent::putBack() const {
    exClearTransition();
    // A dialog may have shown the former picture meanwhile.
    exObjectErase(icon_);
    exEraseObjectsOfLink(icon_);
    // Each object goes directly behind its follower, so the rearmost must come first. With
    // follower F and lifted A, B from the front, B gives F B, and then A gives F A B.
    for (auto lifted = lifted_.rbegin(); lifted != lifted_.rend(); ++lifted) {
        if (!show(lifted->icon, lifted->sequence)) continue;
        exObjectSetLayer(lifted->icon, ObjectNumber::Content, lifted->layer, Restack::ForceFront);
        DisplayObject* content = exFindObject(lifted->icon);
        content->setLayer(exDisplayModeFor(lifted->icon, lifted->layer));
        const DisplayObject* follower = exFindObjectById(lifted->follower);
        // A follower in another layer means that nothing stayed in front within this one, and the
        // front position just given is right.
        if (follower && exTrailer(*follower)->layer == lifted->layer)
            dispListRestack(screenList(), content->id(), follower->id());
    }
    const IconId shown = shownIconFor(icon_);
    // Handles an icon that the loop has not shown, such as one whose first display was made in
    // this session. Icons inside the library itself stay off the screen.
    if (iconIsWithin(shown, libraryRoot(shown.file())) || exObjectExists(shown) || !show(shown, 0)) return;
    putBehindControls(shown);
}

}  // namespace loom
