// Damages files of older versions and opens them, so that every upgrade step and the conversion of the
// previous generation meet what they do not expect. The fixtures are written at start-up; the input picks
// one and is a list of edits to its records: a record, a place in it, and a byte to put there or the
// order to cut it there. Whatever the damage, nothing crashes, and the file that was opened is as it was.

#include <cstdlib>

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "fuzz/record_edits.h"
#include "fuzz_application.h"
#include "platform/controls/file_chooser.h"
#include "platform/system/clock.h"
#include "shell/app/application.h"
#include "storage/document/course.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "storage/slots/slot_files.h"
#include "support/alert_recorder.h"
#include "support/old_course_writer.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

constexpr FileIndex kWritingSlot = kClipFile;
/// One of each generation of steps, and one of the previous container generation.
constexpr int kVersions[] = {9, 14, 18, 22, 25, 30, 33};
constexpr int kPreviousGeneration = 0;

struct StoredRecord {
    RecordId id;
    RecordType type;
    Bytes bytes;
};

struct Fixture {
    int version;
    std::vector<StoredRecord> records;
};

std::vector<StoredRecord> recordsOf(const FileRef& file, FormatGeneration generation) {
    Flags<RmOpen> flags;
    flags.set(RmOpen::PreviousGeneration, generation == FormatGeneration::Previous);
    if (failed(rmOpenFile(file, kWritingSlot, flags, FileSignature::Course))) std::abort();
    std::vector<StoredRecord> records;
    for (RecordId id : rmRecordIds(kWritingSlot))
        records.push_back({id, rmRecordType(id), *rmCopyRecord(id)});
    (void)rmCloseFile(kWritingSlot);
    return records;
}

void writeFile(const FileRef& file, const Fixture& fixture, const std::vector<StoredRecord>& records) {
    (void)fsDelete(file);
    const Flags<RmOpen> flags = RmOpen::Writable | RmOpen::Create;
    if (failed(rmOpenFile(file, kWritingSlot, flags, FileSignature::Course))) std::abort();
    if (fixture.version == kPreviousGeneration) {
        rmSetFileCheck(kWritingSlot, FileSignature::Course, FormatGeneration::Previous);
    }
    for (const StoredRecord& record : records) (void)rmPutRecord(record.id, record.type, record.bytes);
    if (failed(rmCommitFile(kWritingSlot))) std::abort();
    (void)rmCloseFile(kWritingSlot);
}

struct Session {
    Session() {
        for (int version : kVersions) {
            const FileRef file = folder.ref("fixture.c6p");
            writeOldCourse(kWritingSlot, file, version);
            fixtures.push_back({version, recordsOf(file, FormatGeneration::Current)});
        }
        const FileRef old = folder.ref("previous.c6p");
        writeOldCourse(kWritingSlot, old, 34);
        if (failed(fileOpenWithSignature(kWritingSlot, old, true, FileSignature::Course))) std::abort();
        writeReservedNames(kWritingSlot);
        if (failed(fileSlotSave(kWritingSlot)) || failed(fileSlotClose(kWritingSlot))) std::abort();
        makePreviousGeneration(old);
        fixtures.push_back({kPreviousGeneration, recordsOf(old, FormatGeneration::Previous)});
    }

    InjectedClock clock;
    AlertRecorder alerts;
    const TempFolder& folder = fuzzSessionFolder();
    Application application;
    std::vector<Fixture> fixtures;
};

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();

    ByteReader in(ByteView(data, size));
    const Fixture& fixture = session.fixtures[in.u8() % session.fixtures.size()];
    std::vector<StoredRecord> records = fixture.records;
    applyRecordEdits(records, in, [](StoredRecord& record) -> Bytes& { return record.bytes; });

    courseClose();
    const FileRef file = session.folder.ref("damaged.c6p");
    const FileRef converted = session.folder.ref("converted.c6p");
    writeFile(file, fixture, records);
    (void)fsDelete(converted);
    const Bytes before = *fsReadFile(file);
    const std::vector<StoredRecord> committed =
        recordsOf(file, fixture.version == kPreviousGeneration ? FormatGeneration::Previous
                                                               : FormatGeneration::Current);

    setFileChooserResponder([&converted](FileChooser& chooser, const FileChooserSpec&) {
        chooser.setName(fileRefGetHostPath(converted));
        (void)chooser.accept();
    });
    (void)fileOpenCourse(file);
    setFileChooserResponder({});
    courseClose();

    // Opening never commits to the file that was opened; a conversion never writes to it at all.
    if (fixture.version == kPreviousGeneration) {
        if (*fsReadFile(file) != before) std::abort();
    } else {
        const std::vector<StoredRecord> after = recordsOf(file, FormatGeneration::Current);
        if (after.size() != committed.size()) std::abort();
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i].id != committed[i].id || after[i].bytes != committed[i].bytes) std::abort();
        }
    }
    return 0;
}
