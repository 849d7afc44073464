/*
 * Steps through the matches in one icon, place by place, text by text and match by match.
 * `findInIcon` picks the place, `searchPlace` gets its texts from an open editor or from storage,
 * and `searchTexts` and `searchText` find the next match in them. The position lives in
 * `placesDone_`, `index_` and `last_`, so each call goes on where the last one stopped. After
 * changing a match, the caller must report it through `replaced` or `keywordRemoved` before
 * searching on.
 */
#include "text/search/icon_search.h"

#include "core/search/wildcard.h"
#include "core/text/strings.h"
#include "lang/code/source_text.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "text/search/display_texts.h"
#include "text/search/word_index.h"

namespace loom {
namespace {

constexpr std::array kPlaces = {FindPlace::Title, FindPlace::Display, FindPlace::Calculation,
                                FindPlace::Keyword};

/// Views of what had to be made, once it is all there.
void viewMade(PlaceTexts& room) { room.texts.assign(room.made.begin(), room.made.end()); }

}  // namespace

// Only a whole-word search that includes displays has a use for the index; otherwise an earlier
// answer is cleared.
void IconSearchPlan::askIndex() {
    const bool mayAsk = options.query.wholeWord && options.places.has(FindPlace::Display);
    index = mayAsk ? wordIndexQuery(options.query.pattern, options.query.matchCase) : IndexQuery();
}

// The range is copied because `replaced` moves its end, while the plan may be shared with the
// searches of other icons.
IconSearch::IconSearch(IconId icon, std::shared_ptr<IconSearchPlan> plan)
    : icon_(icon),
      plan_(std::move(plan)),
      withinRange_(plan_->options.within ? plan_->options.within->range : std::nullopt) {}

std::optional<FindMatch> IconSearch::findInIcon(PlaceTexts& room) {
    // Returning a match skips the increment, so the next call enters the same place again with its
    // text and last match still set.
    for (; placesDone_ < kPlaces.size(); ++placesDone_, index_.reset(), last_.reset()) {
        const FindPlace place = kPlaces[options().backwards ? kPlaces.size() - 1 - placesDone_ : placesDone_];
        if (!options().places.has(place) || options().query.pattern.empty()) continue;
        if (options().within && options().within->place != place) continue;
        if (std::optional<FindMatch> match = searchPlace(place, room)) {
            // A match without a range comes from the index alone and gives no position to go on
            // from, so it is the icon's last.
            if (!match->range) placesDone_ = kPlaces.size();
            return match;
        }
    }
    return std::nullopt;
}

// A match at 4-7 replaced by 5 bytes becomes 4-9, and a range ending at 20 then ends at 22. The
// range must be moved first, while `last_` still has the old length.
void IconSearch::replaced(int length) {
    if (!last_) return;
    // A range that held the match grows or shrinks with it.
    if (withinRange_) withinRange_->end += length - last_->length();
    last_->end = last_->start + length;
}

// Going forwards, the next search steps on by one, but the keywords after the removed one have
// moved down by one. Going backwards, those still to come keep their numbers.
void IconSearch::keywordRemoved() {
    if (index_ && !options().backwards) --*index_;
}

std::optional<FindMatch> IconSearch::searchPlace(FindPlace place, PlaceTexts& room) {
    // This comes before the index and the stored texts, since neither need agree with what is in
    // an open editor.
    if (auto edited = options().editedTexts ? options().editedTexts(icon_, place) : std::nullopt) {
        room.made = std::move(*edited);
        viewMade(room);
        return searchTexts(place, room.texts);
    }

    if (place == FindPlace::Display) {
        if (!iconHasContentRecord(icon_) ||
            (options().runtimeSearch && iconGetInfo(icon_, sel::kExcludeFromSearch)))
            return std::nullopt;
        // When positions are wanted, the index can only rule the display out, and is asked only if
        // it covers the pattern. Otherwise its "present" is already the match.
        const bool indexTells =
            options().query.wholeWord && (!options().locateExactly || plan_->index.covered);
        const IndexAnswer answer = indexTells ? wordIndexMatch(icon_, plan_->index) : IndexAnswer::Unknown;
        if (answer == IndexAnswer::Absent) return std::nullopt;
        if (answer == IndexAnswer::Present && !options().locateExactly) return FindMatch{icon_, place};
    }
    readStoredTexts(place, room);
    return searchTexts(place, room.texts);
}

std::optional<FindMatch> IconSearch::searchTexts(FindPlace place, std::span<const std::string_view> texts) {
    const int count = int(texts.size()), step = options().backwards ? -1 : 1;
    if (!index_) index_ = options().backwards ? count - 1 : 0;
    // Clearing `last_` also makes the next keyword start afresh. Elsewhere it stays, and the same
    // text is searched on from there.
    if (place == FindPlace::Keyword && std::exchange(last_, std::nullopt))
        *index_ += step;  // One match each.

    for (; *index_ >= 0 && *index_ < count; *index_ += step) {
        if (options().within &&
            std::ranges::find(options().within->texts, *index_) == options().within->texts.end())
            continue;
        // When the text has no more matches this empties `last_`, so the next text is searched
        // from its own beginning or end.
        last_ = searchText(place, texts[*index_]);
        if (last_) return FindMatch{icon_, place, *index_, last_, std::string(texts[*index_])};
    }
    return std::nullopt;
}

std::optional<TextRange> IconSearch::searchText(FindPlace place, std::string_view text) const {
    const TextQuery& query = options().query;
    const bool backwards = options().backwards;
    const auto after = [&](std::optional<TextRange> last) {
        if (backwards) return findInTextBackwards(text, query, last ? last->start : int(text.size()));
        return findInText(text, query, last ? last->end : 0);
    };
    // A word that a wildcard caught is no word of the display when it is an embedded expression.
    const auto isExpression = [&](TextRange match) {
        return place == FindPlace::Display && query.wholeWord && strChr(query.pattern, '{') == kNotFound &&
               matchFindUnescaped(text.substr(match.start, match.length()), '{') != kNotFound;
    };
    // Before the range going forwards, or after it going backwards, the search goes on; past it, it ends.
    const std::optional<TextRange>& range = withinRange_;
    const auto notYetIn = [&](TextRange match) {
        return range && (backwards ? match.end > range->end : match.start < range->start);
    };
    const auto pastIt = [&](TextRange match) {
        return range && (backwards ? match.start < range->start : match.end > range->end);
    };
    // With a range of 10-20 going forwards, a match at 8-12 is skipped and one at 14-16 is
    // returned; one at 18-22 ends the search of this text.
    std::optional<TextRange> match = after(last_);
    while (match && (isExpression(*match) || notYetIn(*match))) match = after(match);
    return match && pastIt(*match) ? std::nullopt : match;
}

void IconSearch::readStoredTexts(FindPlace place, PlaceTexts& room) const {
    room.texts.clear();
    room.made.clear();
    switch (place) {
    case FindPlace::Title: room.made.push_back(titleGet(icon_)); break;
    case FindPlace::Keyword:
        // These views point at the keywords where they lie. Returning here matters, as `viewMade`
        // would replace them with the empty `made`.
        if (iconReadKeywords(icon_, [&](std::string_view keyword) { room.texts.push_back(keyword); })) return;
        room.made = iconGetKeywords(icon_);
        break;
    case FindPlace::Display:
        room.made =
            displayTextsOf(icon_, options().runtimeSearch ? PigFieldMode::Values : PigFieldMode::Source);
        break;
    case FindPlace::Calculation:
        if (std::optional<std::string> code =
                exprStoredText(icon_, iconPropView(icon_, PropertyTag::Calculation)))
            room.made.push_back(std::move(*code));
        break;
    }
    viewMade(room);
}

}  // namespace loom
