// The commands that only open a dialog.
#include "dialogs/batch/batch_change.h"
#include "dialogs/calculation/expression_inspector.h"
#include "dialogs/find/find_scope.h"
#include "dialogs/media/media_dialogs.h"
#include "dialogs/pickers/cursors_dialog.h"
#include "dialogs/reference/variable_dialogs.h"
#include "dialogs/text/number_format.h"
#include "displayedit/objects/attributes.h"
#include "lang/variables/variable_kind.h"
#include "mapwin/map/place.h"
#include "mapwin/map/selection.h"
#include "mapwin/palette/ko_palette.h"
#include "media/usercode/user_code.h"
#include "shell/commands/command_table.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// ---- Rules

bool canChangeProperties(Now now) {
    if (now.editing() || now.inDialog() || !now.iconsSelected()) return false;
    // In a library the command waits until the presentation window is closed. In a map it stays
    // enabled, and running it closes that window first.
    return !now.inLibrary() || !now.run.presentationOpen;
}

bool canChangePropertiesAgain(Now now) { return canChangeProperties(now) && iconPropsAnyActive(); }

bool targetHasTransition(Now now) {
    using enum IconType;
    // The type matters only when neither of the last two conditions holds: while a display is
    // being edited, or the erase properties are the active window, an icon of any type will do.
    const IconType type = iconType(now.target);
    return type == Display || type == Erase || type == Interaction || type == Framework || type == Sprite ||
           now.editing() || now.activeType == windowTypeOf(DialogId::EraseProperties);
}

// Only an editable display holds this back; while a linked one is being edited, the command stays
// enabled.
bool canMapFonts(Now now) { return courseIsFree(now) && !now.editor.editable; }
bool canDefineStyles(Now now) { return now.course && !now.inDialog(); }
bool canEditButtons(Now now) {
    // The Buttons dialog may itself be the modal window. The command stays enabled while that
    // dialog is active, so that choosing it again can close it.
    return now.course && (!now.modal || now.activeType == windowTypeOf(DialogId::Buttons));
}
bool canBrowseMedia(Now now) {
    return !now.modal && !isWindowOpen(WindowType::Toolbox) && shownFileHasIcons(now);
}

// ---- What a dialog is opened for: its user value

using Subject = IconId (*)(Now);
IconId forCourse(Now) { return topIcon(kCourseFile); }
/// The file of the active library window, or else of the display being edited, whose texts a linked icon
/// takes from its library.
IconId forStyledFile(Now now) {
    // An active library window takes precedence over the edited display. Otherwise the link is
    // followed: for a display in the course that is linked to a library, the resolved icon lies in
    // the library's file, so the styles opened are the library's and not the course's.
    const IconId edited = now.inLibrary() ? IconId() : libResolveIcon(now.editor.icon);
    if (!edited) return now.shownRoot();
    return iconIsInLibrary(edited) ? libraryRoot(edited.file()) : topIcon(edited.file());
}
IconId forTarget(Now now) {
    // With this dialog active, the snapshot has a target only if a display is being edited.
    // Without one, the icon is taken from the dialog's window id, which holds the icon it was
    // opened for.
    const bool inErase = now.activeType == windowTypeOf(DialogId::EraseProperties);
    return inErase && !now.target ? IconId(wndIdOf(now.active)) : now.target;
}

CommandAction opening(DialogId dialog, Subject subject) {
    // The subject is worked out when the command runs, from that call's state, not when the table
    // is built. Both captures are copies, because the action outlives this function.
    return [=](const CommandCall& call) { windOpen(windowTypeOf(dialog), subject(call.now).bits()); };
}

void editKeywords(const CommandCall& call) {
    // The rule for this command asks for a course with icons but not for a target, so the user
    // value can be that of no icon.
    dlgRunModal(DialogId::Keywords, {.userValue = call.now.target.bits()});
}

