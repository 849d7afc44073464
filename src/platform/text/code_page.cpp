/*
 * Turns the program's byte text into Unicode and back, by a table for code page 1252 and through
 * iconv for Shift-JIS. The UTF-8 and UTF-16 functions are loops over two steps: `takeCharacter` or
 * `takeUtf8` takes one character off the front, and `appendUtf8` or `appendCharacter` writes one.
 * One flag for the whole process picks the code page anew at each step, so text must be read in
 * the mode in which it was written.
 */
#include "platform/text/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace loom {
namespace {

bool doubleByteMode = false;

constexpr char kUnmappable = '?';
// Also the failure signal of `takeUtf8`. Neither code page has it, so `appendCharacter` refuses it
// and malformed input needs no check of its own in `fromUtf8` or `fromUtf8Exact`.
constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Bytes 0x80 to 0x9F, where the code page departs from Latin-1. Its five unassigned bytes keep
/// their own numbers, so that they survive a round trip.
constexpr unsigned kFirstSpecialByte = 0x80;
constexpr std::array<char32_t, 32> kSpecialCharacters = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

/// One direction of the system's Shift-JIS converter.
class Converter {
public:
    // A converter that the system lacks does not fail here: the object stays closed, and each
    // conversion then gives nothing.
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    ~Converter() {
        if (isOpen()) iconv_close(descriptor_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convertCharacter(std::string character) {
        if (!isOpen()) return std::nullopt;
        std::array<char, 8> converted{};
        char* in = character.data();
        char* out = converted.data();
        size_t inLeft = character.size();
        size_t outLeft = converted.size();
        // iconv gives the number of inexact conversions, or -1 cast to `size_t` on an error.
        // Asking for 0 refuses look-alike substitutes together with failures. Eight bytes are
        // ample for one character of either encoding.
        if (iconv(descriptor_, &in, &inLeft, &out, &outLeft) != 0) return std::nullopt;
        // iconv has moved `out` past the last byte that it wrote, so it marks the end.
        return std::string(converted.data(), out);
    }

private:
    bool isOpen() const { return reinterpret_cast<intptr_t>(descriptor_) != -1; }

    iconv_t descriptor_;
};

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

/// `c` lies in the basic plane, as every character of both code pages does.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
    } else {
        // 0x20AC becomes E2 82 AC: the top four bits go here, the middle six in the next byte, and
        // the last six in the byte that both longer forms share.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

/// Removes one character from the front of `utf8`; a malformed one gives the replacement character.
char32_t takeUtf8(std::string_view& utf8) {
    const auto lead = static_cast<uint8_t>(utf8.front());
    // The lead byte goes before any check, so that loops over malformed text still move forward.
    utf8.remove_prefix(1);
    if (lead < 0x80) return lead;
    // 0x80 to 0xBF are trail bytes, 0xC0 and 0xC1 could only start overlong forms, and nothing
    // above 0xF4 starts a sequence.
    if (lead < 0xC2 || lead > 0xF4) return kReplacementCharacter;

    // The least value that needs each number of trail bytes. E0 80 80 decodes to 0, below 0x800,
    // and is refused as overlong.
    constexpr std::array<char32_t, 4> kLowestWithTrail = {0, 0x80, 0x800, 0x10000};
    const unsigned trailBytes = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = lead & (0x3Fu >> trailBytes);
    for (unsigned i = 0; i < trailBytes; ++i) {
        // The byte that breaks a sequence stays in the text and starts the next character: E2 41
        // gives the replacement character, then 'A'.
        if (utf8.empty() || (utf8.front() & 0xC0) != 0x80) return kReplacementCharacter;
        c = c << 6 | (utf8.front() & 0x3F);
        utf8.remove_prefix(1);
    }
    return c < kLowestWithTrail[trailBytes] || isSurrogate(c) ? kReplacementCharacter : c;
}

/// Removes one character from the front of program text.
char32_t takeCharacter(std::string_view& text) {
    // The text must not be empty, since `bytes[0]` is read below. A lead byte that ends the text
    // comes alone, and iconv refuses it as incomplete.
    const std::string_view bytes = text.substr(0, charSizeAt(text));
    text.remove_prefix(bytes.size());
    if (!doubleByteMode || static_cast<uint8_t>(bytes[0]) < 0x80) return toUnicode(bytes[0]);

    // Opened at the first character that needs it and kept until the program ends.
    static Converter converter("UTF-8", "CP932");
    const auto converted = converter.convertCharacter(std::string(bytes));
    if (!converted) return kReplacementCharacter;
    std::string_view utf8 = *converted;
    return takeUtf8(utf8);
}

/// False, with nothing appended, when the code page lacks the character.
bool appendCharacter(std::string& out, char32_t c) {
    if (!doubleByteMode || c < 0x80) {
        const auto byte = fromUnicode(c);
        if (byte) out += *byte;
        return byte.has_value();
    }
    // `appendUtf8` has no four-byte form and would encode half a surrogate pair as if it were a
    // character, so both are stopped here.
    if (c > 0xFFFF || isSurrogate(c)) return false;

    static Converter converter("CP932", "UTF-8");
    std::string utf8;
    appendUtf8(utf8, c);
    const auto converted = converter.convertCharacter(utf8);
    if (converted) out += *converted;
    return converted.has_value();
}

}  // namespace

bool isDoubleByteMode() { return doubleByteMode; }

void setDoubleByteMode(bool on) { doubleByteMode = on; }

bool isLeadByte(char byte) {
    const auto value = static_cast<uint8_t>(byte);
    // The bytes between the two ranges, 0xA0 to 0xDF, stand alone in Shift-JIS.
    return doubleByteMode && ((value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC));
}

size_t charSizeAt(std::string_view text, size_t offset) {
    if (offset >= text.size()) return 0;
    return isLeadByte(text[offset]) && offset + 1 < text.size() ? 2 : 1;
}

char32_t toUnicode(char byte) {
    const unsigned value = static_cast<uint8_t>(byte);
    // Below 0x80 the subtraction wraps to a huge number, so one comparison covers both ends: 0x41
    // is returned as it is, while 0x85 gives entry 5, 0x2026.
    const unsigned special = value - kFirstSpecialByte;
    return special < kSpecialCharacters.size() ? kSpecialCharacters[special] : value;
}

std::optional<char> fromUnicode(char32_t character) {
    // Takes each character whose byte has the same number, the unassigned ones included. 0x80
    // fails, as its byte means 0x20AC; 0x2122 is found at entry 25 and gives 0x99.
    if (character <= 0xFF && toUnicode(static_cast<char>(character)) == character) {
        return static_cast<char>(character);
    }
    const auto found = std::ranges::find(kSpecialCharacters, character);
    if (found == kSpecialCharacters.end()) return std::nullopt;
    return static_cast<char>(kFirstSpecialByte + (found - kSpecialCharacters.begin()));
}

std::string toUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    while (!text.empty()) appendUtf8(utf8, takeCharacter(text));
    return utf8;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string utf16;
    // One unit for each character is enough, as both code pages lie within the basic plane.
    utf16.reserve(text.size());
    while (!text.empty()) utf16 += static_cast<char16_t>(takeCharacter(text));
    return utf16;
}

std::string fromUtf8(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    while (!utf8.empty()) {
        if (!appendCharacter(text, takeUtf8(utf8))) text += kUnmappable;
    }
    return text;
}

std::string fromUtf16(std::u16string_view utf16) {
    std::string text;
    text.reserve(utf16.size());
    for (const char16_t unit : utf16) {
        // The first half of a pair is already refused and gives '?'; skipping the second keeps it
        // at one '?' for each pair.
        const bool secondHalfOfPair = unit >= 0xDC00 && unit <= 0xDFFF;
        if (!secondHalfOfPair && !appendCharacter(text, unit)) text += kUnmappable;
    }
    return text;
}

std::optional<std::string> fromUtf8Exact(std::string_view utf8) {
    std::string text;
    while (!utf8.empty()) {
        if (!appendCharacter(text, takeUtf8(utf8))) return std::nullopt;
    }
    return text;
}

bool isWellFormedUtf8(std::string_view bytes) {
    constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
    while (!bytes.empty()) {
        const std::string_view before = bytes;
        // A replacement character that was really in the text is well formed, so the bytes before
        // the step tell it from a failure.
        if (takeUtf8(bytes) == kReplacementCharacter && !before.starts_with(kEncodedReplacement))
            return false;
    }
    return true;
}

std::string convertLineEnds(std::string_view text, LineEnd lineEnd) {
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Going byte by byte is sound in Shift-JIS too, where no trail byte is below 0x40.
        if (text[i] != '\r' && text[i] != '\n') {
            converted += text[i];
            continue;
        }
        // Skips the CR of a pair, so that CR LF counts as one line end.
        if (text.substr(i).starts_with("\r\n")) ++i;
        if (lineEnd != LineEnd::Lf) converted += '\r';
        if (lineEnd != LineEnd::Cr) converted += '\n';
    }
    return converted;
}

std::string toHostText(std::string_view text) { return convertLineEnds(toUtf8(text), LineEnd::Lf); }

std::string fromHostText(std::string_view utf8, LineEnd lineEnd) {
    return convertLineEnds(fromUtf8(utf8), lineEnd);
}

}  // namespace loom
