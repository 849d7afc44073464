/*
 * Puts display, interaction and sprite icons on the screen, or brings them up to date if they are
 * there already. `exDisplayIcon` settles transition, layer and sequence number, then takes one of
 * two ways, and both stamp the object's trailer for later erasing. A layer set for a single
 * showing is kept in one shared slot, which is emptied whenever `exDisplayIcon` ends. Expressions
 * evaluated on the way may remove objects, so these are looked up again afterwards.
 */
#include "engine/executors/display_icon.h"

#include <algorithm>

#include "engine/erasing/display_sequence.h"
#include "engine/executors/content_object.h"
#include "engine/executors/sprite_object.h"
#include "engine/executors/video_host.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "engine/transitions/transition_settings.h"
#include "engine/transitions/zoom.h"
#include "platform/base/scope.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// Layers of zero or less go to the background in `exDisplayModeFor`, so a movie is kept at 1 or
// above.
constexpr int kLowestMovieLayer = 1;

struct LayerOverride {
    IconId icon{};
    int layer = 0;
};

// Holds one icon at a time; a null icon means that no override is set.
LayerOverride layerOverride;

int layerToShowIn(IconId icon) {
    const std::optional<int> layer = exLayerOverride(icon);
    return layer ? *layer : exIconLayer(icon);
}

/// A library's icon has no place in the flow, so nothing erases it by sequence.
int sequenceFor(IconId icon, bool keep) {
    if (iconIsWithin(icon, libraryRoot(icon.file()))) return 0;
    // An icon never numbered has 0 here and gets the next number even when its own was to be kept.
    const int own = keep ? exIconLayerSeq(icon) : 0;
    return own != 0 ? own : exNextLayerSeq();
}

bool isSprite(IconId icon) { return iconType(icon) == IconType::Sprite; }

void markAsDisplayed(DisplayObject& object, IconId icon, int sequence) {
    // The object must have a trailer already; this is not checked.
    EngineTrailer& trailer = *exTrailer(object);
    trailer.sequence = sequence;
    trailer.erasable = !iconGetInfo(icon, sel::kPreventErase);
    // The icon as its own mover stands for "moved by nothing else", which `ContentObject::onErase`
    // relies on.
    trailer.lastMover = icon;
}

DisplayObject* createObject(IconId icon, int layer) {
    if (isSprite(icon)) return exSpriteCreate(icon, layer);
    return exContentObjectCreate(icon, layer);
}

/// For an object that is on the screen already.
void showAgain(IconId icon, int sequence, int layer) {
    ContentObject* content = exFindContent(icon);
    if (content) content->refreshTexts();
    const std::optional<Point> position = exPositionByOption(icon);
    // Looked up only now, and the content once more below: refreshing texts and working out the
    // position evaluate expressions, which may have erased the object.
    DisplayObject* object = exFindObject(icon);
    if (!object) return;
    content = exFindContent(icon);

    markAsDisplayed(*object, icon, sequence);
    const bool byValues = position && iconGetInfo(icon, sel::kPositioning) != Positioning::OnScreen;
    motionHost().setGeometryOwner(icon, byValues ? icon : IconId());
    if (exLayerOverride(icon) && !isSprite(icon)) object->setLayer(exDisplayModeFor(icon, layer));
    // An interaction's display stays where the learner has dragged it; a sprite without a position stays
    // where it is.
    if (iconType(icon) != IconType::Interaction || exIsPaused()) {
        if (position) {
            motionHost().moveContent(icon, *position);
        } else if (content) {
            // Without a position of its own, a display that was moved goes back to where it is
            // stored. For a sprite `content` is null, so it is not moved.
            motionHost().moveContent(icon, content->homeCenter());
        }
    }
    if (isSprite(icon)) exSpriteShownAgain(icon);
    exUpdateScreen();
}

bool showAnew(IconId icon, int sequence, int layer, Transition transition) {
    // With no transition to come, earlier changes are shown first and this icon right after.
    // Otherwise both updates are left out, so that the change stays pending for the transition.
    const bool updatesAtOnce = transition == Transition::None && !exIsTransitionKept();
    if (updatesAtOnce) exUpdateScreen();
    exSetTransition(transition, icon);
    if (!createObject(icon, layer)) return false;

    const std::optional<Point> position = exPositionByOption(icon);
    DisplayObject* object = exFindObject(icon);
    if (!object) return false;
    markAsDisplayed(*object, icon, sequence);
    if (position) {
        // Moved before the repaint, so that the object does not appear in its stored place first.
        exContentMove(*object, *position);
        motionHost().setGeometryOwner(icon, icon);
    }
    object->repaint();
    exRaiseEvent(RuntimeEvent::Display, icon);
    exZoom(icon, ObjectNumber::Content, true);
    if (updatesAtOnce) exUpdateScreen();
    return true;
}

}  // namespace

