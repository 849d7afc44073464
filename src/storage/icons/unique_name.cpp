/*
 * Strips the final digits from a name, finds the highest number that follows the rest in the taken
 * names, and appends the next one. The length limit makes this a loop: cutting the beginning can
 * bring other taken names into play, so the number is worked out again after each cut.
 */
#include "storage/icons/unique_name.h"

#include <algorithm>
#include <charconv>

#include "core/text/strings.h"

namespace loom {
namespace {

constexpr uint64_t kLowestSuffix = 2;
constexpr size_t kUsualSuffixLength = 2;

std::string_view withoutFinalDigits(std::string_view text) {
    while (!text.empty() && isAsciiDigit(text[strCharPrev(text, text.size())])) text.remove_suffix(1);
    return text;
}

uint64_t nextNumberAfter(std::string_view prefix, std::span<const std::string> taken, uint64_t next) {
    for (const std::string& name : taken) {
        if (name.size() <= prefix.size() || !strEqualNoCase(prefix, name.substr(0, prefix.size()))) continue;
        // A number too long to be read stays 0; ours cannot equal it.
        int64_t number = 0;
        std::from_chars(name.data() + prefix.size(), name.data() + name.size(), number);
        if (number > 0) next = std::max(next, uint64_t(number) + 1);
    }
    return next;
}

}  // namespace

std::string nameMakeUnique(std::string_view text, std::span<const std::string> taken, size_t maxLength,
                           uint64_t lowestBare) {
    std::string_view prefix = withoutFinalDigits(text);
    for (size_t suffixLength = kUsualSuffixLength;;) {
        // Room for two digits is reserved at first: with a limit of 10 the beginning is cut to 8
        // bytes, even if the number is 2. Should the number be 100, the next round cuts to 7.
        prefix = prefix.substr(0, strFitBytes(prefix, maxLength - std::min(maxLength, suffixLength)));
        const std::string suffix =
            std::to_string(nextNumberAfter(prefix, taken, prefix.empty() ? lowestBare : kLowestSuffix));
        if (prefix.empty() || prefix.size() + suffix.size() <= maxLength) return std::string(prefix) + suffix;
        suffixLength = suffix.size();
    }
}

}  // namespace loom
