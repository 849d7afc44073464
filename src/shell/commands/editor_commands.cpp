// The commands of the graphics editor and its palettes.
#include "shell/commands/editor_commands.h"

#include "dialogs/import/image_properties.h"
#include "dialogs/import/paste_special.h"

#include "dialogs/navigation/text_link_dialog.h"
#include "displayedit/commands/arranging.h"
#include "displayedit/commands/edit_commands.h"
#include "displayedit/commands/grid.h"
#include "displayedit/objects/attributes.h"
#include "displayedit/objects/edited_image.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/named_styles.h"
#include "displayedit/typing/text_in_edit.h"
#include "graphics/display/kept_objects.h"
#include "shell/commands/import_command.h"
#include "storage/document/course.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// The Button Editor draws on a grid of its own dialog, so the command is offered there too;
// toggleGrid() then tells that dialog.
bool canShowGrid(Now now) { return now.editing() || now.activeType == windowTypeOf(DialogId::ButtonEditor); }
// readEditorState() fills in gridShown even when no display is edited, so the check mark has to
// ask canShowGrid() as well.
bool gridIsShown(Now now) { return canShowGrid(now) && now.editor.gridShown; }
// Snapping can also be switched in the presentation window without a display being edited, as long
// as the piece is not playing.
bool canSnap(Now now) { return now.editing() || (now.inPresentation() && !now.run.playing); }
bool isSnapping(Now now) { return canSnap(now) && now.editor.snapping; }

/// A linked display takes its objects from its library, and here only moves.
bool canInsertImage(Now now) { return now.editing() && now.editor.editable && !now.modal; }
// Does not ask whether the display is editable, so the properties of an image on a linked display
// can be opened too.
bool imageIsSelected(Now now) { return now.inPresentation() && now.editor.imageSelected; }
// There is no OLE here. Inserting an object needs OLE, and so is never offered; an OLE object that an older
// course keeps can be selected, and what would act on it says that it is not available.
bool oneOleObjectIsSelected(Now now) { return !now.modal && now.editor.oleObjectsSelected == 1; }
bool canConvertOleObject(Now now) { return oneOleObjectIsSelected(now) && now.editor.editable; }
// Takes one object or more, while the two rules above want exactly one.
bool canMakeOleObjectsStatic(Now now) {
    return !now.modal && now.editor.editable && now.editor.oleObjectsSelected > 0;
}
// An editable display is asked for only while one is being edited; otherwise it is enough to be in
// the presentation window.
bool canAlign(Now now) { return now.editing() ? now.editor.editable : now.inPresentation(); }
// canArrange is already false while text is being typed, even if part of that text is selected.
bool canArrange(Now now) { return now.editor.canArrange && now.editor.editable; }
bool canUsePalettes(Now now) { return now.editor.editable && !now.modal; }
// Outside the editor the colours can serve text in a dialog, but not in a calculation window.
bool canChooseColors(Now now) {
    return now.editing() ? canUsePalettes(now) : now.dialogText && !now.inCalculation();
}

bool canFormatText(Now now) { return now.editor.editable && !now.inDialog(); }
bool canAlignText(Now now) { return canFormatText(now) && !now.run.entryField; }
// The link goes on a stretch of the text being typed, so a selected object is not enough.
bool canLinkText(Now now) { return now.editor.textInEdit && now.editor.hasSelection && !now.inDialog(); }
bool textScrolls(Now now) { return now.editor.scrolling; }
bool textKeepsBreaks(Now now) { return now.editor.preservesLineBreaks; }

// Relies on the four alignment commands having ids in the same order as the values of ParaAlign:
// AlignLeft gives 0, and the id that follows it gives 1. An alignment that is not known is an
// empty optional, which equals no number, so none of the four is then checked.
template <Command kCommand>
bool isAligned(Now now) {
    return now.editor.text.alignment == raw(kCommand) - raw(Command::AlignLeft);
}

// ---- Actions

void toggleGrid(const CommandCall& call) {
    // The grid counts as part of the course, so switching it marks the course as modified, also
    // when it is done from a dialog.
    tbSetGrid(!tbGetGrid());
    fileSetModified(kCourseFile);
    // Sent after the switch, so that the value the dialog gets is the new state of the grid.
    if (call.now.inDialog())
        dlgDispatch(call.now.active, {.code = DlgEventCode::GridChanged, .value = tbGetGrid()});
}

void toggleSnap() { tbSetSnap(!tbGetSnap()); }

// Serves all four alignment commands with the same subtraction as isAligned(), so a new id between
// them would upset both.
void alignText(const CommandCall& call) {
    const auto alignment = ParaAlign(raw(call.command) - raw(Command::AlignLeft));
    tbSetAttributes(Attribute::Alignment, {.text = {.alignment = alignment}});
}

// Scrolling that is not known reads as off in the editor state, so the first use on such a
// selection turns it on and the next turns it off.
void toggleScrolling(const CommandCall& call) {
    tbSetAttributes(Attribute::Scrolling, {.text = {.scrolling = !call.now.editor.scrolling}});
}

// An unknown setting is treated as in toggleScrolling(): it reads as off and is first turned on.
void toggleLineBreaks(const CommandCall& call) {
    tbSetAttributes(Attribute::KeepsLineBreaks,
                    {.text = {.keepsLineBreaks = !call.now.editor.preservesLineBreaks}});
}

// ---- State

