// What the last search of the running piece has found, and the highlighting of that in displayed texts.
#pragma once

#include "engine/navigation/match_excerpt.h"
#include "engine/presentation/host.h"

namespace loom {

class RuntimeModule;

struct FoundPage {
    static constexpr int kWholeIcon = -1;

    IconId page{};  ///< The icon itself, when the search did not ask for pages.
    IconId icon{};
    int textNumber = kWholeIcon;  ///< Among the texts of the icon's display, from 0.
    TextRange range{};
};

/// Counts in `MatchCount`.
void exFoundPageAdd(const FoundPage& found);
const std::vector<FoundPage>& exFoundPages();
/// From 1; all null when there is no such entry.
FoundPage exFoundPageGet(int n);
/// Also switches highlighting off.
void exFoundPagesReset();
inline int exSearchMatchCount() { return int(exFoundPages().size()); }

/// Empty for an entry without a place in a text.
Excerpt exFoundPageExcerpt(const FoundPage& found, int length);
/// The excerpts of entries `first` to `last`, which share the length, with a CR between them.
std::string exFoundPagesText(int first, int last, int length);

/// The colour behind found words.
Color exHotTextColor();
bool exHighlightIsOn();
/// Does nothing unless the course asks for highlighting.
void exHighlightOn();
void exHighlightOff();
/// For when the course's option has changed.
void exHotTextReset();
SearchHits exSearchHitsOf(IconId icon);

RuntimeModule& hyperlinksModule();

}  // namespace loom
