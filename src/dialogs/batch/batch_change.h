#pragma once

// The properties that the author has chosen for all selected icons. They stay chosen until the program ends.

#include <vector>

#include "sysfuncs/properties/icon_property.h"

namespace loom {

struct BatchChoice {
    bool chosen = false;
    IconPropValue given;
};

struct BatchSettings {
    /// Nothing is chosen.
    BatchSettings();

    std::vector<BatchChoice> choices;  ///< One for each row of `iconPropTable`.
    bool showWarning = true;
    std::optional<IconPropCategory> shownCategory;  ///< Nothing for all of them.
    int shownProperty = 0;
};

BatchSettings& batchSettings();
bool iconPropsAnyActive();
void batchChangeFreeAll();

/// Gives the chosen properties to the selected icons that the window of that map or library shows.
void batchChangeBegin(IconId map);

}  // namespace loom
