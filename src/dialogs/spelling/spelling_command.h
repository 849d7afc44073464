#pragma once

namespace loom {

/// The Spelling command: asks what to check, then offers each misspelled word in place, and at the end puts
/// the author back where they were.
void spellCheckCommand();

void spellingDialogsRegister();

}  // namespace loom
