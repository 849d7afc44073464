#include "storage/packaging/packager.h"

#include <set>

#include "core/alerts/alerts.h"
#include "core/containers/tag_list.h"
#include "core/error_text.h"
#include "core/files/file_alias.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "storage/container/kind_block.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/library_links.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "storage/slots/header_record.h"
#include "storage/slots/slot_files.h"

namespace loom {
namespace {

constexpr std::string_view kNoPlayerReason = "packaging with a player is not available here";
constexpr std::string_view kBadPlayerReason =
    "the player program in the program's folder cannot carry a piece";
constexpr std::string_view kNoInternalLibrariesReason =
    "libraries inside a packaged piece are not available here";

PackageFailure failure(Error error, std::string_view reason = {}) { return {error, {}, std::string(reason)}; }

FileSignature packagedSignature(FileIndex file) {
    return file == kCourseFile ? FileSignature::PackagedCourse : FileSignature::PackagedLibrary;
}

/// A player that a piece can stand behind: a program whose header tells where the piece starts.
std::optional<PackageFailure> writePlayer(const FileRef& temporary) {
    const FileRef player = fileRefWithName(moduleFolderRef(), kPlayerProgramName);
    if (!fsExists(player)) return failure(Error::NotSupported, kNoPlayerReason);
    Result<Bytes> program = fsReadFile(player);
    if (!program) return failure(program.error());
    if (!exeSetDataStart(*program)) return failure(Error::WrongFileType, kBadPlayerReason);
    if (const Error error = fsWriteFile(temporary, *program); failed(error)) return failure(error);
    return std::nullopt;
}

/// The search lists of the piece name the packaged libraries, spelt from the package's folder.
Bytes searchListsFor(const PackageRequest& request, Bytes stored) {
    TagList lists{TagListView(stored)};
    for (const LibraryPackaging& library : request.libraries) {
        if (library.options.has(LibraryPackOption::Internal)) continue;
        FileAlias alias;
        fsAliasFromRef(alias, library.packaged);
        fileListAddCurrentFolder(alias, request.output);
        (void)lists.setItem(uint16_t(raw(library.library)), fsAliasWrite(alias), TagList::Limit::Large);
    }
    return copyOf(lists.bytes());
}

/// Every record in the order of its number, each placed once.
Error writeRecords(const PackageRequest& request) {
    const std::vector<RecordId> ids = rmRecordIds(request.file);
    if (ids.empty()) return Error::MissingRecord;
    if (const Error error = rmDirResize(kPackagingFile, DirectoryForm::Compact, ids.back().number());
        failed(error))
        return error;

    const RecordId searchLists = fileRecordOf(request.file, HeaderWord::LibrarySearchLists);
    for (size_t done = 0; done < ids.size(); ++done) {
        const RecordId id = ids[done];
        Result<Bytes> bytes = rmCopyRecord(id);
        if (!bytes) return bytes.error();
        if (id == searchLists && request.file == kCourseFile)
            *bytes = searchListsFor(request, std::move(*bytes));
        const Error error = rmPutRecord({kPackagingFile, id.number()}, rmRecordType(id), std::move(*bytes));
        if (failed(error)) return error;
        if (request.progress && !request.progress(done + 1, ids.size())) return Error::Cancelled;
    }
    if (const Error error = rmCompressRecords(kPackagingFile); failed(error)) return error;
    return rmCommitFile(kPackagingFile);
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

FileIndex freeLibrarySlot() {
    for (int slot = raw(kCourseFile) + 1; slot <= raw(kLastLibraryFile); ++slot) {
        if (!rmFileIsOpen(FileIndex(slot))) return FileIndex(slot);
    }
    return FileIndex::None;
}

/// A copy of a library in memory, open in a slot of its own, that holds only the icons that the piece links
/// to. Their numbers stay, so the piece's links find them.
class ReferencedCopy {
public:
    explicit ReferencedCopy(FileIndex library) : slot_(freeLibrarySlot()) {
        if (slot_ == FileIndex::None) {
            error_ = Error::TooManyOpenFiles;
            return;
        }
        const FileRef copy = fileRefNewMemory();
        error_ = rmCopyFileTo(library, copy, AfterCopy::StayOnSource);
        if (!failed(error_)) error_ = fileOpenWithSignature(slot_, copy, true, FileSignature::Library);
        if (failed(error_)) return;
        opened_ = true;
        const std::set<uint16_t> kept = linkedIcons(library);
        std::vector<IconId> unused;
        for (const IconId icon : iconChildren(libraryRoot(slot_))) {
            if (!kept.contains(icon.number())) unused.push_back(icon);
        }
        for (const IconId icon : unused) removeIcon(icon);
        error_ = fileSlotFlush(slot_);
    }
    ReferencedCopy(const ReferencedCopy&) = delete;
    ReferencedCopy& operator=(const ReferencedCopy&) = delete;
    ~ReferencedCopy() {
        if (opened_) (void)fileSlotClose(slot_);
    }

    Error error() const { return error_; }
    FileIndex slot() const { return slot_; }

private:
    static void removeIcon(IconId icon) {
        const std::vector<IconId> doomed = iconSubtreeBottomUp(icon);
        for (const IconId each : doomed) bkrefRemoveIcon(each);
        for (const IconId each : doomed) {
            iconUnlink(each);
            iconDelete(each);
        }
    }

    FileIndex slot_;
    Error error_ = Error::None;
    bool opened_ = false;
};

std::optional<PackageFailure> checkRequest(const PackageRequest& request) {
    if (!rmFileIsOpen(request.file)) return failure(Error::InvalidHandle);
    if (rmSameFile(request.file, request.output) != FileOpenState::NotOpen ||
        rmSameFile(kStateFile, request.output) != FileOpenState::NotOpen)
        return failure(Error::SameFile);
    if (fsExists(request.output) && failed(fsCanWrite(request.output))) return failure(Error::AccessDenied);
    const bool anyInside = request.options.has(PackOption::LibrariesInternal) ||
                           std::ranges::any_of(request.libraries, [](const LibraryPackaging& library) {
                               return library.options.has(LibraryPackOption::Internal);
                           });
    if (request.file == kCourseFile && anyInside)
        return failure(Error::NotSupported, kNoInternalLibrariesReason);
    return std::nullopt;
}

}  // namespace

PackRuntimeKind packRuntimeKind(PackRuntime choice) {
    switch (choice) {
    case PackRuntime::Run16: return PackRuntimeKind::Run16;
    case PackRuntime::Run32: return PackRuntimeKind::Run32;
    default: return PackRuntimeKind::None;
    }
}

std::optional<PackageFailure> packageFile(const PackageRequest& request) {
    if (std::optional<PackageFailure> refused = checkRequest(request)) return refused;
    if (request.file != kCourseFile && request.packager.has(PackagerFlag::ReferencedOnly)) {
        const ReferencedCopy copy(request.file);
        if (failed(copy.error())) return failure(copy.error());
        PackageRequest fromCopy = request;
        fromCopy.file = copy.slot();
        fromCopy.packager.clear(PackagerFlag::ReferencedOnly);
        return packageFile(fromCopy);
    }
    if (const Error error = fsMakeFolders(request.output); failed(error)) return failure(error);
    const Result<FileRef> temporary = fsCreateReplacement(request.output);
    if (!temporary) return failure(temporary.error());

    const bool withPlayer = request.runtime != PackRuntimeKind::None;
    std::optional<PackageFailure> problem = withPlayer ? writePlayer(*temporary) : std::nullopt;
    if (!problem) {
        const Flags<RmOpen> target = RmOpen::Writable | RmOpen::WriteThrough | RmOpen::Create;
        Error error = rmOpenFile(*temporary, kPackagingFile, target, packagedSignature(request.file));
        if (!failed(error)) error = writeRecords(request);
        const Error closing = rmCloseFile(kPackagingFile);
        if (!failed(error)) error = closing;
        if (!failed(error)) error = fsReplace(*temporary, request.output);
        if (failed(error)) problem = failure(error);
    }
    if (problem) (void)fsDelete(*temporary);
    return problem;
}

void packReportError(const PackageFailure& failure, const PackageRequest& request) {
    if (failure.error == Error::Cancelled) return;
    if (failure.error == Error::SameFile) {
        alertShow(Alert::PackageFailed, PackageFailedMessage::IntoItself);
        return;
    }
    const std::string name = fileRefGetName(request.output);
    const std::string reason = failure.reason.empty() ? fileErrorText(failure.error) : failure.reason;
    if (failure.icon) {
        alertShow(Alert::PackageFailed, PackageFailedMessage::ReasonAtIcon, name, titleGet(failure.icon),
                  reason);
    } else {
        alertShow(Alert::PackageFailed, PackageFailedMessage::Reason, name, reason);
    }
}

}  // namespace loom
