#pragma once

namespace loom {

void findDialogRegister();
/// Forgets the last search, when the program ends.
void findFreeAll();

/// Whether the last search found something and can go on, with or without its dialog.
bool findCanFindAgain();
void findAgain();

}  // namespace loom
