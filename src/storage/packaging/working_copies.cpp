#include "storage/packaging/working_copies.h"

#include <set>

#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/library_links.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "storage/slots/slot_files.h"

namespace loom {
namespace {

PackagingHost* packagingHost = nullptr;
PackagedMediaHost* mediaHost = nullptr;

FileIndex freeLibrarySlot() {
    for (int slot = raw(kCourseFile) + 1; slot <= raw(kLastLibraryFile); ++slot) {
        if (!rmFileIsOpen(FileIndex(slot))) return FileIndex(slot);
    }
    return FileIndex::None;
}

/// The icons of the library that the piece links to.
std::set<uint16_t> linkedIcons(FileIndex library) {
    std::set<uint16_t> numbers;
    const LibraryIndex index = fileFindIndex(library);
    for (const LinkNumber link : libLinkNumbers(kCourseFile)) {
        if (libLinkLibraryIndex(kCourseFile, link) != index) continue;
        if (const IconId icon = libIconFromLink(kCourseFile, link)) numbers.insert(icon.number());
    }
    return numbers;
}

void removeIcon(IconId icon) {
    const std::vector<IconId> doomed = iconSubtreeBottomUp(icon);
    for (const IconId each : doomed) bkrefRemoveIcon(each);
    for (const IconId each : doomed) {
        iconUnlink(each);
        iconDelete(each);
    }
}

}  // namespace

void setPackagingHost(PackagingHost* host) { packagingHost = host; }
void setPackagedMediaHost(PackagedMediaHost* host) { mediaHost = host; }

WorkingCopy::WorkingCopy(FileIndex original, FileSignature signature) : slot_(freeLibrarySlot()) {
    if (slot_ == FileIndex::None) {
        error_ = Error::TooManyOpenFiles;
        return;
    }
    const FileRef copy = fileRefNewMemory();
    error_ = rmCopyFileTo(original, copy, AfterCopy::StayOnSource);
    // A packaged piece or library is copied as it is, and packaged again from that.
    if (rmFileIsPackaged(original))
        signature = original == kCourseFile ? FileSignature::PackagedCourse : FileSignature::PackagedLibrary;
    if (!failed(error_)) error_ = fileOpenWithSignature(slot_, copy, true, signature);
    opened_ = !failed(error_);
}

WorkingCopy::~WorkingCopy() {
    if (opened_) (void)fileSlotClose(slot_);
}

LibraryCopy::LibraryCopy(FileIndex library, bool referencedOnly, bool importMedia)
    : WorkingCopy(library, FileSignature::Library) {
    if (failed(error_)) return;
    if (referencedOnly) {
        const std::set<uint16_t> kept = linkedIcons(library);
        std::vector<IconId> unused;
        for (const IconId icon : iconChildren(libraryRoot(slot()))) {
            if (!kept.contains(icon.number())) unused.push_back(icon);
        }
        for (const IconId icon : unused) removeIcon(icon);
    }
    if (importMedia) {
        if (!mediaHost) {
            error_ = Error::NotSupported;
            return;
        }
        const MergeFailure imported = mediaHost->importLinkedMedia(slot());
        error_ = imported.error;
        failedIcon_ = imported.icon;
        if (failed(error_)) return;
    }
    error_ = fileSlotFlush(slot());
}

MergedPiece::MergedPiece(const std::vector<MergedLibrary>& libraries, bool importMedia)
    : WorkingCopy(kCourseFile, FileSignature::Course) {
    if (failed(error_)) return;
    if ((!libraries.empty() && !packagingHost) || (importMedia && !mediaHost)) {
        error_ = Error::NotSupported;
        return;
    }
    if (!libraries.empty() && failed(error_ = mergeLibraries(libraries))) return;
    if (importMedia) {
        const MergeFailure imported = mediaHost->importLinkedMedia(slot());
        error_ = imported.error;
        failedIcon_ = imported.icon;
        if (failed(error_)) return;
    }
    error_ = fileSlotFlush(slot());
}

Error MergedPiece::mergeLibraries(const std::vector<MergedLibrary>& libraries) {
    internal_ = fileFindInternal();
    if (internal_ == LibraryIndex::None) {
        internal_ = fileEntryAdd();
        if (internal_ == LibraryIndex::None) return Error::TooManyOpenFiles;
        addedInternal_ = true;
        fileRecordSetFlag(internal_, LibraryFlag::Internal, true);
    }
    // The internal library lives in the file that holds it, which is the copy while it is merged into.
    formerSlot_ = fileKey(internal_);
    formerFlags_ = fileRecord(internal_)->flags;
    fileRecord(internal_)->slot = slot();
    for (const MergedLibrary& each : libraries) {
        const MergeFailure merged =
            packagingHost->mergeLibrary(slot(), each.library, internal_, each.referencedOnly);
        failedIcon_ = merged.icon;
        if (failed(merged.error)) return merged.error;
    }
    fileRecordSetFlag(internal_, LibraryFlag::Linked, true);
    return Error::None;
}

MergedPiece::~MergedPiece() {
    if (internal_ == LibraryIndex::None) return;
    if (addedInternal_) {
        fileEntryRemove(internal_);
    } else {
        fileRecord(internal_)->slot = formerSlot_;
        fileRecord(internal_)->flags = formerFlags_;
    }
}

}  // namespace loom
