/*
 * Gathers the characters accepted in numbers and lists from the user's regional formats and keeps
 * them for the whole program. The first request builds them; after that a change of the formats or
 * of the text mode shows only when `intlInit` runs again.
 */
#include "core/settings/intl.h"

#include <optional>

#include "core/text/locale.h"
#include "core/text/strings.h"
#include "platform/system/regional.h"

namespace loom {
namespace {

constexpr size_t kSeparatorFieldSize = 44;

// In Shift-JIS.
constexpr std::string_view kWidePoints = "\x81\x42\x81\x44";
// Each character here is two bytes, and the second can equal an ASCII letter, as 41 does 'A'. The
// sets must therefore be searched by character, not by byte.
constexpr std::string_view kWideComma = "\x81\x41";
constexpr std::string_view kWideSigns = "\x81\x7B\x81\x5B";
constexpr std::string_view kWideDigits =
    "\x82\x4F\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58";

std::optional<IntlCharacters> current;

// A separator that begins with a two-byte character cannot be held in one `char`, so the plain one
// stands in for it.
char singleCharacter(std::string_view separator, char plain) {
    return charSizeAt(separator) == 1 ? separator.front() : plain;
}

}  // namespace

void intlInit() {
    const RegionalFormats& formats = regionalFormats();
    IntlCharacters sets{.decimal = strCopyN(formats.decimal, kSeparatorFieldSize) + '.',
                        .thousand = strCopyN(formats.thousand, kSeparatorFieldSize) + ',',
                        .list = strCopyN(formats.list, kSeparatorFieldSize) + ',',
                        .signs = "+-",
                        .digits = "0123456789",
                        .decimalChar = singleCharacter(formats.decimal, '.'),
                        .thousandChar = singleCharacter(formats.thousand, ','),
                        .listChar = singleCharacter(formats.list, ',')};
    if (localeIsJapanese() || isDoubleByteMode()) {
        sets.decimal += kWidePoints;
        sets.thousand += kWideComma;
        sets.list += kWideComma;
        sets.signs += kWideSigns;
        sets.digits += kWideDigits;
    }
    // Replaces the contents in place, so a reference from `intlCharacters` stays valid and shows
    // the new sets.
    current = std::move(sets);
}

const IntlCharacters& intlCharacters() {
    if (!current) intlInit();
    return *current;
}

}  // namespace loom
