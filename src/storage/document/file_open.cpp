#include "storage/document/file_open.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/memory.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "storage/document/observers.h"
#include "storage/document/space_check.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/host.h"

namespace loom {
namespace {

constexpr int64_t kRoomToEdit = 20480;
constexpr int64_t kMemoryToOpen = 65536;

/// The steps of one opening. Each shows what it has to say about its own failure.
class FileOpener {
public:
    FileOpener(OpenRequest& request, const FileOpenOptions& options)
        : request_(request),
          options_(options),
          name_(options.displayName.empty() ? fileRefGetName(request.ref) : options.displayName) {}

    Error open() {
        if (!fsExists(request_.ref)) {
            const bool unusable = request_.ref.kind == FileRefKind::Path && !fileRefIsUsable(request_.ref);
            return report(unusable ? Error::BadFileName : Error::FileNotFound);
        }
        if (memTooLarge(kMemoryToOpen)) {
            if (options_.interactive) alertShow(Alert::FileError, FileErrorMessage::NoMemory, name_);
            return Error::OutOfMemory;
        }
        // Saves go into the file itself, so its folder need not take new files.
        const bool mayWrite = !options_.readOnly && !failed(fsCanWriteInPlace(request_.ref));
        const Error error =
            mayWrite ? openForWriting() : openAfterWarning(ReadOnlyWarningMessage::FileLocked);
        if (error == Error::FileTooOld && oldFileConverter()) return convertOldFile();
        if (failed(error)) return error;
        const Error loading = report(
            fileSlotOpen(request_.slot, options_.library ? SlotContent::Library : SlotContent::Course));
        if (!failed(loading)) tellWhatWasLost();
        return loading;
    }

private:
    Error openContainer(Flags<RmOpen> flags) {
        const FileSignature signature = options_.library ? FileSignature::Library : FileSignature::Course;
        Error error = rmOpenFile(request_.ref, request_.slot, flags | RmOpen::WriteThrough, signature);
        // A packaged file is only ever played.
        if (error == Error::WrongFileType) {
            const FileSignature packaged =
                options_.library ? FileSignature::PackagedLibrary : FileSignature::PackagedCourse;
            error = rmOpenFile(request_.ref, request_.slot, RmOpen::WriteThrough, packaged);
        }
        return error;
    }

    /// The converted copy is open and loaded in the slot once this has succeeded.
    Error convertOldFile() {
        const Error error = oldFileConverter()->convertOldFile(
            request_.ref, request_.slot, options_.library ? OldFileKind::Library : OldFileKind::Course);
        // The file is older than this program reads; older still than the converter reads is not newer.
        if (error == Error::FileTooNew) return tell(Error::FileTooOld);
        request_.converted = !failed(error);
        // Also a file too old for the converter, which no one else tells of.
        return oldFileErrorIsReported(error) ? tell(error) : error;
    }

    Error openForWriting() {
        const Error error = openContainer(RmOpen::Writable);
        if (error == Error::AccessDenied || error == Error::WriteProtected) {
            return openAfterWarning(ReadOnlyWarningMessage::FileLocked);
        }
        if (error == Error::SharingViolation && options_.library) {
            return options_.interactive
                       ? openAfterWarning(ReadOnlyWarningMessage::OpenElsewhere, RmOpen::BesideWriter)
                       : Error::AccessDenied;
        }
        if (failed(error)) return report(error);
        return fileCheckRoom(request_.ref, kRoomToEdit) == Error::DiskFull ? offerReadOnlyOnFullDisk()
                                                                           : Error::None;
    }

    Error openAfterWarning(ReadOnlyWarningMessage reason, Flags<RmOpen> flags = {}) {
        if (const Error error = openContainer(flags); failed(error)) return report(error);
        // A packaged file is never saved, wherever it lies.
        if (rmFileIsPackaged(request_.slot)) return Error::None;
        const bool agreed =
            !options_.interactive || alertShow(Alert::ReadOnlyWarning, reason, name_) == AlertAnswer::First;
        return agreed ? Error::None : Error::AccessDenied;
    }

    Error offerReadOnlyOnFullDisk() {
        (void)rmCloseFile(request_.slot);
        const bool agreed = options_.interactive &&
                            alertShow(Alert::NoSpaceToEdit, pathForPeople(volumeFolder(request_.ref.path))) ==
                                AlertAnswer::First;
        return agreed ? report(openContainer({})) : Error::DiskFull;
    }

    void tellWhatWasLost() const {
        const PartLostMessage rest =
            rmFileIsReadOnly(request_.slot) ? PartLostMessage::RestOpened : PartLostMessage::RestCanBeSaved;
        for (const LostPart part : fileTakeLostParts(request_.slot)) {
            if (options_.interactive) alertShow(Alert::PartLost, messageFor(part), rest, name_);
        }
    }

    static PartLostMessage messageFor(LostPart part) {
        switch (part) {
        case LostPart::Titles: return PartLostMessage::Titles;
        case LostPart::LinkNames: return PartLostMessage::LinkNames;
        case LostPart::FontMap: return PartLostMessage::FontMap;
        case LostPart::Icons: return PartLostMessage::Icons;
        case LostPart::Properties: return PartLostMessage::Properties;
        case LostPart::TextStyles: return PartLostMessage::TextStyles;
        case LostPart::Variables: return PartLostMessage::Variables;
        case LostPart::Links: break;
        }
        return PartLostMessage::Links;
    }

