/*
 * Answers case questions from a table of upper and lower forms, built at compile time for code
 * page 1252. Every lookup passes through `letterOf`, which hides the bytes from 0x80 up in
 * double-byte mode, and the text functions apply the single-byte ones character by character.
 */
#include <array>
#include <cstdint>

#include "platform/text/code_page.h"

namespace loom {
namespace {

struct Letter {
    uint8_t upper = 0;  ///< 0 for a byte that is no letter
    uint8_t lower = 0;
};

constexpr std::array<Letter, 256> kLetters = [] {
    std::array<Letter, 256> letters{};
    const auto addPair = [&](unsigned upper, unsigned lower) {
        letters[upper] = {static_cast<uint8_t>(upper), static_cast<uint8_t>(lower)};
        // Both bytes of a pair share one entry, so either finds both forms.
        letters[lower] = letters[upper];
    };
    constexpr unsigned kCaseDistance = 0x20;
    constexpr unsigned kMultiplicationSign = 0xD7;
    for (unsigned c = 'A'; c <= 'Z'; ++c) addPair(c, c + kCaseDistance);
    for (unsigned c = 0xC0; c <= 0xDE; ++c) {
        // Leaving out 0xD7 also leaves out 0xF7, the division sign, which would be its lower form.
        if (c != kMultiplicationSign) addPair(c, c + kCaseDistance);
    }
    addPair(0x8A, 0x9A);  // S with caron
    addPair(0x8C, 0x9C);  // OE ligature
    addPair(0x8E, 0x9E);  // Z with caron
    addPair(0x9F, 0xFF);  // Y with diaeresis
    addPair(0x83, 0x83);  // f with hook and sharp s have no capital here
    addPair(0xDF, 0xDF);
    return letters;
}();

Letter letterOf(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte >= 0x80 && isDoubleByteMode() ? Letter{} : kLetters[byte];
}

std::string mapSingleBytes(std::string_view text, char (*map)(char)) {
    std::string mapped(text);
    // Stepping by whole characters spares trail bytes: in 0x83 0x41 the second byte looks like 'A'
    // but is never mapped.
    for (size_t i = 0; i < text.size(); i += charSizeAt(text, i)) mapped[i] = map(text[i]);
    return mapped;
}

}  // namespace

bool charIsAlpha(char c) { return letterOf(c).upper != 0; }

bool charIsAlphaNumeric(char c) { return charIsAlpha(c) || isAsciiDigit(c); }

char charToUpper(char c) { return charIsAlpha(c) ? static_cast<char>(letterOf(c).upper) : c; }

char charToLower(char c) { return charIsAlpha(c) ? static_cast<char>(letterOf(c).lower) : c; }

// A letter paired with itself, such as 0xDF, does not change here, so it counts as lower case.
bool charIsUpper(char c) { return charToLower(c) != c; }

bool charIsLower(char c) { return charIsAlpha(c) && !charIsUpper(c); }

std::string textToUpper(std::string_view text) { return mapSingleBytes(text, charToUpper); }

std::string textToLower(std::string_view text) { return mapSingleBytes(text, charToLower); }

}  // namespace loom
