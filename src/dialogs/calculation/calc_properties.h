#pragma once

namespace loom {

/// "Properties: Calculation Icon", which also serves the calculation that is attached to another icon.
void calcPropertiesRegister();

}  // namespace loom
