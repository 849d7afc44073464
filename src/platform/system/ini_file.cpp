/*
 * Reads and edits settings files as a list of lines, where a line keeps its raw bytes beside the
 * section, key and value parsed from it. The public functions load the whole file afresh, so
 * nothing is remembered between calls. Lookups take the first line that matches; edits change the
 * list and hand it to store, which replaces the file as a whole. Reading treats a failed load as
 * an empty file, whereas editing stops with the error, so that a file that could not be read is
 * not overwritten.
 */
#include "platform/system/ini_file.h"

#include <algorithm>
#include <charconv>

#include "platform/system/host_file.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

// The carriage return counts as a blank, so lines that end in CR LF parse like the others.
constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// One line, with its bytes as the file has them so that it can be written back untouched.
struct IniLine {
    std::string bytes;
    std::string section;  ///< The one it lies in or begins.
    bool isHeading = false;
    std::string key;  ///< Empty for anything but a setting.
    std::string value;
};

using IniLines = std::vector<IniLine>;

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::string_view unquoted(std::string_view text) {
    const bool quoted =
        text.size() >= 2 && text.front() == text.back() && (text[0] == '"' || text[0] == '\'');
    return quoted ? text.substr(1, text.size() - 2) : text;
}

// Only the second name is trimmed, since the first comes from a parsed line and was trimmed there.
bool sameName(std::string_view a, std::string_view b) { return textToUpper(a) == textToUpper(trimmed(b)); }

IniLine parseLine(std::string_view bytes, const std::string& section) {
    IniLine line{std::string(bytes), section};
    const std::string converted = fromUtf8Exact(bytes).value_or(std::string(bytes));
    const std::string_view text = trimmed(converted);
    if (text.starts_with('[')) {
        line.isHeading = true;
        // The name runs to the last bracket, so "[a]b]" names "a]b". Without a closing bracket it
        // is the rest of the line.
        line.section = trimmed(text.substr(1, text.rfind(']') - 1));
    } else if (const size_t equals = text.find('='); equals != text.npos && !text.starts_with(';')) {
        // The first equals sign divides the line: "a=b=c" has the key "a" and the value "b=c".
        line.key = trimmed(text.substr(0, equals));
        line.value = unquoted(trimmed(text.substr(equals + 1)));
    }
    return line;
}

Result<IniLines> load(std::string_view path) {
    const Result<Bytes> contents = readWholeFile(path);
    // A missing file is no error, which lets iniWrite create it.
    if (contents.error() == Error::FileNotFound) return IniLines();
    if (!contents) return contents.error();

    std::string_view rest = asText(*contents);
    // Left in place, the mark would hide a heading on the first line. It is not kept, so a file
    // that is written back has none.
    if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
    IniLines lines;
    while (!rest.empty()) {
        const std::string_view bytes = rest.substr(0, rest.find('\n'));
        lines.push_back(parseLine(bytes, lines.empty() ? "" : lines.back().section));
        // The last line may lack its line break: for "a\nb" the first round takes off 2 bytes and
        // the second 1.
        rest.remove_prefix(std::min(bytes.size() + 1, rest.size()));
    }
    return lines;
}

Error store(std::string_view path, const IniLines& lines) {
    std::string contents;
    for (const IniLine& line : lines) contents += line.bytes + '\n';
    return writeWholeFile(path, asBytes(contents));
}

// The result holds views, so the texts behind both names must outlive it.
auto isSetting(std::string_view section, std::string_view key) {
    return [=](const IniLine& line) {
        return !line.key.empty() && sameName(line.key, key) && sameName(line.section, section);
    };
}

std::string withoutLineBreaks(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

IniLine lineOf(std::string text) { return {toUtf8(withoutLineBreaks(std::move(text)))}; }

/// A value that reading would change, by the blanks or the pair of quotes around it, goes into quotes of
/// its own, which reading takes away again.
std::string storedValue(std::string_view value) {
    std::string text = withoutLineBreaks(std::string(value));
    // The test is what reading would make of the text. " a" would come back one character shorter,
    // so it is stored as "\" a\"", while "a b" stays bare.
    if (unquoted(trimmed(text)).size() == text.size()) return text;
    return '"' + text + '"';
}

// Puts the setting after the last heading or setting of the section, ahead of blank lines and
// comments that follow. Without such a line, a new section is begun at the end of the file.
void addSetting(IniLines& lines, std::string_view section, IniLine setting) {
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [section](const IniLine& line) {
        return (line.isHeading || !line.key.empty()) && sameName(line.section, section);
    });
    if (last != lines.rend()) {
        // The base of a reverse iterator is the position after its element, which is where the new
        // line belongs.
        lines.insert(last.base(), std::move(setting));
        return;
    }
    if (!lines.empty() && !trimmed(lines.back().bytes).empty()) lines.emplace_back();
    lines.push_back(lineOf('[' + std::string(section) + ']'));
    lines.push_back(std::move(setting));
}

}  // namespace

std::optional<std::string> iniRead(std::string_view path, std::string_view section, std::string_view key) {
    const IniLines lines = load(path).valueOr({});
    const auto setting = std::find_if(lines.begin(), lines.end(), isSetting(section, key));
    if (setting == lines.end()) return std::nullopt;
    return setting->value;
}

int32_t iniReadInt(std::string_view path, std::string_view section, std::string_view key, int32_t fallback) {
    const std::string value = iniRead(path, section, key).value_or("");
    if (value.empty()) return fallback;
    int64_t number = 0;
    // from_chars does not accept a plus sign, so one is skipped. "12px" gives 12, and text without
    // a leading number leaves the 0.
    std::from_chars(value.data() + value.starts_with('+'), value.data() + value.size(), number);
    return int32_t(number);
}

std::vector<std::string> iniKeys(std::string_view path, std::string_view section) {
    std::vector<std::string> keys;
    for (const IniLine& line : load(path).valueOr({})) {
        if (!line.key.empty() && sameName(line.section, section)) keys.push_back(line.key);
    }
    return keys;
}

Error iniWrite(std::string_view path, std::string_view section, std::string_view key,
               std::optional<std::string_view> value) {
    Result<IniLines> lines = load(path);
    if (!lines) return lines.error();
    // Removal takes out duplicates of the key too. When nothing matched, the file is not written.
    if (!value) return std::erase_if(*lines, isSetting(section, key)) ? store(path, *lines) : Error::None;

    IniLine setting = lineOf(std::string(key) + '=' + storedValue(*value));
    // Of several lines with the same key the first is replaced, as that is the one iniRead finds.
    const auto old = std::find_if(lines->begin(), lines->end(), isSetting(section, key));
    if (old == lines->end()) {
        addSetting(*lines, section, std::move(setting));
    } else if (old->bytes == setting.bytes) {
        return Error::None;
    } else {
        *old = std::move(setting);
    }
    return store(path, *lines);
}

Error iniRemoveSection(std::string_view path, std::string_view section) {
    Result<IniLines> lines = load(path);
    if (!lines) return lines.error();
    // Comments and blank lines carry the section they lie in, so they go with it, as do further
    // sections of the same name.
    const auto inSection = [section](const IniLine& line) { return sameName(line.section, section); };
    return std::erase_if(*lines, inSection) ? store(path, *lines) : Error::None;
}

}  // namespace loom
