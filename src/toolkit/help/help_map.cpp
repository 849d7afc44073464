/*
 * Parses help.map into entries sorted by page and finds a page's file by binary search. Lines that
 * do not fit the format are skipped without a report.
 */
#include "toolkit/help/help_map.h"

#include "core/text/strings.h"

#include <algorithm>
#include <charconv>

namespace loom {
namespace {

constexpr char kCommentMark = '|';

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::optional<HelpMapEntry> parseLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == kCommentMark) return std::nullopt;
    int32_t number = 0;
    // Leading blanks are not skipped, so an indented line is dropped, as is a number that does not
    // fit 32 bits.
    const auto [afterNumber, problem] = std::from_chars(line.data(), line.data() + line.size(), number);
    // The end of the line must be ruled out before `*afterNumber` is read.
    if (problem != std::errc() || afterNumber == line.data() + line.size() || !isBlank(*afterNumber))
        return std::nullopt;
    line.remove_prefix(size_t(afterNumber - line.data()));
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    // From "7567 a.htm|x" this leaves "a.htm"; an end of 0 means that no name follows the number.
    const size_t end = std::min(line.find_first_of(" \t|"), line.size());
    if (end == 0) return std::nullopt;
    return HelpMapEntry{HelpPage(number), std::string(line.substr(0, std::min(end, kHelpMapNameLimit)))};
}

}  // namespace

HelpMap HelpMap::parse(std::string_view text) {
    HelpMap map;
    for (const std::string_view line : strSplit(text, '\n')) {
        if (std::optional<HelpMapEntry> entry = parseLine(line)) map.entries_.push_back(*entry);
    }
    // A stable sort keeps equal pages in file order, so that `unique` leaves the line that came
    // first.
    std::ranges::stable_sort(map.entries_, {}, &HelpMapEntry::page);
    const auto samePage = [](const HelpMapEntry& a, const HelpMapEntry& b) { return a.page == b.page; };
    map.entries_.erase(std::unique(map.entries_.begin(), map.entries_.end(), samePage), map.entries_.end());
    return map;
}

std::optional<std::string> HelpMap::fileOf(HelpPage page) const {
    const auto found = std::ranges::lower_bound(entries_, page, {}, &HelpMapEntry::page);
    if (found == entries_.end() || found->page != page) return std::nullopt;
    return found->file;
}

}  // namespace loom