int exDisplayIcon(IconId icon, Flags<DisplayOption> options) {
    // Set up before the first return, so that the override is used up even by an icon that cannot
    // be shown.
    const ScopeExit usedUp([] { layerOverride = {}; });
    if (iconType(icon) != IconType::Display && iconType(icon) != IconType::Interaction && !isSprite(icon)) {
        exSyncPassed(icon);
        return 0;
    }

    const Transition transition = transIconTransition(icon);
    const int layer = layerToShowIn(icon);
    // Settled before the old object may be erased below, so that a kept number is read while the
    // object still stands.
    const int sequence = sequenceFor(icon, options.has(DisplayOption::KeepSequence));
    if (exObjectExists(icon)) {
        exClearTransition();
        if (options.has(DisplayOption::Redisplay) && transition != Transition::None) {
            // Erasing makes the test further down fail, so the icon is shown anew with its
            // transition. Without a transition it stays and is only refreshed.
            exObjectErase(icon);
            exUpdateScreen();
        } else if (options.has(DisplayOption::Restack)) {
            exObjectSetLayer(icon, ObjectNumber::Content, layer, Restack::ForceFront);
        }
    }

    if (exObjectExists(icon)) {
        showAgain(icon, sequence, layer);
    } else if (!showAnew(icon, sequence, layer, transition)) {
        exSyncPassed(icon);
        return 0;
    }
    if (!isSprite(icon)) vdoOverlayRect(icon);
    // Zero does not always mean failure: a library's icon is shown but has no sequence number.
    return sequence;
}

// For an icon on the screen this renews its texts only; layer, place and sequence number stay.
void exDisplayIconAgain(IconId icon) {
    if (!exObjectExists(icon)) {
        exDisplayIcon(icon);
        return;
    }
    exClearTransition();
    if (ContentObject* content = exFindContent(icon)) content->refreshTexts();
}

bool exDisplayObjectShow(IconId icon, int sequence, std::optional<Point> offset) {
    // A sequence of 0 asks for the icon's own number, and an icon without one is stamped first.
    if (sequence == 0 && exIconLayerSeq(icon) == 0) exStampIcon(icon);
    if (sequence == 0) sequence = exIconLayerSeq(icon);
    if (!exObjectExists(icon)) exContentObjectCreate(icon, layerToShowIn(icon));
    ContentObject* content = exFindContent(icon);
    if (!content) return false;

    markAsDisplayed(*content, icon, sequence);
    if (offset) {
        // The old place is invalidated before the move. The offset counts from the present centre,
        // so (100, 80) with (5, -3) becomes (105, 77), and a second call moves it on again.
        content->invalidate();
        exContentMove(*content, rectCenter(content->bounds()) + *offset);
    }
    content->repaint();
    return true;
}

std::optional<Point> exPositionByOption(IconId icon) {
    const Positioning positioning = iconGetInfo(icon, sel::kPositioning);
    if (positioning == Positioning::NoChange) return std::nullopt;
    if (positioning != Positioning::OnScreen) return motionHost().positionByValues(icon, positioning);
    // One coordinate is enough: with only an initial x of 40 the place is (40, 0).
    if (!iconPropHas(icon, PropertyTag::InitialX) && !iconPropHas(icon, PropertyTag::InitialY))
        return std::nullopt;
    return Point{exEvalIconInt(icon, PropertyTag::InitialX, 0),
                 exEvalIconInt(icon, PropertyTag::InitialY, 0)};
}

int exLayerClamp(IconId icon, int32_t layer) {
    // The result fits 16 bits: 40000 becomes 32767, and -5 stays -5 except for a movie, where it
    // becomes 1.
    return std::clamp(layer, iconType(icon) == IconType::Movie ? kLowestMovieLayer : INT16_MIN, INT16_MAX);
}

int exIconLayer(IconId icon, PropertyTag tag) { return exLayerClamp(icon, exEvalIconInt(icon, tag, 0)); }

// Replaces an override set for another icon. It lasts for the next `exDisplayIcon` only, even if
// that shows a different icon.
void exSetIconLayer(IconId icon, int32_t layer) { layerOverride = {icon, exLayerClamp(icon, layer)}; }

void exDropLayerOverride() { layerOverride = {}; }

std::optional<int> exLayerOverride(IconId icon) {
    // The check for a null icon is needed because the empty slot holds one too and would otherwise
    // match with layer 0.
    return icon && layerOverride.icon == icon ? std::optional(layerOverride.layer) : std::nullopt;
}

ScreenLayer exDisplayModeFor(IconId icon, int layer) {
    // Goes before the layer number, which then has no say: otherwise 1 gives the middle and 0 the
    // background.
    if (iconGetInfo(icon, sel::kDirectToScreen)) return ScreenLayer::Top;
    return layer > 0 ? ScreenLayer::Middle : ScreenLayer::Background;
}

}  // namespace loom
