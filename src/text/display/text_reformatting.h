#pragma once

// Lays out the texts of stored displays again, after the fonts or styles that they use have changed.

#include <span>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

struct ReformatOptions {
    bool rebuildRuns = false;  ///< A style was redefined, so runs and back-references are made anew too.
    bool showProgress = false;
};

/// The icon that is open for editing is laid out only on the screen. False when the user stopped it or an
/// icon failed.
bool wordwrapIcons(std::span<const IconId> icons, ReformatOptions options);
/// An icon without a picture is done. One that fails keeps its picture.
Error wordwrapIcon(IconId icon, bool rebuildRuns);

}  // namespace loom
