#pragma once

// New Project: the knowledge objects of the "New File" category, offered when a new file is made. The one
// chosen is put into the new file's flowline and its wizard started.

namespace loom {

/// Whether to offer it: only when the "New File" category holds knowledge objects, and, `fromSetting`,
/// unless the author has said not to show it when creating a new file.
bool koNewProjectWanted(bool fromSetting);

/// Offers it when it is wanted.
void koNewProjectOffer(bool fromSetting);

}  // namespace loom
