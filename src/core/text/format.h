#pragma once

// The program's own printf. Arguments are typed, and a format never reaches the C library, so no
// format can do harm.
//
// A conversion is '%', then optionally '#', '0', a width and 'l', then a letter:
//   d u x  signed, unsigned, upper-case hexadecimal ("%#x" adds "0x"); the width counts digits only
//   k      a byte count in kilobytes, rounded up ("%#k" adds 'K')
//   c      a character
//   s v    a text; for 'v', the text of a component value
//   p      two numbers, as "SECOND:FIRST" with 8 hexadecimal digits each
//   %      '%'
// Anything else is copied. A missing argument, or one of the wrong kind, prints "<invalid>".
//
// "%2$s" takes the second argument, and later conversions go on from there. In a format that
// starts with "%$", a conversion without such a number takes the second argument.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace loom {

/// One argument: an integer, an enumerator or a text. It owns its text, so it may be kept.
class FmtArg {
public:
    template <std::integral Integer>
    FmtArg(Integer number) : value_(static_cast<int64_t>(number)), wide_(sizeof(Integer) > 4) {}
    template <typename Enum>
    requires std::is_enum_v<Enum> FmtArg(Enum number)
        : FmtArg(static_cast<std::underlying_type_t<Enum>>(number)) {}
    FmtArg(std::string text) : value_(std::move(text)) {}
    FmtArg(std::string_view text) : value_(std::string(text)) {}
    /// A null pointer prints "<null>".
    FmtArg(const char* text) {
        if (text) value_ = std::string(text);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool isNumber() const { return std::holds_alternative<int64_t>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    /// The number read as signed or unsigned at its own width, which is at least 32 bits; 0 when
    /// the argument is no number.
    int64_t number() const;
    uint64_t unsignedNumber() const;
    /// Empty when the argument is no text.
    std::string_view text() const;

private:
    std::variant<std::monostate, int64_t, std::string> value_;
    bool wide_ = false;
};

/// A result longer than `most` bytes is cut there, and what would lie beyond it is not made.
std::string fmtPrintfV(std::string_view format, std::span<const FmtArg> arguments,
                       size_t most = std::string::npos);

/// What a conversion reads from its argument: a number, a text ('s', 'S', 'P') or a component value ('v').
enum class FmtArgKind : uint8_t { Number, Text, Value };
/// What the format reads from each argument, by position, up to the last that it reads. Whoever has only
/// untyped words, as a module has, learns from this which of them to read as texts. A position that no
/// conversion reads is a number.
std::vector<FmtArgKind> fmtArgumentKinds(std::string_view format);

/// Where a result has a length limit, pass it through `strCopyN`.
template <typename... Arguments>
std::string fmtPrintf(std::string_view format, const Arguments&... arguments) {
    const std::array<FmtArg, sizeof...(Arguments)> list = {FmtArg(arguments)...};
    return fmtPrintfV(format, list);
}

}  // namespace loom
