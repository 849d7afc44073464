#pragma once

// Which icons the Find dialog searches.

#include <string>
#include <vector>

#include "core/ids.h"
#include "text/search/icon_search.h"
#include "text/search/search_icons.h"

namespace loom {

enum class FindScope : uint8_t {
    ThisFile = 1,
    ThisLibrary = 2,
    CurrentMap = 3,
    BetweenFlags = 4,
    FromPasteHand = 5,
    SelectedIcons = 6,
    HighlightedText = 8,
    ToolboxDisplay = 9,
};

/// The text that the author has highlighted: a selection in a title or in a text of the Toolbox, or the
/// texts selected there as objects.
struct FindHighlight {
    IconId icon;
    FindWithin within;
};

/// Where the author was when the search was set up. Showing matches changes all of that.
struct FindOrigin {
    IconId map;  ///< Of the topmost map or library window.
    IconId editedIcon;
    std::vector<IconId> selection;
    std::optional<FindHighlight> highlight;

    static FindOrigin now();
    /// The root of the library that the author is in, or the null id.
    IconId library() const;
};

struct ScopeChoice {
    FindScope scope;
    std::string label;
};

std::vector<ScopeChoice> findScopeChoices(const FindOrigin& origin);
/// Those of the Find dialog, then the Toolbox's display and the highlighted text.
std::vector<ScopeChoice> findSpellingScopeChoices(const FindOrigin& origin);

/// Empty when the scope holds nothing.
SearchIcons findSetupScope(FindScope scope, const FindOrigin& origin, bool backwards);

/// Whether the topmost map or library window has anything to search.
bool findScopeWindow();

}  // namespace loom
