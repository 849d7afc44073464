#pragma once

#include <string>
#include <string_view>

namespace loom {

/// The lower-case stem that the forms of an English word share: "walk" for "Walked", "walking" and "walks".
/// It need not be a word. Stored word sets hold stems, so the rules cannot change.
std::string stemWord(std::string_view word);

}  // namespace loom
