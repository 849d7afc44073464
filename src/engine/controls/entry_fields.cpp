/*
 * Runs the life of an interaction's entry field: it is shown, activated, paused, then left or
 * erased, and the author's commands are applied to it. No pointer to the field is kept here; each
 * call finds it again through fieldOf and does nothing when it is gone. The field's text and the
 * interaction's entry text are separate copies, so a change to one has to be carried to the other
 * explicitly. Clipboard commands go to the current interaction, while formatting goes to the one
 * chosen by exEntryInteraction.
 */
#include "engine/controls/entry_fields.h"

#include "engine/controls/entry_field.h"
#include "engine/erasing/display_sequence.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/host.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/host.h"
#include "engine/responses/interaction.h"
#include "engine/run/run.h"
#include "engine/variables/icon_values.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/references/reference_update.h"
#include "text/editing/text_clipboard.h"
#include "text/editing/text_selection.h"
#include "text/object/text_edits.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

// Null when there is no such object or it is of another type. The shared pointer keeps the field
// alive for the caller even if it is erased meanwhile.
std::shared_ptr<EntryField> fieldOf(IconId interaction) {
    DisplayObject* object = exFindObject(interaction, ObjectNumber::EntryField);
    return object ? std::dynamic_pointer_cast<EntryField>(object->shared_from_this()) : nullptr;
}

/// The top layer is for the caret.
ScreenLayers displayModeFor(int layer) {
    return (layer > 0 ? ScreenLayer::Middle : ScreenLayer::Background) | ScreenLayer::Top;
}

Rect storedRect(IconId interaction) {
    if (const auto stored = iconPropGetRect(interaction, PropertyTag::EntryFieldRect)) return *stored;
    // Unless it can be stored, it is the same again the next time.
    static_cast<void>(iconPropSetRect(interaction, PropertyTag::EntryFieldRect, kFirstEntryFieldRect));
    return kFirstEntryFieldRect;
}

// Storing afterwards makes a cut or paste count as entry text, just as typing does.
void changeCurrentField(const std::function<void(TextObject&)>& change) {
    const auto field = fieldOf(exCurrentInteraction());
    if (!field) return;
    field->edit(change);
    field->storeEntryText();
}

}  // namespace

Rect exEntryFieldRect(IconId interaction) {
    const Rect stored = storedRect(interaction);
    // Each measure is evaluated by itself and falls back on the stored one. From the first
    // rectangle, 150 to 320 across, an EntryFieldX of 200 alone gives 200 to 370, as the width
    // stays 170. Clamping to 16 bits keeps extreme results of expressions in range.
    const auto measure = [=](PropertyTag tag, int whenAbsent) {
        return std::clamp<int>(exEvalIconInt(interaction, tag, whenAbsent), INT16_MIN, INT16_MAX);
    };
    const Rect rect = Rect::at(
        {measure(PropertyTag::EntryFieldX, stored.left), measure(PropertyTag::EntryFieldY, stored.top)},
        {std::max(measure(PropertyTag::EntryFieldWidth, stored.width()), kNarrowestField),
         std::max(measure(PropertyTag::EntryFieldHeight, stored.height()), 0)});
    if (const auto field = fieldOf(interaction); field && field->bounds() != rect) {
        // Painted at the old place and at the new one.
        field->invalidate();
        field->setBounds(rect);
        field->invalidate();
    }
    return rect;
}

// Working out the rectangle also moves a field that is already there, so only a missing one is
// created. While the interaction runs, the field can't be erased like other displays;
// exEntryFieldLeave lifts that. In a paused piece it stays inactive until exEntryFieldSetState
// activates it.
void exEntryFieldShow(IconId interaction) {
    const Rect rect = exEntryFieldRect(interaction);
    if (!fieldOf(interaction)) {
        const int layer = exIconLayer(interaction);
        exClearTransition();
        exObjectCreate(std::make_shared<EntryField>(interaction, rect), ObjectKind::EntryField, interaction,
                       ObjectNumber::EntryField, displayModeFor(layer), layer);
    }
    if (const auto field = fieldOf(interaction)) exTrailer(*field)->erasable = false;
    if (!exIsPaused()) exEntryFieldActivate(interaction, false, true);
}

