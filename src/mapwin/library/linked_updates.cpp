/*
 * Copies the shared settings of a library icon onto the course icons that are linked to it. The
 * library icon is first copied into the course, its settings are read from that temporary copy,
 * and the copy is deleted again. `swapSettings` then exchanges them with those of the course icon,
 * so the same object afterwards holds what takes the change back. Undo and the grouped updates of
 * `LinkedIconUpdates` both rest on that exchange.
 */
#include "mapwin/library/linked_updates.h"

#include "mapwin/library/library_copy.h"
#include "mapwin/map/painting.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/file_indexes.h"
#include "storage/references/reference_update.h"

namespace loom {
namespace {

// The order matters: `SharedSettings::values` holds bare values that are matched to this list by
// place. The list depends on the type alone, so reading and writing agree for icons of one type.
std::vector<IconSelector> sharedSelectors(IconType type) {
    using namespace sel;
    std::vector<IconSelector> shared{kHasCalculation, kCalcIsFunction};
    const auto add = [&shared](std::initializer_list<IconSelector> more) {
        shared.insert(shared.end(), more);
    };
    if (type == IconType::Display || type == IconType::Interaction) add({kDisplayTransition});
    if (type == IconType::Display || type == IconType::Interaction || type == IconType::Movie)
        add({kPreventErase, kUpdateVariables, kErasePrevious, kExcludeFromSearch, kPositioning,
             kDirectToScreen});
    if (type == IconType::Interaction) {
        add({kShowEntryMarker, kEraseTextOnExit, kIgnoreNullEntries, kAutoEntryAtLimit, kPauseShowButton,
             kInteractionEraseTransition, kInteractionEraseWhen, kInteractionPause});
    }
    if (type == IconType::Movie) {
        add({kMoviePlayEveryFrame, kMovieAudio, kMoviePalette, kMoviePlay, kMovieConcurrency, kMovieMode,
             kMovieInteractivity});
    }
    if (type == IconType::Sound) add({kSoundPlay, kSoundConcurrency, kSoundWaitPrevious});
    return shared;
}

/// The properties that follow the library icon. The others, those of a response above all, are the icon's
/// own.
bool isSharedTag(IconId icon, PropertyTag tag) {
    using enum PropertyTag;
    // A dependency tag is judged by the expression it belongs to, so the two are shared or left
    // out together.
    if (isExpressionTag(tag) || isDependencyTag(tag)) {
        const PropertyTag item = isDependencyTag(tag) ? expressionTagOf(tag) : tag;
        return !tagIsBetween(item, ActiveIf, TitleExpression) &&
               !tagIsBetween(item, MatchAtLeast, AreaHeight) && !tagIsBetween(item, SyncTime, SyncPosition) &&
               item != CmiScore;
    }
    if (tag == HotKey) return !iconIsResponse(icon);
    return tag == DisplayPosition || tag == DisplaySize || tag == EntryFieldRect || tag == ModelDescription ||
           tagIsBetween(tag, MotionPath, EntryFieldText) ||
           tagIsBetween(tag, TransitionName, TransitionSettings) ||
           tagIsBetween(tag, EraseTransitionName, Old70) || tag == Old34;
}

/// What a linked icon shares with its library icon.
struct SharedSettings {
    std::vector<std::pair<PropertyTag, Bytes>> properties;
    std::vector<uint16_t> values;  ///< Of `sharedSelectors`.
};

// `icon` is read, but `forIcon` decides which tags are shared: a hot key counts only outside of
// responses, and that is asked of the course icon, not of the temporary copy.
SharedSettings settingsOf(IconId icon, IconId forIcon) {
    SharedSettings settings;
    for (const PropertyTag tag : iconPropTags(icon)) {
        if (isSharedTag(forIcon, tag)) settings.properties.emplace_back(tag, iconPropGet(icon, tag));
    }
    for (const IconSelector selector : sharedSelectors(iconType(icon)))
        settings.values.push_back(iconGetSetting(icon, selector));
    return settings;
}

/// Gives the icon `settings`, and leaves its former ones there. A failure changes neither.
bool swapSettings(IconId icon, SharedSettings& settings) {
    const ReferenceUpdate references(icon);
    SharedSettings former = settingsOf(icon, icon);
    // The whole list, unshared properties included, so that a failure halfway through the loop
    // below can be answered by storing it back.
    const Bytes formerList = iconPropListCopy(icon);
    for (const auto& property : former.properties) (void)iconPropDelete(icon, property.first);
    for (const auto& [tag, bytes] : settings.properties) {
        if (!failed(iconPropSet(icon, tag, bytes))) continue;
        (void)iconPropListStore(icon, formerList);
        return false;
    }
    // Reached only when all properties are stored, since nothing here rolls these values back.
    for (size_t index = 0; const IconSelector selector : sharedSelectors(iconType(icon)))
        iconSetSetting(icon, selector, settings.values.at(index++));
    settings = std::move(former);
    iconChanged(icon);
    mapInvalidateIcon(icon);
    return true;
}

/// Those of its library icon, with references that hold in the course.
std::optional<SharedSettings> librarySettingsFor(IconId icon) {
    const IconId source = libLinkedIcon(icon);
    const IconId copy =
        source ? libCopyIcon(source, icon.file(), CopyExtent::WithoutContent, icon) : IconId();
    if (!copy) return std::nullopt;
    SharedSettings settings = settingsOf(copy, icon);
    libDeleteIcon(copy);
    // Without a word list the icon's texts are scanned instead.
    (void)iconAuxCopy(source, icon, IconAux::WordList);
    return settings;
}

using PendingUpdates = std::vector<std::pair<IconId, SharedSettings>>;

}  // namespace

bool libUpdateLinkedIcon(IconId libraryIcon, IconId courseIcon) {
    if (libLinkedIcon(courseIcon) != libraryIcon) return false;
    std::optional<SharedSettings> settings = librarySettingsFor(courseIcon);
    return settings && swapSettings(courseIcon, *settings);
}

bool libUpdateAllLinked(IconId libraryIcon) {
    bool all = true;
    for (const IconId icon : iconsOfFile(kCourseFile)) {
        // `&=` goes on after a failure: one icon that cannot be updated makes the result false,
        // and the others still get their settings.
        if (libLinkedIcon(icon) == libraryIcon) all &= libUpdateLinkedIcon(libraryIcon, icon);
    }
    return all;
}

struct LinkedIconUpdates::Formers : PendingUpdates {};

LinkedIconUpdates::LinkedIconUpdates() : formers_(std::make_unique<Formers>()) {}
LinkedIconUpdates::~LinkedIconUpdates() = default;

bool LinkedIconUpdates::update(IconId courseIcon) {
    std::optional<SharedSettings> settings = librarySettingsFor(courseIcon);
    if (!settings || !swapSettings(courseIcon, *settings)) return false;
    // Only the first former state of an icon is kept. If it goes from A to B and then to C, the
    // second exchange yields B, but Undo has to lead back to A.
    if (std::ranges::count(*formers_, courseIcon, &PendingUpdates::value_type::first) == 0)
        formers_->emplace_back(courseIcon, *std::move(settings));
    return true;
}

void LinkedIconUpdates::makeUndoable() {
    if (formers_->empty()) return;
    // `std::any_cast` matches the exact type, so the list is stored as `PendingUpdates` and not as
    // `Formers`. The exchange empties `formers_`, and a second call does nothing.
    EditOp op{.code = EditOpCode::LibraryUpdates,
              .flags = EditOpFlag::WithoutWindow,
              .data = PendingUpdates(std::exchange(*formers_, {}))};
    // Only an operation that is performed is recorded, so the icons go back first.
    libEditForEachPending(op);
    // With former settings F and new ones N, the icon is back at F by now and the operation holds
    // N. Performing it gives the icon N again and leaves F for Undo.
    editOpPerform(op);
}

bool libEditForEachPending(EditOp& op) {
    PendingUpdates* updates = std::any_cast<PendingUpdates>(&op.data);
    if (!updates) return false;
    bool all = true;
    // An icon that is no longer valid is passed over, and the result is then false although others
    // were exchanged.
    for (auto& [icon, settings] : *updates) all &= iconIsValid(icon) && swapSettings(icon, settings);
    return all;
}

}  // namespace loom
