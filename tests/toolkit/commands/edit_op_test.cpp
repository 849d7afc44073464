/*
 * Checks which operation each undo performs and what the undo record holds afterwards. The fixture
 * gives each code in a range a handler that notes the code and succeeds, so a test can compare the
 * sequence of codes, and single tests replace handlers or hooks for their case.
 */
#include "toolkit/commands/edit_op.h"

#include <gtest/gtest.h>

#include "toolkit/commands/host.h"

namespace loom {
namespace {

using enum EditOpCode;
using Codes = std::vector<EditOpCode>;

class EditOps : public testing::Test {
protected:
    EditOps() {
        undoInit();
        // The loop counts through the raw values, so the codes from Cut to RestoreCut have to stay
        // consecutive.
        for (int code = raw(Cut); code <= raw(RestoreCut); ++code) {
            editOpSetHandler(EditOpCode(code), [this](EditOp& op) {
                performed.push_back(op.code);
                return true;
            });
        }
    }
    ~EditOps() override { undoTerm(); }

    static bool perform(EditOpCode code) {
        return editOpPerform({.code = code, .flags = EditOpFlag::WithoutWindow});
    }

    Codes performed;
};

// The first code is performed directly and the others come from two undos. The undo of Paste is a
// Cut, whose own undo is UndoCut. Copy leaves nothing to undo, so both undos do nothing.
TEST_F(EditOps, ASecondUndoRedoes) {
    const Codes histories[] = {
        {Cut, UndoCut, Cut},
        {Clear, UndoClear, Clear},
        {Paste, Cut, UndoCut},
        {Insert, Clear, UndoClear},
        {Group, Ungroup, Group},
        {LibraryUpdates, UndoLibraryUpdates, LibraryUpdates},
        {SetColor, SetColor, SetColor},
        {Copy},
    };
    for (const Codes& history : histories) {
        performed.clear();
        perform(history.front());
        undoPerform();
        undoPerform();
        EXPECT_EQ(performed, history);
    }
}

TEST_F(EditOps, UndoGetsWhatTheHandlerLeftAndPutsTheMarksBack) {
    std::string title = "old";
    FlowlineMarks marks{};
    editOpHooks().saveMarks = [&] { return marks; };
    editOpHooks().restoreMarks = [&](const FlowlineMarks& saved) { marks = saved; };
    editOpSetHandler(Rename, [&](EditOp& op) {
        // The swap leaves the old title in the operation for the record, and undoing runs this
        // same handler to swap it back.
        std::swap(title, op.text);
        marks[0].position += 5;
        return true;
    });
    editOpPerform({.code = Rename, .text = "new"});
    // SelectAll must not replace the record of the renaming.
    perform(SelectAll);
    undoPerform();
    // The handler adds 5 during the undo too, so 0 shows that the saved marks are restored after
    // it.
    EXPECT_EQ(std::pair(title, +marks[0].position), std::pair(std::string("old"), 0));
    undoPerform();
    EXPECT_EQ(std::pair(title, +marks[0].position), std::pair(std::string("new"), 5));
}

TEST_F(EditOps, AFailedOrAbandonedOperationLeavesNothingToUndo) {
    editOpSetHandler(Paste, [](EditOp&) { return false; });
    editOpSetHandler(Clear, [](EditOp&) { return undoClear(), true; });
    for (const EditOpCode code : {Paste, Clear}) {
        // Records something first, to show that the next operation also drops an earlier record.
        perform(Group);
        perform(code);
        EXPECT_FALSE(undoAvailable());
    }
}

TEST_F(EditOps, UngroupRemovesOnlyAnEmptyMap) {
    editOpHooks().cannotUngroup = [](const EditOp&) { return true; };
    perform(Insert);
    EXPECT_FALSE(perform(Ungroup));
    EXPECT_EQ(undoRecord().code, Insert);
    editOpHooks().ungroupsEmptyMap = [](const EditOp&) { return true; };
    EXPECT_TRUE(perform(Ungroup));
    // The refused Ungroup reached no handler, and for an empty map a Clear was performed in its
    // place.
    EXPECT_EQ(performed, (Codes{Insert, Clear}));
}

}  // namespace
}  // namespace loom
