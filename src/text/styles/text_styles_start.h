#pragma once

namespace loom {

/// From here on every file that is created, opened, saved or closed takes its style table with it, and the
/// course its font map and character map. Comes before the first file opens.
void txtStyleTablesStartUp();
void txtStyleTablesShutDown();

}  // namespace loom
