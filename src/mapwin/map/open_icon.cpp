/*
 * Turns an icon, a requested view and the held keys into one window type and opens that window
 * beside the icon's picture. Opening stops without a window if the icon is invalid, no type fits,
 * a title edit will not end, the type cannot be opened or display editing refuses to end. The
 * response type runs as a modal dialog; other types go to the window registry. The state of Ctrl
 * is kept in a variable of the file while the opening call runs, so that the code being opened can
 * ask for it.
 */
#include "mapwin/map/open_icon.h"

#include "core/text/string_table.h"
#include "engine/presentation/host.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/place.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "platform/base/scope.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kOpeningIconText = 7049;

bool openedWithCtrl = false;

// A link wins over membership: an icon with a link index gets the library dialog even if it lies
// in a library itself.
DialogId libraryLinkDialog(IconId icon) {
    if (iconLinkIndex(icon)) return DialogId::LibraryInfo;
    return iconIsInLibrary(icon) ? DialogId::MediaInfo : DialogId::None;
}

/// Ctrl and Alt together reach what lies behind the properties.
WindowType windowBehindProperties(IconId icon) {
    if (const DialogId link = libraryLinkDialog(icon); link != DialogId::None) return windowTypeOf(link);
    return iconType(icon) == IconType::KnowledgeObject ? WindowType::Map : windTypeForIconProps(icon);
}

// The same keys mean different things by view. For the content, one of Ctrl and Alt gives the
// properties and both give what lies behind them; from the properties, Ctrl alone is enough.
WindowType windowFor(IconId icon, IconView view, KeyModifiers keys) {
    const KeyModifiers ctrlAndAlt = KeyModifier::Control | KeyModifier::Alt;
    switch (view) {
    case IconView::Content:
        if (keys.has(ctrlAndAlt)) return windowBehindProperties(icon);
        return keys.hasAny(ctrlAndAlt) ? windTypeForIconProps(icon) : windTypeForIconOpen(icon);
    case IconView::Properties:
        return keys.has(KeyModifier::Control) ? windowBehindProperties(icon) : windTypeForIconProps(icon);
    case IconView::Attachment:
        // Ctrl and Alt lead on to the response type only for a response; other icons keep their
        // attachment dialog.
        if (!keys.has(ctrlAndAlt) || !iconIsResponse(icon)) return windowTypeOf(mapAttachmentDialog(icon));
        [[fallthrough]];
    case IconView::ResponseType: return windowTypeOf(DialogId::ResponseType);
    case IconView::Calculation:
        return keys.hasAny(ctrlAndAlt) ? windowTypeOf(DialogId::CalculationProperties)
                                       : WindowType::Calculation;
    case IconView::LibraryLink: return windowTypeOf(libraryLinkDialog(icon));
    }
    return WindowType::None;
}

/// Whether the window shows the icon alone, in place of what the presentation holds.
bool wantsEmptyStage(WindowType type, KeyModifiers keys) {
    if (keys.hasAny(KeyModifier::Shift | KeyModifier::Control)) return false;
    if (wndTypeOf(wndActiveChild()) == WindowType::Presentation) return false;
    if (type == WindowType::Toolbox) return true;
    const auto dialog = DialogId(type);
    const bool showsContent = dialog == DialogId::InteractionProperties ||
                              dialog == DialogId::MovieProperties || dialog == DialogId::DisplayProperties ||
                              dialog == DialogId::SpriteProperties;
    // These dialogs need an empty stage only if no presentation window is open yet, whereas the
    // toolbox asked for one above regardless.
    return showsContent && !wndFindByType(WindowType::Presentation);
}

}  // namespace

void mapOpenIcon(IconId icon, IconView view, KeyModifiers keys) {
    const WindowType type = windowFor(icon, view, keys);
    // Title edits are ended last in this test, so an edit goes on when there is nothing to open.
    if (!iconIsValid(icon) || type == WindowType::None || !mapEndTitleEdits()) return;
    if (!windCanOpen(type)) return tellNotAvailable(strLoadText(kOpeningIconText));
    if (keys.has(KeyModifier::Shift)) mapDeselectAll(mapWindowOfIcon(icon));
    if (wantsEmptyStage(type, keys)) {
        // A refusal leaves the interaction state as it was and opens nothing. Shift never gets
        // here, so the selection has not been cleared either.
        if (!presentationHooks().endDisplayEditing()) return;
        exResetInteractionState();
    }

    const Point position = screenToClient(wndMainWindow(), mapIconScreenPoint(icon));
    const ScopedValue withCtrl(openedWithCtrl, keys.has(KeyModifier::Control));
    if (type == windowTypeOf(DialogId::ResponseType)) {
        dlgRunModal(DialogId::ResponseType, {.userValue = icon.bits(), .position = position});
    } else {
        windOpen(type, icon.bits(), position);
    }
    // The icon may have been deleted while its window was opening or its modal dialog ran, so it
    // is checked again before it is selected.
    if (iconIsValid(icon)) mapSetSelected(icon);
}

void mapAskResponseType(IconId response) {
    if (dlgHasHandler(DialogId::ResponseType)) mapOpenIcon(response, IconView::ResponseType);
}

void mapPresentationPause() {
    // The call below serves for pausing and resuming alike, so a piece that is already paused must
    // not reach it.
    if (!exRunIsActive() || exIsPaused()) return;
    exPauseOrResume(false);
    presentationHooks().showAreas({ShownAreas::Mode::Shown});
}

bool mapOpenedWithCtrl() { return openedWithCtrl; }

DialogId mapAttachmentDialog(IconId icon) {
    if (iconIsResponse(icon)) return DialogId::ResponseProperties;
    if (iconIsDecisionPath(icon)) return DialogId::DecisionPath;
    return iconIsMediaSync(icon) ? DialogId::MediaSynchronization : DialogId::None;
}

}  // namespace loom
