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

}  // namespace

std::optional<FindMatch> IconSearch::findInIcon() {
    for (; placesDone_ < kPlaces.size(); ++placesDone_, index_.reset(), last_.reset()) {
        const FindPlace place = kPlaces[options_.backwards ? kPlaces.size() - 1 - placesDone_ : placesDone_];
        if (!options_.places.has(place) || options_.query.pattern.empty()) continue;
        if (options_.within && options_.within->place != place) continue;
        if (std::optional<FindMatch> match = searchPlace(place)) {
            if (!match->range) placesDone_ = kPlaces.size();
            return match;
        }
    }
    return std::nullopt;
}

void IconSearch::replaced(int length) {
    if (!last_) return;
    // A range that held the match grows or shrinks with it.
    if (options_.within && options_.within->range) options_.within->range->end += length - last_->length();
    last_->end = last_->start + length;
}

void IconSearch::keywordRemoved() {
    if (index_ && !options_.backwards) --*index_;
}

std::optional<FindMatch> IconSearch::searchPlace(FindPlace place) {
    if (const auto edited = options_.editedTexts ? options_.editedTexts(icon_, place) : std::nullopt)
        return searchTexts(place, *edited);

    if (place == FindPlace::Display) {
        if (!iconHasContentRecord(icon_) ||
            (options_.runtimeSearch && iconGetInfo(icon_, sel::kExcludeFromSearch)))
            return std::nullopt;
        const std::string& pattern = options_.query.pattern;
        const bool indexTells =
            options_.query.wholeWord && (!options_.locateExactly || wordIndexCovers(pattern));
        const IndexAnswer answer = indexTells ? wordIndexMatch(icon_, pattern) : IndexAnswer::Unknown;
        if (answer == IndexAnswer::Absent) return std::nullopt;
        if (answer == IndexAnswer::Present && !options_.locateExactly) return FindMatch{icon_, place};
    }
    return searchTexts(place, storedTexts(place));
}

std::optional<FindMatch> IconSearch::searchTexts(FindPlace place, const std::vector<std::string>& texts) {
    const int count = int(texts.size()), step = options_.backwards ? -1 : 1;
    if (!index_) index_ = options_.backwards ? count - 1 : 0;
    if (place == FindPlace::Keyword && std::exchange(last_, std::nullopt))
        *index_ += step;  // One match each.

    for (; *index_ >= 0 && *index_ < count; *index_ += step) {
        if (options_.within &&
            std::ranges::find(options_.within->texts, *index_) == options_.within->texts.end())
            continue;
        last_ = searchText(place, texts[*index_]);
        if (last_) return FindMatch{icon_, place, *index_, last_, texts[*index_]};
    }
    return std::nullopt;
}

std::optional<TextRange> IconSearch::searchText(FindPlace place, std::string_view text) const {
    const TextQuery& query = options_.query;
    const auto after = [&](std::optional<TextRange> last) {
        if (options_.backwards)
            return findInTextBackwards(text, query, last ? last->start : int(text.size()));
        return findInText(text, query, last ? last->end : 0);
    };
    // A word that a wildcard caught is no word of the display when it is an embedded expression.
    const auto isExpression = [&](TextRange match) {
        return place == FindPlace::Display && query.wholeWord && strChr(query.pattern, '{') == kNotFound &&
               matchFindUnescaped(text.substr(match.start, match.length()), '{') != kNotFound;
    };
    // Before the range going forwards, or after it going backwards, the search goes on; past it, it ends.
    const std::optional<TextRange> range = options_.within ? options_.within->range : std::nullopt;
    const auto notYetIn = [&](TextRange match) {
        return range && (options_.backwards ? match.end > range->end : match.start < range->start);
    };
    const auto pastIt = [&](TextRange match) {
        return range && (options_.backwards ? match.start < range->start : match.end > range->end);
    };
    std::optional<TextRange> match = after(last_);
    while (match && (isExpression(*match) || notYetIn(*match))) match = after(match);
    return match && pastIt(*match) ? std::nullopt : match;
}

std::vector<std::string> IconSearch::storedTexts(FindPlace place) const {
    switch (place) {
    case FindPlace::Title: return {titleGet(icon_)};
    case FindPlace::Keyword: return iconGetKeywords(icon_);
    case FindPlace::Display:
        return displayTextsOf(icon_, options_.runtimeSearch ? PigFieldMode::Values : PigFieldMode::Source);
    case FindPlace::Calculation: break;
    }
    std::optional<std::string> code = exprStoredText(icon_, iconPropView(icon_, PropertyTag::Calculation));
    return code ? std::vector{std::move(*code)} : std::vector<std::string>();
}

}  // namespace loom
