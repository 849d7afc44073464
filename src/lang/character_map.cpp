/*
 * Finds and translates texts that a character map concerns, and leaves them alone when no map is
 * in use. The map is fetched anew at each call.
 */
#include "lang/character_map.h"

#include "core/text/strings.h"
#include "storage/icons/host.h"

namespace loom {
namespace {

IconCharacterMap* activeMap() {
    IconCharacterMap* map = iconHosts().characterMap;
    return map && map->inUse() ? map : nullptr;
}

std::string translated(std::string_view text, IconCharacterMap::Use use) {
    std::string result(text);
    if (IconCharacterMap* map = activeMap(); map && map->appliesTo(use)) map->translate(result);
    return result;
}

}  // namespace

bool textNeedsOriginMark(std::string_view text) {
    if (!activeMap()) return false;
    // Stepping by whole characters keeps the second byte of a double-byte character from being
    // taken for a single one.
    for (size_t at = 0; at < text.size(); at += strCharAt(text, at).size()) {
        if (!isAscii(text[at]) && strIsSingleByte(text, at)) return true;
    }
    return false;
}

std::string translateForeignValue(std::string_view text) {
    return translated(text, IconCharacterMap::Use::CalculationValues);
}

std::string translateForeignRemark(std::string_view text) {
    return translated(text, IconCharacterMap::Use::Calculations);
}

}  // namespace loom
