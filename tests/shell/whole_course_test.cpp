// A course that holds every kind of record that the editors write, on its ways to the disk and back.

#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "core/files/fs_file.h"
#include "mapwin/clip_test.h"
#include "mapwin/library/library_files.h"
#include "mapwin/library/library_window.h"
#include "platform/drawing/image_codec.h"
#include "platform/system/file_faults.h"
#include "shell/app/course_host.h"
#include "storage/byteorder/swap_record.h"
#include "storage/container/directory.h"
#include "storage/container/file_header.h"
#include "storage/document/course.h"
#include "storage/document/file_save.h"
#include "storage/libraries/link_resolve.h"
#include "storage/libraries/open_files.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/cur_file.h"
#include "support/file_faults.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

// Played first by the constructor. It makes the icons that the later steps find by title: Page and
// Shared are filled by fillDisplay, kEdits opens Sum and edits Ball, and Go takes the picture
// button and the cursor.
constexpr char kFlowline[] = R"(var score
build
display Page
display Shared
display Ball box=80,80,120,120 color=FF0000 text=mill keywords=flour
motion Roll
calc Sum: score := score + ABS(7)
interaction Ask box=20,330,120,400
  mark Owl on=text flow=exit
  map Go on=button
.
)";

// Relies on the titles from kFlowline. The tests use two of its results afterwards: the stored
// window placement of Sum, and the variable motto, whose initial value must still evaluate after a
// compacting save.
constexpr char kEdits[] = R"(restart
window Presentation Window
drag 90 90 190 140
window Properties: Motion Icon
press OK
window
menu Control/Stop
openicon Sum
drag 100 -8 140 60
key End
type  + 1
key KeypadEnter
menu Window/Variables
press New
set Name = motto
set Initial value = "Too long to lie among the other values"
press OK
press Done
edit Ball
tool Text
click 30 224
type Café {motto}
endedit
)";

class WholeCourse : public ClipTest {
protected:
    using Records = std::map<uint16_t, std::pair<RecordType, Bytes>>;

    // The order matters: icons must exist before they are filled or edited, and Shared must hold
    // its objects before it goes into the library. Each test gets its own course, since the
    // framework constructs the fixture anew for every test.
    WholeCourse() {
        play(kFlowline);
        fillDisplay(icon("Page"), namedStyle(kCourseFile, "Heading", 30));
        fillDisplay(icon("Shared"), namedStyle(kCourseFile, "Quote", 14));
        play(kEdits);
        addButtonAndCursor();
        moveIntoLibrary(icon("Shared"), "first/media/parts.c6l");
        // Taken before the first save, so that later comparisons are with the course as it was
        // edited and not with something that has already been through a file.
        look = looks();
        play("save " + path);
    }

    // The dialogs choose files by host path, so both files have to be written before the script
    // that names them is played.
    void addButtonAndCursor() {
        folder.write("face.png", asText(encodeImage(Bitmap({120, 48}))));
        folder.write("pen.cur", asText(CurFile().bytes()));
        play("menu Window/Buttons...\npress Add...\nchoose " + folder.hostPath("face.png") +
             "\npress #14\npress OK\npress OK");
        play("selecticon Go\nmenu Modify/Icon/Response\npress #71\nchoose " + folder.hostPath("pen.cur") +
             "\npress Add\npress OK\npress OK");
    }

    // Fatal assertions return from the function they stand in, so they need a void function and
    // could not be used in the constructor's own body. The library is saved under its name before
    // the constructor saves the course.
    void moveIntoLibrary(IconId display, std::string_view name) {
        const LibraryIndex library = libNewCommand();
        ASSERT_TRUE(editOpPerform(
            {.code = EditOpCode::AddToLibrary, .window = fileRecord(library)->window, .icon = display}));
        ASSERT_EQ(fileSaveAs(fileKey(library), fileRefFromHost(folder.hostPath(name))), Error::None);
        wndBringToFront(window());
    }

    // Keyed by record number, so two results compare equal whatever order the ids are listed in. A
    // difference in type, content or set of numbers makes them unequal. A record that cannot be
    // copied appears with empty bytes.
    static Records records() {
        Records all;
        for (const RecordId id : rmRecordIds(kCourseFile))
            all[id.number()] = {rmRecordType(id), rmCopyRecord(id).valueOr({})};
        return all;
    }

