#pragma once

// Where the author was working before a spelling check, which opens and selects whatever holds each word:
// the window, the map's selection, the text being edited in place with its selection, and the Toolbox.

#include <optional>
#include <vector>

#include "dialogs/find/find_scope.h"
#include "displayedit/tools/tools.h"
#include "graphics/display/display_object.h"
#include "mapwin/library/library_rows.h"
#include "platform/controls/edit.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// An editor in a window, and what was selected in it.
struct InPlaceEdit {
    enum class Kind : uint8_t { MapTitle, LibraryText, Calculation } kind = Kind::MapTitle;
    IconId icon;
    LibraryField field = LibraryField::Title;  ///< Of a library text.
    EditRange selection;
    int textLength = 0;  ///< Of the whole text, then.
};

/// The display being edited: the tool, and the text in edit (which of the display's texts) with its
/// selection, or else the selected objects by their places among the display's objects.
struct ToolboxPlace {
    IconId icon;
    ToolId tool = ToolId::Pointer;
    std::optional<size_t> text;
    TextRange textSelection;
    int textLength = 0;
    std::vector<size_t> selected;
};

class ReturnPlace {
public:
    /// Taken before the title edits are finished, which takes their selection away.
    static ReturnPlace now();

    const FindOrigin& origin() const { return origin_; }
    /// After a check of the highlighted text, the corrections made in it move the end of its selection.
    void restore(bool highlightWasChecked = false) const;

private:
    void restoreToolbox(bool highlightWasChecked) const;

    Window window_;
    Window focus_;  ///< Which gets the keys again, in the window that was active.
    FindOrigin origin_;
    bool hadPresentation_ = false;
    std::optional<InPlaceEdit> edit_;
    std::optional<InPlaceEdit> calculation_;
    std::optional<ToolboxPlace> toolbox_;
    /// Of other icons, selected in the paused piece.
    std::vector<DisplayObjectId> runtimeSelection_;
};

}  // namespace loom
