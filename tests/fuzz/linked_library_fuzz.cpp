// Damages the records of a library that a course links to, as a library that someone else made comes to the
// author, then opens the course, which opens the library and links its icons again, runs it as a learner
// would, and saves it and the library. The input is a list of edits of the library's records: a record, a
// place in it, and a byte to put there or the order to cut it there. The library holds a display with a
// picture and a text, an interaction with its responses, a calculation and a sound.

#include <filesystem>

#include "core/files/file_ref.h"
#include "drive/flowline_builder.h"
#include "engine/kernel/kernel.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "engine/sound/sound_import.h"
#include "fuzz/stored_records.h"
#include "fuzz_application.h"
#include "lang/variables/user_variables.h"
#include "mapwin/library/library_files.h"
#include "platform/controls/file_chooser.h"
#include "shell/app/course_host.h"
#include "storage/document/course.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/libraries/open_files.h"
#include "storage/records/records.h"
#include "support/sound_writer.h"
#include "toolkit/commands/edit_op.h"

namespace loom {
namespace {

constexpr std::string_view kPiece = R"(
calc Start: count := count + 1\r name := "Learner"
display Sky box=20,20,90,90 color=0000FF text={name}{count} transition=12
sound Tone
interaction Ask
  map Pressed on=button flow=exit
  map Typed on=text flow=exit
calc Twice: count := count * 2
)";

/// The icons that go into the library, and are linked from the course.
constexpr std::string_view kLinked[] = {"Sky", "Tone", "Ask", "Twice"};

struct Session {
    FuzzApplication program;
    /// The author is asked where a library is that does not open, and gives up.
    FileChooserResponder cancelled = setFileChooserResponder([](FileChooser&, const FileChooserSpec&) {});
    std::vector<StoredRecord> records = builtLibrary();

    /// The session lives on to the end, but the folder of its files goes as the program ends.
    static std::string hostPathOf(std::string_view name) {
        static const TempFolder folder;
        return folder.hostPath(name);
    }
    static FileRef pathOf(std::string_view name) { return fileRefFromHost(hostPathOf(name)); }

    std::vector<StoredRecord> builtLibrary() {
        for (const std::string_view name : {"count", "name"}) (void)varCreate(fileHolder(kCourseFile), name);
        buildFlowline(kPiece);
        const int16_t samples[] = {0, 8000, 16000, 8000, 0, -8000, -16000, -8000};
        std::vector<int16_t> tone;
        for (int repeat = 0; repeat < 200; ++repeat)
            tone.insert(tone.end(), std::begin(samples), std::end(samples));
        if (failed(exSoundImportData(iconTitled("Tone"), test::wavFile(8000, 1, tone)))) std::abort();

        const LibraryIndex library = libNewCommand();
        if (library == LibraryIndex::None) std::abort();
        for (const std::string_view title : kLinked) {
            const EditOp link{.code = EditOpCode::AddToLibrary,
                              .window = fileRecord(library)->window,
                              .icon = iconTitled(title)};
            if (!editOpPerform(EditOp(link)) || !libLinkedIcon(iconTitled(title))) std::abort();
        }
        if (failed(fileSaveAs(fileKey(library), pathOf("parts.c6l")))) std::abort();
        if (failed(fileSaveAs(kCourseFile, pathOf("built.c6p")))) std::abort();
        std::vector<StoredRecord> kept = copyOfRecords(fileKey(library));
        closeCourseKeepingRun();
        std::filesystem::copy_file(hostPathOf("parts.c6l"), hostPathOf("pristine.c6l"));
        return kept;
    }
};

/// Puts the damage into the library at the place where the course looks for it. False when the library
/// could not be damaged so.
bool damageLibrary(const Session& session, ByteReader& edits) {
    std::filesystem::copy_file(session.hostPathOf("pristine.c6l"), session.hostPathOf("parts.c6l"),
                               std::filesystem::copy_options::overwrite_existing);
    if (!libOpenFile(session.pathOf("parts.c6l"), false)) std::abort();
    const LibraryIndex library = fileFindByPath(session.pathOf("parts.c6l"));
    if (library == LibraryIndex::None) std::abort();
    std::vector<StoredRecord> records = session.records;
    putDamagedRecords(std::move(records), edits);
    const bool saved = !failed(fileSaveAs(fileKey(library), session.pathOf("parts.c6l")));
    libCloseAll();
    return saved;
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();

    ByteReader edits({data, size});
    if (!damageLibrary(session, edits)) return 0;
    if (failed(fileOpenCourse(session.pathOf("built.c6p")))) return 0;
    // Undamaged, every icon comes from the library.
    if (size == 0) {
        for (const std::string_view title : kLinked)
            if (!libLinkedIcon(iconTitled(title))) std::abort();
    }
    runAsALearner(session.program.clock, {Point{30, 30}, Point{}});
    // What the author saves after the run opens again, its library with it.
    const bool saved = !failed(fileSaveAs(kCourseFile, session.pathOf("again.c6p")));
    for (const LibraryIndex library : fileEntries()) {
        if (fileRecord(library) && fileKey(library) != FileIndex::None)
            (void)fileSaveAs(fileKey(library), session.pathOf("parts.c6l"));
    }
    closeCourseKeepingRun();
    if (saved && failed(fileOpenCourse(session.pathOf("again.c6p")))) std::abort();
    closeCourseKeepingRun();
    return 0;
}
