// Reading and writing a response's options.

#include "engine/responses/response_options.h"

#include <algorithm>

#include "core/search/text_match.h"
#include "engine/kernel/icon_evaluation.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

// Asked by both ansGetOptions and ansSetOptions, so that these three options are read and written
// for the same types.
bool hasMatchOptions(AttachKind type) { return type == AttachKind::HotSpot || type == AttachKind::HotObject; }

}  // namespace

// Reads only what the response's type has; the other members keep the defaults of ResponseOptions.
// A caller cannot tell such a default from a stored value without looking at the type.
ResponseOptions ansGetOptions(IconId response) {
    const AttachKind type = iconAttachKind(response);
    ResponseOptions options{.eraseWhen = iconGetInfo(response, sel::kAttachedEraseWhen),
                            .branching = iconGetInfo(response, sel::kResponseBranching),
                            .status = iconGetInfo(response, sel::kJudgeStatus),
                            .perpetual = iconGetInfo(response, sel::kPerpetual)};
    if (hasMatchOptions(type)) {
        options.matchDoubleClick = iconGetInfo(response, sel::kMatchDoubleClick);
        options.highlightOnMatch = iconGetInfo(response, sel::kHighlightOnMatch);
        options.matchCursor = iconGetInfo(response, sel::kMatchCursorInArea);
    }
    if (attachKindHasCursor(type)) options.cursor = iconGetSetting(response, sel::kResponseCursor);
    if (attachKindHasArea(type)) options.area = iconGetResponseRect(response);
    return options;
}

// Mirrors ansGetOptions. The type comes from the icon, not from `options`, so the kind has to be
// set first, and members that the type lacks are ignored. It broadcasts no change itself, unlike
// ansSetResponseType.
void ansSetOptions(IconId response, const ResponseOptions& options) {
    const AttachKind type = iconAttachKind(response);
    iconSetInfo(response, sel::kAttachedEraseWhen, options.eraseWhen);
    iconSetInfo(response, sel::kResponseBranching, options.branching);
    iconSetInfo(response, sel::kJudgeStatus, options.status);
    iconSetInfo(response, sel::kPerpetual, options.perpetual);
    if (hasMatchOptions(type)) {
        iconSetInfo(response, sel::kMatchDoubleClick, options.matchDoubleClick);
        iconSetInfo(response, sel::kHighlightOnMatch, options.highlightOnMatch);
        iconSetInfo(response, sel::kMatchCursorInArea, options.matchCursor);
    }
    if (attachKindHasCursor(type)) iconSetSetting(response, sel::kResponseCursor, options.cursor);
    if (attachKindHasArea(type)) iconSetResponseRect(response, options.area);
}

bool respIsPerpetual(IconId response) { return iconGetInfo(response, sel::kPerpetual); }

bool ansAllPerpetual(IconId interaction) {
    const auto responses = iconChildren(interaction);
    // all_of is true for an empty list, so the first child is asked for as well: an interaction
    // without responses is not all perpetual.
    return iconFirstChild(interaction) && std::all_of(responses.begin(), responses.end(), respIsPerpetual);
}

// ansInitResponse leaves an icon alone when this is true. A Time Limit, for example, may move
// between an Interaction and a Movie, but a Button moved to a Movie has to be made anew.
bool ansKindFitsParent(IconId icon) {
    const AttachKind kind = iconAttachKind(icon);
    switch (iconType(iconParent(icon))) {
    // Depends on the order of AttachKind: all kinds for an interaction must come at or after
    // TextEntry.
    case IconType::Interaction: return kind >= AttachKind::TextEntry;
    case IconType::Decision: return kind == AttachKind::DecisionPath;
    case IconType::Movie:
    case IconType::Sound: return kind == AttachKind::Conditional || kind == AttachKind::TimeLimit;
    default: return false;
    }
}

bool respHasKind(IconId interaction, AttachKind type) {
    const auto responses = iconChildren(interaction);
    return std::any_of(responses.begin(), responses.end(),
                       [type](IconId response) { return iconAttachKind(response) == type; });
}

// Counts the siblings before the response, itself excluded. Among Button, Keypress, Button, a test
// for buttons gives 0 for the first and 1 for the last.
int respCountEarlier(IconId response, bool (*test)(IconId)) {
    const auto siblings = iconChildren(iconParent(response));
    return int(std::count_if(siblings.begin(), std::find(siblings.begin(), siblings.end(), response), test));
}

// Takes the first entry whose icon is still valid, so entries for icons that are gone are passed
// over without being removed from the list.
std::optional<IconObjectRef> respTargetGet(IconId response, PropertyTag list) {
    for (const IconObjectRef object : iconPropGetObjects(response, list)) {
        if (iconIsValid(object.icon)) return object;
    }
    return std::nullopt;
}

bool respListsObject(IconId response, PropertyTag list, IconObjectRef object) {
    // The null test keeps an empty reference from matching an empty entry in the list.
    return object.icon && std::ranges::count(iconPropGetObjects(response, list), object) != 0;
}

// True is the fallback, so the types whose "Active If" is deleted by deletePropertiesFor are
// always active.
bool respIsActive(IconId response) { return exEvalIconBool(response, PropertyTag::ActiveIf, true); }

// Nothing means that there was no result to use; an expression that yields empty text still
// returns a value.
std::optional<std::string> respTitleValue(IconId response) {
    const std::optional<Evaluation> result = exEvalIconExpr(response, PropertyTag::TitleExpression);
    return result ? std::optional(valueToText(result->value)) : std::nullopt;
}

std::string respCaption(IconId response) {
    const std::optional<std::string> value = respTitleValue(response);
    // A computed title wins even if it is empty. Only without one is the written title used, with
    // its comment taken off.
    return value ? *value : matchStripComment(iconGetTitle(response));
}

}  // namespace loom
