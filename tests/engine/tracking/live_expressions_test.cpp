/*
 * Checks when a tracked expression announces a new value. Expressions are tracked on icons, script
 * is run through changesAfter, and the values that reach the change handler are compared with a
 * list, where an empty list means silence. Variables keep their values between the calls within a
 * test, so the expected values depend on their order. The last tests cover dependency lists and
 * the task behind expressions on time.
 */
#include "core/input/key_codes.h"
#include "core/time/timer_tasks.h"
#include "engine/state/runtime_tasks.h"
#include "engine/variables/run_test.h"
#include "lang/functions/binding.h"
#include "lang/variables/system_variable_access.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

using LiveExpressions = RunTest;

TEST_F(LiveExpressions, HandlersHearOfChangedValuesOnly) {
    // A constant has nothing to wait for, so it is not tracked.
    EXPECT_FALSE(track("1 + 2"));
    const IconId sum = track("a + b");
    // Adding the same expression again succeeds but makes no second entry: the sum is still
    // announced once per change.
    EXPECT_TRUE(exTrackAddFromProperty(TriggerKind::Motion, sum, kTag));
    track("c > 5", LiveFlag::Condition);
    track("L");

    // Nine rounds raise a from 0 to 9, yet only the final sum is heard, not the values in between.
    EXPECT_EQ(changesAfter("repeat with i := 1 to 9\na := a + 1\nend repeat"), Changes{"9"});
    // 9 + 0 and 8 + 1 give the same sum, so there is nothing to announce.
    EXPECT_EQ(changesAfter("a := 8\nb := 1"), Changes{});
    EXPECT_EQ(changesAfter("c := 6"), Changes{"1"});
    EXPECT_EQ(changesAfter("c := 7"), Changes{});
    // L holds s itself and not a copy, so adding to s below changes the value of L.
    EXPECT_EQ(changesAfter("s := [1]\nL := [s]"), Changes{"[[1]]"});
    EXPECT_EQ(changesAfter("AddLinear(s, 2)"), Changes{"[[1, 2]]"});
    // The first round runs step by step, and finds where the list is.
    EXPECT_EQ(changesAfter("repeat with i := 3 to 4\nx := s[1]\nif i > 3 then AddLinear(s, i)\nend repeat"),
              Changes{"[[1, 2, 4]]"});
    EXPECT_EQ(changesAfter("repeat with a in [3, 4, 5]\nend repeat"), Changes{"6"});
    EXPECT_EQ(changesAfter("repeat with i := 2 to 3\nL[i] := i\nend repeat"), Changes{"[[1, 2, 4], 2, 3]"});

    exLiveSetFlags(sum, kTag, LiveFlag::Suspended);
    EXPECT_EQ(changesAfter("a := 0"), Changes{});
}

/// Once a call has listened for more or taken in the changes, a change is announced again.
TEST_F(LiveExpressions, ChangesAfterACallThatListensAnewOrTookThemInAreHeard) {
    const IconId later = TestCourse::add(IconType::Display);
    storeExpression(later, kTag, "b + 10");
    // b is already 1 when Beep starts to listen, so 11 is not announced and 12 is.
    sysfnBindBody(SysFn::Beep, [later](Arguments) {
        exTrackAddFromProperty(TriggerKind::Motion, later, kTag);
        return Value();
    });
    EXPECT_EQ(changesAfter("b := 1\nBeep()\nb := 2"), Changes{"12"});

    // A suspended expression takes in the change without being evaluated.
    exLiveSetFlags(later, kTag, LiveFlag::Suspended);
    // The update takes in b = 3 while the expression is suspended, and then the flag is cleared:
    // 13 stays unheard and 14 is announced.
    sysfnBindBody(SysFn::Beep, [later](Arguments) {
        exTrackUpdate();
        exLiveSetFlags(later, kTag, {});
        return Value();
    });
    EXPECT_EQ(changesAfter("b := 3\nBeep()\nb := 4"), Changes{"14"});
}

