/*
 * Saves courses under new and existing names, reads the stored files back, and checks what is left
 * when a file change in the middle of a save is stopped or fails. The plain tests each look at one
 * way of saving. The parameterised fixture first runs an undisturbed save to count its file
 * changes, then builds the scene again with prepare() for each change and puts the fault there.
 * The rebuilding is needed because a save alters both the files and the open course.
 */
#include <filesystem>

#include "core/files/fs_paths.h"
#include "document_test.h"
#include "platform/base/scope.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/records.h"
#include "support/file_faults.h"
#include "support/test_character_map.h"

namespace loom {
namespace {

using Saving = DocumentTest;

TEST_F(Saving, AnUntitledCourseMovesToItsNameAndLeavesNothingBehind) {
    ASSERT_EQ(courseNew(), Error::None);
    // Taken before the save, because afterwards the current course refers to the new file and the
    // temporary one could no longer be named.
    const FileRef temporary = currentCourse().ref;
    EXPECT_EQ(courseTitle(), "[Untitled]");
    ASSERT_EQ(iconSetKeywords(append("Welcome"), {"a", "b"}), Error::None);

    ASSERT_EQ(fileSaveAs(kCourseFile, folder.ref("lesson.c6p")), Error::None);
    EXPECT_FALSE(fsExists(temporary));
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_EQ(courseTitle(), "lesson");
    EXPECT_EQ(reopened("lesson.c6p"), Titles{"Welcome"});
    // Each keyword ends with a zero byte, and two more zero bytes close the list.
    EXPECT_EQ(iconAuxGet(iconFirstChild(kTop), IconAux::Keywords), (Bytes{'a', 0, 'b', 0, 0, 0}));
    EXPECT_EQ(alerts.take(), Alerts{});
}

TEST_F(Saving, ItsOwnNameIsAPlainSaveButCannotBeCompactedInto) {
    saveNew("own.c6p", "old");
    append("new");
    // Compacting into the open course's own file is refused with an alert, while the same target
    // without the option counts as a plain save.
    EXPECT_EQ(fileSaveAs(kCourseFile, folder.ref("own.c6p"), SaveOption::Compact), Error::SameFile);
    EXPECT_EQ(alerts.take(), Alerts{Alert::SaveFailed});
    EXPECT_EQ(fileSaveAs(kCourseFile, folder.ref("own.c6p")), Error::None);
    EXPECT_EQ(reopened("own.c6p"), (Titles{"old", "new"}));
}

TEST_F(Saving, CompactingLeavesTheHolesBehind) {
    constexpr size_t kHole = 50000;
    saveNew("own.c6p", "old");
    const RecordId uncompressed = *rmNewRecord(kCourseFile, RecordType::Unknown, Bytes(kHole));
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    // The record has to reach the file in one save and be deleted before the next. Only then does
    // own.c6p carry unused space of at least 50000 bytes that the compacted copy can do without.
    rmDeleteRecord(uncompressed);
    ASSERT_EQ(fileSave(kCourseFile), Error::None);

    ASSERT_EQ(fileSaveAs(kCourseFile, folder.ref("small.c6p"), SaveOption::Compact), Error::None);
    EXPECT_LT(folder.read("small.c6p").size() + kHole, folder.read("own.c6p").size());
    EXPECT_EQ(reopened("small.c6p"), Titles{"old"});
}

TEST_F(Saving, TitlesOfTheOtherPlatformAreTranslatedWhenReadAndForGoodByCompacting) {
    TestCharacterMap map;
    saveNew("own.c6p", "Caf\x8E");
    iconSetInTitleList(iconFirstChild(kTop), TitleList::Foreign, true);
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    {
        // The inner scope takes the map away again before the last two checks. Without it 0xE9 can
        // only come from translated bytes in small.c6p, and own.c6p shows its stored 0x8E.
        const ScopedValue<IconCharacterMap*> mapped(iconHosts().characterMap, &map);
        EXPECT_EQ(reopened("own.c6p"), Titles{"Caf\xE9"});
        ASSERT_EQ(fileSaveAs(kCourseFile, folder.ref("small.c6p"), SaveOption::Compact), Error::None);
    }
    EXPECT_EQ(reopened("small.c6p"), Titles{"Caf\xE9"});
    EXPECT_EQ(reopened("own.c6p"), Titles{"Caf\x8E"});
}

/// Save, Save As, and Save And Compact; the last two replace another course.
class InterruptedSave : public DocumentTest,
                        public testing::WithParamInterface<std::pair<const char*, Flags<SaveOption>>> {
protected:
    const char* const target = GetParam().first;
    const Titles older{target}, newer{"own", "new"};

    void prepare() {
        // Order matters: "own" is saved last, so it is the open course that receives the unsaved
        // "new".
        saveNew("other", "other");
        saveNew("own", "own");
        append("new");
    }

    Error save() { return fileSaveAs(kCourseFile, folder.ref(target), GetParam().second); }

    int changesOfOneSave() {
        prepare();
        // With no fault set the object only counts. It is made after prepare(), so the changes of
        // the preparation are left out.
        const FileFaults faults;
        EXPECT_EQ(save(), Error::None);
        return faults.count();
    }
};

TEST_P(InterruptedSave, AStopLeavesTheOldCourseOrTheNew) {
    for (int n = changesOfOneSave(); n > 0; --n) {
        SCOPED_TRACE(n);
        prepare();
        {
            FileFaults faults;
            faults.stopAt(n, true);
            (void)save();
            // Closing happens while the stop is still in force, so it cannot complete what the
            // save left undone.
            courseClose();
        }
        const Titles found = reopened(target);
        EXPECT_TRUE(found == older || found == newer);
        // Only the first title is compared, since "own" may itself be the target and then may
        // already hold "new".
        EXPECT_EQ(reopened("own").at(0), "own");
    }
}

TEST_P(InterruptedSave, AFullDiskIsReportedOnceAndTheSaveCanBeRepeated) {
    int failures = 0;
    for (int n = changesOfOneSave(); n > 0; --n) {
        SCOPED_TRACE(n);
        prepare();
        FileFaults faults;
        faults.failAt(n, Error::DiskFull);
        // A failed change need not fail the save, so both outcomes are accepted as long as the
        // target ends up with the new titles. After a reported failure the second save() must
        // succeed with the fault object still alive.
        if (const Error error = save(); failed(error)) {
            ++failures;
            EXPECT_EQ(error, Error::DiskFull);
            EXPECT_NE(alerts.lastText().find("disk is full"), std::string::npos);
            EXPECT_EQ(alerts.take(), Alerts{Alert::SaveFailed});
            EXPECT_TRUE(fileIsModified(kCourseFile));
            EXPECT_EQ(courseTitle(), "own");
            EXPECT_EQ(save(), Error::None);
        }
        EXPECT_EQ(reopened(target), newer);
    }
    // Guards against a loop in which hardly any fault surfaces and the checks on failure are
    // skipped.
    EXPECT_GT(failures, 4);
}

INSTANTIATE_TEST_SUITE_P(Course, InterruptedSave,
                         testing::Values(InterruptedSave::ParamType{"own", {}},
                                         InterruptedSave::ParamType{"other", {}},
                                         InterruptedSave::ParamType{"other", SaveOption::Compact}));

}  // namespace
}  // namespace loom
