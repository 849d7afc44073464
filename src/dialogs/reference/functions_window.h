#pragma once

namespace loom {

/// The Functions window, where the author looks up what a calculation can call.
void functionsWindowRegister();

}  // namespace loom
