// Joins the presentation engine to the main loop, the toolbar and the closing of the course.
#pragma once

namespace loom {

/// After the engine has started.
void engineLinkInit();

}  // namespace loom
