/*
 * Compares buttons by content and copies them together with what they own, since record and style
 * numbers mean something only within their file. buttonBringToFile tries the cheapest answer
 * first: the same id, then an identical button in the target, then a copy that it adds to the
 * target's list. buttonCopyToFile starts from a record stripped of the source's picture and
 * sounds, fills in its own, and gives it label styles last. Until buttonAdd has taken a copy,
 * whoever holds it must free its data on failure.
 */
#include "buttons/button_copying.h"

#include "buttons/button_editing.h"
#include "buttons/button_images.h"
#include "buttons/button_sounds.h"
#include "buttons/button_store.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_records.h"
#include "text/styles/style_merging.h"

namespace loom {
namespace {

/// Equal sums only make it worth looking.
bool sameGraphics(const ButtonDefinition& a, const ButtonDefinition& b) {
    // Without a picture record the number stands for itself in every file, so comparing the
    // numbers is enough.
    if (!buttonHasPictureRecord(a.record)) return a.record.picture == b.record.picture;
    // A sum of 0 matches nothing, not even another 0, so such pictures count as different.
    if (a.info.pictureChecksum == 0 || a.info.pictureChecksum != b.info.pictureChecksum) return false;
    const Bitmap first = buttonStrip(a);
    const Bitmap second = buttonStrip(b);
    // The sizes are compared too, because a strip of 10 by 20 and one of 20 by 10 can hold the
    // same run of pixels.
    return first && first.size() == second.size() && std::ranges::equal(first.pixels(), second.pixels());
}

bool sameSound(const ButtonDefinition& a, const ButtonDefinition& b, ButtonState state) {
    // Here too a sum of 0 makes the sounds differ, even if both have it.
    if (a.info[state].soundChecksum == 0 || a.info[state].soundChecksum != b.info[state].soundChecksum)
        return false;
    const auto first = buttonStateSound(a.file, a.record, state);
    const auto second = buttonStateSound(b.file, b.record, state);
    return first && second &&
           chunkListJoin(first->data).valueOr({}) == chunkListJoin(second->data).valueOr({});
}

// Compares what the two styles say and not their numbers, which are unrelated when the files
// differ.
bool sameLabel(const ButtonDefinition& a, const ButtonDefinition& b, ButtonState state) {
    const ButtonStateEntry& first = a.record[state];
    const ButtonStateEntry& second = b.record[state];
    return first.labelAlign == second.labelAlign && first.labelRect == second.labelRect &&
           txtStyleCompare(buttonLabelStyle(a.file, a.record, state),
                           buttonLabelStyle(b.file, b.record, state))
               .empty();
}

// Label and sound count only where the first button's state owns them, so a label rectangle left
// in a state without a label makes no difference.
bool sameState(const ButtonDefinition& a, const ButtonDefinition& b, ButtonState state) {
    const ButtonStateEntry& first = a.record[state];
    const ButtonStateEntry& second = b.record[state];
    return first.flags == second.flags && first.band == second.band &&
           first.imageOffset == second.imageOffset &&
           (!first.owns(ButtonPart::Label) || sameLabel(a, b, state)) &&
           (!first.owns(ButtonPart::Sound) || sameSound(a, b, state));
}

/// It names none of the source's records, so freeing it frees only what has been copied since.
ButtonDefinition withoutData(ButtonDefinition button, FileIndex file) {
    // The label styles keep the source's numbers for now. copyLabelStyles sees to them after the
    // last step that can fail.
    button.file = file;
    // Only a custom graphic's picture names a record. Any other number must stay, as the copy's
    // looks depend on it.
    if (buttonHasCustomGraphic(button.record)) button.record.picture = 0;
    button.record.soundRecord = 0;
    for (ButtonStateEntry& entry : button.record.states) entry.setOwns(ButtonPart::Sound, false);
    return button;
}

Error copyPicture(const ButtonDefinition& source, ButtonDefinition& copy) {
    if (!buttonHasCustomGraphic(source.record)) return Error::None;
    const RecordId picture(source.file, source.record.picture);
    // A missing picture does not stop the copying: the copy keeps picture 0 and no state of it
    // owns a graphic.
    if (!rmRecordExists(picture)) {
        for (ButtonStateEntry& entry : copy.record.states) entry.setOwns(ButtonPart::Graphic, false);
        return Error::None;
    }
    const Result<RecordId> copied = pigCopyToFile(picture, copy.file);
    if (!copied) return copied.error();
    // Drops anything that the cache still holds under the new record's id, which would otherwise
    // be shown in place of the copied picture.
    cacheRemoveKey(*copied);
    copy.record.picture = copied->number();
    return Error::None;
}

Error copySounds(const ButtonDefinition& source, ButtonDefinition& copy) {
    for (const ButtonState state : kButtonStates) {
        const auto sound = buttonStateSound(source.file, source.record, state);
        if (!sound || !source.record[state].owns(ButtonPart::Sound)) continue;
        Result<ChunkList> data = chunkListCopy(sound->data, copy.file);
        if (!data) return data.error();
        // Data that the state did not take is named nowhere in the copy, so it is deleted here.
        // The sounds of earlier states are left to buttonFreeData in buttonCopyToFile.
        if (const Error error = buttonSetStateSound(copy, state, {*data, sound->descriptor}); failed(error)) {
            chunkListDeleteAll(*data);
            return error;
        }
    }
    return Error::None;
}

void copyLabelStyles(const ButtonDefinition& source, ButtonDefinition& copy) {
    for (const ButtonState state : kButtonStates) {
        if (!source.record[state].owns(ButtonPart::Label)) continue;
        TextStyleId style = buttonLabelStyle(source.file, source.record, state);
        // A copy of a standard button no longer follows the style of the standard buttons.
        if (copy.file != source.file || style == txtStyleButtonStyle(source.file))
            style = txtStyleCopyToFile(style, copy.file, StyleMerging::RenameIfDifferent).id;
        txtStyleLock(style).slotFlags.set(TextStyleFlag::ButtonLabel);
        // The number alone is enough, because the style now lies in the copy's own file.
        copy.record[state].labelStyle = style.number();
    }
}

}  // namespace

// The cheap comparisons of flags and size come first, so most unlike pairs need not have their
// sounds or pixels read.
bool buttonIsIdentical(const ButtonDefinition& a, const ButtonDefinition& b) {
    return a.record.flags == b.record.flags && a.record.size == b.record.size &&
           std::ranges::all_of(kButtonStates, [&](ButtonState state) { return sameState(a, b, state); }) &&
           sameGraphics(a, b);
}

// The first match in the order of the target's list wins; ids that yield no button are passed
// over.
std::optional<ButtonId> buttonFindIdentical(const ButtonDefinition& button, FileIndex target) {
    for (const ButtonId id : buttonsOfFile(target))
        if (const auto other = buttonGet(id); other && buttonIsIdentical(button, *other)) return id;
    return std::nullopt;
}

Result<ButtonDefinition> buttonCopyToFile(const ButtonDefinition& button, FileIndex target) {
    ButtonDefinition copy = withoutData(button, target);
    Error error = copyPicture(button, copy);
    if (!failed(error)) error = copySounds(button, copy);
    if (failed(error)) {
        buttonFreeData(copy);
        return error;
    }
    copyLabelStyles(button, copy);
    return copy;
}

std::optional<ButtonId> buttonBringToFile(ButtonId id, FileIndex target) {
    // A standard button is the same in every file, so its id is good anywhere and nothing is
    // copied.
    if (buttonIsStandard(id)) return id;
    const std::optional<ButtonDefinition> button = buttonGet(id);
    if (!button) return std::nullopt;
    if (button->file == target) return id;
    if (const auto identical = buttonFindIdentical(*button, target)) return identical;

    // From here on, an empty answer means that copying or adding failed, and the target's list has
    // not gained a button.
    Result<ButtonDefinition> copy = buttonCopyToFile(*button, target);
    if (!copy) return std::nullopt;
    const std::optional<ButtonId> added = buttonAdd(*copy);
    if (!added) buttonFreeData(*copy);
    return added;
}

}  // namespace loom
