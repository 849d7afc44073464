// The menu bar of resources/menus/main.txt, kept in step with the command tables.
#pragma once

#include <span>

#include "platform/windows/accelerators.h"

namespace loom {

void menuBarInit();
void menuBarTerm();
void menuBarFontsChanged();

/// The shortcuts that the menus show, and those that go from window to window.
std::span<const Accelerator> mainAccelerators();

}  // namespace loom
