/*
 * Compares the text typed into an interaction's entry field with the pattern in a response's
 * caption. The entry field and the count of tries belong to the parent interaction, while the
 * pattern and its options belong to the response. Empty entries and responses that match any text
 * are settled before a pattern is built.
 */
#include "core/search/text_match.h"
#include "engine/controls/entry_fields.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/objects/object_erasing.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_options.h"
#include "engine/responses/types/response_types.h"
#include "engine/variables/icon_values.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

MatchOptions matchOptionsOf(IconId response) {
    MatchOptions options;
    options.set(MatchOption::Incremental, iconGetInfo(response, sel::kIncrementalMatching));
    options.set(MatchOption::IgnoreWordOrder, iconGetInfo(response, sel::kIgnoreWordOrder));
    options.set(MatchOption::IgnoreExtraWords, iconGetInfo(response, sel::kIgnoreExtraWords));
    options.set(MatchOption::IgnoreSpaces, iconGetInfo(response, sel::kIgnoreSpaces));
    options.set(MatchOption::IgnorePunctuation, iconGetInfo(response, sel::kIgnorePunctuation));
    options.set(MatchOption::IgnoreCapitalization, iconGetInfo(response, sel::kIgnoreCapitalization));
    return options;
}

class TextEntryResponse : public ResponseType {
public:
    bool matches(IconId response, const JudgeRecord&) override {
        const IconId interaction = iconParent(response);
        const std::optional<std::string> typed = exEntryTextGet(interaction);
        // No entry at all never matches. An empty one is refused only if the interaction ignores
        // null entries, and as this comes before the any-text test, such a response does not match
        // it either.
        if (!typed || (typed->empty() && iconGetInfo(interaction, sel::kIgnoreNullEntries))) return false;
        if (iconGetInfo(response, sel::kMatchAnyText)) return true;

        const std::string text = respCaption(response);
        const TextPattern pattern{text, matchOptionsOf(response),
                                  exEvalIconInt(response, PropertyTag::MatchAtLeast, 0)};
        // With incremental matching the response's own set of matched words is handed over by
        // pointer, so words found in one try can count in the next. Otherwise null is passed and
        // nothing is carried over.
        IdSet* words = pattern.options.has(MatchOption::Incremental) ? &exMatchedWords(response) : nullptr;
        return matchTextFind(pattern, *typed, exIconCounter(interaction), words);
    }

    // Acts on the parent's field, so sibling responses show and erase the same one.
    void display(IconId response) override { exEntryFieldShow(iconParent(response)); }
    void erase(IconId response) override { exObjectErase(iconParent(response), ObjectNumber::EntryField); }
};

}  // namespace

ResponseType& respTextEntry() {
    static TextEntryResponse type;
    return type;
}

}  // namespace loom
