/*
 * Remembers where the author was working and goes back there after other windows have been shown.
 * now() notes the windows, the focus, the selections and any text in edit; restore() rebuilds them
 * in an order that matters, since the steps can raise windows or take the focus, and so the title
 * edit or the focus comes last. Icons, windows and positions are tested again before use, as they
 * may be gone by then. Each text selection is kept with the length of its text, so that its end
 * can follow a change.
 */
#include "dialogs/spelling/return_place.h"

#include <algorithm>
#include <set>

#include "dialogs/calculation/calc_window.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "engine/presentation/presentation_window.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "platform/windows/focus.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_tree.h"
#include "text/display/text_display_object.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The title editor of a map or of a library window, the one with the focus when both are open.
std::optional<InPlaceEdit> titleEdit() {
    using enum InPlaceEdit::Kind;
    const Window title = mapTitleEditControl();
    const Window text = libWindowEditControl();
    // The focus decides only when both editors are open. The map title is then taken unless the
    // library's editor has the focus.
    if (title && (!text || focusWindow() != text)) {
        return InPlaceEdit{MapTitle, mapTitleEditIcon(), LibraryField::Title, editSelection(title),
                           int(windowText(title).size())};
    }
    if (text) {
        return InPlaceEdit{LibraryText, libWindowEditIcon(), libWindowEditField(), editSelection(text),
                           int(windowText(text).size())};
    }
    return std::nullopt;
}

/// The frontmost calculation window, whose selection shows a match of the check.
std::optional<InPlaceEdit> calculationEdit() {
    const Window window = wndFindByType(WindowType::Calculation);
    if (!window) return std::nullopt;
    const IconId icon(wndIdOf(window));
    const std::optional<EditRange> selection = calcWindowSelection(icon);
    if (!selection) return std::nullopt;
    // The field means nothing for a calculation; restoreEdit reads it only for library text. The
    // length is kept for movedEnd.
    return InPlaceEdit{InPlaceEdit::Kind::Calculation, icon, LibraryField::Title, *selection,
                       int(calcWindowGetText(icon).value_or("").size())};
}

/// The texts among the objects, which can be typed into; one in edit may have company that comes and goes.
std::vector<TextDisplayObject*> textsOf(const ObjectRefs& objects) {
    std::vector<TextDisplayObject*> texts;
    for (const DisplayObjectPtr& object : objects) {
        if (auto* text = dynamic_cast<TextDisplayObject*>(&*object)) texts.push_back(text);
    }
    return texts;
}

// Notes either the text in edit or the selected objects, not both. They are kept as positions and
// not as pointers, because the icon may have to be opened again on the way back. Empty when no
// icon is being edited.
std::optional<ToolboxPlace> toolboxPlace() {
    const IconId icon = dispEditCurrentIcon();
    if (!icon) return std::nullopt;
    ToolboxPlace place{.icon = icon, .tool = tbCurrentTool()};
    const ObjectRefs objects = tbEditedObjects();
    if (const TextObject* edited = tbGetEditText()) {
        const std::vector<TextDisplayObject*> texts = textsOf(objects);
        for (size_t ordinal = 0; ordinal < texts.size(); ++ordinal) {
            // Matched by address, so this finds the very object in edit even when two texts read
            // the same. The number counts texts only, leaving out other objects.
            if (&texts[ordinal]->text() == edited) place.text = ordinal;
        }
        place.textSelection = edited->selection;
        place.textLength = int(edited->text.size());
        return place;
    }
    for (const DisplayObjectPtr& object : tbSelectedEdited()) {
        const auto found = std::ranges::find(objects, object);
        // A selected object that is not among the edited ones has no position and is left out.
        if (found != objects.end()) place.selected.push_back(size_t(found - objects.begin()));
    }
    return place;
}

// What is selected outside the edited icon's own objects. These have no position in its list, so
// they are kept by id.
std::vector<DisplayObjectId> runtimeSelection() {
    std::set<DisplayObjectId> edited;
    for (const DisplayObjectPtr& object : tbSelectedEdited()) edited.insert(object->id());
    std::vector<DisplayObjectId> others;
    for (const DisplayObjectPtr& object : tbSelectedAnywhere()) {
        if (!edited.contains(object->id())) others.push_back(object->id());
    }
    return others;
}

/// Only the highlighted text was changed, so its end moves as the whole text has grown or shrunk.
template <typename Range>
Range movedEnd(Range range, int lengthThen, int lengthNow, bool highlightWasChecked) {
    // If 5 to 20 was highlighted in a text of 100 and the text now has 97, the end moves to 17.
    // The start is the lower bound, so a highlight whose words were all removed closes to a caret
    // there.
    if (highlightWasChecked) range.end = std::max(range.start, range.end + lengthNow - lengthThen);
    return range;
}

