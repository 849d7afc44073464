#pragma once

#include "core/ids.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

inline constexpr int kButtonRowHeight = 60;

/// A row of the Buttons dialog: a preview on the left, and on the right what there is to know.
void btnDlgDrawItem(const DlgDrawing& row, ButtonId id, std::string_view label);

}  // namespace loom
