/*
 * Opens, creates, saves and closes a record file together with the slot that holds its content in
 * memory. The record file is opened first, because the slot is built on it, and on closing the
 * slot is freed first. When the slot cannot be set up, the record file is closed again, so a
 * failed call does not leave half of the pair open.
 */
#include "storage/slots/slot_files.h"

#include "core/files/fs_paths.h"
#include "storage/records/record_files.h"

namespace loom {
namespace {

SlotContent contentOf(FileSignature signature) {
    return signature == FileSignature::Library ? SlotContent::Library : SlotContent::Course;
}

Error openContainerAs(FileIndex file, const FileRef& ref, Flags<RmOpen> flags, FileSignature signature,
                      FormatGeneration generation) {
    flags.set(RmOpen::PreviousGeneration, generation == FormatGeneration::Previous);
    return rmOpenFile(ref, file, flags, signature);
}

// A file that is not there yet is no error; any other failure to delete ends the call before a new
// file is created.
Error makeEmptyFile(const FileRef& ref) {
    if (fileRefIsMemory(ref)) return fileRefSetMemoryData(ref, {});
    const Error error = fsDelete(ref);
    if (failed(error) && error != Error::FileNotFound && error != Error::PathNotFound) return error;
    return fsCreate(ref);
}

}  // namespace

Error fileSlotClose(FileIndex file) {
    fileSlotFree(file);
    return rmCloseFile(file);
}

Error fileSlotSave(FileIndex file, Compaction compaction) {
    const Error error = fileSlotFlush(file);
    // A failed flush skips the commit, so an incomplete set of records is not committed.
    return failed(error) ? error : rmCommitFile(file, compaction);
}

Error fileCreateWithSignature(FileIndex file, const FileRef& ref, FileSignature signature,
                              FormatGeneration generation) {
    // Tested before the file is emptied; otherwise a file index already in use would cost the
    // caller the existing file.
    if (rmFileIsOpen(file)) return Error::TooManyOpenFiles;
    if (const Error error = makeEmptyFile(ref); failed(error)) return error;
    Error error = openContainerAs(file, ref, RmOpen::Writable | RmOpen::WriteThrough | RmOpen::AcceptEmpty,
                                  signature, generation);
    if (!failed(error)) error = fileSlotCreate(file, contentOf(signature));
    if (!failed(error)) return Error::None;
    (void)rmCloseFile(file);
    if (!fileRefIsMemory(ref)) (void)fsDelete(ref);
    return error;
}

Error fileOpenWithSignature(FileIndex file, const FileRef& ref, bool writable, FileSignature signature,
                            FormatGeneration generation) {
    const Flags<RmOpen> flags = writable ? RmOpen::Writable | RmOpen::WriteThrough : Flags<RmOpen>();
    if (const Error error = openContainerAs(file, ref, flags, signature, generation); failed(error))
        return error;
    const Error error = fileSlotOpen(file, contentOf(signature));
    if (failed(error)) (void)rmCloseFile(file);
    return error;
}

}  // namespace loom
