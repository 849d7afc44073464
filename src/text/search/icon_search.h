#pragma once

// The search through the texts of one icon, match by match.

#include <memory>
#include <span>

#include "text/search/text_matching.h"
#include "text/search/word_index.h"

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

/// What the search of each icon starts from, worked out once for many icons.
struct IconSearchPlan {
    FindOptions options;
    /// What the word index can tell about the pattern. It must be asked again whenever the ignored words,
    /// the character map or double-byte mode may have changed.
    IndexQuery index;

    void askIndex();
};

/// The texts of one place while they are searched. Kept from icon to icon, so that a search through many
/// icons allocates nothing for the texts that it reads where they lie.
struct PlaceTexts {
    std::vector<std::string_view> texts;
    std::vector<std::string> made;  ///< Those that had to be made rather than read.
};

/// The texts are read anew at each step, so they may be changed in between.
class IconSearch {
public:
    IconSearch(IconId icon, std::shared_ptr<IconSearchPlan> plan);

    /// Reads the texts into `room`.
    std::optional<FindMatch> findInIcon(PlaceTexts& room);

    /// The last match was replaced by that many bytes, which the search must not look at.
    void replaced(int length);
    /// The keyword of the last match is gone from the list.
    void keywordRemoved();

    IconSearchPlan& plan() { return *plan_; }

private:
    const FindOptions& options() const { return plan_->options; }
    std::optional<FindMatch> searchPlace(FindPlace place, PlaceTexts& room);
    std::optional<FindMatch> searchTexts(FindPlace place, std::span<const std::string_view> texts);
    std::optional<TextRange> searchText(FindPlace place, std::string_view text) const;
    void readStoredTexts(FindPlace place, PlaceTexts& room) const;

    IconId icon_;
    std::shared_ptr<IconSearchPlan> plan_;
    std::optional<TextRange> withinRange_;  ///< That of the options, as replacements have moved it.
    size_t placesDone_ = 0;
    std::optional<int> index_;       ///< The text that the search is in, once it has entered the place.
    std::optional<TextRange> last_;  ///< Its last match in that text.
};

}  // namespace loom
