#pragma once

// A course keeps its default attributes and its grid switch.

namespace loom {

void tbResetAttributes();
/// What the course lacks is reset.
void tbLoadAttributes();
void tbSaveAttributes();

}  // namespace loom
