/*
 * Copies single icons into other files and ties course icons to library icons. For a copy,
 * copyIcon creates the icon and fillCopy fills it, strips what belongs to the source's place and
 * users, and lets ReferenceCarrier swap the source file's numbers for those of the target. A
 * failure on the way deletes the new icon and is kept as a stage with an error, which libCopyIcon
 * shows and libCopyIconSilently returns. Linking stores a name in the library icon, adds a link to
 * the course and then moves the course icon over to it.
 */
#include "mapwin/library/library_copy.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_kind.h"
#include "mapwin/clipboard/tree_copier.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/painting.h"
#include "media/usercode/user_functions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/relink.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"
#include "storage/slots/file_slot.h"
#include "text/display/text_reformatting.h"
#include "text/styles/style_merging.h"

namespace loom {
namespace {

/// Rewrites the references of a fresh copy, which still have the numbers of the source's file.
class ReferenceCarrier {
public:
    ReferenceCarrier(IconId source, IconId copy, IconId self) : source_(source), copy_(copy), self_(self) {}

    // Compares with the source's number, since the copy's references are still those of the
    // source: for source 12, a reference to 12 is fine and one to 15 gives true. It has to run
    // before `carry`, which overwrites these numbers. A walk that breaks off for another reason
    // also gives true.
    bool refersToOtherIcons() const {
        return !iconForEachReference(copy_, [this](const ReferenceEntry& entry) {
            return !entry.reference.id || entry.reference.id.number() == source_.number();
        });
    }

    // Expects that refersToOtherIcons gave false, because every icon number found is replaced by
    // that of `self`. If source 12 is copied to 30 and `self` is the copy, a reference to 12
    // becomes one to 30.
    Error carry() {
        const bool walked = iconForEachReference(copy_, [this](ReferenceEntry& entry) {
            IconReference& reference = entry.reference;
            if (reference.kind == ReferenceKind::Variable) error_ = carryVariable(reference);
            if (reference.kind == ReferenceKind::TextStyle) error_ = carryStyle(reference);
            if (reference.kind == ReferenceKind::Function) error_ = carryFunction(reference);
            if (reference.id) reference.setIconNumber(self_.number());
            // Stopping at the first failure keeps the next entry from overwriting `error_`.
            return !failed(error_);
        });
        // A walk that ended early without an error of ours could not read the references
        // themselves.
        return walked || failed(error_) ? error_ : Error::DamagedFile;
    }

private:
    Error carryVariable(IconReference& reference) const {
        // A reference with an icon means a variable of that icon, one without means a variable of
        // the whole file. The copy is defined in the matching holder of the target.
        const IconId holder = reference.id ? source_ : fileHolder(source_.file());
        if (varKind(reference.variable()) != VariableKind::User) return Error::None;
        if (!varExists(holder, reference.variable())) {
            // The old number could belong to a different variable in the target, so a reference to
            // a missing variable is emptied instead of kept.
            reference.subId = 0;
            return Error::None;
        }
        const Result<VariableId> carried =
            varDefine(holder, reference.variable(), reference.id ? self_ : fileHolder(copy_.file()),
                      ExistingVariable::Keep);
        reference.subId = raw(carried.valueOr(VariableId::None));
        return carried.error();
    }

    /// A function that the source's file has loaded is loaded into the other file too, or found there by
    /// its name.
    Error carryFunction(IconReference& reference) const {
        const auto function = FunctionId(reference.subId);
        if (!ucdGetFunction(source_.file(), function)) return Error::None;
        const Result<FunctionId> carried = ucdCopyFunction(source_.file(), function, copy_.file());
        if (!carried) return carried.error();
        reference.subId = uint16_t(*carried);
        return Error::None;
    }

    Error carryStyle(IconReference& reference) const {
        const TextStyleId style(source_.file(), reference.subId);
        // The default style keeps its number, so the text follows the default of the target file.
        if (reference.subId == kDefaultStyleNumber || !txtStyleExists(style)) return Error::None;
        // A style of the same name but other attributes in the target is left alone, and the
        // carried one gets a new name, so the copied text keeps its look.
        const CopiedStyle carried = txtStyleCopyToFile(style, copy_.file(), StyleMerging::RenameIfDifferent);
        if (!carried.id) return Error::OutOfMemory;
        reference.subId = carried.id.number();
        // A style that the target already had keeps its own link; only a newly added one still
        // needs a hyperlink icon in the target.
        if (!carried.added || !txtStyleLink(style)) return Error::None;
        if (const IconId navigate = copyHyperlink(txtStyleLink(style))) {
            txtStyleSetLink(txtStyleLock(carried.id), navigate.number());
        } else {
            // The style is kept without its link when the hyperlink icon cannot be copied.
            // Otherwise it would hold an icon number of the source's file.
            txtStyleClearAttributes(txtStyleLock(carried.id), TextAttribute::Link);
        }
        return Error::None;
    }

