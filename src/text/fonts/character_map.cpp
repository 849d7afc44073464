/*
 * Translates text byte by byte through one 256-entry table per source platform, and keeps the
 * flags that say which texts this applies to. Tables and flags share one static object but are
 * reset separately, and only the flags are stored from here, as a property of a file's top icon.
 */
#include "text/fonts/character_map.h"

#include <numeric>

#include "core/text/strings.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_types.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

// Masked out on loading: a stored 0xEF becomes 0xE8, which is the four flags of CharMapFlag
// together.
constexpr uint32_t kUnusedFlagBits = 0x07;

Flags<CharMapFlag> defaultFlags() {
    if (isDoubleByteMode()) return {};
    return CharMapFlag::Titles | CharMapFlag::Calculations | CharMapFlag::CalculationValues |
           CharMapFlag::Keywords;
}

}  // namespace

// Both directions start as the identity, and no flag is set until the flags are loaded or reset.
PlatformCharMap::PlatformCharMap() {
    std::iota(tables.fromOwn.begin(), tables.fromOwn.end(), 0);
    tables.fromOther = tables.fromOwn;
}

PlatformCharMap& characterMap() {
    static PlatformCharMap map;
    return map;
}

std::string charmapTranslate(std::string_view text, TextPlatform source) {
    const CharacterTable& table = characterMap().tables.from(source);
    std::string result(text);
    for (size_t at = 0; at < text.size(); at += charSizeAt(text, at)) {
        // The cast keeps a character from 128 up from becoming a negative index where char is
        // signed.
        if (strIsSingleByte(text, at)) result[at] = char(table[uint8_t(text[at])]);
    }
    return result;
}

bool textHasHighChars(std::string_view text) {
    for (size_t at = 0; at < text.size(); at += charSizeAt(text, at)) {
        if (!isAscii(text[at]) && strIsSingleByte(text, at)) return true;
    }
    return false;
}

void charmapResetTables() { characterMap().tables = PlatformCharMap().tables; }

void charmapResetFlags() { characterMap().flags = defaultFlags(); }

Error charmapSetFlags(Flags<CharMapFlag> flags, bool on) {
    characterMap().flags.set(flags, on);
    return charmapStoreFlags(kCourseFile);
}

Error charmapStoreFlags(FileIndex file) {
    return iconPropSetLong(topIcon(file), PropertyTag::CharacterMapFlags,
                           int32_t(characterMap().flags.bits()));
}

void charmapLoadFlags() {
    const uint32_t stored =
        iconPropGetLong(topIcon(kCourseFile), PropertyTag::CharacterMapFlags, int32_t(defaultFlags().bits()));
    characterMap().flags = Flags<CharMapFlag>::fromBits(stored & ~kUnusedFlagBits);
}

}  // namespace loom
