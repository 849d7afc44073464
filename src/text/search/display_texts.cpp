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
template <typename Read>
std::vector<std::string> readDisplayTexts(IconId icon, PigFieldMode fields, Read read) {
    std::vector<std::string> texts;
    if (iconType(icon) != IconType::Display && iconType(icon) != IconType::Interaction) return texts;

    const RecordId content = libResolvedIconMedia(icon);
    static_cast<void>(pigForEachEmbedded(rmCopyRecord(content).valueOr({}), [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Text) return PigError::None;
        const OwnedText text = textObjUnpack(embedded.data, content.file());
        if (text && embedCountFields(*text) > 0) embedRefreshFields(*text, icon, fields);
        texts.push_back(text ? read(*text) : "");
        return PigError::None;
    }));
    return texts;
}

}  // namespace

std::vector<std::string> displayTextsOf(IconId icon, PigFieldMode fields) {
    return readDisplayTexts(icon, fields, [](const TextObject& text) { return text.text; });
}

std::vector<std::string> displayShownTextsOf(IconId icon) {
    return readDisplayTexts(icon, PigFieldMode::Values,
                            [](TextObject& text) { return textObjShownText(text); });
}

}  // namespace loom
