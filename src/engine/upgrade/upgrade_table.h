#pragma once

// The upgrade of a file whose version word is older than this program's.

#include <functional>
#include <span>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// Runs every step whose version lies above the file's, in order, and stops at the first that fails; the
/// file then keeps the version of the last step that completed. At once 0 for a file of this version.
/// A cancel in the progress dialog is `Error::Cancelled`.
Error convertFile(FileIndex file);

/// The version words that the steps produce, in the order in which they run.
std::span<const int> upgradeTargetVersions();

/// For tests: hears the version that each step produces as it begins, and whether the progress dialog
/// is up then. Empty stops it.
using UpgradeStepObserver = std::function<void(int target, bool progressShown)>;
void upgradeObserveSteps(UpgradeStepObserver observer);

}  // namespace loom
