#include "text/display/text_objects_start.h"

#include "core/search/host.h"
#include "graphics/display/group_object.h"
#include "graphics/picture/pig_copy.h"
#include "storage/byteorder/host.h"
#include "text/display/text_display_object.h"
#include "text/display/text_reformatting.h"
#include "text/fields/embedded_fields.h"
#include "text/fields/field_code.h"
#include "text/layout/line_breaks.h"
#include "text/layout/text_drawing.h"
#include "text/packing/packed_text.h"
#include "text/styles/host.h"

namespace loom {
namespace {

class TextsForOthers final : public PictureTextHost, public IconTextHost, public WordBreaker {
    PigError drawText(Dc dc, const PigEmbedded& stored, IconId icon, PigFieldMode fields) override {
        const OwnedText text = textObjUnpack(stored.data, textFileOfIcon(icon));
        if (!text) return PigError::Damaged;
        embedRefreshFields(*text, icon, fields);
        textObjDrawInRect(*text, dc);
        textObjDrawFrame(*text, dc);
        return PigError::None;
    }

    bool forEachTextReference(IconId holder, Bytes& packedText, const Visitor& visit) override {
        return textPackForEachRef(packedText, holder.file(), visit);
    }

    bool forEachPictureReference(IconId holder, Bytes& picture, const Visitor& visit) override {
        bool complete = true;
        const PigError error = pigChangeTexts(
            picture, [&](Bytes& text) { return complete = forEachTextReference(holder, text, visit); });
        return complete && !failed(error);
    }

    std::string styleNamesUsing(IconId navigate) override { return txtStyleLinkingStyleText(navigate); }

    size_t wordLength(std::string_view text) override {
        return textNextBreak(text, 0, BreakRule::WordSelection | BreakRule::SymbolsAreLetters);
    }
};

TextsForOthers textsForOthers;

void install(TextsForOthers* texts) {
    pigSetTextHost(texts);
    iconHosts().text = texts;
    setWordBreaker(texts);
}

}  // namespace

void textObjectsStartUp() {
    edLineBreakInit();
    install(&textsForOthers);
    swapSetConverter(ForeignLayout::PackedText, [](uint16_t, Swapper& text) { return textPackSwap(text); });
    dispSetStoredKind(StoredKind::Text, [] { return std::make_shared<TextDisplayObject>(); });
    textStyleHosts().reformatIcons = [](std::span<const IconId> icons, Flags<TextStyleFlag>) {
        return wordwrapIcons(icons, {.rebuildRuns = true, .showProgress = true});
    };
}

void textObjectsShutDown() {
    textStyleHosts().reformatIcons = nullptr;
    install(nullptr);
    embedFreeCodeTable();
}

}  // namespace loom
