/*
 * Opens the editor that belongs to a clicked object, keeps the last drag so that it can be undone,
 * and judges whether an icon still lacks its content. The drag lives in one record shared by the
 * functions here, as an id and a centre. The object is looked up anew at each use, so one that has
 * gone makes the undo do nothing. The emptiness tests ask either the icon itself or the one it
 * resolves to through its library link, depending on the type.
 */
#include "engine/presentation/authoring_aids.h"

#include "core/alerts/alerts.h"
#include "core/files/fs_paths.h"
#include "core/rectangles.h"
#include "engine/executors/content_object.h"
#include "engine/presentation/host.h"
#include "engine/presentation/screen_update.h"
#include "engine/sound/sound_source.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/knowledge_objects.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// With the id `None` no drag is remembered. The centre is where the next `simShowSelectedObject`
// puts the object, so after an undo it holds the place of the drop.
struct LastDrag {
    DisplayObjectId id = DisplayObjectId::None;
    Point formerCenter;
} moved;

/// Nothing for an object that has none.
std::optional<WindowType> editorOf(IconId icon, ObjectNumber number) {
    const IconType type = iconType(icon);
    switch (number) {
    case ObjectNumber::Content:
        // The modifier keys are read at the moment of the call: Alt or Control asks for the icon's
        // properties instead of its content.
        return keyModifiers().hasAny(KeyModifier::Alt | KeyModifier::Control) ? windTypeForIconProps(icon)
                                                                              : windTypeForIconOpen(icon);
    case ObjectNumber::Button: return windowTypeOf(DialogId::ResponseProperties);
    case ObjectNumber::EntryField: return windowTypeOf(DialogId::TextFieldProperties);
    case ObjectNumber::ContinueButton:
        if (type != IconType::Interaction) return std::nullopt;
        return windowTypeOf(DialogId::InteractionProperties);
    case ObjectNumber::Clock:
        return windowTypeOf(type == IconType::Decision ? DialogId::DecisionProperties
                            : type == IconType::Wait   ? DialogId::WaitProperties
                                                       : DialogId::ResponseProperties);
    case ObjectNumber::Drawing: return WindowType::Calculation;
    default: return std::nullopt;
    }
}

// With `AllButListed` an empty list spares nothing, so such an icon never counts as empty. In the
// other scopes, entries whose icon is null do not count: a list of two such entries still erases
// nothing.
bool erasesNothing(IconId icon) {
    return iconGetInfo(icon, sel::kEraseScope) != EraseScope::AllButListed &&
           std::ranges::none_of(iconPropGetObjects(icon, PropertyTag::EraseList),
                                [](IconObjectRef listed) { return bool(listed.icon); });
}

bool lacksBoth(IconId icon, PropertyTag first, PropertyTag second) {
    return !iconPropHas(icon, first) && !iconPropHas(icon, second);
}

/// A movie that a driver plays has nothing to show while its file is nowhere to be found: neither where its
/// icon says nor by its name along the search path, where the run finds it without asking.
bool lacksMovie(IconId movie) {
    using enum PropertyTag;
    if (lacksBoth(movie, InternalMovie, ExternalMovie)) return true;
    if (movIconKind(movie) == MovieKind::Frames) return false;
    const std::optional<FileRef> file = xmoGetMovieFileRef(movie);
    return !file || (!fsExistsEx(*file, true) && !fileLocate(*file));
}

/// Whether the icon's own calculation runs before its movie opens, and the file's name may depend on it.
bool calculationMayNameFile(IconId icon, IconId holder) {
    // The calculation is the icon's own, while the file expression belongs to the holder, which
    // for a linked icon is the resolved one. An expression that is a single string cannot depend
    // on any calculation.
    if (!iconGetInfo(icon, sel::kHasCalculation) || iconGetInfo(icon, sel::kCalcIsFunction)) return false;
    const Result<CompiledCode> code = iconPropCode(holder, PropertyTag::MediaFile);
    return code && !exprIsSingleString(*code);
}

bool lacksDestination(IconId icon) {
    const NavKind kind = iconGetInfo(icon, sel::kNavKind);
    // Only these two kinds can lack a destination; for every other kind the answer is false.
    if (kind == NavKind::Calculated) return !iconPropHas(icon, PropertyTag::NavIconExpression);
    return kind == NavKind::Specific && iconGetSetting(icon, sel::kNavDestination) == 0;
}

}  // namespace

