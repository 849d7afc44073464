#include <array>
#include <compare>
#include <cstdint>

#include "platform/text/code_page.h"

namespace loom {
namespace {

/// ASCII symbols in dictionary order. The other symbols follow them in the order of their bytes.
constexpr std::string_view kSymbolOrder = " \t\n\v\f\r!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";
/// Hyphens and apostrophes, which keep "co-op" next to "coop".
constexpr std::string_view kMinorMarks = "'-\x96\x97\xAD";

/// Lower-case letters that sort as plain ones, each row in the order of its accents.
struct AccentedLetters {
    std::string_view plain;
    std::string_view accented;
};
constexpr AccentedLetters kAccentedLetters[] = {
    {"a", "\xE1\xE0\xE2\xE4\xE3\xE5"},
    {"ae", "\xE6"},
    {"c", "\xE7"},
    {"d", "\xF0"},
    {"e", "\xE9\xE8\xEA\xEB"},
    {"f", "\x83"},
    {"i", "\xED\xEC\xEE\xEF"},
    {"n", "\xF1"},
    {"o", "\xF3\xF2\xF4\xF6\xF5\xF8"},
    {"oe", "\x9C"},
    {"s", "\x9A"},
    {"ss", "\xDF"},
    {"th", "\xFE"},
    {"u", "\xFA\xF9\xFB\xFC"},
    {"y", "\xFD\xFF"},
    {"z", "\x9E"},
};

// Where the groups of weights start. A two-byte character weighs its own code, above them all.
constexpr char16_t kListedSymbolWeights = 0x001;
constexpr char16_t kOtherSymbolWeights = 0x100;
constexpr char16_t kAlphanumericWeights = 0x200;

/// Compared member by member.
struct SortKey {
    std::u16string letters;
    std::string accents;
    std::string capitals;
    size_t minorMarks = 0;

    auto operator<=>(const SortKey&) const = default;

    void add(unsigned weight, size_t accent = 0, bool capital = false) {
        letters += static_cast<char16_t>(weight);
        accents += static_cast<char>(accent);
        capitals += static_cast<char>(capital);
    }
};

unsigned valueOf(char c) { return static_cast<uint8_t>(c); }

void addAlphanumeric(SortKey& key, char c) {
    const char lower = charToLower(c);
    if (valueOf(lower) < 0x80) return key.add(kAlphanumericWeights + valueOf(lower), 0, lower != c);
    for (const auto& [plain, accented] : kAccentedLetters) {
        const size_t accent = accented.find(lower);
        if (accent == std::string_view::npos) continue;
        for (const char letter : plain) {
            key.add(kAlphanumericWeights + valueOf(letter), accent + 1, lower != c);
        }
    }
}

SortKey sortKeyOf(std::string_view text) {
    SortKey key;
    for (size_t i = 0; i < text.size(); i += charSizeAt(text, i)) {
        const char c = text[i];
        if (charSizeAt(text, i) == 2) {
            key.add(valueOf(c) << 8 | valueOf(text[i + 1]));
        } else if (isDoubleByteMode() && valueOf(c) >= 0x80) {
            key.add(kAlphanumericWeights + valueOf(c));
        } else if (charIsAlphaNumeric(c)) {
            addAlphanumeric(key, c);
        } else if (kMinorMarks.find(c) != std::string_view::npos) {
            ++key.minorMarks;
        } else if (const size_t rank = kSymbolOrder.find(c); rank != std::string_view::npos) {
            key.add(kListedSymbolWeights + static_cast<unsigned>(rank));
        } else {
            key.add(kOtherSymbolWeights + valueOf(c));
        }
    }
    return key;
}

}  // namespace

int collate(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    const auto order = sortKeyOf(a) <=> sortKeyOf(b);
    const bool aFirst = order == 0 ? a < b : order < 0;
    return aFirst ? -1 : 1;
}

int collateNoCase(std::string_view a, std::string_view b) { return collate(textToLower(a), textToLower(b)); }

}  // namespace loom
