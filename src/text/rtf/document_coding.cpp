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
    if (!isDoubleByteMode() && hasNonAscii(bytes) && isWellFormedUtf8(bytes)) return fromUtf8(bytes);
    return std::string(bytes);
}

}  // namespace loom
