/*
 * Gives responses, decision paths and media branches the options their parent calls for, and
 * copies or clears those options. Plain options travel together as attach data, while expressions,
 * areas and object lists are separate properties walked through one table. Copying and clearing
 * share `copyProperty`, which a clear calls with the null model. Cursors and buttons have hosts
 * that track their use, so these are told whenever attach data is copied or cleared as a whole.
 */
#include "engine/responses/response_options.h"

#include <algorithm>

#include "engine/tracking/stored_expression.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/references/reference_update.h"

namespace loom {
namespace {

constexpr uint16_t kStandardPushButton = 6;
constexpr std::string_view kFirstSyncCondition = "MediaPosition@(IconParent(IconID)) > 0";

// Both copying and clearing go by this table: a property left out would be lost by a copy and
// survive a clear. The dependencies of expressions need no entry, since `copyProperty` takes them
// along.
constexpr PropertyTag kResponseProperties[] = {
    PropertyTag::TitleExpression,
    PropertyTag::ResponseTimeLimit,
    PropertyTag::MaxTries,
    PropertyTag::ActiveIf,
    PropertyTag::HotKey,
    PropertyTag::MatchAtLeast,
    PropertyTag::AreaX,
    PropertyTag::AreaY,
    PropertyTag::AreaWidth,
    PropertyTag::AreaHeight,
    PropertyTag::HotObjects,
    PropertyTag::TargetObjects,
    PropertyTag::EventNamedSenders,
    PropertyTag::EventSpriteSenders,
    PropertyTag::SyncPosition,
    PropertyTag::SyncTime,
};

/// With the dependencies of an expression. The null model has no properties, so they are deleted.
bool copyProperty(IconId model, IconId response, PropertyTag tag) {
    if (failed(iconPropSet(response, tag, iconPropView(model, tag)))) return false;
    if (!isExpressionTag(tag)) return true;
    return !failed(iconPropSet(response, dependencyTagOf(tag), iconPropView(model, dependencyTagOf(tag))));
}

void copyOptions(IconId model, IconId response) {
    iconSetAttachData(response, iconGetAttachData(model));
    // Copying the attach data does not tell the hosts that a cursor or button has one more user,
    // so each is asked to copy the use as well. Either host may be absent.
    for (IconResourceHost* resources : {iconHosts().cursors, iconHosts().buttons}) {
        if (resources) resources->copyUse(model, response);
    }
    // The copied data fits the model's title, but the response keeps its own, so the flag is
    // worked out again from that.
    titleUpdateExpressionFlag(response, iconGetTitle(response));
}

void setButtonDefaults(IconId response) {
    iconSetAttachKind(response, AttachKind::Button);
    iconSetInfo(response, sel::kButtonNumber, kStandardPushButton);
    iconSetInfo(response, sel::kButtonShownWhenInactive, true);
    iconSetInfo(response, sel::kEraseWhen, EraseWhen::AfterNextEntry);

    const IconId interaction = iconParent(response);
    // A response of an interaction in its parent's `Entry` list starts out perpetual and
    // returning; elsewhere those two options stay as the cleared attach data left them.
    if (iconListOf(iconParent(interaction), interaction) == ChildList::Entry) {
        iconSetInfo(response, sel::kPerpetual, true);
        iconSetInfo(response, sel::kResponseBranching, ResponseBranching::Return);
    }
}

bool initMediaBranch(IconId branch, IconId model) {
    const IconId media = iconParent(branch);
    const auto timing = iconType(media) == IconType::Sound ? sel::kSoundConcurrency : sel::kMovieConcurrency;
    // Comes before the look at the model, so sound or movie icons stop being perpetual whether the
    // branch is copied or gets the defaults.
    if (iconGetInfo(media, timing) == Concurrency::Perpetual)
        iconSetInfo(media, timing, Concurrency::Concurrent);
    // The full copy is needed here, as the sync position and time are properties and `copyOptions`
    // alone would leave them behind.
    if (model) return ansCopyResponse(model, branch);

    iconSetAttachKind(branch, AttachKind::Conditional);
    iconSetInfo(branch, sel::kEraseWhen, EraseWhen::AfterNextEntry);
    iconSetInfo(branch, sel::kAutoMatch, AutoMatch::OnFalseToTrue);
    iconSetInfo(branch, sel::kSyncType, SyncType::Position);
    return !failed(exStoreExpression(branch, PropertyTag::SyncPosition, kFirstSyncCondition));
}

}  // namespace

bool ansKindFitsParent(IconId icon) {
    const AttachKind kind = iconAttachKind(icon);
    // Relies on the order of `AttachKind`: a response accepts `TextEntry` and whatever comes after
    // it. A new kind put in the wrong place would change the outcome.
    if (iconIsResponse(icon)) return kind >= AttachKind::TextEntry;
    if (iconIsDecisionPath(icon)) return kind == AttachKind::DecisionPath;
    return iconIsMediaSync(icon) && (kind == AttachKind::Conditional || kind == AttachKind::TimeLimit);
}

bool ansAllPerpetual(IconId interaction) {
    const auto isPerpetual = [](IconId response) { return iconGetInfo(response, sel::kPerpetual); };
    // The first child is tested because `all_of` is true for an empty range, which would make an
    // interaction without responses count as perpetual.
    return iconFirstChild(interaction) && std::ranges::all_of(iconChildren(interaction), isPerpetual);
}

bool ansInitResponse(IconId response, IconId model) {
    if (!iconParentOwnsLists(response)) return false;
    // An icon whose kind already fits keeps its own options, even when a model is given.
    if (ansKindFitsParent(response)) return true;
    // The defaults below write only some options, so the rest must start out empty and not as
    // leftovers of a kind that did not fit.
    iconSetAttachData(response, {});
    if (iconIsMediaSync(response)) return initMediaBranch(response, model);

    if (model) {
        copyOptions(model, response);
    } else if (iconIsDecisionPath(response)) {
        iconSetAttachKind(response, AttachKind::DecisionPath);
    } else {
        setButtonDefaults(response);
        return false;
    }
    return true;
}

bool ansCopyResponse(IconId model, IconId response) {
    // Lives until the function returns, so it spans every write of the copy.
    const ReferenceUpdate references(response);
    copyOptions(model, response);
    // Stops at the first property that fails: those before it in the table are already copied,
    // those after it keep their old values.
    return std::ranges::all_of(kResponseProperties,
                               [&](PropertyTag tag) { return copyProperty(model, response, tag); });
}

bool ansClearResponse(IconId response, bool alsoKey) {
    const ReferenceUpdate references(response);
    // The hosts get nothing but the response's id, so they are called while its attach data still
    // says what it uses.
    for (IconResourceHost* resources : {iconHosts().cursors, iconHosts().buttons}) {
        if (resources) resources->releaseUse(response);
    }
    iconSetAttachData(response, {});
    return std::ranges::all_of(kResponseProperties, [&](PropertyTag tag) {
        // A hot key that is to stay counts as a success, so the loop goes on to the remaining
        // properties.
        return (tag == PropertyTag::HotKey && !alsoKey) || copyProperty({}, response, tag);
    });
}

}  // namespace loom
