// Joins the presentation engine to the toolbar and the closing of the course.
#pragma once

namespace loom {

/// After the engine has started.
void engineLinkInit();

}  // namespace loom
