#pragma once

// Each display keeps the stems of its words, less the author's ignored words, so that a search for whole
// words can pass it over unread. There is no index in double-byte mode.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_ref.h"
#include "core/ids.h"

namespace loom {

/// From here on a course that opens brings its ignored words up to date.
void wordIndexStartUp();
void wordIndexShutDown();

/// Punctuation parts words too, but for the apostrophe.
std::vector<std::string> splitWordsStemmed(std::string_view text);

enum class IndexAnswer : int8_t { Absent = -1, Unknown = 0, Present = 1 };

/// What a search text asks of the index, worked out once for a search through many displays. It holds for as
/// long as the ignored words, the character map and double-byte mode stay as they were.
struct IndexQuery {
    /// The text has words, none too long, and none that the index could hold in another case unseen.
    bool askable = false;
    /// Neither wildcards nor ignored words, which a display may hold though its index lacks them, nor an
    /// apostrophe, which a display's words may hold on either side of what the search takes for a word.
    bool covered = false;
    std::vector<uint32_t> stems;  ///< The hashes of its words' stems.
    /// The same for the text translated from the other platform, which the list may have been made on.
    std::optional<std::vector<uint32_t>> ownStems;
};

IndexQuery wordIndexQuery(std::string_view text, bool matchCase);

/// Whether the icon's display has all the words of the text. `Present` is now and then wrong.
IndexAnswer wordIndexMatch(IconId icon, const IndexQuery& query);

/// Whoever stores a display calls this afterwards. When it fails, the icon is left without a list.
bool wordIndexRebuildIcon(IconId icon);
/// The icon and all below it, calling `step` for each.
void wordIndexRebuildAll(IconId icon, const std::function<void()>& step = {});

/// The file that the course names, or else Ignored.txt, wherever it is found.
std::optional<FileRef> ignoreListFile();
/// Whether the file's words differ from those that the course holds, which `store` replaces by them.
bool ignoreListLoad(bool store);
/// Takes the file's words into the course and, when they changed, makes the lists of all its icons anew.
bool ignoreListReload();

}  // namespace loom