    /// The flowline with its scripts, and how the displays look.
    static std::string looks() {
        std::string text = describe();
        for (const IconId each : iconDescendants(kTop)) {
            if (iconType(each) != IconType::Display) continue;
            const Bitmap picture = lookOf(each);
            const std::string_view pixels(reinterpret_cast<const char*>(picture.pixels().data()),
                                          picture.pixels().size_bytes());
            // A hash keeps the text short, yet a change in the pixels shows. std::hash is only
            // sure to repeat within one run of the program, so these texts must not be stored as
            // expected values.
            text += std::to_string(std::hash<std::string_view>()(pixels)) + '\n';
        }
        return text;
    }

    /// As the other platform would have written the records of the course.
    void writeForeignCopy(const std::string& name) {
        // Works on a copy of the records, so the open course keeps its native bytes. The records
        // are swapped and put under their old numbers, the container is committed and closed, and
        // then the directory is patched in the raw file.
        const FileRef copy = fileRefFromHost(folder.hostPath(name));
        // The container is built from an empty file, which RmOpen::AcceptEmpty lets rmOpenFile
        // take.
        ASSERT_EQ(fsWriteFile(copy, {}), Error::None);
        ASSERT_EQ(rmOpenFile(copy, kClipFile, RmOpen::Writable | RmOpen::AcceptEmpty, FileSignature::Course),
                  Error::None);
        // The loop holds the temporary map by reference, so swapRecord can change the bytes in
        // place.
        for (auto& [number, record] : records()) {
            auto& [type, bytes] = record;
            EXPECT_EQ(swapRecord(type, bytes, SwapDirection::ToForeign), Error::None) << raw(type);
            ASSERT_EQ(rmPutRecord({kClipFile, number}, type, bytes), Error::None);
        }
        ASSERT_EQ(rmCommitFile(kClipFile), Error::None);
        ASSERT_EQ(rmCloseFile(kClipFile), Error::None);

        // Offset of the patched byte within a directory entry. For entry 3 the loop below writes
        // at directory.offset + 3 * kDirectoryEntrySize + 18.
        constexpr size_t kOrderField = 18;
        // Read after the close, so that the commit has already written the directory that is
        // patched here.
        Bytes file = *fsReadFile(copy);
        const StorageFileHeader header =
            *rmReadFileHeader(readAt(file, kHeaderDistance).rest(), 0, file.size());
        for (int entry = 0; entry < int(header.entryCount); ++entry)
            file[header.directory.offset + entry * kDirectoryEntrySize + kOrderField] = 2;
        ASSERT_EQ(fsWriteFile(copy, file), Error::None);
    }

    // The inherited folder exists before this member is initialised, and member initialisers run
    // before the constructor's body, which saves to this path.
    const std::string path = folder.hostPath("first/course.c6p");
    std::string look;
};

TEST_F(WholeCourse, ItComesBackFromSavingCompactingAndDiscardedChanges) {
    play("open " + path);
    // Read after reopening, so this is what the file holds and not what the editors had in memory.
    const Records saved = records();
    play("insert calc Late\nselecticon Page, Ball\nkey Delete");
    // The answer and the file are supplied before the key that asks for them. Answering No drops
    // the inserted and deleted icons, so the records must again equal the saved ones.
    play("answer No\nchoose " + path + "\nkey Ctrl+O");
    EXPECT_TRUE(records() == saved);
    EXPECT_EQ(looks(), look);
    EXPECT_FALSE(fileIsModified(kCourseFile));

    // Counted before a style that nothing uses is added. If there were 5 and the new one made 6,
    // at most 5 may remain after compacting; fewer is also accepted.
    const size_t styles = txtStylesOf(kCourseFile).size();
    txtStyleAlloc(TextStyleKind::Local, kCourseFile);
    const std::string compacted = folder.hostPath("first/small.c6p");
    play("choose " + compacted + "\nmenu File/Save And Compact\nopen " + compacted);
    EXPECT_LE(txtStylesOf(kCourseFile).size(), styles);
    EXPECT_EQ(looks(), look);
    expectSoundReferences();
    EXPECT_EQ(valueOf("eval motto"), "Too long to lie among the other values");
}

TEST_F(WholeCourse, EveryRecordIsReadFromTheOtherByteOrder) {
    std::set<RecordType> types;
    for (const auto& [number, record] : records()) types.insert(record.first);
    using enum RecordType;
    // Guards the test against passing for want of data: if the fixture stopped producing one of
    // these types, its byte swapping would go untested without a word.
    for (const RecordType type :
         {Titles,        LinkTable,   LibraryTable,     VariableValues, VariableBackRefs, FunctionBackRefs,
          FlowlineMarks, OpenWindows, GraphicsSettings, Cursors,        SmallCursors,     TextStyles,
          StyleBackRefs, Buttons,     ButtonInfo,       VariableIndex,  IconWordLists,    IconKeywords,
          Picture,       Bitmap,      LongText}) {
        EXPECT_TRUE(types.contains(type)) << raw(type);
    }
    EXPECT_TRUE(iconPropHas(icon("Sum"), PropertyTag::CalcWindowPlacement));

    writeForeignCopy("first/foreign.c6p");
    play("open " + path);
    // Taken from the reopened native file, so both sides of the comparison have been read from
    // disk. Swapping on writing and again on reading must give back the same bytes.
    const Records native = records();
    play("open " + folder.hostPath("first/foreign.c6p"));
    EXPECT_TRUE(records() == native);
    EXPECT_EQ(looks(), look);
}

