/*
 * Switches the parts of a button state on and off and sets its label style, label box and image
 * offset. Turning a part on seeds it from the state it fell back to; turning one off removes its
 * picture or sound data before the flags change. Changes to ownership, label box or image offset
 * end with buttonUpdateIrregular, so that what it works out keeps up with the record.
 */
#include "buttons/button_editing.h"

#include "buttons/button_images.h"
#include "buttons/button_sounds.h"
#include "text/styles/style_merging.h"

namespace loom {

void buttonPartOn(ButtonRecord& button, ButtonState state, ButtonPart part) {
    ButtonStateEntry& entry = button[state];
    if (entry.owns(part)) return;
    // A graphic is taken over by its band number, so both states then share one image in the strip
    // and no pixels are copied. When the fallback owns no graphic, the state stays as it was.
    const ButtonStateEntry model = button[buttonFallback(button, state, part)];
    if (part == ButtonPart::Graphic) {
        if (!model.owns(part)) return;
        entry.band = model.band;
        entry.imageOffset = model.imageOffset;
    } else if (part == ButtonPart::Sound) {
        // A sound of its own comes only with its data.
    } else if (model.owns(part)) {
        entry.labelRect = model.labelRect;
        entry.labelStyle = model.labelStyle;
        entry.labelAlign = model.labelAlign;
        entry.flags |= model.flags & ButtonStateFlag::AntiAliased;
    } else if (entry.labelStyle == 0) {
        entry.labelStyle = kDefaultStyleNumber;
    }
    entry.setBorrows(part, false);
    entry.setOwns(part, true);
    buttonUpdateIrregular(button);
}

void buttonPartOff(ButtonDefinition& button, ButtonState state, ButtonPart part, bool borrow) {
    if (part == ButtonPart::Graphic) buttonRemoveStateImage(button, state);
    if (part == ButtonPart::Sound) buttonDeleteStateSound(button, state);
    button.record[state].setOwns(part, false);
    // Up does not borrow even when asked to, which lets buttonFreeData pass true throughout its
    // loop.
    button.record[state].setBorrows(part, borrow && state != ButtonState::Up);
    buttonUpdateIrregular(button.record);
}

void buttonFreeData(ButtonDefinition& button) {
    // Backwards, because where the last state's sound lies depends on whether the first has one.
    for (auto state = kButtonStates.rbegin(); state != kButtonStates.rend(); ++state) {
        buttonPartOff(button, *state, ButtonPart::Graphic, true);
        buttonPartOff(button, *state, ButtonPart::Sound, true);
    }
}

TextStyleId buttonLabelStyle(FileIndex file, const ButtonRecord& button, ButtonState state) {
    const TextStyleId own(file, button[buttonStatePart(button, state, ButtonPart::Label)].labelStyle);
    // A style number that the file no longer has falls back to the file's button style.
    return txtStyleExists(own) ? own : txtStyleButtonStyle(file);
}

void buttonChangeLabelStyle(ButtonDefinition& button, ButtonState state,
                            const std::function<void(TextStyle&)>& change) {
    TextStyle style;
    txtStyleCopyAttributes(txtStyleLock(buttonLabelStyle(button.file, button.record, state)), style);
    txtStyleClearAttributes(style, kParagraphAttributes | TextAttribute::Complete);
    change(style);
    TextStyleId id = txtStyleAdd(std::move(style), button.file);
    // When the style cannot be added, the label keeps the one it had.
    if (!id) return;
    // The search needs the new style in the table. If 12 was just added and 7 is equal to it, `id`
    // becomes 7 and 12 is freed.
    if (const TextStyleId same = txtStyleFindSame(id)) txtStyleFree(std::exchange(id, same));
    txtStyleLock(id).slotFlags.set(TextStyleFlag::ButtonLabel);
    button.record[state].labelStyle = id.number();
}

void buttonSetLabelBox(ButtonRecord& button, ButtonState state, const Rect& box) {
    button[state].labelRect = box;
    buttonUpdateIrregular(button);
}

void buttonSetImageOffset(ButtonRecord& button, ButtonState state, Point offset) {
    button[state].imageOffset = offset;
    buttonUpdateIrregular(button);
}

}  // namespace loom