void restoreEdit(const InPlaceEdit& edit, bool highlightWasChecked) {
    if (!iconIsValid(edit.icon)) return;
    const auto selectIn = [&](Window editor) {
        // Measured in the reopened editor, so the text's present length is compared with the one
        // noted.
        const int length = int(windowText(editor).size());
        setEditSelection(editor, movedEnd(edit.selection, edit.textLength, length, highlightWasChecked));
    };
    switch (edit.kind) {
    case InPlaceEdit::Kind::MapTitle:
        mapBeginTitleEdit(edit.icon);
        // The control is asked for only after the edit was begun, and there may be none if that
        // did not work.
        if (const Window title = mapTitleEditControl()) selectIn(title);
        return;
    case InPlaceEdit::Kind::LibraryText:
        libWindowSelectIcon(edit.icon, edit.field);
        if (const Window text = libWindowEditControl()) selectIn(text);
        return;
    case InPlaceEdit::Kind::Calculation: {
        const int length = int(calcWindowGetText(edit.icon).value_or("").size());
        (void)calcWindowSelect(edit.icon,
                               movedEnd(edit.selection, edit.textLength, length, highlightWasChecked));
        return;
    }
    }
}

}  // namespace

ReturnPlace ReturnPlace::now() {
    ReturnPlace place;
    // Falls back on the top child window when none is active.
    place.window_ = wndActiveChild() ? wndActiveChild() : wndTopChild();
    place.focus_ = focusWindow();
    place.origin_ = FindOrigin::now();
    // Lets restore() close a presentation that was opened since, and leave one that was already
    // there.
    place.hadPresentation_ = bool(wndFindByType(WindowType::Presentation));
    place.edit_ = titleEdit();
    place.calculation_ = calculationEdit();
    place.toolbox_ = toolboxPlace();
    place.runtimeSelection_ = runtimeSelection();
    return place;
}

void ReturnPlace::restore(bool highlightWasChecked) const {
    if (!hadPresentation_ && wndFindByType(WindowType::Presentation)) simCloseAll();
    // A title edit that cannot be ended stops the return here, with the author still in it.
    if (!mapEndTitleEdits()) return;
    // Done before the window is brought to the front, so that the calculation does not end up
    // covering it.
    if (calculation_) restoreEdit(*calculation_, highlightWasChecked);
    // Showing the words has brought other windows forward.
    if (isWindow(window_)) wndBringToFront(window_);
    // The icons are selected again only if the author was on a map and not inside an edited icon.
    // The old selection is cleared first, so nothing chosen since remains.
    if (origin_.map && !origin_.editedIcon && iconIsValid(origin_.map)) {
        mapDeselectAll(mapWindowOfMap(origin_.map));
        for (const IconId icon : origin_.selection) {
            if (iconIsValid(icon)) mapSetSelected(icon);
        }
    }
    if (toolbox_) restoreToolbox(highlightWasChecked);
    if (edit_) {
        restoreEdit(*edit_, highlightWasChecked);
    } else if (isWindow(focus_)) {
        // The Toolbox's palettes take the activation when they change.
        (void)setFocusWindow(focus_);
    }
}

void ReturnPlace::restoreToolbox(bool highlightWasChecked) const {
    if (!iconIsValid(toolbox_->icon)) return;
    // The icon is opened only when it is not the current one already; if it will not open, the
    // Toolbox is left alone.
    if (dispEditCurrentIcon() != toolbox_->icon && !dispEditOpen(toolbox_->icon)) return;
    tbDeselectAll();
    (void)tbSelectTool(toolbox_->tool);
    // Fetched after the icon is open, since the noted positions count within its present objects.
    const ObjectRefs objects = tbEditedObjects();
    const std::vector<TextDisplayObject*> texts = textsOf(objects);
    // If the text is no longer there, the other branch runs with an empty list and selects
    // nothing.
    if (toolbox_->text && *toolbox_->text < texts.size()) {
        const TextDisplayObject& text = *texts[*toolbox_->text];
        const int length = int(text.text().text.size());
        (void)tbEditText(
            text.id(), movedEnd(toolbox_->textSelection, toolbox_->textLength, length, highlightWasChecked));
    } else {
        for (const size_t position : toolbox_->selected) {
            if (position < objects.size()) (void)tbSelectObject(*objects[position], true);
        }
    }
    // Comes after the deselection above, which would otherwise clear these too.
    for (const DisplayObjectId id : runtimeSelection_) (void)tbSelectById(id);
    tbShowChanges();
}

}  // namespace loom
