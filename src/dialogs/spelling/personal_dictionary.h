#pragma once

// "Personal Dictionary": the author's own words, which the check accepts, seen and changed as a list.

namespace loom {

void personalDictionaryRegister();

}  // namespace loom
