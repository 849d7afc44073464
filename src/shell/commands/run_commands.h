#pragma once

namespace loom {

/// Puts back the object that the author last moved in the presentation window.
void undoPresentationMove();

}  // namespace loom
