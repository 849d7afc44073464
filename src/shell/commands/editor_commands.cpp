// The commands of the graphics editor and its palettes.
#include "shell/commands/editor_commands.h"

namespace loom {
namespace {

bool canShowGrid(Now now) { return now.editing() || now.activeType == windowTypeOf(DialogId::ButtonEditor); }
bool gridIsShown(Now now) { return canShowGrid(now) && now.editor.gridShown; }
bool canSnap(Now now) { return now.editing() || (now.inPresentation() && !now.run.playing); }
bool isSnapping(Now now) { return canSnap(now) && now.editor.snapping; }

bool canInsertImage(Now now) { return now.editing() && !now.modal; }
bool imageIsSelected(Now now) { return now.inPresentation() && now.editor.imageSelected; }
bool canAlign(Now now) { return now.editing() ? now.editor.editable : now.inPresentation(); }
bool canArrange(Now now) { return now.editor.canArrange && now.editor.editable; }
bool canChooseColors(Now now) {
    return now.editing() ? now.editor.editable : now.dialogText && !now.inCalculation();
}

bool canFormatText(Now now) { return now.editor.editable && !now.inDialog(); }
bool canAlignText(Now now) { return canFormatText(now) && !now.run.entryField; }
bool canLinkText(Now now) { return now.editor.textInEdit && now.editor.hasSelection && !now.inDialog(); }
bool textScrolls(Now now) { return now.editor.scrolling; }
bool textKeepsBreaks(Now now) { return now.editor.preservesLineBreaks; }

template <Command kCommand>
bool isAligned(Now now) {
    return now.editor.text.alignment == raw(kCommand) - raw(Command::AlignLeft);
}

}  // namespace

EditorState readEditorState() { return {}; }

bool editorEndTextEditing() { return true; }

void editorEditCommand(const CommandCall& call) { notAvailable(call); }

CommandTable editorCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {Grid, canShowGrid, notAvailable, gridIsShown},
        {SnapToGrid, canSnap, notAvailable, isSnapping},
        {InsertImage, canInsertImage, notAvailable},
        {ImageProperties, imageIsSelected, notAvailable},
        {{InsertOleObject, OleMakeStatic}, never, notAvailable},
        {BringToFront, canArrange, notAvailable},
        {SendToBack, canArrange, notAvailable},

        {AlignLeft, canAlignText, notAvailable, isAligned<AlignLeft>},
        {AlignCenter, canAlignText, notAvailable, isAligned<AlignCenter>},
        {AlignRight, canAlignText, notAvailable, isAligned<AlignRight>},
        {Justify, canAlignText, notAvailable, isAligned<Justify>},
        {Scrolling, canFormatText, notAvailable, textScrolls},
        {PreserveLineBreaks, canFormatText, notAvailable, textKeepsBreaks},
        {TextNavigation, canLinkText, notAvailable},

        {Align, canAlign, toggling(WindowType::AlignPalette), whileOpen<WindowType::AlignPalette>},
        {ApplyStyles, canFormatText, toggling(WindowType::StylesPalette),
         whileOpen<WindowType::StylesPalette>},
        {LinesPalette, canEditDisplay, toggling(WindowType::LinesPalette),
         whileOpen<WindowType::LinesPalette>},
        {FillsPalette, canEditDisplay, toggling(WindowType::FillsPalette),
         whileOpen<WindowType::FillsPalette>},
        {ModesPalette, canEditDisplay, toggling(WindowType::ModesPalette),
         whileOpen<WindowType::ModesPalette>},
        {ColorsPalette, canChooseColors, toggling(WindowType::ColorsPalette),
         whileOpen<WindowType::ColorsPalette>},
    };
    return table;
}

}  // namespace loom
