// What a response gets when it is attached, copied or given another type.

#include "buttons/built_in_buttons.h"
#include "buttons/button_links.h"
#include "engine/executors/media_sync.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/run/module_table.h"
#include "engine/tracking/stored_expression.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/references/reference_update.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

using enum PropertyTag;

/// What means something to one type only. "Active If" and the hot key may outlast a change of type.
constexpr PropertyTag kPropertiesOfType[] = {TitleExpression,
                                             ResponseTimeLimit,
                                             MaxTries,
                                             MatchAtLeast,
                                             AreaX,
                                             AreaY,
                                             AreaWidth,
                                             AreaHeight,
                                             HotObjects,
                                             TargetObjects,
                                             EventNamedSenders,
                                             EventSpriteSenders,
                                             SyncPosition,
                                             SyncTime};

/// A new "Position" branch is entered as soon as its medium plays.
constexpr std::string_view kDefaultSyncPosition = "0";

/// With its dependency list. The null id stands for an icon that lacks it.
bool copyProperty(IconId from, IconId to, PropertyTag tag) {
    // If the expression itself cannot be written, its dependency list is not touched, so the two
    // do not come from different icons.
    if (failed(iconPropSet(to, tag, iconPropView(from, tag)))) return false;
    return !isExpressionTag(tag) || copyProperty(from, to, dependencyTagOf(tag));
}

// Deleting is copying from the null icon, so an expression loses its dependency list by the same
// route.
bool deleteProperty(IconId icon, PropertyTag tag) { return copyProperty({}, icon, tag); }

// Stops at the first property that fails; those after it in the list keep what they had.
bool copyPropertiesOfType(IconId from, IconId to) {
    return std::ranges::all_of(kPropertiesOfType,
                               [=](PropertyTag tag) { return copyProperty(from, to, tag); });
}

// Called before the attach data or the kind is overwritten, while the response still has the
// cursor and button that are to be let go.
void releaseCursorAndButton(IconId response) {
    cursClearIconCursor(response);
    buttonUnlinkIcon(response);
}

// The attach data is taken over whole, but the cursor and the button go through their own copy
// functions afterwards. For a Text Entry the expression flag is worked out again from the
// response's own title, because the flag that came with the data belongs to the model's.
bool copyOptions(IconId model, IconId response) {
    releaseCursorAndButton(response);
    iconSetAttachData(response, iconGetAttachData(model));
    if (iconAttachKind(response) == AttachKind::TextEntry)
        titleUpdateExpressionFlag(response, iconGetTitle(response));
    return cursCopyForIcon(model, response) && buttonCopyIconButton(model, response);
}

/// A response that had an area keeps its place, which a Button fits to its button.
void giveNewArea(IconId response, const Rect& former = {}) {
    const AttachKind type = iconAttachKind(response);
    if (!attachKindHasArea(type)) return;
    // A Hot Object is where its object is, so its rectangle is emptied. For other types an empty
    // `former` lets exButtonFitArea pick the place and the size, while a filled one keeps what it
    // can.
    iconSetResponseRect(response, type == AttachKind::HotObject ? Rect() : former);
    if (type != AttachKind::HotObject) exButtonFitArea(response, type == AttachKind::Button);
}

void deletePropertiesFor(IconId response, AttachKind type) {
    using enum AttachKind;
    // Declared ahead of the deletions so that its lifetime spans all of them.
    const ReferenceUpdate references(response);
    // The second set contains the first. A Text Entry therefore loses both "Active If" and the hot
    // key, a Keypress loses only the hot key, and a Button keeps both.
    const bool isAlwaysActive = type == Conditional || type == TextEntry || type == TriesLimit;
    const bool hasNoKey = isAlwaysActive || type == TargetArea || type == Keypress || type == TimeLimit;
    copyPropertiesOfType({}, response);
    if (isAlwaysActive) deleteProperty(response, ActiveIf);
    if (hasNoKey) deleteProperty(response, HotKey);
}

// Runs after the new kind is set and the old type's properties are gone. It writes only what the
// new type needs, so other options carry over from the former type.
void setDefaultsOfType(IconId response, AttachKind type, const Rect& formerArea) {
    if (!respCanBePerpetual(type)) {
        iconSetInfo(response, sel::kPerpetual, false);
        // Return is not left on a response that cannot be perpetual; it becomes Try Again, and any
        // other branching stays.
        if (iconGetInfo(response, sel::kResponseBranching) == ResponseBranching::Return) {
            iconSetInfo(response, sel::kResponseBranching, ResponseBranching::TryAgain);
        }
    }
    if (type == AttachKind::Conditional && respIsPerpetual(response)) {
        iconSetInfo(response, sel::kAutoMatch, AutoMatch::OnFalseToTrue);
    } else if (type == AttachKind::TextEntry) {
        for (const IconFlag option : {sel::kIgnoreCapitalization, sel::kIgnorePunctuation,
                                      sel::kIgnoreExtraWords, sel::kIgnoreWordOrder}) {
            iconSetInfo(response, option, true);
        }
        titleUpdateExpressionFlag(response, iconGetTitle(response));
    } else if (type == AttachKind::Button) {
        iconSetInfo(response, sel::kButtonShownWhenInactive, true);
        buttonAssignToIcon(response, builtInButtonId(kNewCourseButton, response.file()));
    }
    // Has to come last: a Button's area is fitted to its button, which is assigned just above.
    giveNewArea(response, formerArea);
}