TEST_F(LiveExpressions, HandlersMayChangeTheTable) {
    const IconId first = track("a");
    const IconId second = track("a + 1");
    // While changes are being announced, the handler removes its own entry, invalidates one still
    // to be heard and adds 40 more. So a := 1 gives 1, but not the 2 of a + 1.
    onChange = [&](IconId icon) {
        if (icon != first) return;
        exTrackReset(first, kTag);
        exTrackInvalidate(second, TriggerKind::Motion);
        for (int more = 0; more < 40; ++more) track("b");
    };
    EXPECT_EQ(changesAfter("a := 1"), Changes{"1"});
    EXPECT_EQ(changesAfter("a := 2\nb := 3"), Changes(40, "3"));

    // Restarting from within the first announcement drops the other 39.
    onChange = [&](IconId) { session.restart(); };
    EXPECT_EQ(changesAfter("b := 4"), Changes{"4"});
}

TEST_F(LiveExpressions, EventsAreMatchedByTheirArguments) {
    const IconId box = TestCourse::add(IconType::Display, "Box");
    const auto listOf = [&](std::string_view source) {
        return readDependencyList(
            exExprDependencies(session.icon, exprCompile(session.icon, source)->bytes()));
    };
    const auto moved = [](IconId icon) {
        return Dependency{RuntimeEvent::Display, int32_t(icon.bits()), {}};
    };

    EXPECT_TRUE(listOf(R"(DisplayX@"Box")").waitsFor(moved(box)));
    EXPECT_FALSE(listOf(R"(DisplayX@"Box")").waitsFor(moved(session.icon)));
    // Which icon a names is not known when compiling, so that part also matches the move of an
    // icon other than Box.
    EXPECT_TRUE(listOf(R"(DisplayX@"Box" + DisplayX@a)").waitsFor(moved(session.icon)));
    EXPECT_TRUE(
        listOf("CommandDown").waitsFor({RuntimeEvent::KeyState, virtualKeyCode(VirtualKey::Control), {}}));
    EXPECT_EQ(listOf("Time ^ Sec").interval, 1000);
    EXPECT_EQ(listOf("a + a + b").entries.size(), 2u);
    // What is no list is taken as an empty one, such as a file name's source text kept in its place.
    for (const std::string_view stored :
         {R"("C:\movies\walk1.webm")", R"("C:\courses\movies\walk001.webm")"}) {
        SCOPED_TRACE(stored);
        EXPECT_TRUE(readDependencyList(asBytes(stored)).entries.empty());
    }

    const Bytes native = writeDependencyList(listOf("ShiftDown + a"));
    Bytes swapped = native;
    Swapper away(swapped, SwapDirection::ToForeign), back(swapped, SwapDirection::ToNative);
    ASSERT_EQ(exDepsByteSwap(away), Error::None);
    EXPECT_NE(swapped, native);
    ASSERT_EQ(exDepsByteSwap(back), Error::None);
    EXPECT_EQ(swapped, native);
}

TEST_F(LiveExpressions, ThoseOnTimeRunFromATaskThatIsSavedAndEndsWithThem) {
    const InjectedClock clock;
    int seconds = 0;
    sysvarBind(SysVar::Sec, [&](IconId) { return seconds; });
    const auto tick = [&] {
        ++seconds;
        clockSleep(1000);
        taskPoll(kRuntimeTaskMask);
    };
    const IconId icon = track("Sec");
    exTasksSuspend();
    // seconds becomes 1 while tasks are suspended, and that value is not heard. The ticks after
    // resuming and after the restore give 2 and 3.
    tick();
    exTasksResume();
    tick();
    ASSERT_EQ(session.restore(*session.save()), Error::None);
    tick();
    EXPECT_EQ(changes, (Changes{"2", "3"}));

    exTrackReset(icon, kTag);
    tick();
    EXPECT_FALSE(exTaskExists(RuntimeTaskKind::LiveExpression, icon, raw(kTag)));
}

}  // namespace
}  // namespace loom
