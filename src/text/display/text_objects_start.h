#pragma once

namespace loom {

/// Lets pictures, icons, style tables and word searches handle texts. Comes before the first file opens.
void textObjectsStartUp();
void textObjectsShutDown();

}  // namespace loom