// An interaction in a Framework's entry list gets perpetual responses that return; elsewhere a new
// response has neither setting. Both are written before ansSetResponseType, which leaves them
// alone because a Button can be perpetual.
void initNewResponse(IconId response) {
    const IconId interaction = iconParent(response);
    const IconId around = iconParent(interaction);
    const bool navigates =
        iconType(around) == IconType::Framework && iconIsInList(around, interaction, ChildList::Entry);
    iconSetAttachKind(response, AttachKind::Button);  // without one it has no room for options
    iconSetInfo(response, sel::kAttachedEraseWhen, EraseWhen::AfterNextEntry);
    if (navigates) {
        iconSetInfo(response, sel::kPerpetual, true);
        iconSetInfo(response, sel::kResponseBranching, ResponseBranching::Return);
    }
    ansSetResponseType(response, AttachKind::Button);
}

void initMediaBranch(IconId branch, IconId model) {
    const IconId media = iconParent(branch);
    const auto timing = iconType(media) == IconType::Sound ? sel::kSoundConcurrency : sel::kMovieConcurrency;
    // A medium that has a branch does not stay perpetual; it is set to run concurrently instead.
    // This is done with or without a model.
    if (iconGetInfo(media, timing) == Concurrency::Perpetual)
        iconSetInfo(media, timing, Concurrency::Concurrent);
    if (model) {
        ansCopyResponse(model, branch);
        return;
    }
    // The kind comes first, as the options after it need the room that it brings. The outcome is a
    // Conditional that matches when its condition turns from false to true, with the sync prefix
    // followed by "0" as its expression.
    iconSetAttachKind(branch, AttachKind::Conditional);
    iconSetInfo(branch, sel::kAttachedEraseWhen, EraseWhen::AfterNextEntry);
    iconSetInfo(branch, sel::kAutoMatch, AutoMatch::OnFalseToTrue);
    iconSetInfo(branch, sel::kSyncType, SyncType::Position);
    // The author can still write a condition if this one finds no room.
    static_cast<void>(exStoreExpression(
        branch, SyncPosition, std::string(kSyncPositionPrefix) + std::string(kDefaultSyncPosition)));
}

}  // namespace

// setDefaultsOfType relies on this to clear the perpetual flag when a response changes to one of
// these four types.
bool respCanBePerpetual(AttachKind type) {
    using enum AttachKind;
    return type != TextEntry && type != Keypress && type != TimeLimit && type != TriesLimit;
}

void ansSetResponseType(IconId response, AttachKind type) {
    // Read before anything is changed, so that a Hot Spot turned into a Target Area, for example,
    // stays where it was.
    const Rect formerArea = iconGetResponseRect(response);
    releaseCursorAndButton(response);
    iconSetAttachKind(response, type);
    deletePropertiesFor(response, type);
    setDefaultsOfType(response, type, formerArea);
    // Sent last, when kind, options and area agree: respFollowEdit answers this kind of change by
    // setting the response up again from what is stored.
    exBroadcastEvent({.kind = AuthoringChange::Kind::OptionsChanged, .icon = response});
}

// False means either that the parent is a Framework, where nothing is done, or that a response
// without a model was made under an Interaction and got the Button defaults. Every other way gives
// true, also when copying from the model failed.
bool ansInitResponse(IconId response, IconId model) {
    const IconType parent = iconType(iconParent(response));
    if (parent == IconType::Framework) return false;
    // An icon whose kind already suits its parent keeps all its options, even if a model is given.
    if (ansKindFitsParent(response)) return true;
    releaseCursorAndButton(response);
    iconSetAttachData(response, {});
    if (parent == IconType::Movie || parent == IconType::Sound) {
        initMediaBranch(response, model);
    } else if (model) {
        copyOptions(model, response);
        // Only the options came from the model. Passing no former area drops the copied rectangle,
        // so the new response is not laid over the model.
        giveNewArea(response);
    } else if (parent == IconType::Decision) {
        iconSetAttachKind(response, AttachKind::DecisionPath);
    } else if (parent == IconType::Interaction) {
        initNewResponse(response);
        return false;
    }
    return true;
}

// Copies options, then the type's properties, then "Active If" and the hot key, and stops at the
// first failure. After false the response may hold part of the model's settings.
bool ansCopyResponse(IconId model, IconId response) {
    const ReferenceUpdate references(response);
    return copyOptions(model, response) && copyPropertiesOfType(model, response) &&
           copyProperty(model, response, ActiveIf) && copyProperty(model, response, HotKey);
}

// Leaves the response without a kind's options or properties. With `alsoKey` false the hot key
// survives, and the result does not depend on it.
bool ansClearResponse(IconId response, bool alsoKey) {
    const ReferenceUpdate references(response);
    releaseCursorAndButton(response);
    iconSetAttachData(response, {});
    return copyPropertiesOfType({}, response) && deleteProperty(response, ActiveIf) &&
           (!alsoKey || deleteProperty(response, HotKey));
}

}  // namespace loom
