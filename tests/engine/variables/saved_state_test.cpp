/*
 * Checks that a session's values survive a save, a commit to the state file and a restore in a
 * restarted session, and that bad input is refused. The records lie in slots of the state file,
 * while the descriptors that a save returns are held by the test and handed back to restore. The
 * file has to be open for a save to succeed.
 */
#include "core/files/fs_file.h"
#include "engine/state/state_file.h"
#include "engine/state/state_slots.h"
#include "engine/variables/icon_values.h"
#include "engine/variables/run_test.h"
#include "lang/values/lists.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"

namespace loom {
namespace {

class SavedState : public RunTest {
protected:
    // The list in a is reachable by four ways: from a, twice from b and from array entry 2500. A
    // restore that copied it for each holder would print the same text but lose the sharing.
    void fillVariables() {
        session.run(R"(a := [#colour: #teal, #at: Point(1, 2)]
                       b := [a, a, "a text too long for its record", 2.5]
                       ArraySet(2500, [#lonely, a])
                       TotalWrong := 3)");
        exEntryTextSet(session.icon, "typed");
        exArraySet(session.icon, 12);
        exVarSetUser({}, exVarDefineRuntime({}, "Level"), 40);
        track("c");
    }

    FileRef file() const { return session.course.folder().ref("course.rec"); }

    AlertRecorder alerts;
};

TEST_F(SavedState, ComesBackInAnotherSessionWithListsStillShared) {
    ASSERT_EQ(exStateFileOpen(file()), Error::None);
    // This save comes before any variable is filled, so the later one has to take the place of
    // older records.
    ASSERT_TRUE(session.save());
    fillVariables();
    session.run("L := Array(\"the same long text\", 32767)\nL[32767] := #last");
    const std::string before = session.eval("[a, b, ArrayGet(2500), TotalWrong]");
    const VariablesSession::Descriptors saved = *session.save();
    EXPECT_EQ(session.eval("[a, b, ArrayGet(2500), TotalWrong]"), before);
    ASSERT_EQ(exStateFileCommit(), Error::None);

    session.restart();
    // The symbol table is rebuilt and given a new first name, so that names such as #colour cannot
    // count on the numbers they had when saved.
    symdictShutdown();
    symdictStartup();
    symIntern("shifted");
    ASSERT_EQ(exStateFileOpen(file()), Error::None);
    ASSERT_EQ(session.restore(saved), Error::None);

    EXPECT_EQ(session.eval("[a, b, ArrayGet(2500), TotalWrong]"), before);
    EXPECT_EQ(session.eval("L[32766] ^ L[32767]"), "the same long text#last");
    // The 9 is written through a and read through b[2] and through entry 2500, which gives "99"
    // only if all three still hold one list.
    EXPECT_EQ(session.run("a[#colour] := 9\nx := ArrayGet(2500)\nx := b[2][#colour] ^ x[2][#colour]"), "99");
    EXPECT_EQ(exEntryTextGet(session.icon), "typed");
    EXPECT_EQ(exArrayGet(session.icon)->integer(), 12);
    EXPECT_EQ(exVarGetUser({}, exVarFindByName({}, "LEVEL")).integer(), 40);
    EXPECT_EQ(changesAfter("c := 1"), Changes{"1"});
}

TEST_F(SavedState, NeitherSavingNorRestartingLeavesRecordsBehind) {
    fillVariables();
    ASSERT_EQ(session.restore(*session.save()), Error::None);
    // The baseline is taken after one save and restore; a second save of the same values must
    // replace records, not add to them.
    const size_t records = rmRecordCount(kStateFile);
    ASSERT_TRUE(session.save());
    EXPECT_EQ(rmRecordCount(kStateFile), records);
    session.restart();
    EXPECT_EQ(rmRecordCount(kStateFile), 0u);
    EXPECT_EQ(valueLiveObjects(), 0u);
}

TEST_F(SavedState, AFailedSaveLeavesTheValuesAlone) {
    fillVariables();
    const std::string before = session.eval("b");
    exStateFileClose();
    ByteWriter descriptor;
    EXPECT_NE(exModVariables().save(descriptor), Error::None);
    EXPECT_EQ(session.eval("b"), before);
}

TEST_F(SavedState, AnyDamagedByteIsRefusedOrHarmless) {
    fillVariables();
    const VariablesSession::Descriptors saved = *session.save();
    int refused = 0;
    for (const RecordId record : rmRecordIds(kStateFile)) {
        const auto slot = StateSlot(record.number());
        const Bytes sound = *exSlotGet(slot);
        for (size_t at = 0; at < sound.size(); ++at) {
            Bytes damaged = sound;
            // Even offsets flip the lowest bit and odd ones the highest: 0x05 becomes 0x04 at
            // offset 0 and 0x85 at offset 1.
            damaged[at] ^= at % 2 ? 0x80 : 0x01;
            ASSERT_EQ(exSlotPut(slot, damaged), Error::None);
            const Error error = session.restore(saved);
            ASSERT_TRUE(error == Error::None || error == kUnusableState);
            refused += failed(error);
            // Damage may go unnoticed, as in a changed letter of a text; the values are then read,
            // to show that they can still be used.
            if (!failed(error)) session.eval("a ^ b");
        }
        // Puts the record right before the next one is damaged, so that one byte at a time is
        // wrong.
        ASSERT_EQ(exSlotPut(slot, sound), Error::None);
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(session.restore(saved), Error::None);
}

TEST_F(SavedState, OnlyAFileWithUnreadableContentsIsReplaced) {
    ASSERT_EQ(fsWriteFile(file(), asBytes("not a state file")), Error::None);
    ASSERT_EQ(exStateFileOpen(file()), Error::None);
    ASSERT_EQ(exSlotPut(StateSlot::Descriptors, {1, 2}), Error::None);
    ASSERT_EQ(exStateFileCommit(), Error::None);
    exStateFileClose();

    // A file that another handle keeps from being opened must give an error, not be replaced as
    // the unreadable one was. The handle is released at the end of each turn, and the contents are
    // checked below.
    for (const FileAccess access : {FileAccess::Read, FileAccess::ReadWrite}) {
        const Result<FsFile> inUse = fsOpen(file(), access);
        EXPECT_NE(exStateFileOpen(file()), Error::None);
    }
    EXPECT_EQ(exSlotGet(StateSlot::Descriptors).error(), Error::MissingRecord);
    ASSERT_EQ(exStateFileOpen(file()), Error::None);
    EXPECT_EQ(*exSlotGet(StateSlot::Descriptors), (Bytes{1, 2}));
}

TEST_F(SavedState, TheFilesNameFitsAPath) {
    // The folder takes 3 + 36 = 39 characters, a separator 1 and the name 215 + 4 = 219. That
    // makes 259, which with the closing null fills the 260 of a classic Windows path.
    const FileRef folder = fileRefFromFolder("C:\\" + std::string(36, 'f'));
    EXPECT_EQ(fileRefGetName(*exStateFileName(folder, "Lesson.c6p")), "Lesson.rec");
    EXPECT_EQ(fileRefGetName(*exStateFileName(folder, std::string(300, 'n'))),
              std::string(215, 'n') + ".rec");
    EXPECT_EQ(exStateFileName(folder, "").error(), Error::BadFileName);
}

}  // namespace
}  // namespace loom
