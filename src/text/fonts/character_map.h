#pragma once

// The characters from 128 up mean different letters on the two platforms. This translates them.

#include <array>
#include <string>
#include <string_view>

#include "core/ids.h"
#include "platform/base/enums.h"
#include "platform/base/error.h"
#include "text/fonts/text_platform.h"

namespace loom {

inline constexpr int kFirstMappedCharacter = 128;
inline constexpr int kCharacterCount = 256;
using CharacterTable = std::array<uint8_t, kCharacterCount>;

/// Which texts of the open course are translated. Stored in the course.
enum class CharMapFlag : uint32_t {
    Titles = 0x08,
    Calculations = 0x20,
    CalculationValues = 0x40,
    Keywords = 0x80,
};

struct PlatformCharMap {
    PlatformCharMap();

    PerDirection<CharacterTable> tables;
    Flags<CharMapFlag> flags;
};

PlatformCharMap& characterMap();

/// For the opposite platform. Two-byte characters stay as they are.
std::string charmapTranslate(std::string_view text, TextPlatform source);

/// Whether the text has a character that a map could change.
bool textHasHighChars(std::string_view text);

/// Every character maps to itself again.
void charmapResetTables();
void charmapResetFlags();

/// Sets or clears flags, and stores them all in the course.
Error charmapSetFlags(Flags<CharMapFlag> flags, bool on);
/// Stores the switches in the course.
Error charmapStoreFlags(FileIndex file);
void charmapLoadFlags();

}  // namespace loom
