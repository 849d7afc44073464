#pragma once

// Which response, if any, takes an input. Judging only finds it; `exMatchResponse` enters it.

#include "core/containers/id_set.h"
#include "core/input/key_codes.h"
#include "platform/base/geometry.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_types.h"

namespace loom {

class RuntimeModule;

struct JudgeRecord {
    /// The type of response that the input is meant for: `HotSpot` for any click.
    AttachKind kind = AttachKind::None;
    IconId response{};  ///< The menu item or button that was chosen.
    Point click{};
    bool doubleClick = false;
    KeyCode key = 0;
    Point drop{};            ///< The centre of the dragged object.
    IconObjectRef object{};  ///< What was clicked or dragged.
    // A plug-in's event: its sender's display name, the sending Sprite icon's number, and its name.
    std::string eventSender{};
    uint16_t eventIcon = 0;
    std::string eventName{};
};

struct JudgeResult {
    IconId response{};
    /// The Hot Spot or Hot Object that shows the match. It may be another response.
    IconId highlight{};

    explicit operator bool() const { return bool(response); }
};

/// Asks the perpetual responses, and then those of the waiting interaction.
JudgeResult exJudgeClick(const JudgeRecord& input);
JudgeResult exJudgeInteraction(IconId interaction, const JudgeRecord& input);

// These two also enter the response that matches.

/// A button was pressed, or a menu item chosen.
void exJudgeChoice(IconId response);
/// The learner has ended the entry of the waiting interaction. One that matches nothing is a try as well.
void exJudgeEntry(KeyCode actionKey);

/// For a branch of Continue: the next response that takes the same input.
IconId exNextMatch(IconId response);
/// For a branch of Try Again: a Tries Limit behind the response that has been reached.
IconId exTriesLimitAfter(IconId response);

// What is remembered from one try to the next.

RuntimeModule& judgingModule();

/// The input that matched a response whose branch is Continue.
std::optional<JudgeRecord> exStoredInput(IconId interaction);
void exStoreInput(IconId interaction, const JudgeRecord& input);
void exForgetInput(IconId interaction);

/// The words of a Text Entry response that incremental matching has found so far.
IdSet& exMatchedWords(IconId response);
void exForgetMatchedWords(IconId interaction);

}  // namespace loom
