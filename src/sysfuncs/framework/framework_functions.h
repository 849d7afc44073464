#pragma once

namespace loom {

/// Gives the functions of the Framework category their bodies: the page history and the page search.
void bindFrameworkFunctions();

}  // namespace loom
