#include "engine/run/saved_run.h"

#include "core/checksum.h"
#include "core/containers/tag_list.h"
#include "core/error_text.h"
#include "core/files/fs_paths.h"
#include "engine/kernel/run_settings.h"
#include "engine/run/module_table.h"
#include "engine/run/run.h"
#include "engine/run/run_alerts.h"
#include "engine/run/session.h"
#include "engine/state/state_file.h"
#include "engine/state/state_slots.h"
#include "platform/base/scope.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// Tags from here up are no module's.
constexpr uint16_t kIdentityTag = 10000;
constexpr int16_t kIdentityMark = -670;

bool saving = false;

/// An item cannot be empty, so a module that saves nothing has one byte.
size_t storedSize(const RuntimeModule& module) { return std::max<size_t>(module.descriptorSize(), 1); }

/// Saving the course moves its end, and so makes older records unusable.
Bytes identityOf(const TagList& descriptors) {
    ByteWriter out;
    out.u32(rmFileDataEnd(kCourseFile)).u32(checksumDwords(descriptors.find(ModuleId::Kernel)));
    return out.u32(0).i16(kIdentityMark).take();
}

/// Nothing unless they belong to the course as it is, and are those of these very modules.
std::optional<TagList> readDescriptors() {
    const Bytes stored = rmCopyRecord({kStateFile, raw(StateSlot::Descriptors)}).valueOr({});
    const Result<TagList> list = TagList::fromBytes(stored);
    if (!list || copyOf(list->find(kIdentityTag)) != identityOf(*list)) return std::nullopt;
    for (const TagItem& item : *list) {
        if (item.tag > runtimeModules().size() && item.tag < kIdentityTag) return std::nullopt;
    }
    for (const ModuleEntry& entry : runtimeModules()) {
        if (list->find(entry.id).size() != storedSize(entry.module)) return std::nullopt;
    }
    return *list;
}

Error restoreModule(RuntimeModule& module, ByteView descriptor) {
    ByteReader in(descriptor);
    return failed(module.restore(in)) ? kUnusableState : Error::None;
}

/// The learner's sessions and times outlast a restart.
Error restartRun(const FileRef& stateFile) {
    const std::optional<TagList> descriptors = readDescriptors();
    exStateFileClose();
    if (!descriptors) return kUnusableState;
    if (const Error error = exStateCreate(stateFile); failed(error)) return error;
    const Error error = restoreModule(sessionModule(), descriptors->find(ModuleId::Session));
    return failed(error) ? sessionModule().initialise(true) : Error::None;
}

/// A new state has no identity yet: until the run is saved, it is nothing to resume.
enum class Identity : bool { Without, With };

Error saveModules(Identity identity) {
    const ScopedValue quiet(saving, true);
    TagList descriptors;
    for (const ModuleEntry& entry : runtimeModules()) {
        Bytes descriptor(storedSize(entry.module));
        ByteWriter out(descriptor);
        if (const Error error = entry.module.save(out); failed(error)) return error;
        if (!out.ok() || !descriptors.setItem(entry.id, descriptor)) return Error::OutOfMemory;
    }
    if (identity == Identity::With) descriptors.setItem(kIdentityTag, identityOf(descriptors));
    return exSlotPut(StateSlot::Descriptors, copyOf(descriptors.bytes()));
}

}  // namespace

Error exStateCreate(const std::optional<FileRef>& stateFile) {
    exEndRun();
    if (stateFile) {
        if (fsInUse(*stateFile, false) == Error::SharingViolation) return Error::AccessDenied;
        (void)fsDelete(*stateFile);
    }
    if (const Error error = exStateFileOpen(stateFile); failed(error)) return error;
    if (const Error error =
            exBeginRun([](const ModuleEntry& entry) { return entry.module.initialise(true); });
        failed(error))
        return error;
    const Error error = saveModules(Identity::Without);
    if (failed(error)) exEndRun();
    return error;
}

Error exStateRestore(const FileRef& stateFile, bool force) {
    exEndRun();
    // A folder of that name holds no saved run: the piece starts afresh.
    if (!fsExists(stateFile) || fsFileType(stateFile) == FileType::Folder) return kUnusableState;
    if (const Error error = exStateFileOpen(stateFile); failed(error)) return error;
    return force || exFileResumes() ? exStateResume() : restartRun(stateFile);
}

Error exStateResume() {
    // What is wrong with a saved run is nothing to trouble the learner with: the piece starts afresh.
    const ScopedValue quiet(saving, true);
    const std::optional<TagList> descriptors = readDescriptors();
    const Error error = exBeginRun([&](const ModuleEntry& entry) {
        return descriptors ? restoreModule(entry.module, descriptors->find(entry.id)) : kUnusableState;
    });
    exPauseOrResume(true);
    return error;
}

Error exStateSave(bool force) {
    if (!exRunIsActive() || exRunAlertWasShown() || saving || !(force || exIsResumeOn())) return Error::None;
    const bool wasPaused = exIsPaused();
    exPauseOrResume(false);
    const ScopeExit goOn([wasPaused] { exPauseOrResume(!wasPaused); });

    const Error error = saveModules(Identity::With);
    if (!failed(error)) return exStateFileCommit();
    if (wasPaused) alertShow(Alert::RecordsNotSaved, fileErrorText(error));
    return error;
}

bool exStateIsBeingSaved() { return saving; }

}  // namespace loom
