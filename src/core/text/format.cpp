#include "core/text/format.h"

#include <algorithm>
#include <optional>

#include "core/text/strings.h"

namespace loom {
namespace {

constexpr std::string_view kNullText = "<null>";
constexpr std::string_view kInvalidText = "<invalid>";
constexpr std::string_view kNumberedModeMark = "%$";
constexpr std::string_view kConversionLetters = "%cCdDuUxXkKsSPpv";
/// Keeps a wild width from asking for gigabytes of padding.
constexpr size_t kMaxWidth = 0xFFFF;

struct Conversion {
    bool alternate = false;
    bool zeroFill = false;
    size_t width = 0;
    std::optional<size_t> argumentIndex;
    char letter = 0;
};

bool take(std::string_view& format, char c) {
    if (!format.starts_with(c)) return false;
    format.remove_prefix(1);
    return true;
}

void takeWidth(std::string_view& format, Conversion& conversion) {
    conversion.zeroFill = take(format, '0');
    conversion.width = 0;
    for (; !format.empty() && isAsciiDigit(format.front()); format.remove_prefix(1)) {
        const auto digit = static_cast<size_t>(format.front() - '0');
        conversion.width = std::min(conversion.width * 10 + digit, kMaxWidth);
    }
}

/// Takes what follows a '%' off the format, unless it is no conversion.
std::optional<Conversion> takeConversion(std::string_view& format) {
    std::string_view rest = format;
    Conversion conversion;
    conversion.alternate = take(rest, '#');
    takeWidth(rest, conversion);
    if (take(rest, '$')) {
        conversion.argumentIndex = std::max<size_t>(conversion.width, 1) - 1;
        takeWidth(rest, conversion);
    }
    if (!take(rest, 'l')) take(rest, 'L');
    if (!strCharInSet(rest, kConversionLetters)) return std::nullopt;
    conversion.letter = rest.front() == 'P' ? 's' : asciiToLower(rest.front());
    format = rest.substr(1);
    return conversion;
}

std::string digitsOf(uint64_t value, unsigned base, size_t width = 0, char fill = ' ') {
    std::string digits;
    do {
        digits += "0123456789ABCDEF"[value % base];
        value /= base;
    } while (value != 0);
    if (digits.size() < width) digits.resize(width, fill);
    std::ranges::reverse(digits);
    return digits;
}

std::string convertNumber(const Conversion& conversion, const FmtArg& argument) {
    const char fill = conversion.zeroFill ? '0' : ' ';
    const uint64_t value = argument.unsignedNumber();
    switch (conversion.letter) {
    case 'c': return std::string(1, static_cast<char>(value));
    case 'x': return (conversion.alternate ? "0x" : "") + digitsOf(value, 16, conversion.width, fill);
    case 'k': return digitsOf(value / 1024 + (value % 1024 != 0), 10) + (conversion.alternate ? "K" : "");
    case 'd':
        if (argument.number() < 0) {
            const uint64_t magnitude = 0 - static_cast<uint64_t>(argument.number());
            return '-' + digitsOf(magnitude, 10, conversion.width, fill);
        }
        [[fallthrough]];
    default: return digitsOf(value, 10, conversion.width, fill);
    }
}

/// Converts the first of `arguments`, or for 'p' the first two.
std::string convert(const Conversion& conversion, std::span<const FmtArg> arguments) {
    if (arguments.empty()) return std::string(kInvalidText);
    const FmtArg& first = arguments.front();
    if (conversion.letter == 's' || conversion.letter == 'v') {
        if (first.isNull()) return std::string(kNullText);
        return std::string(first.isText() ? first.text() : kInvalidText);
    }
    if (!first.isNumber()) return std::string(kInvalidText);
    if (conversion.letter != 'p') return convertNumber(conversion, first);

    if (arguments.size() < 2 || !arguments[1].isNumber()) return std::string(kInvalidText);
    return digitsOf(arguments[1].unsignedNumber(), 16, 8, '0') + ':' +
           digitsOf(first.unsignedNumber(), 16, 8, '0');
}

size_t argumentsTaken(const Conversion& conversion) { return conversion.letter == 'p' ? 2 : 1; }

/// Hands each run of ordinary characters to `literal`, and each conversion with the position of the first
/// argument that it takes to `convert`.
template <typename Literal, typename Convert>
void walkFormat(std::string_view format, Literal literal, Convert convert) {
    const bool numbered = format.starts_with(kNumberedModeMark);
    if (numbered) format.remove_prefix(kNumberedModeMark.size());

    size_t nextIndex = 0;
    for (size_t at = format.find('%'); at != kNotFound; at = format.find('%')) {
        literal(format.substr(0, at));
        format.remove_prefix(at + 1);
        const auto conversion = takeConversion(format);
        if (!conversion || conversion->letter == '%') {
            literal("%");
            continue;
        }
        const size_t index = conversion->argumentIndex.value_or(numbered ? 1 : nextIndex);
        convert(*conversion, index);
        nextIndex = index + argumentsTaken(*conversion);
    }
    literal(format);
}

}  // namespace

int64_t FmtArg::number() const {
    if (!isNumber()) return 0;
    const int64_t value = std::get<int64_t>(value_);
    return wide_ ? value : static_cast<int32_t>(value);
}

uint64_t FmtArg::unsignedNumber() const {
    return wide_ ? static_cast<uint64_t>(number()) : static_cast<uint32_t>(number());
}

std::string_view FmtArg::text() const {
    return isText() ? std::get<std::string>(value_) : std::string_view();
}

std::string fmtPrintfV(std::string_view format, std::span<const FmtArg> arguments, size_t most) {
    std::string output;
    const auto add = [&](std::string_view text) { output += text.substr(0, most - output.size()); };
    walkFormat(format, add, [&](const Conversion& conversion, size_t index) {
        if (output.size() < most)
            add(convert(conversion, arguments.subspan(std::min(index, arguments.size()))));
    });
    return output;
}

std::vector<FmtArgKind> fmtArgumentKinds(std::string_view format) {
    std::vector<FmtArgKind> kinds;
    walkFormat(
        format, [](std::string_view) {},
        [&](const Conversion& conversion, size_t index) {
            kinds.resize(std::max(kinds.size(), index + argumentsTaken(conversion)), FmtArgKind::Number);
            // A text is read with care, so where two conversions share an argument the text's reading wins.
            if (conversion.letter == 's') kinds[index] = FmtArgKind::Text;
            if (conversion.letter == 'v') kinds[index] = FmtArgKind::Value;
        });
    return kinds;
}

}  // namespace loom
