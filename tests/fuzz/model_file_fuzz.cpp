// Damages the records of a model file, as a model or knowledge object that someone else made comes to the
// author, then loads it, lists it among the knowledge objects, pastes it into a new course and runs that as a
// learner would. The input is a list of edits of the model's records: a record, a place in it, and a byte to
// put there or the order to cut it there.

#include <filesystem>

#include "core/files/file_ref.h"
#include "core/files/file_ref_disk.h"
#include "drive/flowline_builder.h"
#include "engine/kernel/kernel.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "fuzz/stored_records.h"
#include "fuzz_application.h"
#include "lang/variables/user_variables.h"
#include "mapwin/clipboard/models.h"
#include "media/knowledge/ko_bank.h"
#include "platform/system/paths.h"
#include "platform/windows/automation.h"
#include "shell/app/course_host.h"
#include "storage/icons/icon_tree.h"
#include "storage/models/model_file.h"
#include "storage/models/model_list.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr std::string_view kIcons = R"(
calc Start: items := [1, #two]\r count := count + 1
display Sky box=20,20,90,90 color=0000FF text={items}{count} transition=12
interaction Ask
  map Pressed on=button flow=exit
  map Typed on=text flow=exit
decision Loop repeat=times times=2
  wait Pause seconds=0.1
framework Book
  entry display Panel box=5,5,30,30
  display Page box=40,40,60,60
)";

constexpr std::string_view kModelName = "model.c6d";

struct Session {
    FuzzApplication program;
    std::vector<StoredRecord> records = builtModel();

    /// The session lives on to the end, but the folder of its files goes as the program ends.
    static std::string hostPathOf(std::string_view name) {
        static const TempFolder folder;
        return folder.hostPath(name);
    }
    static FileRef pathOf(std::string_view name) { return fileRefFromHost(hostPathOf(name)); }

    std::vector<StoredRecord> builtModel() {
        for (const std::string_view name : {"items", "count"}) (void)varCreate(fileHolder(kCourseFile), name);
        buildFlowline(kIcons);
        cmdExecute(Command::SelectAll);
        if (failed(modelsWriteSelection(pathOf("pristine.c6d"), "Fuzzed"))) std::abort();
        if (failed(rmOpenFile(pathOf("pristine.c6d"), kClipFile, {}, FileSignature::Model))) std::abort();
        std::vector<StoredRecord> kept = copyOfRecords(kClipFile);
        if (failed(rmCloseFile(kClipFile))) std::abort();
        closeCourseDiscarding();
        return kept;
    }
};

/// The model with the damage, where the knowledge objects are looked for. False when it could not be
/// damaged so.
std::optional<FileRef> damagedModel(const Session& session, ByteReader& edits) {
    if (failed(wizCreateKnowledgeObjectsFolder(""))) std::abort();
    const std::string folder = pathToHost(koFolder()).value_or("");
    const std::string host = folder + '/' + std::string(kModelName);
    std::filesystem::copy_file(session.hostPathOf("pristine.c6d"), host,
                               std::filesystem::copy_options::overwrite_existing);
    const FileRef model = fileRefFromHost(host);
    if (failed(rmOpenFile(model, kClipFile, RmOpen::Writable, FileSignature::Model))) std::abort();
    std::vector<StoredRecord> records = session.records;
    putDamagedRecords(std::move(records), edits);
    const bool committed = !failed(rmCommitFile(kClipFile));
    if (failed(rmCloseFile(kClipFile)) || !committed) return std::nullopt;
    return model;
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();
    fuzzAnswerDialogsWithOk();

    ByteReader edits({data, size});
    const std::optional<FileRef> model = damagedModel(session, edits);
    if (!model) return 0;
    const bool loaded = modelsAddFile(*model);
    if (size == 0 && !loaded) std::abort();
    koBankRefresh();
    if (size == 0 && !koBankFindByPath(fileRefGetAbsolutePath(*model))) std::abort();

    cmdExecute(Command::NewFile);
    const bool pasted = editOpPerform({.code = EditOpCode::PasteModel, .data = *model});
    if (pasted != bool(iconFirstChild(topIcon(kCourseFile))) || (size == 0 && !pasted)) std::abort();
    if (pasted) runAsALearner(session.program.clock, {Point{30, 30}});
    undoPerform();
    closeCourseDiscarding();
    modelsUnload(fileRefGetAbsolutePath(*model));
    koBankClear();
    return 0;
}
