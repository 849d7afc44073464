#pragma once

// The program's numbered texts, from resources/strings/*.txt (one file per topic, UTF-8):
//
//     # A comment
//     6710 "..."
//     9    " (2-byte)"
//
// The quotes around a text may be left out. \r, \n, \t, \" and \\ are the escapes; a double quote
// inside the text needs none. Code names each number once, as a constant beside its use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

/// The text in the program's code page, valid for the whole run; empty when there is none.
const std::string& strLoadText(int number);
inline const std::string& strLoadText(int base, int index) { return strLoadText(base + index); }

/// Malformed lines and numbers that were given two different texts, for a test to report.
const std::vector<std::string>& stringTableFaults();

// A coded list is a text such as "0Never|3On Screen|2On Path": names, each behind its code.

struct CodedName {
    int code = 0;
    std::string_view name;
};

/// The entries in order, up to the first that does not start with a digit. They point into `list`.
std::vector<CodedName> strCodeListEntries(std::string_view list);
/// The name with that code in string-table text `base + index`.
std::optional<std::string_view> strCodeListName(int base, int index, int code);
/// The code of the first name in that text that starts with `name`.
std::optional<int> strCodeListCode(int base, int index, std::string_view name);

}  // namespace loom
