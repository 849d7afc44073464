// Pasting the clipboard or a model onto a flowline or into a library.
#include <algorithm>

#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "core/program_info.h"
#include "core/time/wait_cursor.h"
#include "engine/responses/response_options.h"
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/clipboard/paste_conflicts.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/selection.h"
#include "media/tools/wizard_run.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/knowledge_objects.h"
#include "storage/libraries/relink.h"
#include "storage/references/reference_update.h"
#include "text/display/text_reformatting.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// Sorts the failures into three messages: lack of memory, icons of another version, and bad data.
// Anything but a damaged file counts as an internal error in the last.
void reportUnreadable(Error error, bool isModel) {
    if (error == Error::OutOfMemory) return iconClipReportFailure(error);
    if (error == Error::FileTooOld || error == Error::ForeignVersion) {
        using enum IconsOfOtherVersionMessage;
        alertShow(Alert::IconsOfOtherVersion, Paste, isModel ? Model : Clipboard, productName());
        return;
    }
    using enum BadIconDataMessage;
    alertShow(Alert::BadIconData, Paste, isModel ? Model : Clipboard,
              error == Error::DamagedFile ? BadData : InternalError);
}

/// `self` is the number that the icon had in its own file. What it refers to as a response does not count.
bool refersToOtherIcons(IconId clipIcon, uint16_t self) {
    // The visitor returns true for a harmless reference, so one that names another icon outside a
    // response makes the result true. References hold numbers of the source file, which is why the
    // caller translates first: icon 3 of the clip may have been 12 there.
    return !iconForEachReference(clipIcon, [self](const ReferenceEntry& entry) {
        using enum ReferenceOrigin;
        const bool ofResponse =
            entry.origin == TargetObject || entry.origin == HotObject || entry.origin == EventSender;
        return !entry.reference.namesIcon() || entry.reference.id.number() == self || ofResponse;
    });
}

/// All icons of the clip that a library can hold, at whatever depth. The author is told of the others.
std::vector<IconId> iconsForLibrary(const ClipTables& tables) {
    using enum NotPastedIntoLibraryMessage;
    std::vector<IconId> fitting;
    // A set, so that ten icons refused for one reason give one alert.
    std::set<NotPastedIntoLibraryMessage> reasons;
    // Goes through all depths, so icons inside a refused map are still considered on their own.
    // The tests form a chain, and an icon counts only for the first reason that applies.
    for (const IconId icon : iconDescendants(topIcon(kClipFile))) {
        if (iconLinkIndex(icon) != 0) {
            reasons.insert(LinkedIcons);
        } else if (!iconTypeIsLinkable(iconType(icon))) {
            reasons.insert(WrongTypes);
        } else if (refersToOtherIcons(icon, mappedNumber(tables.sourceOfIcon, icon.number()))) {
            reasons.insert(IconReferences);
        } else {
            fitting.push_back(icon);
        }
    }
    for (const NotPastedIntoLibraryMessage reason : reasons) alertShow(Alert::NotPastedIntoLibrary, reason);
    return fitting;
}

/// One paste, from the opening of the clip to the showing of the icons.
class Paste {
public:
    // A library takes icons at the head of its main list; otherwise the paste hand decides.
    // Without a hand the place is empty and run gives up.
    Paste(EditOp& op, const PasteRequest& request)
        : op_(op),
          model_(request.model),
          intoLibrary_(iconIsInLibrary(op.mapIcon)),
          place_(intoLibrary_ ? MapPlace{op.mapIcon, ChildList::Main, 1} : mapMarkGet(MapMark::PasteHand)) {}

    // The icon that owns the list at the paste place, even when a wrapper was created there to
    // hold the icons.
    IconId receiver() const { return place_.map; }
    IconId wizard() const { return wizard_; }

    bool run() {
        // The order matters: the clip must be open before its header can be checked, and both come
        // before anything is copied.
        if (!place_ || !open() || !isAllowed() || !bringIcons()) return false;
        // The clip is read to the end here. The steps below work with the pasted icons only.
        file_.close();
        aimAtPlace();
        intoLibrary_ ? showInLibrary() : showOnFlowline();
        return true;
    }

private:
    FileIndex destination() const { return place_.map.file(); }

