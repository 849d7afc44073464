// The entry field as a target of the Text menu and the toolbar.

#include "engine/controls/entry_fields.h"
#include "text/fonts/font_names.h"
#include "text/formatting/text_formatting.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom {
namespace {

// Holds no state: reading goes through exEntryTextObject and each setter through exEntryFormat, so
// every call finds the field anew.
class EntryTextTarget : public DlgTextTarget {
public:
    DlgTextStyle textStyle() const override {
        TextObject* text = exEntryTextObject();
        // Without a field an empty style is returned, and textColor gives black.
        if (!text) return {};
        const TextStyle style = textObjGetState(*text).style;
        return {fontNameGet(style.fontNameId), style.pointSize, style.styleBits.bits(), text->smooth};
    }

    Color textColor() const override {
        TextObject* text = exEntryTextObject();
        return text ? textObjGetState(*text).style.colour : kBlack;
    }

    void setTextStyle(uint16_t styleBits, uint16_t mask) override {
        exEntryFormat([=](TextObject& text) {
            // Only the bits of mask that are font styles are passed on as the ones to change;
            // styleBits supplies their values.
            textObjSetStyleBits(text, FontStyles::fromBits(mask) & kAllFontStyles,
                                FontStyles::fromBits(styleBits));
        });
    }

    void setFontName(const std::string& name) override {
        // Capturing by reference is fine because exEntryFormat runs the function before it
        // returns.
        exEntryFormat([&](TextObject& text) { textObjSetFontName(text, name); });
    }

    void setFontSize(int size) override {
        exEntryFormat([=](TextObject& text) { textObjSetSize(text, size); });
    }

    void setTextColor(Color color) override {
        exEntryFormat([=](TextObject& text) { textObjSetTextColour(text, color); });
    }

    void toggleAntiAlias() override {
        // Flipped inside exEntryFormat, so that layout, storing and painting follow.
        exEntryFormat([](TextObject& text) { text.smooth = !text.smooth; });
    }
};

}  // namespace

DlgTextTarget& exEntryTextTarget() {
    // Made on the first call and kept, so the reference stays valid for callers that hold it.
    static EntryTextTarget target;
    return target;
}

}  // namespace loom
