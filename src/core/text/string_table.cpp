/*
 * Fills a table of numbered texts from the resource files on first use and answers lookups from
 * it. Loading goes line by line through `addLine`, which collects faults as messages and carries
 * on. The coded-list functions fetch a text from the table, split it into code and name pairs and
 * take the first match.
 */
#include "core/text/string_table.h"

#include <charconv>
#include <unordered_map>

#include "core/text/format.h"
#include "core/text/numbers.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "platform/base/resources.h"

namespace loom {
namespace {

constexpr EscapeSet kResourceEscapes = {"\r\n\t\"\\", "rnt\"\\"};

struct StringTable {
    std::unordered_map<int, std::string> texts;
    std::vector<std::string> faults;
};

std::string decodeText(std::string_view written) {
    written = strTrim(written);
    // A lone quote both starts and ends the text, so the size check keeps it as text.
    if (written.size() >= 2 && written.starts_with('"') && written.ends_with('"')) {
        written = written.substr(1, written.size() - 2);
    }
    // The outer quotes are already gone; `Quotes::With` would also strip a quote that belongs to
    // the text, as in `"say "hi""`.
    return strUnescapeChars(fromUtf8(written), Quotes::Without, kResourceEscapes);
}

void addLine(StringTable& table, std::string_view path, std::string_view line) {
    int number = 0;
    const auto parsed = std::from_chars(line.data(), line.data() + line.size(), number);
    if (parsed.ec != std::errc()) {
        table.faults.push_back(fmtPrintf("%s: no number in: %s", path, line));
        return;
    }
    // The text begins where the number stopped: `9    " (2-byte)"` gives 9 and, once trimmed and
    // unquoted, a text that keeps its leading blank.
    const std::string text = decodeText(line.substr(parsed.ptr - line.data()));
    // `try_emplace` leaves an existing text in place, so the first one wins and a repeat of the
    // same text is no fault.
    if (table.texts.try_emplace(number, text).first->second != text) {
        table.faults.push_back(fmtPrintf("%s: %d already has another text", path, number));
    }
}

StringTable loadStringTable() {
    StringTable table;
    for (const ResourceFile& file : resourceFilesIn("strings/")) {
        for (const std::string_view line : resourceLines(file.text)) addLine(table, file.path, line);
    }
    return table;
}

const StringTable& stringTable() {
    static const StringTable table = loadStringTable();
    return table;
}

}  // namespace

const std::string& strLoadText(int number) {
    static const std::string missing;
    const auto& texts = stringTable().texts;
    const auto found = texts.find(number);
    return found == texts.end() ? missing : found->second;
}

const std::vector<std::string>& stringTableFaults() { return stringTable().faults; }

std::vector<CodedName> strCodeListEntries(std::string_view list) {
    std::vector<CodedName> entries;
    for (const std::string_view entry : strSplit(list, '|')) {
        // An empty list splits into one empty piece, which ends the loop here with no entries.
        if (entry.empty() || !isAsciiDigit(entry.front())) break;
        const ParsedLong code = strParseLong(entry);
        entries.push_back({code.value, entry.substr(code.end)});
    }
    return entries;
}

std::optional<std::string_view> strCodeListName(int base, int index, int code) {
    // The list is the table's own string, so the returned name stays valid after the entries are
    // gone.
    for (const CodedName& entry : strCodeListEntries(strLoadText(base, index))) {
        if (entry.code == code) return entry.name;
    }
    return std::nullopt;
}

std::optional<int> strCodeListCode(int base, int index, std::string_view name) {
    for (const CodedName& entry : strCodeListEntries(strLoadText(base, index))) {
        // With "0Never|3On Screen|2On Path", "On" gives 3; an empty name matches the first entry.
        if (entry.name.starts_with(name)) return entry.code;
    }
    return std::nullopt;
}

}  // namespace loom