TEST_F(WholeCourse, SaveAsRescuesItFromAFullDisk) {
    // The file that Save As creates lies on another disk.
    bool diskIsFull = true;
    // The capture installs the fault source and keeps the previous one, which is put back however
    // the test ends. The flag drops before the result is built, so the creation itself succeeds,
    // as do the changes after it, until the test raises the flag again. The source refers to
    // diskIsFull, which is declared first and so outlives it.
    const ScopeExit restore([previous = setFileFaultSource([&](FileChange change) {
                                 if (change == FileChange::Create) diskIsFull = false;
                                 return FileFault{diskIsFull ? Error::DiskFull : Error::None};
                             })] { setFileFaultSource(previous); });
    // Opens the new file at once, so the checks that follow see what reached the disk.
    const auto rescueAs = [&](const std::string& name) {
        play("choose " + folder.hostPath(name) + "\nmenu File/Save As\nopen " + folder.hostPath(name));
    };

    // Leaves the display's editor open, and returns the list of its selected objects for
    // comparison with the rescued file.
    const auto draw = [&](const std::string& corners) {
        play("edit Page\ntool Rectangle\nwindow Presentation\ndrag " + corners);
        return valueOf("tool Pointer\nmenu Edit/Select All\nobjects");
    };

    // Straight from the editor.
    std::string drawn = draw("300 60 350 90");
    rescueAs("second.c6p");
    EXPECT_EQ(valueOf("edit Page\nobjects"), drawn);

    // After a display with a bitmap, a variable and a save have met the full disk.
    diskIsFull = true;
    drawn = draw("300 160 350 190");
    play("endedit\nvar more\nmenu File/Save\nlastalert\ncontains disk is full");
    rescueAs("third.c6p");
    EXPECT_EQ(valueOf("edit Page\nobjects"), drawn);
    play("eval more");
}

TEST_F(WholeCourse, AnEditThatMeetsAFullDiskIsMadeWholeOrNotAtAll) {
    // The script is captured by value because the returned function runs long after the parameter
    // is gone.
    const auto byMenu = [&](std::string script) { return [this, script] { play(script); }; };
    const auto withLibrary = [&](EditOpCode code, std::string title) {
        return [code, title] {
            // The library and the icon are looked up when the edit runs, not when the case is
            // made, because every round opens the course again.
            const LibraryIndex library = fileFindIndex(libLinkedIcon(icon("Shared")).file());
            editOpPerform({.code = code, .window = libWindowOpen(library), .icon = icon(title)});
        };
    };
    const struct {
        const char* name;
        // Played before the fault counter exists, so its own writes are neither counted nor made
        // to fail.
        std::string preparation;
        std::function<void()> edit;
    } cases[] = {
        {"paste", "selecticon Page, Shared, Ball, Roll, Sum\nmenu Edit/Copy\nhand end", byMenu("key Ctrl+V")},
        {"undo", "selecticon Page, Shared, Sum\nkey Delete", byMenu("key Ctrl+Z")},
        {"display", "edit Ball\nkey Tab\nkey Delete", byMenu("endedit")},
        {"library", "selecticon Page", withLibrary(EditOpCode::AddToLibrary, "Page")},
    };
    for (const auto& [name, preparation, edit] : cases) {
        std::string edited;
        // The first round meets no fault.
        for (int write = 0, writes = 0; write <= writes; ++write) {
            SCOPED_TRACE(testing::Message() << name << ", write " << write);
            play("open " + path + '\n' + preparation);
            const std::string before = looks();
            // Created after the course is open and prepared, so write numbers start with the
            // edit's own first write.
            FileFaults faults(FileChange::Write);
            if (write > 0) faults.failAt(write);
            edit();
            if (write == 0) std::tie(writes, edited) = std::pair(faults.count(), looks());
            // Without a single write there would be no fault round, and the case would prove
            // nothing.
            ASSERT_GT(writes, 0);
            // A half-made edit would match neither text. The sound round passes trivially, as
            // edited has just been taken from it.
            EXPECT_TRUE(looks() == edited || looks() == before) << looks();
            expectSoundReferences();
        }
    }
}