    bool open() {
        const std::optional<Bytes> image = model_ ? std::nullopt : clipboardData(iconClipFormat());
        if (!model_ && !image) return false;
        Result<ClipTables> tables = file_.open(model_ ? *model_ : fileRefNewMemory(*image));
        if (!tables) {
            reportUnreadable(tables.error(), model_.has_value());
            return false;
        }
        tables_ = *std::move(tables);
        ClipState* clipboard = iconClipClipboardState();
        // An equal header shows that the clip on the clipboard is the one this run wrote. The
        // pointer leads into the shared state, which must therefore not be replaced before the
        // paste is over.
        if (!model_ && clipboard && clipboard->header == tables_.header) ownClip_ = clipboard;
        return true;
    }

    bool isAllowed() const {
        if (intoLibrary_ && libTooManyOpen(LibraryIndex::None, true, false)) {
            using enum PasteExceedsLibrariesMessage;
            alertShow(Alert::PasteExceedsLibraries, model_ ? Model : Clipboard);
            return false;
        }
        // The lock matters only for a menu command that pastes the clipboard. A clip from a locked
        // object may then go only to a place that itself belongs to a knowledge object.
        const bool checksLock = !model_ && op_.flags.has(EditOpFlag::FromMenu);
        if (checksLock && tables_.header.fromLockedObject && !wizFindOwnerIcon(place_.map)) {
            alertShow(Alert::KnowledgeObjectLocked, KnowledgeObjectLockedMessage::PasteOnlyIntoLocked);
            return false;
        }
        return true;
    }

    // Settles all choices first and copies afterwards, so cancelling the styles or variable names
    // leaves the destination without new icons.
    bool bringIcons() {
        const std::vector<IconId> icons =
            intoLibrary_ ? iconsForLibrary(tables_) : iconChildren(topIcon(kClipFile)).toVector();
        if (icons.empty()) return false;
        const std::optional<StyleChoice> styles = iconClipChooseStyles(tables_, destination());
        if (!styles) return false;
        // A model, a clip of this run and a clip of the same course use their variables under the
        // names they have. Others may need new names.
        const bool sharesVariables =
            model_ || ownClip_ || tables_.header.courseHash == currentCourse().pathHash;
        const std::optional<VariableRenames> renames =
            sharesVariables ? VariableRenames() : iconClipChooseVariableNames(tables_, destination());
        if (!renames || iconClipFunctionsClash(tables_, destination())) return false;

        // A branch has no room for branches of its own.
        if (std::ranges::any_of(icons,
                                [&](IconId icon) { return mapNeedsWrapping(iconType(icon), place_); })) {
            wrapper_ = mapCreateIconInList(place_, IconType::Map);
            if (!wrapper_) return false;
        }
        const Error error = copyIcons(icons, *styles, *renames);
        if (!failed(error)) {
            // Only models on a flowline have wizards prepared; library pastes and the clipboard
            // skip this.
            if (model_ && !intoLibrary_) setUpKnowledgeObjects();
            return true;
        }
        if (wrapper_) iconDeleteWithLink(wrapper_);
        iconClipReportFailure(error);
        return false;
    }

    /// A knowledge object's wizard may lie beside its model. Those that ask for it are locked as they come.
    void setUpKnowledgeObjects() {
        const std::string modelPath = fileRefGetAbsolutePath(*model_);
        for (const IconId pasted : pasted_) {
            for (const IconId icon : iconSubtree(pasted)) {
                wizRebaseWizardPath(icon, modelPath);
                wizMarkWizardRun(icon);
            }
            // The first pasted icon with a wizard wins. Inside a wrapper there is none, as the
            // icon does not lie directly in the receiver's list.
            if (!wizard_ && !wrapper_ && wizIconHasWizard(pasted)) wizard_ = pasted;
        }
    }

    Error copyIcons(std::span<const IconId> icons, StyleChoice styles, const VariableRenames& renames) {
        const WaitCursor busy;
        // The state of the clip helps only if the icons return to the file they came from. For
        // another file the reader gets null.
        ClipState* origin = ownClip_ && ownClip_->source == destination() ? ownClip_ : nullptr;
        ClipReader reader(tables_, destination(), origin, ClipReading::Paste);
        if (const Error error = reader.copyStyles(styles.merging); failed(error)) return error;
        const MapPlace first = wrapper_ ? mapPlaceAtEnd(wrapper_) : place_;
        for (const IconId icon : icons) {
            // The number of copies made so far is the offset, which keeps the clip's order: three
            // icons pasted at position 4 go to 4, 5 and 6.
            const Result<IconId> copy = reader.copyTree(icon, first.shifted(int(pasted_.size())));
            if (!copy) return copy.error();
            pasted_.push_back(*copy);
        }
        if (const Error error = reader.finish(renames); failed(error)) return error;
        // Text is wrapped anew only if the style choice changed its look, and after the reader has
        // finished with the icons.
        if (styles.restyles) wordwrapIcons(reader.icons(), {.rebuildRuns = true});
        return Error::None;
    }

