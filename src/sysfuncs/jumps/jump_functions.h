#pragma once

namespace loom {

/// The functions that leave the flow: to an icon, to another course, to another program, or for good.
void bindJumpFunctions();

}  // namespace loom
