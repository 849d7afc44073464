/*
 * Drives the record store through its rm calls and compares what it holds in memory with what is
 * in the file. A put or delete shows at once in the open file's contents, reaches the disk at a
 * commit and is lost by a close without one. The later tests turn to the cache, whose records
 * leave oldest first unless a lock holds them, then to compression and numbering. The cache limit
 * and the memory budget are set without naming a file, so a test that changes them reaches beyond
 * its own records.
 */
#include "record_test.h"
#include "storage/records/record_cache.h"
#include "support/file_faults.h"

namespace loom {
namespace {

using Records = RecordTest;

TEST_F(Records, RandomChangesMatchAModelAcrossCommitsAndReopenings) {
    for (const Flags<RmOpen> flags : {kEditing, RmOpen::Writable | RmOpen::AcceptEmpty}) {
        // The seed is 0 or 1, so a failing step comes back at the same place in the next run.
        std::mt19937 random(flags.has(RmOpen::WriteThrough));
        RecordContents current, committed;
        create("own", {});
        ASSERT_EQ(open("own", flags), Error::None);
        // Far below the 20 numbers in use, so records keep leaving the cache between steps.
        rmSetCacheLimit(2);
        for (int step = 0; step < 1500; ++step) {
            const uint16_t number = 1 + random() % 20;
            // From 0 to 350 bytes in steps of 50; about one put in eight stores an empty record.
            const size_t size = random() % 8 * 50;
            // Of 40 draws, about 1 closes without a commit, 2 commit, 7 delete and 30 put.
            const int action = random() % 40;
            if (action == 0) {
                rmCloseAll();
                ASSERT_EQ(open("own", flags), Error::None);
                current = committed;
            } else if (action < 3) {
                ASSERT_EQ(rmCommitFile(kCourseFile, Compaction(random() % 3)), Error::None);
                committed = current;
            } else if (action < 10) {
                // The number drawn may have no record; the model's erase then does nothing, and
                // the file's contents must not change either.
                rmDeleteRecord(id(number));
                current.erase(number);
            } else {
                current[number] = action % 2 ? noiseBytes(size, step) : Bytes(size, uint8_t(step));
                ASSERT_EQ(rmPutRecord(id(number), RecordType::RawData, current[number]), Error::None);
            }
            if (step % 10 != 0) continue;
            ASSERT_EQ(contentsOf(kCourseFile).valueOr({}), current) << step;
            // Compared with the last commit, not the current model: pending changes must not show
            // on the disk.
            ASSERT_EQ(onDisk("own"), committed) << step;
        }
        rmCloseAll();
    }
}

TEST_F(Records, RepeatedSavesReuseTheirSpace) {
    ASSERT_EQ(open("own"), Error::None);
    for (uint32_t n = 0; n < 30; ++n) {
        ASSERT_EQ(become({{1, noiseBytes(10000, n)}}), Error::None);
        ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    }
    // The 30 saves put 300000 bytes of noise in all; the bound has room for little more than three
    // copies, so a file that only grew would fail.
    EXPECT_LT(bytesOf("own").size(), 35000u);
}

TEST_F(Records, ClosingWithoutACommitLeavesTheBytesAsTheyWere) {
    create("own", {{1, noiseBytes(100, 1)}});
    const Bytes before = bytesOf("own");
    ASSERT_EQ(open("own"), Error::None);
    ASSERT_EQ(become({{1, noiseBytes(100, 2)}, {2, noiseBytes(5000, 3)}}), Error::None);
    rmCloseAll();
    EXPECT_EQ(bytesOf("own"), before);
}

TEST_F(Records, AFailedOpenNeitherEmptiesNorLeavesAFile) {
    const RecordContents contents{{1, {1, 2, 3}}};
    create("own", contents);
    // Held open as the state file, the file must refuse a second opening as the course and keep
    // its records.
    ASSERT_EQ(rmOpenFile(folder.ref("own"), kStateFile, {}, FileSignature::Course), Error::None);
    EXPECT_EQ(open("own"), Error::SharingViolation);
    EXPECT_EQ(onDisk("own"), contents);

    // Without AcceptEmpty a missing file counts as damaged, and the attempt must not create it.
    EXPECT_EQ(open("missing", RmOpen::Writable), Error::DamagedFile);
    EXPECT_FALSE(folder.has("missing"));
}

TEST_F(Records, ACommitOverWhatAnotherProgramWroteIntoTheFileIsRefused) {
    create("theirs", {{1, noiseBytes(300, 9)}});
    create("own", {{1, noiseBytes(5000, 1)}, {2, noiseBytes(4000, 2)}});
    const std::string own = folder.read("own");
    // Written over in place, or cut, while it was open here.
    for (const std::string& written : {folder.read("theirs"), own.substr(0, 1000)}) {
        ASSERT_EQ(open("own"), Error::None);
        // Shows that the file was whole when opened, so the refusal below comes from what is
        // written next.
        ASSERT_EQ(rmCopyRecord(id(1)).valueOr({}), noiseBytes(5000, 1));
        folder.write("own", written);
        ASSERT_EQ(rmPutRecord(id(3), RecordType::RawData, noiseBytes(100, 3)), Error::None);
        EXPECT_EQ(rmCommitFile(kCourseFile), Error::SharingViolation);
        rmCloseAll();
        folder.write("own", own);
    }
    ASSERT_EQ(open("own"), Error::None);
    ASSERT_EQ(rmPutRecord(id(3), RecordType::RawData, noiseBytes(100, 3)), Error::None);
    EXPECT_EQ(rmCommitFile(kCourseFile), Error::None);
    // A second commit straight after the first: the store must not take its own writing for
    // another program's.
    ASSERT_EQ(rmPutRecord(id(4), RecordType::RawData, noiseBytes(100, 4)), Error::None);
    EXPECT_EQ(rmCommitFile(kCourseFile), Error::None);
}

// The records that lay beyond the cut of a file that another program cut short are gone: a copy of the file
// fails as a short read, and nothing written since fills the gap with zeros that a copy would take for them.
// Before, a put wrote its record past the cut, and the copy then answered success with records of zeros.
TEST_F(Records, ACopyOfAFileThatAnotherProgramCutShortFails) {
    create("own", {{1, noiseBytes(5000, 1)}, {2, noiseBytes(4000, 2)}});
    const std::string own = folder.read("own");
    ASSERT_EQ(open("own"), Error::None);
    folder.write("own", own.substr(0, 1000));
    ASSERT_EQ(rmPutRecord(id(3), RecordType::RawData, noiseBytes(100, 3)), Error::None);
    EXPECT_EQ(folder.read("own").size(), 1000u) << "no gap of zeros";
    EXPECT_EQ(rmCopyFileTo(kCourseFile, folder.ref("copy"), AfterCopy::ContinueOnTarget), Error::ReadFailed);
    EXPECT_FALSE(folder.has("copy"));
    EXPECT_EQ(rmCommitFile(kCourseFile), Error::SharingViolation);
    EXPECT_EQ(rmCopyRecord(id(3)).valueOr({}), noiseBytes(100, 3)) << "what was put is kept";
    rmCloseAll();
}

TEST_F(Records, ClosingLeavesAFileThatAnotherProgramWroteAsItWrote) {
    create("own", {{1, noiseBytes(5000, 1)}});
    const Bytes theirs = noiseBytes(20000, 7);
    ASSERT_EQ(open("own"), Error::None);
    // Leaves a change pending, so the close has something that it could wrongly write over the
    // other program's bytes.
    ASSERT_EQ(rmPutRecord(id(2), RecordType::RawData, noiseBytes(100, 2)), Error::None);
    folder.write("own", std::string(theirs.begin(), theirs.end()));
    EXPECT_EQ(rmCommitFile(kCourseFile), Error::SharingViolation);
    rmCloseAll();
    EXPECT_EQ(folder.read("own"), std::string(theirs.begin(), theirs.end()));
}

TEST_F(Records, ChangesOutliveACopyAndAFailedCopy) {
    const RecordContents contents{{1, noiseBytes(100, 1)}};
    create("own", {});
    ASSERT_EQ(open("own", RmOpen::Writable), Error::None);
    ASSERT_EQ(become(contents), Error::None);
    ASSERT_EQ(rmCopyFileTo(kCourseFile, folder.ref("copy"), AfterCopy::StayOnSource), Error::None);
    // Made after the first copy, so rename 1 falls in the second. The faults are still in place at
    // the commit below, but only that one rename fails.
    FileFaults faults(FileChange::Rename);
    faults.failAt(1);
    // The course moves to the target only when the copy succeeds; the commit below still goes to
    // the source.
    ASSERT_EQ(rmCopyFileTo(kCourseFile, folder.ref("second"), AfterCopy::ContinueOnTarget), Error::DiskFull);

    rmPurgeAll();
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    EXPECT_EQ(onDisk("own"), contents);
    EXPECT_EQ(onDisk("copy"), contents);
}

TEST_F(Records, AHeldRecordStaysUntilItsLastLockGoes) {
    create("own", {{1, {1}}});
    ASSERT_EQ(open("own"), Error::None);
    std::vector<RecordLock> locks;
    // A lock count kept in eight bits would be back at 0 after 256 locks, and the purge would drop
    // a held record.
    for (int i = 0; i < 256; ++i) locks.push_back(*rmGetRecord(id(1)));
    EXPECT_EQ(rmPurgeAll(), 0u);
    locks.resize(1);
    EXPECT_EQ(rmPurgeAll(), 0u);
    locks.clear();
    EXPECT_EQ(rmPurgeAll(), 1u);
    EXPECT_EQ(rmTotalRecordBytes(), 0u);
}

TEST_F(Records, APeekedRecordWaitsAsAReleasedOneWould) {
    constexpr int kUsualLimit = 500;
    create("own", {{1, {1}}, {2, {2}}, {3, {3}}});
    ASSERT_EQ(open("own"), Error::None);
    rmSetCacheLimit(1);
    (void)rmGetRecord(id(2));
    EXPECT_EQ(copyOf(rmPeekRecord(id(1))), Bytes{1});
    // Record 2 was read before 1, so it would leave first when 3 is read if a peek did not renew
    // its turn.
    EXPECT_EQ(copyOf(rmPeekRecord(id(2))), Bytes{2});
    (void)rmGetRecord(id(3));

    // Peeking at 2 made 1 the oldest.
    EXPECT_FALSE(rmRecordIsCached(id(1)));
    EXPECT_TRUE(rmRecordIsCached(id(2)));
    // Records 2 and 3 are left: two stay cached although the limit is 1.
    EXPECT_EQ(rmPurgeAll(), 2u);
    EXPECT_TRUE(rmPeekRecord(id(4)).empty());
    rmSetCacheLimit(kUsualLimit);
}

TEST_F(Records, TheOldestRecordsLeaveWhenTheBudgetIsSpent) {
    RecordContents contents;
    for (uint16_t number = 1; number <= 20; ++number) contents[number] = noiseBytes(1000, number);
    create("own", contents);
    ASSERT_EQ(open("own"), Error::None);
    // The call takes a difference, so this brings the budget to 5000 whatever it was, a quarter of
    // the 20000 bytes read below.
    memAdjustBudget(5000 - memBudget());
    for (const auto& [number, bytes] : contents) EXPECT_EQ(rmGetRecord(id(number))->bytes(), bytes);

    // The budget and one record of 1000 over it.
    EXPECT_LE(rmTotalRecordBytes(), 6000u);
    EXPECT_FALSE(rmRecordIsCached(id(1)));
    EXPECT_TRUE(rmRecordIsCached(id(19)));
    // One read for each record; the closing return keeps a count such as 200 from matching.
    EXPECT_NE(rmStatsReport().find("rmGetReads              := 20\r"), std::string::npos);
    memInitBudget();
}

TEST_F(Records, ALargeRecordIsStoredCompressedAsItWasLastPut) {
    // Large enough to be compressed away from its put; the half that repeats compresses.
    const auto large = [](uint32_t seed) {
        constexpr size_t kSize = 3 << 20;
        Bytes bytes = noiseBytes(kSize / 2, seed);
        bytes.resize(kSize, uint8_t(seed));
        return bytes;
    };
    create("own", {});
    ASSERT_EQ(open("own"), Error::None);
    ASSERT_EQ(rmPutRecord(id(1), RecordType::RawData, large(1)), Error::None);
    ASSERT_EQ(rmPutRecord(id(2), RecordType::RawData, large(2)), Error::None);
    ASSERT_EQ(rmPutRecord(id(3), RecordType::RawData, large(3)), Error::None);
    // Follows the first put of record 2 closely: the bytes of seed 2 must not replace these, even
    // if their compression ends later.
    ASSERT_EQ(rmPutRecord(id(2), RecordType::RawData, large(4)), Error::None);
    {
        const RecordLock lock = *rmGetRecord(id(3));
        lock.bytes()[0] ^= 1;
        ASSERT_EQ(lock.store(), Error::None);
    }
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);