bool prepareToChangeProperties(Now now) {
    // The window is closed before the selection is checked, so it is closed even when the check
    // then fails. False means that the caller must change nothing. A library selection passes
    // without the check, which is made for maps only.
    menuCloseToolWindow(WindowType::Presentation);
    return now.inLibrary() || mapCheckSelectionFor(SelectionUse::ChangeProperties);
}

void changeProperties(const CommandCall& call) {
    // The origin is read only after the preparation succeeds, and so after the presentation window
    // has closed.
    if (prepareToChangeProperties(call.now))
        dlgRunModal(DialogId::ChangeProperties, {.userValue = FindOrigin::now().map.bits()});
}

void changePropertiesAgain(const CommandCall& call) {
    // Unlike the command above, this starts the batch change directly, without showing the dialog.
    // Its rule therefore also requires that some property is active.
    if (prepareToChangeProperties(call.now)) batchChangeBegin(FindOrigin::now().map);
}

void formatEditedNumbers() {
    // The present format is what the chooser starts from. Cancelling gives no value and leaves the
    // text as it was; otherwise only the number format is named as the attribute to set.
    Attributes attributes = tbGetAttributes(Attribute::NumberFormat);
    const std::optional<uint32_t> format = chooseNumberFormat(attributes.text.numberFormat);
    if (!format) return;
    attributes.text.numberFormat = *format;
    tbSetAttributes(Attribute::NumberFormat, attributes);
}

}  // namespace

CommandTable dialogCommands() {
    using enum Command;
    // Each line gives the id, the rule that enables it, the action and, for windows that can be
    // toggled, the rule for the check mark. The table is static because the caller gets a span
    // that points into it; it is built on the first call and then shared by later ones.
    static const CommandDef table[] = {
        {ChangeProperties, canChangeProperties, changeProperties},
        {ChangePropertiesAgain, canChangePropertiesAgain, changePropertiesAgain},

        {IconTransition, targetHasTransition, opening(DialogId::Transition, forTarget)},
        {IconKeywords, freeCourseHasIcons, editKeywords},
        {IconDescription, targetIsFree, opening(DialogId::Description, forTarget)},
        {IconConnections, targetIsFree, opening(DialogId::Connections, forTarget)},

        {FileProperties, courseIsFree, opening(DialogId::FileProperties, forCourse)},
        {FontMapping, canMapFonts, [] { dlgRunModal(DialogId::FontMapping); }},
        {FilePalette, courseIsFree, opening(DialogId::Palette, forCourse)},
        {NavigationSetup, courseIsFree, opening(DialogId::NavigationSetup, forCourse)},
        {LibraryLinks, courseIsFree, opening(DialogId::LibraryLinks, forCourse)},

        {NumberFormat, canEditDisplay, formatEditedNumbers},
        {DefineStyles, canDefineStyles, opening(DialogId::DefineStyles, forStyledFile)},

        {Functions, hasCourse, toggling(DialogId::Functions), whileOpen<DialogId::Functions>},
        {Variables, hasCourse, toggling(DialogId::Variables), whileOpen<DialogId::Variables>},
        {NewVariable, hasCourse, [] { varNewDialog(fileHolder(kCourseFile)); }},
        {LoadFunctions, hasCourse, [] { ucdLoadFunctions(fileHolder(kCourseFile)); }},

        {Buttons, canEditButtons, toggling(DialogId::Buttons), whileOpen<DialogId::Buttons>},
        {Cursors, courseIsFree, [] { cursorDialogRun(kCourseFile, std::nullopt); },
         whileOpen<DialogId::Cursors>},
        {MediaBrowser, canBrowseMedia,
         [](const CommandCall& call) { mediaBrowserOpen(call.now.shownRoot()); },
         whileOpen<DialogId::MediaBrowser>},

        {KnowledgeObjects, hasCourse, toggling(DialogId::KnowledgeObjects),
         whileOpen<DialogId::KnowledgeObjects>},
        {ModelPalette, hasCourse, koPaletteOpen},
        {ExpressionInspector, hasCourse, [] { exprinspToggle(); }},
    };
    return table;
}

}  // namespace loom
