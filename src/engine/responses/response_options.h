#pragma once

// The options of a response: their defaults, and copying and clearing them. Nothing here needs a run.

#include <string>

#include "platform/base/geometry.h"
#include "storage/icons/icon_options.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// A dialog's working copy. What the response's type lacks is neither read nor written.
struct ResponseOptions {
    EraseWhen eraseWhen{};
    ResponseBranching branching{};
    JudgeStatus status{};
    bool perpetual = false;
    bool matchDoubleClick = false;
    bool highlightOnMatch = false;
    bool matchCursor = false;
    uint16_t cursor = 0;  ///< Written without counting its use: see `cursSetIconCursor`.
    Rect area{};
};

ResponseOptions ansGetOptions(IconId response);
void ansSetOptions(IconId response, const ResponseOptions& options);

/// Resets what depends on the type, and tells the running piece.
void ansSetResponseType(IconId response, AttachKind type);

/// Gives a newly attached icon options that fit its parent: those of `model`, or else the defaults. False for
/// a Framework's child, and for a response that got the defaults.
bool ansInitResponse(IconId response, IconId model = {});
/// Options, area and expressions.
bool ansCopyResponse(IconId model, IconId response);
/// Takes away all that makes it a response.
bool ansClearResponse(IconId response, bool alsoKey = true);

/// False for an interaction without responses.
bool ansAllPerpetual(IconId interaction);
bool ansKindFitsParent(IconId icon);
bool respHasKind(IconId interaction, AttachKind type);
bool respCanBePerpetual(AttachKind type);
bool respIsPerpetual(IconId response);
/// How many of the responses before this one pass the test.
int respCountEarlier(IconId response, bool (*test)(IconId));

/// The first entry of `HotObjects` or `TargetObjects` whose icon exists.
std::optional<IconObjectRef> respTargetGet(IconId response, PropertyTag list);
bool respListsObject(IconId response, PropertyTag list, IconObjectRef object);

// These evaluate the response's expressions.

/// "Active If"; true when it has none.
bool respIsActive(IconId response);
/// The value of the title's expression; nothing when the title is plain text.
std::optional<std::string> respTitleValue(IconId response);
/// A button's label or a menu's item: that value, or else the title without its comment.
std::string respCaption(IconId response);

}  // namespace loom
