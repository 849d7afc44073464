#include "text/search/display_texts.h"

#include "graphics/picture/pig_reader.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "text/fields/embedded_fields.h"
#include "text/packing/packed_text.h"

namespace loom {

std::vector<std::string> displayTextsOf(IconId icon, PigFieldMode fields) {
    std::vector<std::string> texts;
    if (iconType(icon) != IconType::Display && iconType(icon) != IconType::Interaction) return texts;

    const RecordId content = libResolvedIconMedia(icon);
    static_cast<void>(pigForEachEmbedded(rmCopyRecord(content).valueOr({}), [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Text) return PigError::None;
        const OwnedText text = textObjUnpack(embedded.data, content.file());
        if (text && embedCountFields(*text) > 0) embedRefreshFields(*text, icon, fields);
        texts.push_back(text ? text->text : "");
        return PigError::None;
    }));
    return texts;
}

}  // namespace loom
