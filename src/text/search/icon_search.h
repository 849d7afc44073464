#pragma once

// The search through the texts of one icon, match by match.

#include "text/search/text_matching.h"

namespace loom {

/// In the order in which a forward search visits them.
enum class FindPlace : uint8_t { Title = 1, Display = 2, Calculation = 4, Keyword = 8 };

/// Part of the texts of one place: some of its texts, and of those only what lies in a range.
struct FindWithin {
    FindPlace place = FindPlace::Title;
    std::vector<int> texts;          ///< Which of the place's texts, from 0.
    std::optional<TextRange> range;  ///< Of each of them; all of it when there is none.
};

struct FindOptions {
    TextQuery query;
    Flags<FindPlace> places = FindPlace::Title;
    bool backwards = false;
    /// Without it a search for whole words may go by the word index alone, and then tells no position.
    bool locateExactly = true;
    /// For a running piece: displays can be excluded, and embedded expressions count by their values.
    bool runtimeSearch = false;
    /// The texts of a place as an open editor has them; nothing for one that is not being edited.
    std::function<std::optional<std::vector<std::string>>(IconId, FindPlace)> editedTexts;
    /// Only there; the other places are not searched.
    std::optional<FindWithin> within;
};

struct FindMatch {
    IconId icon;
    FindPlace place = FindPlace::Title;
    int index = 0;  ///< Which of the display's texts, or which keyword, from 0.
    std::optional<TextRange> range;
    std::string text;  ///< All of the text that holds it, when there is a range.
};

/// The texts are read anew at each step, so they may be changed in between.
class IconSearch {
public:
    IconSearch(IconId icon, FindOptions options) : icon_(icon), options_(std::move(options)) {}

    std::optional<FindMatch> findInIcon();

    /// The last match was replaced by that many bytes, which the search must not look at.
    void replaced(int length);
    /// The keyword of the last match is gone from the list.
    void keywordRemoved();

private:
    std::optional<FindMatch> searchPlace(FindPlace place);
    std::optional<FindMatch> searchTexts(FindPlace place, const std::vector<std::string>& texts);
    std::optional<TextRange> searchText(FindPlace place, std::string_view text) const;
    std::vector<std::string> storedTexts(FindPlace place) const;

    IconId icon_;
    FindOptions options_;
    size_t placesDone_ = 0;
    std::optional<int> index_;       ///< The text that the search is in, once it has entered the place.
    std::optional<TextRange> last_;  ///< Its last match in that text.
};

}  // namespace loom
