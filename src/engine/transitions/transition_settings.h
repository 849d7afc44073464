#pragma once

// Which transition an icon has, and how long, how smoothly and over what area it runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ids.h"
#include "engine/transitions/transition_ids.h"
#include "storage/icons/icon_selector.h"

namespace loom {

inline constexpr int kMaxTransitionChunk = 128;
inline constexpr int kMaxTransitionDurationMs = 30000;

struct TransitionParams {
    int chunk = 0;  ///< The author's smoothness: 0 is the finest.
    int durationMs = 0;
    bool wholeWindow = true;  ///< Otherwise only the area that has changed.

    /// Into how many bands or cells the built-in effects divide a side.
    int divisions() const { return std::max(kMaxTransitionChunk - chunk, 1); }
};

enum class TransitionCapability : uint8_t {
    WholeWindowByDefault = 0x01,
    ChangedAreaByDefault = 0x02,
    OffersWholeWindow = 0x04,
    OffersChangedArea = 0x08,
    UsesSmoothness = 0x40,
    UsesDuration = 0x80,
};

struct TransitionDefaults {
    TransitionParams params;
    Flags<TransitionCapability> capabilities;
};

TransitionDefaults transBuiltinDefaults(Transition id);

/// The settings as an author types them: the duration in seconds with two decimals, the smoothness whole.
std::string transDurationText(const TransitionParams& params);
std::string transSmoothnessText(const TransitionParams& params);

/// The menus of built-in transitions, by their numbers in the string table.
enum class TransitionMenu : uint16_t { Display = 7860, Page = 7861, Erase = 7862 };

struct NamedTransition {
    Transition id;
    std::string name;
};

std::vector<NamedTransition> transMenuEntries(TransitionMenu menu);

/// The category that the built-in transitions are listed under.
const std::string& transBuiltInCategory();

/// The words under which a plug-in's "displayCategoryString" is listed: a standard category in whatever case
/// it is written takes its standard words, and a plug-in that names none is among the others.
std::string transCategoryShown(std::string_view category);

/// Where an icon keeps a transition.
struct TransitionPlace {
    IconSelector id;
    std::optional<IconSelector> wholeWindow;  ///< Without one it always takes the whole window.
    PropertyTag duration;
    PropertyTag smoothness;
    TransitionMenu menu;
};

/// Nothing for an icon that has no transition. A file's top icon has the one for returning to the file.
std::optional<TransitionPlace> transPlaceOf(IconId icon, TransitionSlot slot = TransitionSlot::Main);

Transition transIconTransition(IconId icon, TransitionSlot slot = TransitionSlot::Main);
/// Evaluates the icon's expressions; the transition's defaults stand in for those that it lacks.
TransitionParams transIconParams(IconId icon, TransitionSlot slot = TransitionSlot::Main);
/// For dialogs; empty for an id that is in no menu.
std::string transIconTransitionName(IconId icon, TransitionSlot slot = TransitionSlot::Main);

}  // namespace loom