bool exEntryFieldActivate(IconId interaction, bool keepText, bool forceFocus) {
    const auto field = fieldOf(interaction);
    if (!field) return false;
    // Must come before the focus is set, because an inactive field refuses it.
    field->setActive(true);
    if (!keepText) field->edit([](TextObject& text) { textObjSetSelection(text, {}, kWholeText); });
    exObjectApplyLayer(interaction, ObjectNumber::EntryField);
    if (forceFocus || !exFocusObject().icon) exSetFocusObject(interaction, ObjectNumber::EntryField);
    return true;
}

void exEntryFieldDeactivate(IconId interaction) {
    const auto field = fieldOf(interaction);
    if (!field) return;
    // The focus is cleared only if this field has it, so another object keeps its own.
    if (exFocusObject() == exTrailer(*field)->ref()) exSetFocusObject({});
    field->setActive(false);
}

void exEntryFieldSetState(IconId interaction, bool active) {
    if (!active) {
        exEntryFieldDeactivate(interaction);
        exObjectApplyLayer(interaction, ObjectNumber::EntryField);
    } else if (interaction == exWaitingInteraction()) {
        exEntryFieldActivate(interaction, true, true);
    }
}

// An empty field would leave nothing to see, so it is erased whatever the option says. A text that
// stays gets a new sequence number and becomes erasable.
void exEntryFieldLeave(IconId interaction) {
    const auto field = fieldOf(interaction);
    if (!field) return;
    if (field->text().text.empty() || iconGetInfo(interaction, sel::kEraseTextOnExit))
        return exObjectErase(*field);
    exEntryFieldDeactivate(interaction);
    exTrailer(*field)->sequence = exNextLayerSeq();
    exTrailer(*field)->erasable = true;
}

void exEntryFieldSetActive(IconId interaction, bool marker) {
    // Changes the marker alone; whether the field accepts typing is untouched.
    if (const auto field = fieldOf(interaction)) field->setMarker(marker);
}

void exEntryFieldSetFrame(IconId interaction, bool frame) {
    if (const auto field = fieldOf(interaction)) field->setFrame(frame);
}

void exEntryFieldSetText(IconId interaction, std::string_view text) {
    if (const auto field = fieldOf(interaction)) field->replaceText(text);
}

void exEntryFieldStoreText(IconId interaction) {
    const auto field = fieldOf(interaction);
    // A missing entry text counts as empty, so an empty field doesn't create one. Equal texts
    // aren't stored again.
    if (field && exEntryTextGet(interaction).value_or("") != field->text().text) field->storeEntryText();
}

void exEntryFieldLoadText(IconId interaction) {
    // Without an entry text the field is emptied. Nothing is stored back, as replaceText changes
    // only the field.
    exEntryFieldSetText(interaction, exEntryTextGet(interaction).value_or(""));
}

IconId exEntryInteraction() {
    if (const IconId ofDialog = responseHooks().interactionOfOpenDialog()) return ofDialog;
    return iconType(exCurrentIcon()) == IconType::Interaction ? exCurrentIcon() : IconId();
}

// True also for a field that is paused and takes no typing: what counts is that it exists. Since
// fieldOf is part of the test, callers may use its result for the same interaction without
// checking for null.
bool exEntryFieldActive() {
    return exRunIsActive() && simGetWindow() && !presentationHooks().editedIcon() &&
           fieldOf(exEntryInteraction());
}

bool exEntryCommandTarget() {
    return exEntryFieldActive() &&
           (wndActiveChild() == simGetWindow() || responseHooks().dialogPassesTextCommands());
}

TextObject* exEntryTextObject() {
    return exEntryFieldActive() ? &fieldOf(exEntryInteraction())->text() : nullptr;
}

// With the interaction's dialog open, neither the reference update nor iconChanged is done here.
// Otherwise the ReferenceUpdate is made before the change and lasts until the function returns.
void exEntryFormat(const std::function<void(TextObject&)>& format) {
    if (!exEntryFieldActive()) return;
    const IconId interaction = exEntryInteraction();
    std::optional<ReferenceUpdate> references;
    if (!responseHooks().entryDialogIsOpen(interaction)) references.emplace(interaction);
    fieldOf(interaction)->format(format);
    if (references) iconChanged(interaction);
    exUpdateScreen();
}

void exEntryCopy() {
    if (const auto field = fieldOf(exCurrentInteraction())) textObjCopy(field->text());
}

void exEntryCut() {
    changeCurrentField([](TextObject& text) {
        // Deletes only after a successful copy, so a failed one loses no text.
        if (textObjCopy(text)) textObjDeleteSelection(text);
    });
}

void exEntryPaste() { changeCurrentField(textObjPaste); }

}  // namespace loom
