#pragma once

// Formatting the selection of the text in edit, or else all of every selected text.

#include <functional>

#include "text/styles/style_table.h"
#include "text/styles/style_usage.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom {

StyleUsage tbStylesInUse();
/// For the styles palette: `watch` is called whenever the selection or its styles may have changed. An empty
/// one ends the watching.
void tbWatchStyles(std::function<void(const StyleUsage&)> watch);
/// Tells it and the toolbar now; also for when styles have been defined, renamed or deleted.
void tbNotifyStyles();

// Each of these is one undo step.
void tbApplyNamedStyle(TextStyleId style);
void tbRemoveNamedStyle(TextStyleId style);
/// Paragraph formatting stays.
void tbRemoveAllStyles();

/// What the Text menu, and the Font and Size dialogs, act on.
DlgTextTarget& tbTextTarget();

}  // namespace loom