bool simOpenObjectEditor(DisplayObjectId id) {
    const DisplayObject* object = exFindObjectById(id);
    if (!object) return false;
    const IconId icon = exTrailer(*object)->icon;
    const ObjectNumber number = exTrailer(*object)->number;

    // The search for a locking owner starts at the parent, and only for drawings. The alert counts
    // as an answer to the double click, hence true although nothing opens.
    if (const IconId locked =
            number == ObjectNumber::Drawing ? wizFindOwnerIcon(iconParent(icon)) : IconId()) {
        alertShow(Alert::KnowledgeObjectLocked, KnowledgeObjectLockedMessage::CannotOpen,
                  iconGetTitle(locked));
        return true;
    }
    const std::optional<WindowType> editor = editorOf(icon, number);
    // `WindowType::None` opens nothing but still returns true; only an object without any editor
    // gives false.
    if (editor && editor != WindowType::None) windOpen(*editor, icon.bits());
    return editor.has_value();
}

void simRememberMovedObject(const DisplayObject& object) {
    const EngineTrailer* trailer = exTrailer(object);
    // A drop on the spot where the drag began also forgets the drag before it.
    if (!trailer || object.bounds() == object.savedBounds()) return simForgetSelection();
    undoClear();
    presentationHooks().discardEditorUndo();
    // Stored after the two undo calls above, because `simForgetSelection` is also hooked into the
    // edit operations and would wipe a record made earlier.
    moved = {object.id(), rectCenter(object.savedBounds())};
    iconChanged(trailer->icon);
}

bool simSelectedObjectValid() { return simGetWindow() && exFindObjectById(moved.id); }

void simShowSelectedObject() {
    simShow();
    DisplayObject* object = exFindObjectById(moved.id);
    if (!object) return;
    // The two centres are swapped. An object dragged from centre (20, 15) to (50, 40) goes back to
    // (20, 15) and leaves (50, 40) for the next call.
    const Point center = std::exchange(moved.formerCenter, rectCenter(object->bounds()));
    // Invalidated before and after the move, so that both the area it leaves and the one it enters
    // are redrawn.
    object->invalidate();
    exContentMove(*object, center);
    object->invalidate();
    object->changeEnded();
    exUpdateScreen();
}

void simForgetSelection() { moved = {}; }

bool simIconIsEmpty(IconId icon) {
    using enum PropertyTag;
    const IconId resolved = libResolveIcon(icon);
    switch (iconType(icon)) {
    case IconType::Display:
    case IconType::Interaction: return rmRecordSize(libResolvedIconMedia(icon)) == 0;
    case IconType::Motion: return ByteReader(iconPropView(icon, MovedObject)).i16() <= 0;
    case IconType::Erase: return erasesNothing(icon);
    case IconType::Calc: return !iconPropHas(resolved ? resolved : icon, Calculation);
    // A movie that resolves to nothing is empty, whereas a sound that resolves to nothing is not.
    case IconType::Movie: return !resolved || lacksMovie(resolved);
    case IconType::Sound:
        return resolved && lacksBoth(resolved, DataRecords, SoundInfo) && !exSoundIsLinked(resolved);
    case IconType::Video: return !iconPropHas(icon, VideoStartFrame);
    case IconType::Navigate: return lacksDestination(icon);
    case IconType::Sprite: return !iconGetInfo(icon, sel::kSpriteAssetCreated);
    case IconType::KnowledgeObject: return iconGetInfo(icon, sel::kWizardEmpty);
    default: return false;
    }
}

// The search for the file is left out only when a calculation may still change its name; all other
// icons get the ordinary test.
bool simIconIsEmptyBeforeCalc(IconId icon) {
    const IconId resolved = libResolveIcon(icon);
    if (iconType(icon) != IconType::Movie || !resolved || !calculationMayNameFile(icon, resolved))
        return simIconIsEmpty(icon);
    return lacksBoth(resolved, PropertyTag::InternalMovie, PropertyTag::ExternalMovie);
}

}  // namespace loom