/// Damage of every kind to a copy of the course: each copy opens, or is refused as damaged and left as it
/// was; what opened can be saved under another name.
TEST_F(WholeCourse, ADamagedCopyOpensOrIsRefusedAndNeverChanges) {
    play("close");
    const FileRef original = fileRefFromHost(path);
    const Bytes sound = *fsReadFile(original);
    const StorageFileHeader header =
        *rmReadFileHeader(readAt(sound, kHeaderDistance).rest(), 0, sound.size());
    const FileOffset recordsEnd = header.usedEnd;
    // The fixed seed gives the same random sequence in each run, so a failing round named by the
    // trace can be repeated.
    std::mt19937 random(28);
    // Gives a number from 0 to end - 1, so below(8) lies in 0 to 7. An end of 0 is raised to 1,
    // which avoids a division by zero and gives 0.
    const auto below = [&](FileOffset end) { return FileOffset(random() % std::max<FileOffset>(end, 1)); };
    const auto damaged = [&](int round) {
        Bytes bytes = sound;
        // The 300 rounds divide into 60 for each kind of damage: a cut file, a byte in the header,
        // a byte in the directory, 1 to 8 bytes among the records, and a whole number in a
        // directory entry.
        switch (round % 5) {
        case 0: bytes.resize(below(bytes.size())); break;
        case 1: bytes[below(containerHeaderEnd(0))] = random(); break;
        case 2:
            bytes[header.directory.offset + below(header.entryCount * kDirectoryEntrySize)] = random();
            break;
        case 3:
            for (int count = 1 + below(8); count > 0; --count)
                bytes[containerHeaderEnd(0) + below(recordsEnd - containerHeaderEnd(0))] = random();
            break;
        default: {
            constexpr FileOffset kFields[] = {0, 8, 12, 24};
            const FileOffset at = header.directory.offset + below(header.entryCount) * kDirectoryEntrySize +
                                  kFields[below(std::size(kFields))];
            // Half of the numbers are arbitrary. The others lie at or just past the end of the
            // file: for 5000 bytes, from 5000 to 5063, which a bounds check that is off by a
            // little would let through.
            writeAt(bytes, at).i32(random() % 2 ? int32_t(random()) : int32_t(sound.size() + below(64)));
        }
        }
        return bytes;
    };

    const FileRef copy = fileRefFromHost(folder.hostPath("first/damaged.c6p"));
    const FileRef rescue = fileRefFromHost(folder.hostPath("first/rescued.c6p"));
    int opened = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const Bytes bytes = damaged(round);
        ASSERT_EQ(fsWriteFile(copy, bytes), Error::None);
        // A new recorder for each round, so the first alert it shows belongs to this copy.
        AlertRecorder alerts;
        const bool refused = failed(fileOpenCourse(copy));
        if (refused) {
            ASSERT_FALSE(alerts.shown().empty());
            EXPECT_NE(alerts.shown().front().text.find("damaged"), std::string::npos)
                << alerts.shown().front().text;
        } else {
            ++opened;
            // Saving goes to another name, which later rounds reuse, so the damaged copy is not
            // the target.
            EXPECT_EQ(fileSaveAs(kCourseFile, rescue), Error::None) << alerts.lastText();
        }
        // Closed before the copy is read back, so that anything written on closing would be
        // noticed too.
        closeCourseDiscarding();
        if (refused) {
            EXPECT_TRUE(*fsReadFile(copy) == bytes);
        }
    }
    // If every copy were refused, the saving branch would not have been tested at all.
    EXPECT_GT(opened, 0);
}

TEST_F(WholeCourse, ItsLibraryMovesWithItAfterSaveAs) {
    // The course is closed before its folder is renamed. Comparing looks() then shows whether the
    // display kept in the library is still found and drawn.
    const auto moveAndOpen = [&](const std::string& from, const std::string& to) {
        play("close");
        std::filesystem::rename(folder.hostPath(from), folder.hostPath(to));
        play("open " + folder.hostPath(to + "/course.c6p"));
        EXPECT_EQ(looks(), look) << to;
    };
    std::filesystem::create_directory(folder.hostPath("all"));
    moveAndOpen("first", "all/lesson");
    // The course moves up a folder while its library stays, so from the course's folder the
    // library goes from media/parts.c6l to lesson/media/parts.c6l.
    play("save " + folder.hostPath("all/course.c6p"));
    // The old folder name is gone after this, so the library has to be found at
    // copied/lesson/media/parts.c6l, which a remembered full path would miss.
    moveAndOpen("all", "copied");
}

}  // namespace
}  // namespace loom
