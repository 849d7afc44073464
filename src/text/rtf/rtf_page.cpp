/*
 * Gathers characters together with the style items and paragraph styles that cover them, all as
 * offsets from the page's own start, and moves them into a text object in one go. Characters come
 * in through append, and the next format covers what was added since the one before. insertInto
 * shifts the offsets to the insertion point, so characters must be formatted before it or they go
 * in without style items.
 */
#include "text/rtf/rtf_page.h"

#include "text/formatting/style_items.h"
#include "text/object/text_edits.h"
#include "text/object/text_runs.h"

namespace loom {

void RtfPage::format(const TextStyle& style, TextStyleId namedStyle) {
    const TextRange range{std::exchange(formattedEnd_, length()), length()};
    if (range.empty()) return;

    TextStyle inherited = txtStyleLock(defaultTextStyle(file_));
    txtStyleCopyAttributes(txtStyleLock(namedStyle), inherited);
    // What the default style and the named style already give is left out, so that local styles
    // hold the differences alone.
    const TextAttributes own = style.mask & txtStyleCompare(style, inherited);
    const auto shared = [&](const TextStyle& part) {
        return part.mask.empty() ? TextStyleId() : txtStyleShared(part, part.kind, file_);
    };

    const LocalStyles local = txtStyleSplitLocal(txtStyleReducedTo(style, own));
    for (const TextStyleId id : {namedStyle, shared(local.characters), shared(local.turnedOff)}) {
        if (id) items_.push_back({range, id.number()});
    }
    formatParagraphs(range, shared(local.paragraph));
}

void RtfPage::formatParagraphs(TextRange range, TextStyleId style) {
    for (int at = range.start; at < range.end; ++at) {
        // A piece may begin in mid-paragraph, and its style then replaces the one stored at
        // paragraphStart_. With a paragraph end at offset 2, the next paragraph is keyed by 3.
        if (at > 0 && characters_[at - 1] == kParagraphEnd) paragraphStart_ = at;
        if (at == range.start || at == paragraphStart_) paragraphStyles_[paragraphStart_] = style;
    }
}

void RtfPage::insertInto(TextObject& target) const {
    if (characters_.empty()) return;
    const TextRange inserted{target.selection.start, target.selection.start + length()};
    textObjInsertUnstyled(target, inserted.start, characters_);
    // The insertion point moves behind the new text, so a further page follows this one.
    target.selection = {inserted.end, inserted.end};
    target.pendingStyles.reset();

    for (const TextItem& item : items_)
        textObjAddItem(target,
                       {{inserted.start + item.range.start, inserted.start + item.range.end}, item.data});
    for (const auto& [offset, style] : paragraphStyles_) {
        const int start = inserted.start + offset;
        if (style)
            textObjAddItem(target,
                           {{start, std::min(textObjNextPara(target, start), inserted.end)}, style.number()});
    }
    textObjFixParaStyles(target, inserted);
}

}  // namespace loom
