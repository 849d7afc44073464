#pragma once

namespace loom {

/// Also forgets the last search.
void findDialogRegister();

/// Whether the last search found something and can go on, with or without its dialog.
bool findCanFindAgain();
void findAgain();

}  // namespace loom
