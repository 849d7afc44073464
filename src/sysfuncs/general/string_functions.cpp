// Characters, words and wildcard patterns. Positions count whole characters from 1.

#include "core/input/key_names.h"
#include "core/search/wildcard.h"
#include "core/search/words.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "core/text/url.h"
#include "lang/functions/binding.h"
#include "platform/text/code_page.h"
#include "sysfuncs/general/general_functions.h"
#include "sysfuncs/general/number_scanner.h"
#include "text/fonts/character_map.h"

namespace loom {
namespace {

constexpr int kMaxRepeats = 32767;
constexpr size_t kKeyTextSize = 101;

/// The offset after that many characters, or the text's end.
size_t offsetAfter(std::string_view text, int64_t characters) {
    return std::min(strCharToByteOffset(text, size_t(std::max<int64_t>(characters, 0))), text.size());
}

size_t offsetOf(std::string_view part, std::string_view whole) { return size_t(part.data() - whole.data()); }

std::string_view subStr(std::string_view text, int first, int last) {
    first = std::max(first, 1);
    if (last < first) return {};
    return text.substr(0, offsetAfter(text, last)).substr(offsetAfter(text, first - 1));
}

std::string replaceString(std::string_view text, int start, int length, std::string_view replacement) {
    const size_t from = start < 1 ? text.size() : offsetAfter(text, start - 1);
    return std::string(text).replace(from, offsetAfter(text.substr(from), length), replacement);
}

std::string repeatString(std::string_view text, int times) {
    times = std::clamp(times, 0, kMaxRepeats);
    std::string result;
    if (text.size() * times > kMaxFunctionText) return result;
    while (times-- > 0) result += text;
    return result;
}

enum class Dropping { All, Repeats };

std::string dropCharacters(std::string_view set, std::string_view text, Dropping dropping) {
    std::string result;
    for (std::string_view previous; !text.empty();) {
        const std::string_view character = strCharAt(text);
        const bool drops =
            (dropping == Dropping::All || character == previous) && strCharInSet(character, set);
        if (!drops) result += character;
        text.remove_prefix(character.size());
        previous = character;
    }
    return result;
}

int sfFind(std::string_view pattern, std::string_view text) {
    const size_t offset = matchFindWildcard(text, pattern);
    return offset == kNotFound ? 0 : int(strCharCount(text.substr(0, offset))) + 1;
}

int findLast(std::string_view pattern, std::string_view text) {
    size_t offset = text.size();
    for (int position = int(strCharCount(text)); position > 0; --position) {
        offset = strCharPrev(text, offset);
        if (matchWildcard(text.substr(offset), pattern)) return position;
    }
    return 0;
}

std::string replace(std::string_view pattern, std::string_view replacer, std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const size_t matched = matchWildcard(text, pattern).value_or(0);
        result += matched ? replacer : strCharAt(text);
        text.remove_prefix(matched ? matched : charSizeAt(text));
        if (result.size() > kMaxFunctionText) return {};
    }
    return result;
}

std::string replaceWord(std::string_view pattern, std::string_view replacer, std::string_view text) {
    std::string result;
    size_t copied = 0;
    for (const std::string_view word : matchSplitWords(text)) {
        const size_t start = offsetOf(word, text);
        if (matchWildcard(text.substr(start), pattern) != word.size()) continue;
        result.append(text.substr(copied, start - copied)).append(replacer);
        copied = start + word.size();
        if (result.size() > kMaxFunctionText) return {};
    }
    return result.append(text.substr(copied));
}

std::string_view getWord(int n, std::string_view text) {
    for (int count = 1; const std::optional<std::string_view> word = matchNextWord(text); ++count) {
        if (count == n) return *word;
    }
    return {};
}

std::string capitalize(std::string_view text, int option) {
    constexpr int kFirstWordOnly = 1;
    std::string result(text);
    for (const std::string_view word : matchSplitWords(text)) {
        if (strIsSingleByte(word)) result[offsetOf(word, text)] = charToUpper(word.front());
        if (option == kFirstWordOnly) break;
    }
    return result;
}

int codeOf(std::string_view text) {
    return !text.empty() && strIsSingleByte(text) ? uint8_t(text.front()) : 0;
}

/// The character that a decimal code or the name of a key stands for.
std::string characterFor(std::string_view text) {
    const int first = codeOf(text);
    if (first < ' ') return {char(first)};
    if (isAsciiDigit(char(first))) return {char(strToInt(text))};
    const KeyCode key = keyTextToCode(strCopyN(text, kKeyTextSize));
    return {char(key)};
}

/// Scripts number the platforms as `TextPlatform` does, and may say 0 for the one that they run on.
std::optional<TextPlatform> platformNumbered(int number) {
    if (number == 0 || number == raw(TextPlatform::Own)) return TextPlatform::Own;
    return number == raw(TextPlatform::Other) ? std::optional(TextPlatform::Other) : std::nullopt;
}

std::string mapChars(std::string_view text, int from, int to) {
    const std::optional<TextPlatform> source = platformNumbered(from);
    return source && platformNumbered(to) == opposite(*source) ? charmapTranslate(text, *source)
                                                               : std::string(text);
}

}  // namespace

void bindStringFunctions() {
    sysfnBind(SysFn::CharCount, strCharCount);
    sysfnBind(SysFn::SubStr, subStr);
    sysfnBind(SysFn::ReplaceString, replaceString);
    sysfnBind(SysFn::RepeatString, repeatString);
    sysfnBind(SysFn::Strip, [](std::string_view set, std::string_view text) {
        return dropCharacters(set, text, Dropping::All);
    });
    sysfnBind(SysFn::Reduce, [](std::string_view set, std::string_view text) {
        return dropCharacters(set, text, Dropping::Repeats);
    });

    sysfnBind(SysFn::Find, sfFind);
    sysfnBind(SysFn::RFind, findLast);
    sysfnBind(SysFn::Replace, replace);
    sysfnBind(SysFn::ReplaceWord, replaceWord);

    sysfnBind(SysFn::WordCount, matchCountWords);
    sysfnBind(SysFn::GetWord, getWord);
    sysfnBind(SysFn::NumCount, sfWordCount);
    sysfnBind(SysFn::GetNumber, sfNumbersInString);

    sysfnBind(SysFn::UpperCase, textToUpper);
    sysfnBind(SysFn::LowerCase, textToLower);
    sysfnBind(SysFn::Capitalize, capitalize);
    sysfnBind(SysFn::Char, characterFor);
    sysfnBind(SysFn::Code, codeOf);
    sysfnBind(SysFn::MapChars, mapChars);
    sysfnBind(SysFn::URLEncode, [](std::string_view text) { return urlEncode(text); });
    sysfnBind(SysFn::URLDecode, urlDecode);
}

}  // namespace loom
