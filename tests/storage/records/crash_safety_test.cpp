/*
 * Checks that a save that is broken off leaves either the old contents or the new on disk. The
 * parametrised tests count the file changes of one save, then repeat it once for each of them,
 * with FileFaults stopping or failing that change. prepare() rebuilds the same starting files each
 * time, and version(n) gives the same bytes for the same n, so the results can be compared. The
 * Commit tests look at the order of flushes, at leftovers past the end and at a child process that
 * is killed.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/scope.h"
#include "record_test.h"
#include "support/file_faults.h"

namespace loom {
namespace {

/// From one version to the next, records stay, change in place, grow, shrink, come and go.
RecordContents version(uint32_t n) {
    // From version 0 to 1, record 2 changes in place, record 3 grows from 100 to 500 bytes, record
    // 4 from 4000 to 4001, and record 10 with 900 bytes gives way to record 11 with 700. Records 1
    // and 5 stay.
    return {{1, noiseBytes(300, 0)},
            {2, noiseBytes(500, n)},
            {3, noiseBytes(100 + n % 5 * 400, n + 1)},
            {4, Bytes(4000 + n % 3, uint8_t(n))},
            {5, {}},
            {10 + n % 4, noiseBytes(900 - n % 4 * 200, n + 2)}};
}

struct Saving {
    const char* name;
    const char* target;
    Compaction compaction = Compaction::None;
    Flags<RmOpen> flags = RmOpen::Writable | RmOpen::WriteThrough;

    bool isCopy() const { return std::string_view(target) != "own"; }
};

class CrashSafety : public RecordTest, public testing::WithParamInterface<Saving> {
protected:
    const RecordContents older = version(0), newer = version(1), other = version(7);

    /// The file has holes, and the edits will leave some more.
    void prepare() {
        // The run before may have left a file open and "fresh" on the disk, and both would spoil
        // this one.
        rmCloseAll();
        std::filesystem::remove(folder.hostPath("fresh"));
        create("taken", other);
        // Going from version 3 to 0 shrinks record 3 from 1300 bytes to 100 and removes record 13,
        // which makes the holes.
        create("own", version(3));
        ASSERT_EQ(open("own", GetParam().flags), Error::None);
        ASSERT_EQ(become(older), Error::None);
        ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    }

    Error editAndSave() {
        // The detour by version 4 takes and frees space that no committed state uses.
        Error error = become(version(4));
        if (!failed(error)) error = become(newer);
        if (failed(error)) return error;
        if (!GetParam().isCopy()) return rmCommitFile(kCourseFile, GetParam().compaction);
        return rmCopyFileTo(kCourseFile, folder.ref(GetParam().target), AfterCopy::ContinueOnTarget);
    }

    int changesOfOneSave() {
        prepare();
        // Installed only after prepare(), so that the changes made there are not counted.
        const FileFaults faults;
        EXPECT_EQ(editAndSave(), Error::None);
        EXPECT_EQ(onDisk(GetParam().target), newer);
        // If nothing were counted, the loops over the changes would not run and their tests would
        // pass without testing.
        EXPECT_GT(faults.count(), 3);
        return faults.count();
    }

    void expectOldOrNew() {
        const std::string_view target = GetParam().target;
        if (GetParam().isCopy()) {
            // Saving elsewhere must not commit the edits to the source, which still shows its last
            // commit.
            EXPECT_EQ(onDisk("own"), older);
        }
        // A stop before the new file has its name leaves nothing there, and that is the old state.
        if (target == "fresh" && !folder.has(target)) return;
        const std::optional<RecordContents> found = onDisk(target);
        EXPECT_TRUE(found == newer || found == (target == "own" ? older : other));
    }
};

TEST_P(CrashSafety, AStopAtAnyChangeLeavesTheOldStateOrTheNew) {
    for (int n = changesOfOneSave(); n > 0; --n) {
        for (const bool torn : {false, true}) {
            SCOPED_TRACE(testing::Message() << "change " << n << ", torn " << torn);
            prepare();
            FileFaults faults;
            faults.stopAt(n, torn);
            (void)editAndSave();
            expectOldOrNew();
            // Closing can change the file as well, so the state is checked on both sides of it.
            rmCloseAll();
            expectOldOrNew();
        }
    }
}

TEST_P(CrashSafety, AFullDiskAtAnyChangeIsReportedAndTheSaveCanBeRepeated) {
    for (int n = changesOfOneSave(); n > 0; --n) {
        SCOPED_TRACE(n);
        prepare();
        FileFaults faults;
        faults.failAt(n, Error::DiskFull);
        const Error error = editAndSave();
        expectOldOrNew();
        // Only tidying up the file that Save As leaves behind may fail without a word.
        if (failed(error) || !GetParam().isCopy()) {
            EXPECT_EQ(error, Error::DiskFull);
            // The fault strikes once, so the same save must now succeed without the file being
            // opened again.
            EXPECT_EQ(editAndSave(), Error::None);
        }
        rmCloseAll();
        EXPECT_EQ(onDisk(GetParam().target), newer);
        // "own" and "taken" are there in each run; "fresh" is the third when it is the target.
        const auto files = std::distance(std::filesystem::directory_iterator(folder.hostPath()), {});
        EXPECT_EQ(files, folder.has("fresh") ? 3 : 2) << "a temporary file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, CrashSafety,
    testing::Values(Saving{"Save", "own"},
                    Saving{"SaveFromMemory", "own", Compaction::None, RmOpen::Writable},
                    Saving{"CompactNewPart", "own", Compaction::NewPart},
                    Saving{"CompactWholeFile", "own", Compaction::WholeFile}, Saving{"SaveAs", "fresh"},
                    Saving{"SaveAsOverAnother", "taken", Compaction::None, RmOpen::Writable}),
    [](const auto& info) { return info.param.name; });

using Commit = RecordTest;

TEST_F(Commit, TheHeaderIsWrittenBetweenTwoFlushes) {
    create("own", version(0));
    ASSERT_EQ(open("own"), Error::None);
    ASSERT_EQ(become(version(1)), Error::None);

    std::vector<std::optional<RecordContents>> atFlushes;
    const FileFaultSource previous = setFileFaultSource([&](FileChange change) {
        // This reads the disk at the moment of the flush. At the first one the header still names
        // the old records, at the second it names the new ones.
        if (change == FileChange::Flush) atFlushes.push_back(onDisk("own"));
        return FileFault{};
    });
    // The callback refers to atFlushes, so it must be taken out before that vector is destroyed;
    // being declared later, this guard goes first.
    const ScopeExit restore([&] { setFileFaultSource(previous); });
    EXPECT_EQ(rmCommitFile(kCourseFile), Error::None);
    EXPECT_EQ(atFlushes, (decltype(atFlushes){version(0), version(1)}));
}

TEST_F(Commit, EditsAfterAFailedFlushSpareWhatTheNewHeaderNames) {
    create("own", version(0));
    ASSERT_EQ(open("own"), Error::None);
    ASSERT_EQ(become(version(1)), Error::None);
    FileFaults faults(FileChange::Flush);
    // The second flush comes after the header is written. The commit reports an error, yet the
    // disk already shows version 1, so later edits must spare its records.
    faults.failAt(2);
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::DiskFull);

    ASSERT_EQ(become(version(2)), Error::None);
    rmCloseAll();
    EXPECT_EQ(onDisk("own"), version(1));
}

TEST_F(Commit, AFileThatVanishedIsWrittenAnew) {
    create("own", version(0));
    ASSERT_EQ(open("own"), Error::None);
    std::filesystem::remove(folder.hostPath("own"));
    EXPECT_EQ(rmCommitFile(kCourseFile), Error::None);
    EXPECT_EQ(onDisk("own"), version(0));
}

// A process killed while it wrote records leaves them past the committed end; the next close cuts them
// away, also without a commit, and opening without the right to write changes nothing.
TEST_F(Commit, ClosingCutsWhatAKilledWriteLeftPastTheCommittedEnd) {
    create("own", version(0));
    const std::string committed = folder.read("own");
    const std::string leftOver = committed + std::string(20000, 'x');
    folder.write("own", leftOver);
    ASSERT_EQ(open("own", {}), Error::None);
    ASSERT_EQ(rmCloseFile(kCourseFile), Error::None);
    EXPECT_EQ(folder.read("own").size(), leftOver.size());

    ASSERT_EQ(open("own"), Error::None);
    EXPECT_EQ(contentsOf(kCourseFile).valueOr({}), version(0));
    ASSERT_EQ(rmCloseFile(kCourseFile), Error::None);
    EXPECT_EQ(folder.read("own"), committed);
}

TEST_F(Commit, AKilledProcessLeavesItsLastSaveOrTheOneInProgress) {
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        create("own", version(0));
        int saves[2];
        ASSERT_EQ(pipe(saves), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saves[0]);
            // The child leaves through _exit, so that the fixture's destructors and the test
            // framework do not run a second time in it.
            if (failed(open("own"))) _exit(1);
            for (uint32_t n = 1;; ++n) {
                // n % 3 goes through the values 0, 1 and 2, so each round of three saves uses each
                // of these compaction modes.
                if (failed(become(version(n))) || failed(rmCommitFile(kCourseFile, Compaction(n % 3))))
                    _exit(1);
                // The number is sent only after its commit has returned, so the parent never hears
                // of an unfinished save.
                if (write(saves[1], &n, sizeof n) < 0) _exit(1);
            }
        }
        // While the parent held this end open, the loop that empties the pipe would wait for ever.
        close(saves[1]);
        uint32_t saved = 0;
        // Waits for the first finished save, so that the kill does not come before there is one.
        EXPECT_GT(read(saves[0], &saved, sizeof saved), 0);
        // The delay grows from 0 to 4930 microseconds over the rounds, so that the kill hits
        // different moments of a save.
        usleep(round * 170);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        // Empties the pipe and keeps the last number. At the end read returns 0 and leaves saved
        // alone.
        while (read(saves[0], &saved, sizeof saved) > 0) {
        }
        close(saves[0]);

        ASSERT_EQ(open("own"), Error::None);
        const RecordContents found = contentsOf(kCourseFile).valueOr({});
        // The save after the last one reported may have reached the disk before the child could
        // tell.
        EXPECT_TRUE(found == version(saved) || found == version(saved + 1)) << "after save " << saved;
        rmCloseAll();
    }
}

}  // namespace
}  // namespace loom
