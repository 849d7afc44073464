#include "text/rtf/document_coding.h"

#include <algorithm>

#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

/// The code units after the mark; an odd last byte is no character.
std::u16string utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<uint8_t>(bytes[2 * i]);
        const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
        units[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    return units;
}

/// How many code units at the start of a file without a mark tell whether it is UTF-16.
constexpr size_t kUnitsLookedAt = 64;

/// Whether a file without a mark is UTF-16 with its less or its more significant byte first (`bigEndian`):
/// whole code units, at least half of those looked at with their other byte zero, as characters below 256
/// have it, and none of them with a zero byte where the character's own byte lies. The text may begin with
/// characters at or above 256, as Greek or Chinese does. Only zeros before the text's end count: a text in
/// the code page has none there, although it may end in them.
bool isUnmarkedUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() < 4 || bytes.size() % 2 != 0) return false;
    const size_t textEnd = bytes.find_last_not_of('\0') + 1;
    const size_t units = std::min((textEnd + 1) / 2, kUnitsLookedAt);
    const size_t own = bigEndian ? 1 : 0;
    const size_t other = 1 - own;
    const auto isZero = [&](size_t offset) { return offset < textEnd && bytes[offset] == '\0'; };
    size_t narrow = 0;
    for (size_t i = 0; i < units; ++i) {
        if (isZero(2 * i + own)) return false;
        if (isZero(2 * i + other)) ++narrow;
    }
    return narrow != 0 && 2 * narrow >= units;
}

bool hasNonAscii(std::string_view bytes) {
    return std::ranges::any_of(bytes, [](char byte) { return !isAscii(byte); });
}

}  // namespace

std::string documentText(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleMark))
        return fromUtf16(utf16Units(bytes.substr(kUtf16LittleMark.size()), false));
    if (bytes.starts_with(kUtf16BigMark))
        return fromUtf16(utf16Units(bytes.substr(kUtf16BigMark.size()), true));
    if (bytes.starts_with(kUtf8Mark)) return fromUtf8(bytes.substr(kUtf8Mark.size()));
    for (const bool bigEndian : {false, true})
        if (isUnmarkedUtf16(bytes, bigEndian)) return fromUtf16(utf16Units(bytes, bigEndian));
    if (!isDoubleByteMode() && hasNonAscii(bytes) && isWellFormedUtf8(bytes)) return fromUtf8(bytes);
    return std::string(bytes);
}

}  // namespace loom