TextStyleState textStateOf(const KnownAttributes& now) {
    // Keeps an unknown value apart from a real one. Without this, an alignment that is not known
    // could pass for 0, and Align Left would be checked.
    const auto ifKnown = [&](Attribute attribute, int value) {
        return now.known.has(attribute) ? std::optional(value) : std::nullopt;
    };
    // Styles are cut down to the known ones, and knownStyles tells whether a missing style is off
    // or merely unknown. The font name and the smoothing have no such partner: unknown gives an
    // empty name and false.
    return {.fontName = now.known.has(Attribute::Face) ? now.text.face : "",
            .size = ifKnown(Attribute::FontSize, now.text.size),
            .styles = now.text.styles & fontStylesIn(now.known),
            .knownStyles = fontStylesIn(now.known),
            .alignment = ifKnown(Attribute::Alignment, raw(now.text.alignment)),
            .antiAliased = now.known.has(Attribute::Smoothing) && now.text.smooth};
}

// Counts over the selected objects, since the rules above tell exactly one from several.
int selectedOleObjects() {
    return int(std::ranges::count_if(tbSelectedEdited(),
                                     [](const DisplayObjectPtr& object) { return isOleObject(*object); }));
}

}  // namespace

// Takes the state that the rules in this file and in the Edit menu judge by. With no display being
// edited, only undo, grid and snapping are filled in, because commands outside the editor use
// these too; the other fields keep their defaults.
EditorState readEditorState() {
    if (!tbIsEditing()) return {.canUndo = tbCanUndo(), .gridShown = tbGetGrid(), .snapping = tbGetSnap()};
    const EditMenuState objects = tbGetEditMenuState();
    // Read once and used for the scrolling, the line breaks and the text style below, so that
    // these agree with each other.
    const KnownAttributes attributes = tbGetAttributes();
    // Most fields are values of this moment, but textTarget is a pointer to an object held
    // elsewhere.
    return {.icon = dispEditCurrentIcon(),
            .editable = !tbIsEditingLinkedIcon(),
            .textInEdit = tbHasEditText(),
            .hasObjects = objects.hasObjects,
            .hasSelection = objects.hasSelection,
            .imageSelected = EditedImage::selected().has_value(),
            .oleObjectsSelected = selectedOleObjects(),
            .canUndo = tbCanUndo(),
            .canPaste = objects.canPaste,
            .canGroup = objects.severalSelected,
            .canUngroup = objects.groupSelected,
            .canArrange = objects.hasSelection && !tbHasEditText(),
            .gridShown = tbGetGrid(),
            .snapping = tbGetSnap(),
            .scrolling = attributes.known.has(Attribute::Scrolling) && attributes.text.scrolling,
            .preservesLineBreaks =
                attributes.known.has(Attribute::KeepsLineBreaks) && attributes.text.keepsLineBreaks,
            .text = textStateOf(attributes),
            .textTarget = &tbTextTarget()};
}

// Checks nothing itself: the rule of the command in its table has to have allowed it. Commands not
// listed are passed over without effect.
void editorEditCommand(const CommandCall& call) {
    switch (call.command) {
    case Command::Undo: return tbUndo();
    case Command::Cut: return tbCut();
    case Command::Copy: tbCopy(); return;
    case Command::Paste: return tbPaste();
    case Command::PasteSpecial: return pasteSpecialCommand();
    case Command::Clear: return tbClear();
    case Command::SelectAll: return tbSelectAll();
    case Command::Group: return tbGroup();
    case Command::Ungroup: return tbUngroup();
    default: return;
    }
}

CommandTable editorCommands() {
    using enum Command;
    // Each row gives a command or a range of them, its rule, its action and, where it can be
    // checked, the test for the mark. Rows of palettes name the same window type in the action and
    // in the test, so that the mark follows the window which the action opens or closes.
    static const CommandDef table[] = {
        {Grid, canShowGrid, toggleGrid, gridIsShown},
        {SnapToGrid, canSnap, toggleSnap, isSnapping},
        {InsertImage, canInsertImage, insertImageCommand},
        {ImageProperties, imageIsSelected, [](const CommandCall&) { imagePropertiesOpen(); }},
        {{InsertOleObject, OleLinks}, never, notAvailable},
        {OleAttributes, oneOleObjectIsSelected, notAvailable},
        {OleConvert, canConvertOleObject, notAvailable},
        {OleMakeStatic, canMakeOleObjectsStatic, notAvailable},
        {BringToFront, canArrange, tbBringToFront},
        {SendToBack, canArrange, tbSendToBack},

        {AlignLeft, canAlignText, alignText, isAligned<AlignLeft>},
        {AlignCenter, canAlignText, alignText, isAligned<AlignCenter>},
        {AlignRight, canAlignText, alignText, isAligned<AlignRight>},
        {Justify, canAlignText, alignText, isAligned<Justify>},
        {Scrolling, canFormatText, toggleScrolling, textScrolls},
        {PreserveLineBreaks, canFormatText, toggleLineBreaks, textKeepsBreaks},
        {TextNavigation, canLinkText, textLinkEdit},

        {Align, canAlign, toggling(WindowType::AlignPalette), whileOpen<WindowType::AlignPalette>},
        {ApplyStyles, canFormatText, toggling(WindowType::StylesPalette),
         whileOpen<WindowType::StylesPalette>},
        {LinesPalette, canUsePalettes, toggling(WindowType::LinesPalette),
         whileOpen<WindowType::LinesPalette>},
        {FillsPalette, canUsePalettes, toggling(WindowType::FillsPalette),
         whileOpen<WindowType::FillsPalette>},
        {ModesPalette, canUsePalettes, toggling(WindowType::ModesPalette),
         whileOpen<WindowType::ModesPalette>},
        {ColorsPalette, canChooseColors, toggling(WindowType::ColorsPalette),
         whileOpen<WindowType::ColorsPalette>},
    };
    return table;
}

}  // namespace loom