    /// The author is asked for a missing library instead, and knows of a cancel.
    Error report(Error error) const {
        // The converter takes those over.
        if (error == Error::FileTooOld && oldFileConverter()) return error;
        return tell(error);
    }

    /// Shows what kept the file from opening, when the author asked to open it.
    Error tell(Error error) const {
        if (error == Error::Cancelled) return error;
        const bool missing =
            error == Error::FileNotFound || error == Error::PathNotFound || error == Error::VolumeNotReady;
        if (failed(error) && options_.interactive && !(missing && options_.library)) {
            alertShow(Alert::FileError, FileErrorMessage::CannotOpen, name_, fileErrorText(error));
        }
        return error;
    }

    OpenRequest& request_;
    const FileOpenOptions& options_;
    std::string name_;
};

Error checkMayCreate(const FileRef& ref) {
    if (fsExists(ref)) {
        if (const Error error = fsInUse(ref, true); failed(error)) return error;
        if (const Error error = fsCanWrite(ref); failed(error)) return error;
    }
    return fileCheckRoom(ref, kRoomToEdit);
}

Error createInSlot(const OpenRequest& request, FileKind kind) {
    if (const Error error = checkMayCreate(request.ref); failed(error)) return error;
    if (const Error error = fsCreate(request.ref); failed(error)) return error;

    const Flags<RmOpen> flags = RmOpen::Writable | RmOpen::WriteThrough | RmOpen::AcceptEmpty;
    Error error = rmOpenFile(request.ref, request.slot, flags, fileSignatureOf(kind));
    if (!failed(error)) {
        error = fileSlotCreate(request.slot,
                               kind == FileKind::Library ? SlotContent::Library : SlotContent::Course);
    }
    if (failed(error)) {
        (void)fileSlotClose(request.slot);
        (void)fsDelete(request.ref);
    }
    return error;
}

}  // namespace

Error fileSlotOpenChecked(OpenRequest& request, const FileOpenOptions& options) {
    if (rmFileIsOpen(request.slot)) return Error::TooManyOpenFiles;
    request.pathHash = fileRefPathHash(request.ref);
    if (const Error error = FileOpener(request, options).open(); failed(error)) {
        fileSlotRelease(request);
        return error;
    }
    if (options.interactive) fileWarnRemovable(request.ref);
    if (!options.library) notifyDocumentObservers(&DocumentObserver::courseFileUsed, request.ref);
    return Error::None;
}

Error fileSlotCreateOnDisk(OpenRequest& request, FileKind kind) {
    if (rmFileIsOpen(request.slot)) return Error::TooManyOpenFiles;
    request.pathHash = fileRefPathHash(request.ref);
    const Error error = createInSlot(request, kind);
    if (failed(error)) {
        alertShow(Alert::FileError, FileErrorMessage::CannotCreate, fileErrorText(error));
        fileSlotRelease(request);
    }
    return error;
}

void fileSlotRelease(OpenRequest& request) {
    const FileIndex slot = request.slot;
    if (slot == kCourseFile && documentHosts().state) documentHosts().state->endRun();

    // Nothing that could fail here touches what was saved, and the author cannot mend any of it.
    const bool temporary = fileIsTemporary(slot);
    (void)fileSlotClose(slot);
    if (temporary) (void)fsDelete(request.ref);
    if (temporary && request.stateRef) (void)fsDelete(*request.stateRef);

    request = {};
    notifyDocumentObservers(&DocumentObserver::fileReleased, slot);
}

Error fileCheckCourse(const FileRef& ref) {
    // The open course is read again from its file once it is closed, so its file is checked too, beside the
    // course's own hold on it: another program may have damaged it meanwhile, and the open copy would go.
    const Flags<RmOpen> reading =
        rmSameFile(kCourseFile, ref) == FileOpenState::NotOpen ? Flags<RmOpen>() : RmOpen::BesideWriter;
    FileIndex spare = kLastLibraryFile;
    while (spare > kCourseFile && rmFileIsOpen(spare)) spare = FileIndex(raw(spare) - 1);
    if (spare == kCourseFile) return Error::None;

    Error error =
        fsExists(ref) ? rmOpenFile(ref, spare, reading, FileSignature::Course) : Error::FileNotFound;
    (void)rmCloseFile(spare);
    // A packaged course opens too, to be played.
    if (error == Error::WrongFileType) {
        error = rmOpenFile(ref, spare, reading, FileSignature::PackagedCourse);
        (void)rmCloseFile(spare);
    }
    if (error == Error::FileTooOld) return Error::None;
    if (failed(error)) {
        alertShow(Alert::FileError, FileErrorMessage::CannotOpen, fileRefGetName(ref), fileErrorText(error));
    }
    return error;
}

void fileWarnRemovable(const FileRef& ref) {
    if (fsDriveType(ref) == DriveType::Removable) alertShow(Alert::RemovableDisk);
}

}  // namespace loom
