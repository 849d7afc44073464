/*
 * Runs the one edit field that lies over a library window's list and changes an icon's title, link
 * name or description. The shared `editor` holds the control with its icon and field, so a new
 * edit can begin only once libWindowEndEdit has closed the former one. Ending stores a changed
 * text through an edit operation and keeps the field open when the text is refused, while
 * libWindowDiscardEdit closes it without storing. Storing may put up an alert, and until it is
 * done further tries to end the edit are turned down.
 */
#include "mapwin/library/library_editor.h"

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "graphics/ui_fonts.h"
#include "mapwin/library/library_view.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/selection.h"
#include "platform/base/scope.h"
#include "platform/controls/edit.h"
#include "platform/windows/focus.h"
#include "platform/windows/keys.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_names.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/dialog/title_edit.h"

namespace loom {
namespace {

constexpr int kEditId = 20;
constexpr int kEditMargin = 2;

struct FieldEditor {
    Window edit;
    IconId icon;
    LibraryField field = LibraryField::Title;
    bool storing = false;  ///< An alert about the text may be up.
} editor;

// False leaves the field open for another try. `relinks` says whether the icons linked to this one
// follow the new name; it starts from the linked mark, and the author is asked only if the name
// differs by more than case. So "Logo" to "LOGO" takes the links along without a question.
bool storeLinkName(IconId icon, std::string name) {
    if (!name.empty() && iconFindByLinkName(icon.file(), iconType(icon), name, icon)) {
        alertShow(Alert::LinkNameUsed, libNameInAlert(name));
        return false;
    }
    const std::string former = iconGetLinkName(icon);
    bool relinks = iconGetInfo(icon, sel::kLinkedMark);
    if (relinks && !strEqualNoCase(name, former)) {
        const AlertAnswer answer =
            alertShow(Alert::RelinkRenamedIcon, libNameInAlert(former), libNameInAlert(name));
        if (answer == AlertAnswer::Second) {
            // The second answer takes the renaming back; any answer other than the first or second
            // renames this icon alone.
            setWindowText(editor.edit, former);
            return false;
        }
        relinks = answer == AlertAnswer::First;
    }
    // Links find their icon by name, so an emptied name is replaced by a made-up one while links
    // are to follow.
    if (relinks && name.empty()) name = linkNameMakeUnique(icon.file(), iconType(icon), name);
    return editOpPerform({.code = EditOpCode::SetLinkName,
                          .flags = relinks ? EditOpFlag::AllSharing : Flags<EditOpFlag>(),
                          .icon = icon,
                          .text = name});
}

bool store(IconId icon, LibraryField field, const std::string& text) {
    if (field == LibraryField::LinkName) return storeLinkName(icon, text);
    if (field == LibraryField::Title && !titleCheckUnique(icon, text)) return false;
    const EditOpCode code = field == LibraryField::Title ? EditOpCode::Rename : EditOpCode::SetDescription;
    return editOpPerform({.code = code, .icon = icon, .text = text});
}

void selectWholeText() {
    setEditSelection(editor.edit, kWholeEditText);
    setFocusWindow(editor.edit);
}

}  // namespace

// The stored handle may outlive its window, so it is tested each time before it counts as an edit
// in progress.
Window libWindowEditControl() { return isWindow(editor.edit) ? editor.edit : Window(); }
IconId libWindowEditIcon() { return libWindowEditControl() ? editor.icon : IconId(); }
LibraryField libWindowEditField() { return editor.field; }

void libWindowSelectIcon(IconId icon, LibraryField field) {
    const LibraryView* view = libraryViewOf(icon.file());
    // If the former text is refused, its field stays and the selection is left as it was.
    if (!view || !libWindowEndEdit()) return;
    mapClearSelection(icon.file());
    mapSetSelected(icon);
    libWindowScrollTo(icon);
    const Font font = uiFontHandle(UiFont::Label);
    editor = {teCreateEdit({}, kEditId, libFieldText(icon, field), kMaxTitleLength, font, view->list), icon,
              field};
    // Takes the icon and field from `editor`, so it has to follow the assignment.
    libWindowPlaceEdit();
    selectWholeText();
}

// True means that no field is open any more, also when there was none to begin with.
bool libWindowEndEdit() {
    if (!libWindowEditControl()) return true;
    if (editor.storing) return false;
    const IconId icon = editor.icon;
    const std::string text = windowText(editor.edit);
    // A text typed back to what it was, or one whose icon has gone, is closed without an edit
    // operation.
    if (isEditModified(editor.edit) && iconIsValid(icon) && text != libFieldText(icon, editor.field)) {
        const ScopedValue storing(editor.storing, true);
        if (!store(icon, editor.field, text)) {
            selectWholeText();
            return false;
        }
        iconChanged(icon);
        libWindowColumnChanged(icon.file(), editor.field);
    }
    libWindowDiscardEdit();
    return true;
}

void libWindowDiscardEdit() {
    // The handle is taken out first, so a call that comes in while the focus moves or the window
    // is destroyed finds nothing to close.
    const Window edit = std::exchange(editor.edit, {});
    if (!isWindow(edit)) return;
    if (focusWindow() == edit) setFocusWindow(parentWindow(edit));
    destroyWindow(edit);
    libWindowRedrawIcon(editor.icon);
}

// Forwards goes from an icon's title or link name to its description, which a compact layout
// skips, and then to the next icon's title. Backwards goes to the icon's own title first, then to
// the title of the icon before.
void libWindowEditNext(bool backwards) {
    const IconId icon = editor.icon;
    const LibraryField field = editor.field;
    const LibraryView* view = libraryViewOf(icon.file());
    if (!libWindowEditControl() || !view || !libWindowEndEdit()) return;

    if (backwards && field != LibraryField::Title) return libWindowSelectIcon(icon, LibraryField::Title);
    if (!backwards && field != LibraryField::Description && !view->layout().compact)
        return libWindowSelectIcon(icon, LibraryField::Description);
    const int count = wlistCount(view->list);
    // Rows count from 1 and wrap round. Of 5 rows, forwards from 5 gives (4 + 1) % 5 + 1 = 1, and
    // backwards from 1 gives (0 + 4) % 5 + 1 = 5. The row is looked up after the edit has ended,
    // as the stored text may have changed the order.
    const int row = (view->rowOf(icon) - 1 + (backwards ? count - 1 : 1)) % count + 1;
    libWindowSelectIcon(view->iconOfRow(row), LibraryField::Title);
}

void libWindowPlaceEdit() {
    const LibraryView* view = libraryViewOf(editor.icon.file());
    if (!libWindowEditControl()) return;
    // An icon without a row has nowhere to show its field, so the text is dropped unsaved.
    if (!view || view->rowOf(editor.icon) == 0) return libWindowDiscardEdit();
    // Out of view it stays alive, and keeps its text.
    Rect rect = view->fieldRect(editor.icon, editor.field).value_or(Rect());
    rect.left -= kEditMargin;
    rect.right = std::min(rect.right, clientRect(view->list).right);
    setWindowRect(editor.edit, rect);
    showWindow(editor.edit);
}

}  // namespace loom
