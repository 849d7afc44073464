#pragma once

namespace loom {

/// After the presentation engine has started: answers its questions about display editing, and those of the
/// folders below.
void displayEditorStartUp();
void displayEditorShutDown();

}  // namespace loom
