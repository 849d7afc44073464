#include "core/text/char_width.h"

#include <algorithm>
#include <vector>

#include "core/text/locale.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr unsigned kSymbolLead = 0x81;
constexpr unsigned kAlphanumericLead = 0x82;
constexpr unsigned kKatakanaLead = 0x83;
constexpr unsigned kFirstKanjiLead = 0x88;
constexpr unsigned kIdeographicSpaceTrail = 0x40;
constexpr unsigned kFirstTrailAfterKatakana = 0x97;

/// The double quote has two full-width forms; widening takes the first.
constexpr std::string_view kSymbols = " !#$%&()*+,-./:;<=>?@[\\]^_{|}~\"\"";
constexpr uint8_t kSymbolTrails[] = {0x40, 0x49, 0xF2, 0x90, 0x93, 0x95, 0x69, 0x6A, 0x96, 0x7B, 0x43,
                                     0x7C, 0x44, 0x5E, 0x46, 0x47, 0x83, 0x81, 0x84, 0x48, 0x97, 0x6D,
                                     0x5F, 0x6E, 0x4F, 0x51, 0x6F, 0x62, 0x70, 0x60, 0x67, 0x68};
static_assert(kSymbols.size() == std::size(kSymbolTrails));

constexpr unsigned kFirstKatakana = 0xA6;
constexpr unsigned kLastKatakana = 0xDD;
/// 0 stands for the prolonged-sound mark, which is not converted.
constexpr uint8_t kKatakanaTrails[] = {0x92, 0x40, 0x42, 0x44, 0x46, 0x48, 0x83, 0x85, 0x87, 0x62, 0,    0x41,
                                       0x43, 0x45, 0x47, 0x49, 0x4A, 0x4C, 0x4E, 0x50, 0x52, 0x54, 0x56, 0x58,
                                       0x5A, 0x5C, 0x5E, 0x60, 0x63, 0x65, 0x67, 0x69, 0x6A, 0x6B, 0x6C, 0x6D,
                                       0x6E, 0x71, 0x74, 0x77, 0x7A, 0x7D, 0x7E, 0x80, 0x81, 0x82, 0x84, 0x86,
                                       0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8F, 0x93};
static_assert(std::size(kKatakanaTrails) == kLastKatakana - kFirstKatakana + 1);

struct WidthPair {
    WidthClasses widthClass;
    CharCode narrow;
    CharCode wide;
};

std::vector<WidthPair> buildWidthPairs() {
    std::vector<WidthPair> pairs;
    const auto add = [&](WidthClasses widthClass, unsigned narrow, unsigned lead, unsigned trail) {
        pairs.push_back(
            {widthClass, static_cast<CharCode>(narrow), static_cast<CharCode>(lead | trail << 8)});
    };
    for (unsigned c = 'A'; c <= 'Z'; ++c) add(kWidthLetters, c, kAlphanumericLead, c + 0x1F);
    for (unsigned c = 'a'; c <= 'z'; ++c) add(kWidthLetters, c, kAlphanumericLead, c + 0x20);
    for (unsigned c = '0'; c <= '9'; ++c) add(kWidthDigits, c, kAlphanumericLead, c + 0x1F);
    for (size_t i = 0; i < kSymbols.size(); ++i) {
        add(kWidthSymbols, static_cast<unsigned>(kSymbols[i]), kSymbolLead, kSymbolTrails[i]);
    }
    for (unsigned c = kFirstKatakana; c <= kLastKatakana; ++c) {
        const unsigned trail = kKatakanaTrails[c - kFirstKatakana];
        if (trail != 0) add(kWidthKatakana, c, kKatakanaLead, trail);
    }
    return pairs;
}

/// The pair in which `code` is the given form; null when there is none.
const WidthPair* findPair(CharCode code, CharCode WidthPair::*form) {
    static const std::vector<WidthPair> pairs = buildWidthPairs();
    if (!strWidthTranslationActive()) return nullptr;
    const auto found = std::ranges::find(pairs, code, form);
    return found == pairs.end() ? nullptr : &*found;
}

std::string convertText(std::string_view text, WidthClasses classes,
                        CharCode (*convert)(std::string_view, WidthClasses)) {
    if (!isDoubleByteMode()) return std::string(text);
    std::string converted;
    for (; !text.empty(); text.remove_prefix(charSizeAt(text))) {
        converted += strFromCharCode(convert(text, classes));
    }
    return converted;
}

CharClass singleByteClass(char c) {
    const unsigned byte = static_cast<uint8_t>(c);
    if (byte == 0) return CharClass::End;
    if (byte <= ' ') return CharClass::Blank;
    if (isAsciiLetter(c)) return CharClass::Letter;
    if (isAsciiDigit(c)) return CharClass::Digit;
    if (isAscii(c)) return CharClass::Symbol;
    const bool inKatakanaBlock = byte >= 0xA0 && byte <= 0xDF;
    if (!inKatakanaBlock || !strWidthTranslationActive()) return CharClass::Other;
    return byte >= kFirstKatakana && byte <= kLastKatakana ? CharClass::Katakana : CharClass::Symbol;
}

CharClass doubleByteClass(CharCode code) {
    const unsigned lead = code & 0xFF;
    const unsigned trail = code >> 8;
    switch (lead) {
    case kSymbolLead: return trail == kIdeographicSpaceTrail ? CharClass::WideBlank : CharClass::WideSymbol;
    case kAlphanumericLead:
        if (const WidthPair* pair = findPair(code, &WidthPair::wide)) {
            return pair->widthClass == kWidthDigits ? CharClass::WideDigit : CharClass::WideLetter;
        }
        return CharClass::Hiragana;
    case kKatakanaLead:
        return trail < kFirstTrailAfterKatakana ? CharClass::WideKatakana : CharClass::WideSymbol;
    case 0x84:  // Cyrillic and box drawing
    case 0x87:  // circled numbers and units
        return CharClass::WideSymbol;
    default: return lead >= kFirstKanjiLead ? CharClass::Kanji : CharClass::WideOther;
    }
}

}  // namespace

CharCode strCharCode(std::string_view text) {
    if (text.empty()) return 0;
    const unsigned trail = strIsSingleByte(text) ? 0 : static_cast<uint8_t>(text[1]);
    return static_cast<CharCode>(static_cast<uint8_t>(text[0]) | trail << 8);
}

std::string strFromCharCode(CharCode code) {
    std::string text(1, static_cast<char>(code));
    if (code > 0xFF) text += static_cast<char>(code >> 8);
    return text;
}

CharCode strWidenChar(std::string_view text, WidthClasses classes) {
    const CharCode code = strCharCode(text);
    const WidthPair* pair = findPair(code, &WidthPair::narrow);
    return pair && (pair->widthClass & classes) ? pair->wide : code;
}

CharCode strNarrowChar(std::string_view text, WidthClasses classes) {
    const CharCode code = strCharCode(text);
    const WidthPair* pair = code > 0xFF ? findPair(code, &WidthPair::wide) : nullptr;
    return pair && (pair->widthClass & classes) ? pair->narrow : code;
}

std::string strWiden(std::string_view text, WidthClasses classes) {
    return convertText(text, classes, strWidenChar);
}

std::string strNarrow(std::string_view text, WidthClasses classes) {
    return convertText(text, classes, strNarrowChar);
}

CharClass strCharClass(std::string_view text) {
    if (text.empty()) return CharClass::End;
    return strIsSingleByte(text) ? singleByteClass(text[0]) : doubleByteClass(strCharCode(text));
}

}  // namespace loom
