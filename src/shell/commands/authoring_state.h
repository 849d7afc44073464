// Everything that decides whether a command is enabled and where it goes. It is read afresh for each update
// of the menus and for each command.
#pragma once

#include <optional>
#include <string>

#include "core/ids.h"
#include "text/fonts/font_spec.h"
#include "toolkit/dialog/dialog_events.h"
#include "toolkit/windows/window_types.h"

namespace loom {

/// What is known of the text that the Text menu acts on; a mixed selection leaves things unknown.
struct TextStyleState {
    std::string fontName;
    std::optional<int> size;
    FontStyles styles;
    FontStyles knownStyles;
    std::optional<int> alignment;  ///< Left, centre, right, justified.
    bool antiAliased = false;
};

struct FlowlineState {
    bool hasSelection = false;  ///< This one and the next four: of the active map window.
    bool hasIcons = false;
    bool selectionIsRun = false;
    bool mapIsSelected = false;
    IconId singleSelection;
    bool showsPasteHand = false;  ///< The active window does.
    bool startFlagPlaced = false;
    /// The edit in which a title of a map or a library is being typed.
    Window titleEdit;
};

/// Of the active library window, and the icon clipboard.
struct LibraryState {
    bool hasSelection = false;
    bool canPaste = false;
    IconId singleSelection;
    bool clipboardHasIcons = false;
};

/// Of the graphics editor. All but the grid's switches and `canUndo` are false while no display is being
/// edited.
struct EditorState {
    IconId icon;
    bool editable = false;  ///< The icon is not linked to a library.
    bool textInEdit = false;
    bool hasObjects = false;
    bool hasSelection = false;
    bool imageSelected = false;  ///< And nothing else.
    int oleObjectsSelected = 0;
    bool canUndo = false;
    bool canPaste = false;
    bool canGroup = false;
    bool canUngroup = false;
    bool canArrange = false;
    bool gridShown = false;
    bool snapping = false;
    bool scrolling = false;
    bool preservesLineBreaks = false;
    TextStyleState text;
    DlgTextTarget* textTarget = nullptr;
};

struct RunState {
    bool presentationOpen = false;
    bool playing = false;  ///< In that window, and not paused.
    bool ended = false;
    IconId currentIcon;  ///< None at the top of the course.
    /// The icon of the objects that are selected in the presentation window, or else the current one.
    IconId selectedIcon;
    /// The author has moved an object there, which Undo can put back.
    bool canUndoMove = false;
    /// The learner's text entry field, while one is on the screen.
    DlgTextTarget* entryField = nullptr;
};

struct AuthoringState {
    bool course = false;
    bool courseHasIcons = false;
    /// A dialog is open that tolerates no other window.
    bool modal = false;

    /// The topmost child of the main window, or the floating dialog in whose edit the author types.
    Window active;
    WindowType activeType = WindowType::None;
    /// The file of the active library window, or else the course.
    FileIndex shownFile = FileIndex::None;
    /// What Modify > Icon acts on.
    IconId target;

    FlowlineState flowline;
    LibraryState library;
    EditorState editor;
    RunState run;
    DlgEditMenuState dialogEdit;
    DlgTextTarget* dialogText = nullptr;
    TextStyleState text;

    bool editing() const { return bool(editor.icon); }
    bool inMap() const { return activeType == WindowType::Map; }
    bool inLibrary() const { return activeType == WindowType::Library; }
    bool inPresentation() const { return activeType == WindowType::Presentation; }
    bool inCalculation() const { return activeType == WindowType::Calculation; }
    bool inDialog() const { return isFrameworkDialogType(activeType); }
    bool iconsSelected() const { return inLibrary() ? library.hasSelection : flowline.hasSelection; }
    /// The icon under which the icons of `shownFile` stand.
    IconId shownRoot() const;
};

AuthoringState readAuthoringState();

// Each stands with the commands of its part of the program.
FlowlineState readFlowlineState(Window active);
LibraryState readLibraryState(Window active);
EditorState readEditorState();
RunState readRunState();
/// Of the active dialog's text, or else the learner's entry field, or else the graphics editor.
TextStyleState menuTextStyleState(const AuthoringState& now);

}  // namespace loom
