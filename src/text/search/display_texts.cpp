/*
 * Reads the texts out of an icon's stored display, either whole or as their reader sees them. Both
 * public functions go through `readDisplayTexts`, which unpacks each text, refreshes its fields
 * and hands it to a callback.
 */
#include "text/search/display_texts.h"

#include "graphics/picture/pig_reader.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "text/fields/embedded_fields.h"
#include "text/object/text_runs.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

/// Calls `read` with each text of the display, its fields refreshed in that mode.
template <typename Text, typename Read>
std::vector<Text> readDisplayTexts(IconId icon, PigFieldMode fields, Read read) {
    std::vector<Text> texts;
    if (iconType(icon) != IconType::Display && iconType(icon) != IconType::Interaction) return texts;

    const RecordId content = libResolvedIconMedia(icon);
    // A record that cannot be copied counts as an empty one, and an error on the way keeps the
    // texts read so far.
    static_cast<void>(pigForEachEmbedded(rmCopyRecord(content).valueOr({}), [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Text) return PigError::None;
        const OwnedText text = textObjUnpack(embedded.data, content.file());
        if (text && embedCountFields(*text) > 0) embedRefreshFields(*text, icon, fields);
        // An unreadable text still takes its place, so that the positions in the list stay those
        // of the display's texts.
        texts.push_back(text ? read(*text) : Text());
        return PigError::None;
    }));
    return texts;
}

// The ranges must ascend without overlapping. With 1-2 and 4-5 hidden, "abcdef" becomes "acdf".
ShownText shownTextOf(TextObject& text) {
    ShownText shown{.hidden = textObjHiddenRanges(text)};
    int from = 0;
    for (const TextRange& range : shown.hidden) {
        shown.text.append(text.text, size_t(from), size_t(range.start - from));
        from = range.end;
    }
    shown.text.append(text.text, size_t(from));
    return shown;
}

}  // namespace

// A position inside a hidden range falls where that range was cut out. With 1-2 and 4-5 hidden,
// both 4 and 5 give 3.
int ShownText::shownPosition(int position) const {
    int left = 0;
    for (const TextRange& range : hidden) {
        if (range.start >= position) break;
        left += std::min(position, range.end) - range.start;
    }
    return position - left;
}

std::vector<std::string> displayTextsOf(IconId icon, PigFieldMode fields) {
    return readDisplayTexts<std::string>(icon, fields, [](const TextObject& text) { return text.text; });
}

std::vector<ShownText> displayShownTextsOf(IconId icon) {
    return readDisplayTexts<ShownText>(icon, PigFieldMode::Values, shownTextOf);
}

}  // namespace loom
