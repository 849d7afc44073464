#include "storage/packaging/packager.h"

#include "core/alerts/alerts.h"
#include "core/containers/tag_list.h"
#include "core/error_text.h"
#include "core/files/file_alias.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/text/format.h"
#include "storage/container/kind_block.h"
#include "storage/icons/icon_titles.h"
#include "storage/libraries/library_links.h"
#include "storage/packaging/working_copies.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

constexpr std::string_view kNoPlayerReason = "packaging with a player is not available here";
constexpr std::string_view kLibraryNotOpenReason = "the library \"%s\" that it links to is not open";

PackageFailure failure(Error error, std::string_view reason = {}) { return {error, {}, std::string(reason)}; }

/// What stopped a working copy, told while the copy is open, so that the icon to blame can be named.
template <typename Copy>
PackageFailure copyFailure(const Copy& copy) {
    const IconId icon = copy.failedIcon();
    return {copy.error(), icon, {}, icon ? titleGet(icon) : std::string()};
}

FileSignature packagedSignature(FileIndex file) {
    return file == kCourseFile ? FileSignature::PackagedCourse : FileSignature::PackagedLibrary;
}

/// A player that a piece can stand behind: a program whose header tells where the piece starts.
std::optional<PackageFailure> writePlayer(const FileRef& temporary) {
    const FileRef player = fileRefWithName(moduleFolderRef(), kPlayerProgramName);
    if (!fsExists(player)) return failure(Error::NotSupported, kNoPlayerReason);
    Result<Bytes> program = fsReadFile(player);
    if (!program) return failure(program.error());
    if (!exeSetDataStart(*program))
        return PackageFailure{.error = Error::WrongFileType, .badPlayer = std::string(kPlayerProgramName)};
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

/// Every record of `source`, which holds what `request.file` is to be packaged as, in the order of its
/// number, each placed once.
Error writeRecords(const PackageRequest& request, FileIndex source) {
    const std::vector<RecordId> ids = rmRecordIds(source);
    if (ids.empty()) return Error::MissingRecord;
    if (const Error error = rmDirResize(kPackagingFile, DirectoryForm::Compact, ids.back().number());
        failed(error))
        return error;

    const RecordId searchLists = fileRecordOf(source, HeaderWord::LibrarySearchLists);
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

std::optional<PackageFailure> checkRequest(const PackageRequest& request) {
    if (!rmFileIsOpen(request.file)) return failure(Error::InvalidHandle);
    if (const Error refused = packCheckTarget(request.file, request.output); failed(refused))
        return failure(refused);
    return std::nullopt;
}

/// The libraries that go inside the piece: all that it links to, or those that their options put there.
std::vector<MergedLibrary> librariesInside(const PackageRequest& request) {
    std::vector<MergedLibrary> inside;
    if (request.file != kCourseFile) return inside;
    if (request.options.has(PackOption::LibrariesInternal)) {
        for (const LibraryIndex library : fileEntries()) {
            if (fileRecordHasFlag(library, LibraryFlag::Internal) ||
                libLinksCount(kCourseFile, LinkState::Either, library) == 0)
                continue;
            const bool referencedOnly = request.packager.has(PackagerFlag::ReferencedOnly) ||
                                        fileRecordHasFlag(library, LibraryFlag::PackReferencedOnly);
            inside.push_back({library, referencedOnly});
        }
        return inside;
    }
    for (const LibraryPackaging& library : request.libraries) {
        if (library.options.has(LibraryPackOption::Internal))
            inside.push_back({library.library, library.options.has(LibraryPackOption::ReferencedOnly)});
    }
    return inside;
}

std::optional<PackageFailure> checkOpen(const std::vector<MergedLibrary>& libraries) {
    for (const MergedLibrary& each : libraries) {
        if (fileKey(each.library) == FileIndex::None)
            return failure(Error::FileNotFound,
                           fmtPrintf(kLibraryNotOpenReason, fileDisplayName(each.library)));
    }
    return std::nullopt;
}

/// Writes the records of `source` as the package of `request.file`.
std::optional<PackageFailure> writePackage(const PackageRequest& request, FileIndex source) {
    if (const Error error = fsMakeFolders(request.output); failed(error)) return failure(error);
    const Result<FileRef> temporary = fsCreateReplacement(request.output);
    if (!temporary) return failure(temporary.error());

    const bool withPlayer = request.runtime != PackRuntimeKind::None;
    std::optional<PackageFailure> problem = withPlayer ? writePlayer(*temporary) : std::nullopt;
    if (!problem) {
        const Flags<RmOpen> target = RmOpen::Writable | RmOpen::WriteThrough | RmOpen::Create;
        Error error = rmOpenFile(*temporary, kPackagingFile, target, packagedSignature(request.file));
        if (!failed(error)) error = writeRecords(request, source);
        const Error closing = rmCloseFile(kPackagingFile);
        if (!failed(error)) error = closing;
        if (!failed(error)) error = fsReplace(*temporary, request.output);
        if (failed(error)) problem = failure(error);
    }
    if (problem) (void)fsDelete(*temporary);
    return problem;
}

}  // namespace

PackRuntimeKind packRuntimeKind(PackRuntime choice) {
    switch (choice) {
    case PackRuntime::Run16: return PackRuntimeKind::Run16;
    case PackRuntime::Run32: return PackRuntimeKind::Run32;
    default: return PackRuntimeKind::None;
    }
}

std::string_view packRuntimeArt(PackRuntime choice) {
    switch (packRuntimeKind(choice)) {
    case PackRuntimeKind::Run16: return "packaging/player_program_old";
    case PackRuntimeKind::Run32: return "packaging/player_program";
    default: return "app/courseloom";
    }
}

Error packCheckTarget(FileIndex file, const FileRef& output) {
    if (rmSameFile(file, output) != FileOpenState::NotOpen ||
        rmSameFile(kStateFile, output) != FileOpenState::NotOpen)
        return Error::SameFile;
    // Another course or library that is open, here or in another program, is no more to be written over
    // than one that is read-only.
    if (failed(fsCheckMayTakePlace(output))) return Error::AccessDenied;
    if (fsExists(output) && failed(fsCanWrite(output))) return Error::AccessDenied;
    return Error::None;
}

std::optional<PackageFailure> packageFile(const PackageRequest& request) {
    if (std::optional<PackageFailure> refused = checkRequest(request)) return refused;
    if (request.file != kCourseFile) {
        const bool referencedOnly = request.packager.has(PackagerFlag::ReferencedOnly);
        const bool mediaInside = request.packager.has(PackagerFlag::MediaInternal);
        if (!referencedOnly && !mediaInside) return writePackage(request, request.file);
        const LibraryCopy copy(request.file, referencedOnly, mediaInside);
        if (failed(copy.error())) return copyFailure(copy);
        return writePackage(request, copy.slot());
    }
    const std::vector<MergedLibrary> inside = librariesInside(request);
    const bool mediaInside =
        request.file == kCourseFile &&
        (request.options.has(PackOption::MediaInternal) || request.packager.has(PackagerFlag::MediaInternal));
    if (inside.empty() && !mediaInside) return writePackage(request, request.file);
    if (std::optional<PackageFailure> missing = checkOpen(inside)) return missing;
    const MergedPiece merged(inside, mediaInside);
    if (failed(merged.error())) return copyFailure(merged);
    return writePackage(request, merged.slot());
}

void packReportError(const PackageFailure& failure, const PackageRequest& request) {
    if (failure.error == Error::Cancelled) return;
    if (failure.error == Error::SameFile) {
        alertShow(Alert::PackageFailed, PackageFailedMessage::IntoItself);
        return;
    }
    if (!failure.badPlayer.empty()) {
        alertShow(Alert::PackageFailed, PackageFailedMessage::BadRuntime, failure.badPlayer);
        return;
    }
    const std::string name = fileRefGetName(request.output);
    const std::string reason = failure.reason.empty() ? fileErrorText(failure.error) : failure.reason;
    if (failure.icon) {
        alertShow(Alert::PackageFailed, PackageFailedMessage::ReasonAtIcon, name, failure.iconTitle, reason);
    } else {
        alertShow(Alert::PackageFailed, PackageFailedMessage::Reason, name, reason);
    }
}

}  // namespace loom