    Bytes changed = large(3);
    changed[0] ^= 1;
    EXPECT_EQ(onDisk("own"), (RecordContents{{1, large(1)}, {2, large(4)}, {3, changed}}));
    // A record packs to about 1.5 MiB, so three take about 4.5. With even one stored raw the sum
    // would be 1.5 + 1.5 + 3 = 6 MiB, and the check would fail.
    EXPECT_LT(bytesOf("own").size(), size_t{6} << 20);
}

TEST_F(Records, NewRecordsTakeTheFirstGap) {
    ASSERT_EQ(rmOpenMemoryStore(kCourseFile, FileSignature::Course), Error::None);
    ASSERT_EQ(become({{2, {}}, {3, {}}, {5, {}}, {65535, {}}}), Error::None);
    // Number 1 is free too but is passed over: counting on from 2, the first gap is 4, and after
    // that, with 5 in use, 6.
    EXPECT_EQ(rmNewRecord(kCourseFile, RecordType::RawData)->number(), 4);
    EXPECT_EQ(rmNewRecord(kCourseFile, RecordType::RawData)->number(), 6);
    // The search goes upwards from the number given without wrapping round, and 65535 is the
    // highest a 16-bit number can hold.
    EXPECT_EQ(rmFindFreeRecord(id(65535)).error(), Error::TooManyRecords);
}

}  // namespace
}  // namespace loom
