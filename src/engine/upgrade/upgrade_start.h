#pragma once

namespace loom {

/// Lets opened files of older versions be brought up to date.
void upgradeStartUp();
void upgradeShutDown();

}  // namespace loom
