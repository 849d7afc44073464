// help.map: which file answers which page number.
//
// A line is a page number ("-" before it for a negative one), blanks, and the page's file name, which ends at
// a blank, a "|" or the end of the line; the rest of the line is ignored, and a line that starts with "|" is
// a comment. A file name may end in "#" and the name of a place in the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/help/help_ids.h"

namespace loom {

struct HelpMapEntry {
    HelpPage page = HelpPage::None;
    std::string file;  ///< At most `kHelpMapNameLimit` bytes.
};

inline constexpr size_t kHelpMapNameLimit = 260;

/// Sorted by page; of two lines with the same number the first counts.
class HelpMap {
public:
    static HelpMap parse(std::string_view text);

    std::optional<std::string> fileOf(HelpPage page) const;
    const std::vector<HelpMapEntry>& entries() const { return entries_; }

private:
    std::vector<HelpMapEntry> entries_;
};

}  // namespace loom