    /// Its destination stays behind.
    IconId copyHyperlink(IconId navigate) const {
        const IconId copy = iconCreate(copy_.file(), IconType::Navigate);
        bool copied = !failed(iconCopyTo(navigate, copy, IconCopy::Properties));
        iconSetInfo(copy, sel::kNavDestination, 0);
        ReferenceCarrier references(navigate, copy, copy);
        // The hyperlink icon's own references are carried by the same rules, with the new icon as
        // `self`. One that refers to another icon is given up.
        copied = copied && !references.refersToOtherIcons() && !failed(references.carry());
        if (!copied) {
            iconDelete(copy);
            return {};
        }
        iconLinkFirst(copy, hyperlinkRoot(copy.file()));
        // Entered at once, unlike the main copy, because the callers are handed only the main copy
        // and never learn of this icon.
        bkrefAddIcon(copy);
        return copy;
    }

    IconId source_;
    IconId copy_;
    IconId self_;
    Error error_ = Error::None;
};

/// Leaves only what the icon is in itself, apart from its place and its users.
void detachCopy(IconId copy) {
    mapFitToParent(copy);
    // Taking a response's settings away has entered the other references, under their foreign numbers.
    bkrefRemoveIcon(copy);
    (void)iconPropDelete(copy, PropertyTag::BackReferences);
    // These marks tell of the source's users, and the copy has none yet.
    iconSetInfo(copy, sel::kNamedInExpression, false);
    iconSetInfo(copy, sel::kLinkedMark, false);
    iconSetInfo(copy, sel::kMayHoldReferences, true);
    // Link names are kept unique among a library's icons of one type. The copy gets a name of its
    // own with its first link.
    if (fileIsLibrary(copy.file())) iconDeleteLinkName(copy);
}

/// What stopped a copy, in the words of the alert that tells of it.
struct CopyFailure {
    enum class Stage : uint8_t { None, Copying, ForeignReference, Expression } stage = Stage::None;
    Error error = Error::None;
};

CopyFailure fillCopy(IconId source, IconId copy, CopyExtent extent, IconId self) {
    using enum CopyFailure::Stage;
    const bool whole = extent == CopyExtent::Whole;
    const Flags<IconCopy> what =
        whole ? IconCopy::Properties | IconCopy::Content : Flags(IconCopy::Properties);
    // A null `copy` is turned into an error here, so copyIcon can pass on what iconCreate gave
    // without a test.
    if (const Error error = copy ? iconCopyTo(source, copy, what) : Error::TooManyIcons; failed(error))
        return {Copying, error};
    // Done before the references are looked at, so those in the dropped properties neither stop
    // the copy nor bring variables into the target.
    if (!whole) libDropContentProperties(copy);
    detachCopy(copy);

    ReferenceCarrier references(source, copy, self);
    if (references.refersToOtherIcons()) return {ForeignReference, Error::DamagedFile};
    if (const Error error = references.carry(); failed(error)) return {Expression, error};
    // If this fails, the texts merely keep the line breaks that they had.
    if (!txtStyleCompare(defaultTextStyle(source.file()), defaultTextStyle(copy.file())).empty())
        (void)wordwrapIcon(copy, false);
    return {};
}

void reportCopyFailure(const CopyFailure& failure) {
    switch (failure.stage) {
    case CopyFailure::Stage::None: return;
    case CopyFailure::Stage::Copying:
        alertShow(Alert::OperationCancelled, OperationCancelledMessage::CopyingIcon,
                  fileErrorText(failure.error));
        return;
    case CopyFailure::Stage::ForeignReference: alertShow(Alert::IconReferenceInLibrary); return;
    case CopyFailure::Stage::Expression:
        alertShow(Alert::OperationCancelled, OperationCancelledMessage::CopyingExpression,
                  raw(failure.error));
        return;
    }
}

/// Null after a failure, which `failure` then tells of.
IconId copyIcon(IconId source, FileIndex target, CopyExtent extent, IconId self, CopyFailure& failure) {
    const IconId copy = iconCreate(target, iconType(source));
    failure = fillCopy(source, copy, extent, self ? self : copy);
    if (failure.stage == CopyFailure::Stage::None) return copy;
    if (copy) iconDelete(copy);
    return {};
}

}  // namespace

IconId libCopyIcon(IconId source, FileIndex target, CopyExtent extent, IconId self) {
    CopyFailure failure;
    const IconId copy = copyIcon(source, target, extent, self, failure);
    reportCopyFailure(failure);
    return copy;
}

Result<IconId> libCopyIconSilently(IconId source, FileIndex target, CopyExtent extent) {
    CopyFailure failure;
    const IconId copy = copyIcon(source, target, extent, {}, failure);
    // Each failing stage sets an error; the fallback keeps a null icon from ever being returned as
    // a success.
    if (!copy) return failed(failure.error) ? failure.error : Error::TooManyIcons;
    return copy;
}

bool libIsContentTag(PropertyTag tag) {
    using enum PropertyTag;
    // A dependency tag is judged by the expression that it belongs to, so the two are kept or
    // dropped together.
    const PropertyTag item = isDependencyTag(tag) ? expressionTagOf(tag) : tag;
    return tagIsBetween(item, FirstAssetExpression, LastObjectExpression) || tag == Old25 ||
           tag == InternalMovie || tag == ExternalMovie || tag == DataRecords || tag == SoundInfo ||
           tag == MediaLinked;
}

void libDropContentProperties(IconId icon) {
    for (const PropertyTag tag : iconPropTags(icon)) {
        if (libIsContentTag(tag)) (void)iconPropDelete(icon, tag);
    }
}

// Only works the name out; libLinkIcon stores it. An icon titled "Logo" gets "Logo" unless another
// of its type in the library has that link name, and then a variant made unique.
std::string libLinkNameFor(IconId libraryIcon) {
    if (std::string own = iconGetLinkName(libraryIcon); !own.empty()) return own;
    std::string name = iconGetTitle(libraryIcon);
    if (name.empty()) name = reservedTitle(ReservedTitle::Untitled);
    const FileIndex library = libraryIcon.file();
    const IconType type = iconType(libraryIcon);
    return iconFindByLinkName(library, type, name) ? linkNameMakeUnique(library, type, name) : name;
}

bool libLinkIcon(IconId courseIcon, IconId libraryIcon, UnusedLink formerLink) {
    const FileIndex course = courseIcon.file();
    const FileIndex library = libraryIcon.file();
    const IconType type = iconType(libraryIcon);
    const std::string name = libLinkNameFor(libraryIcon);
    // The name goes into the library icon before the link is made, as the link records the same
    // name.
    if (iconGetLinkName(libraryIcon).empty()) {
        if (!iconSetLinkName(libraryIcon, name)) return false;
        fileSetModified(library);
    }
    const LinkNumber link =
        libLinkAdd(course, {fileFindIndex(library), libraryIcon.number(), type, name, true});
    if (link == 0) return false;
    // The library icon is at hand, so the link needs no search for it.
    libLinkGet(course, link)->resolved = true;
    // Must come before iconSetLinkIndex, which replaces the number of the former link that is read
    // here.
    libLinkAddUse(course, iconLinkIndex(courseIcon), -1, formerLink);
    iconSetLinkIndex(courseIcon, link);
    iconSetInfo(libraryIcon, sel::kLinkedMark, true);
    fileRecordSetFlag(fileFindIndex(library), LibraryFlag::Linked, true);
    fileSetModified(course);
    libWindowRedrawIcon(libraryIcon);
    mapInvalidateIcon(courseIcon);
    return true;
}

bool libLinkExceedsLimit(FileIndex library) {
    const LibraryIndex index = fileFindIndex(library);
    // A library that already has links passes without the limit being asked about.
    return fileLinkCount(index) == 0 && libTooManyOpen(index, false, true);
}

void libDeleteIcon(IconId icon) {
    // The references go first, while the icon still exists to be read; the rows are brought up to
    // date last, when it is gone. The id still tells the file after that.
    bkrefRemoveIcon(icon);
    iconDeleteWithLink(icon);
    libWindowSyncRows(icon.file());
}

}  // namespace loom