    /// Undo acts on what is selected in the operation's map.
    void aimAtPlace() {
        if (!intoLibrary_) {
            // The paste hand may be in another window than the active one, so the operation is
            // pointed at the map that shows the place. The selection cleared below is then the one
            // in that map.
            op_.mapIcon = op_.listMap = iconFlowOwner(place_.map, place_.list);
            op_.window = mapWindowOfMap(op_.mapIcon);
            op_.windowType = WindowType::Map;
        }
        for (const IconId icon : mapSelectedIn(op_.mapIcon)) mapSetSelected(icon, false);
        // Set for a wrapper or a single icon. With several icons the field keeps what it had.
        if (wrapper_ || pasted_.size() == 1) op_.icon = wrapper_ ? wrapper_ : pasted_.front();
    }

    void showInLibrary() {
        std::ranges::for_each(pasted_, mapFitToParent);
        // Without a clip of this run there is no source file to name.
        iconClipFixLinks(pasted_, ownClip_ ? ownClip_->source : FileIndex::None, ClipReading::Paste);
        libWindowSyncRows(destination());
        for (const IconId icon : pasted_) mapSetSelected(icon);
        // There is at least one icon, as an empty list has ended the paste earlier.
        libWindowScrollTo(pasted_.front());
    }

    void showOnFlowline() {
        libRelinkAll(kCourseFile);
        if (wrapper_) {
            std::ranges::for_each(pasted_, mapFitToParent);
            // The contents are fitted to the wrapper first. From here on the wrapper alone stands
            // for the paste, so it is marked and selected like a single icon.
            pasted_ = {wrapper_};
        }
        // Those that take their type from the first response, if the author is asked for that.
        std::vector<IconId> untyped;
        for (const IconId icon : pasted_) {
            // Read before the fitting, which may change the kind.
            const bool isUntyped = !ansKindFitsParent(icon);
            // The fitting stands on the left so that it runs for each icon. Its true result starts
            // the list, and after that misfits join too. If the first icon gives true and the
            // second was a misfit, both take the type chosen for the first.
            if (mapFitToParent(icon) || (isUntyped && !untyped.empty())) untyped.push_back(icon);
            mapMarksAfterInsert(icon);
            mapAfterLink(icon);
            mapSetSelected(icon);
            mapSelectAttached(icon);
        }
        if (!untyped.empty() && !op_.flags.has(EditOpFlag::WithoutWindow)) askResponseType(untyped);
        // After the question, whose dialog would end the title's edit.
        if (wrapper_ && op_.window) mapSelectOnlyIcon(wrapper_);
    }

    // Needs at least one response. The author answers for the first, and its kind is then given to
    // the rest.
    static void askResponseType(std::span<const IconId> responses) {
        mapAskResponseType(responses.front());
        const AttachKind chosen = iconAttachKind(responses.front());
        for (const IconId response : responses.subspan(1)) {
            // Lives to the end of the round, so it spans the changes of both type and branching.
            const ReferenceUpdate references(response);
            ansSetResponseType(response, chosen);
            // As the chosen type gives the first one: a limit ends the interaction.
            if (chosen == AttachKind::TimeLimit || chosen == AttachKind::TriesLimit)
                iconSetInfo(response, sel::kResponseBranching, ResponseBranching::ExitInteraction);
            mapInvalidateIcon(response);
        }
    }

    EditOp& op_;
    std::optional<FileRef> model_;
    bool intoLibrary_;
    MapPlace place_;
    ClipFile file_;
    ClipTables tables_;
    ClipState* ownClip_ = nullptr;  ///< When this run put the clip on the clipboard.
    // Null unless the icons needed a new map around them.
    IconId wrapper_;
    IconId wizard_;
    std::vector<IconId> pasted_;  ///< The top level only.
};

}  // namespace

bool iconClipPaste(EditOp& op, PasteRequest& request) {
    Paste paste(op, request);
    if (!paste.run()) return false;
    // The outputs are filled in only on success; a paste that fails leaves the request as it was.
    request.receiver = paste.receiver();
    request.wizard = paste.wizard();
    return true;
}

}  // namespace loom
