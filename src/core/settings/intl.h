#pragma once

#include <string>

namespace loom {

/// The characters that count as parts of a number or a list when text is read. Each set begins with the
/// user's own choice and also holds the plain character, and its full-width forms in double-byte text.
struct IntlCharacters {
    std::string decimal;
    std::string thousand;
    std::string list;
    std::string signs;
    std::string digits;
    char decimalChar = '.';
    char thousandChar = ',';
    char listChar = ',';
};

/// Takes them from the regional formats anew.
void intlInit();

/// Calls `intlInit` when nobody has.
const IntlCharacters& intlCharacters();

}  // namespace loom
