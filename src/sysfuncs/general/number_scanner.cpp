#include "sysfuncs/general/number_scanner.h"

#include "core/settings/intl.h"
#include "core/text/strings.h"
#include "lang/values/conversion.h"

namespace loom {
namespace {

/// Takes the first character off `rest` when it is one of `set`.
bool take(std::string_view& rest, std::string_view set) {
    if (rest.empty() || !strCharInSet(rest, set)) return false;
    rest.remove_prefix(strCharAt(rest).size());
    return true;
}

/// The bytes of the number that the text starts with; 0 when it starts with none.
size_t numberLength(std::string_view text) {
    const IntlCharacters& sets = intlCharacters();
    std::string_view rest = text;
    int digits = 0;
    take(rest, sets.signs);
    while (take(rest, sets.digits)) ++digits;
    if (take(rest, sets.decimal)) {
        while (take(rest, sets.digits)) ++digits;
    }
    return digits > 0 ? text.size() - rest.size() : 0;
}

}  // namespace

std::optional<std::string_view> sfNextWord(std::string_view& rest) {
    for (; !rest.empty(); rest.remove_prefix(strCharAt(rest).size())) {
        if (const size_t length = numberLength(rest)) {
            const std::string_view number = rest.substr(0, length);
            rest.remove_prefix(length);
            return number;
        }
    }
    return std::nullopt;
}

int sfWordCount(std::string_view text) {
    int count = 0;
    while (sfNextWord(text)) ++count;
    return count;
}

Value sfNumbersInString(int n, std::string_view text) {
    for (int count = 1; const std::optional<std::string_view> number = sfNextWord(text); ++count) {
        if (count == n) return valueToNumber(*number);
    }
    return 0;
}

}  // namespace loom
