/*
 * Keeps hyperlinks as items among a text's other items, up to three over one range: a target icon,
 * packed settings and a compiled expression. Applying a link clears what overlaps the selection
 * and adds the new items; reading one gathers the overlapping items back into a record, with the
 * style's link as the fallback. Links are removed as whole items, never trimmed.
 */
#include "engine/navigation/text_links.h"

#include <algorithm>

#include "storage/icons/icon_tree.h"
#include "text/fields/field_code.h"
#include "text/styles/style_table.h"

namespace loom {
namespace {

/// The expression belongs to its link: one that was left behind would be taken for that of the next.
bool isLinkItem(const TextItem& item) {
    return item.kind == TextItemKind::IconReference || item.kind == TextItemKind::Navigation ||
           item.kind == TextItemKind::Link;
}

// Only the low 16 bits count, read as signed: 5 names icon 5 of the text's own file, while 0 or a
// negative value gives an empty id.
IconId iconNamedBy(const TextObject& text, int32_t number) {
    return int16_t(number) > 0 ? IconId(text.fileIndex, uint16_t(number)) : IconId();
}

const TextStyle& styleOf(const TextObject& text, const TextItem& item) {
    return txtStyleLock(text.styleId(item.data));
}

// One style item has to span the whole range; two that cover it only between them do not make it
// hot.
bool isHotText(const TextObject& text, TextRange range) {
    return std::ranges::any_of(text.items, [&](const TextItem& item) {
        return item.isStyle() && item.range.contains(range) &&
               styleOf(text, item).sets(TextAttribute::Interactivity);
    });
}

}  // namespace

// A partial overlap is enough, and where several items of a kind overlap, the last one wins. An
// expression alone makes no link: it only goes along with a valid target or packed settings.
std::optional<NavRecord> navFromTextLink(IconId icon, const TextObject& text, TextRange range) {
    NavRecord record{.icon = icon, .expressionOwner = icon};
    bool hasOwnLink = false;
    IconId styleLink;
    for (const TextItem& item : text.items) {
        if (!item.range.overlaps(range)) continue;
        if (item.isStyle() && styleOf(text, item).sets(TextAttribute::Link)) {
            styleLink = iconNamedBy(text, styleOf(text, item).link);
        } else if (item.kind == TextItemKind::IconReference) {
            record.target = iconNamedBy(text, item.data);
            hasOwnLink |= iconIsValid(record.target);
        } else if (item.kind == TextItemKind::Navigation) {
            navUnpackSettings(uint32_t(item.data), record);
            hasOwnLink = true;
        } else if (item.kind == TextItemKind::Link) {
            record.expressionTag = item.data;
        }
    }
    if (hasOwnLink) return record;
    if (iconType(styleLink) != IconType::Navigate) return std::nullopt;
    // The style's icon replaces the whole record, including anything gathered from the items, so
    // the text's own icon has to be put back.
    record = navGetSettings(styleLink);
    record.icon = icon;
    return record;
}

// The old items go first, or the removal would take the new ones too. A link that reaches beyond
// the selection goes entirely: with 10 to 12 selected, one over 5 to 20 leaves nothing behind.
void navApplyToText(TextObject& text, const NavRecord& record) {
    const TextRange range = text.selection;
    navRemoveTextLinks(text, range, LinkExtent::Overlapping);
    if (record.kind == NavKind::Specific && record.target)
        textObjAddItem(text, {range, record.target.number(), TextItemKind::IconReference});
    // Settings that pack to 0 get no item; navFromTextLink then leaves those fields at their
    // defaults.
    if (const uint32_t packed = navPackSettings(record))
        textObjAddItem(text, {range, int32_t(packed), TextItemKind::Navigation});
    if (std::optional<CompiledCode> code = navExpression(record))
        textObjAddItem(text, {range, embedStoreCode(std::move(*code)), TextItemKind::Link});
}

void navRemoveTextLinks(TextObject& text, TextRange range, LinkExtent which) {
    std::erase_if(text.items, [=](const TextItem& item) {
        return isLinkItem(item) && item.range.overlaps(range) &&
               (which == LinkExtent::Overlapping || range.contains(item.range));
    });
}

// The ranges are collected before anything is erased, since erasing changes the list being walked.
// A neighbour that only partly overlaps an uncovered link stays.
void navRefreshTextLinks(TextObject& text) {
    std::vector<TextRange> uncovered;
    for (const TextItem& item : text.items) {
        if (isLinkItem(item) && !isHotText(text, item.range)) uncovered.push_back(item.range);
    }
    for (const TextRange range : uncovered) navRemoveTextLinks(text, range, LinkExtent::WhollyInside);
}

}  // namespace loom
