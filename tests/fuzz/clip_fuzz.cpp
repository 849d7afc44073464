// Damages the records of icons on the clipboard, which any program may have put there, and pastes them into a
// new course. The input is a list of edits: a record, a place in it, and a byte to put there.

#include "drive/flowline_builder.h"
#include "fuzz_application.h"
#include "lang/variables/user_variables.h"
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/map/map_windows.h"
#include "platform/system/clock.h"
#include "platform/windows/automation.h"
#include "platform/windows/paint.h"
#include "shell/app/application.h"
#include "shell/app/course_host.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Builds one small course and copies all its icons once, then gives each input a freshly damaged
// copy of that clip to paste into an empty course. The undamaged clip stays in the session, so one
// input's edits never reach the next. A run aborts when the paste's answer disagrees with the map,
// or when a clip without edits fails to paste.
constexpr std::string_view kIcons = R"(
calc Start: items := [1, #two]\r GoTo($Page)
display Sky box=20,20,90,90 color=0000FF text={items}
decision Loop repeat=times times=3
  map Path
    wait Pause click
framework Book
  entry display Panel box=5,5,30,30
  display Page box=40,40,60,60
  exit wait Out click
)";

Bytes copiedIcons() {
    cmdExecute(Command::NewFile);
    (void)varCreate(fileHolder(kCourseFile), "items");
    buildFlowline(kIcons);
    cmdExecute(Command::SelectAll);
    cmdExecute(Command::Copy);
    return clipboardData(iconClipFormat()).value();
}

// An edit takes four bytes: one for the record, two for the place, one for the value. Record and
// place wrap round: with 10 records, a first byte of 23 picks records[3], and place 300 in a
// record of 128 bytes lands on byte 44. Fewer than four bytes left over are ignored.
Bytes damaged(const Bytes& clip, ByteView edits) {
    const FileRef image = fileRefNewMemory(clip);
    if (failed(rmOpenFile(image, kClipFile, RmOpen::Writable, FileSignature::Clip))) std::abort();
    const std::vector<RecordId> records = rmRecordIds(kClipFile);
    for (ByteReader in(edits); in.remaining() >= 4;) {
        const RecordId id = records[in.u8() % records.size()];
        const size_t place = in.u16();
        const uint8_t value = in.u8();
        Bytes record = rmCopyRecord(id).valueOr({});
        // An empty or unreadable record has no byte to change, and its size would be a zero
        // divisor below. The edit's four bytes are already read, so the next edit still starts in
        // step.
        if (record.empty()) continue;
        record[place % record.size()] = value;
        (void)rmPutRecord(id, rmRecordType(id), std::move(record));
    }
    if (failed(rmCommitFile(kClipFile)) || failed(rmCloseFile(kClipFile))) std::abort();
    return *image.memory;
}

struct Session {
    InjectedClock clock;
    AlertRecorder alerts;
    Application application;
    // Comes last because members are built in order of declaration, and copiedIcons runs commands
    // that need the application.
    Bytes clip = copiedIcons();
};

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();

    fuzzAnswerDialogsWithOk();
    closeCourseDiscarding();
    cmdExecute(Command::NewFile);
    iconClipEmpty();
    setClipboardData(iconClipFormat(), damaged(session.clip, {data, size}));
    const bool pasted = editOpPerform({.code = EditOpCode::Paste, .flags = EditOpFlag::FromMenu});
    const IconId top = topIcon(kCourseFile);
    // The course was new, so a first child under the top icon can only come from the paste.
    if (pasted != bool(iconFirstChild(top)) || (size == 0 && !pasted)) std::abort();
    updateWindow(mapWindowOfMap(top));
    undoPerform();
    undoPerform();
    return 0;
}
