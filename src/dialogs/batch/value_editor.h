#pragma once

#include "sysfuncs/properties/icon_property.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

/// The controls of Change Icon Properties that suit the kind of one property.
class ValueEditor {
public:
    ValueEditor(Window dialog, FileIndex file, const IconPropEntry& property)
        : dialog_(dialog), file_(file), property_(property) {}

    /// Hides all other editing controls.
    void show(const IconPropValue& given) const;
    /// True when the command was an edit, which `given` now has.
    bool react(const DlgCommand& command, IconPropValue& given) const;

    /// For the owner-drawn lists of buttons and cursors; 0 for any other control.
    static int rowHeight(int item);
    void drawRow(const DlgDrawing& row) const;

private:
    void showList(int item, const IconPropValue& given) const;
    void showDefault(bool useDefault) const;

    Window dialog_;
    FileIndex file_;
    const IconPropEntry& property_;
};

}  // namespace loom
