#include <optional>

#include "../../plugins/probe/probe_state.h"
#include "drive/flowline_builder.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/motion_task.h"
#include "engine/motion/object_motion.h"
#include "engine/motion/positioning.h"
#include "engine/objects/runtime_object.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "support/application_test.h"

namespace loom {
namespace {

constexpr Fixed kQuarter = kFixedOne / 4;

TEST(MotionValues, FractionsRangesAndDurations) {
    EXPECT_EQ(exValueFraction(3, {7, 7}), kFixedOne);
    EXPECT_EQ(exBeyondRange(kFixedOne, BeyondRange::Loop), kFixedOne);
    EXPECT_EQ(exBeyondRange(2 * kFixedOne, BeyondRange::Loop), 0);
    EXPECT_EQ(exBeyondRange(-kQuarter, BeyondRange::Loop), 3 * kQuarter);
    EXPECT_EQ(fixedLerp(kQuarter, 10, 0), 7);

    const MoveRecord far{.path = exStraightPath({-18000, 0}, {18000, 0})};
    EXPECT_EQ(exMotionDuration(MotionTiming::Rate, 1, far), 500000u);
    EXPECT_EQ(exMotionDuration(MotionTiming::Rate, -1, far), 0u);
    // Pixels times rate times the milliseconds of a second's share of a pixel, truncated: 874.99...
    const MoveRecord ninety{.path = exStraightPath({0, 0}, {90, 0})};
    EXPECT_EQ(exMotionDuration(MotionTiming::Rate, 0.7, ninety), 874u);
    EXPECT_EQ(exTempoPeriod(0), std::nullopt);
    EXPECT_EQ(exTempoPeriod(1e-9), UINT32_MAX);
}

TEST(MotionValues, AMoveWithoutTimeEndsOnItsSecondStep) {
    MoveRecord move;
    EXPECT_TRUE(exMoveRecordStep(move));
    EXPECT_EQ(move.current, kFixedOne);
    EXPECT_FALSE(exMoveRecordStep(move));
}

class Motion : public ApplicationTest {
protected:
    /// The state of the probe plug-in that the program has loaded, through a load of its library beside it;
    /// none when it cannot be had.
    ProbeState* probe() {
        if (!probe_) {
            Result<SharedLibrary> module =
                SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "Probe.z32");
            if (!module) return nullptr;
            probe_ = std::move(*module);
        }
        return static_cast<ProbeState*>(probe_->find("probeState"));
    }

    /// How many steps of the tempo the probe hears in the next second of the run.
    int32_t stepsInASecond() {
        probe()->timerCalls = 0;
        play("wait 1000");
        return probe()->timerCalls;
    }

private:
    std::optional<SharedLibrary> probe_;
};

TEST_F(Motion, AMoveToWhereTheObjectIsSucceedsEvenAtTheTopEdge) {
    play("build\n display Line box=0,0,40,1\n wait Here click\n.\nrestart");
    const IconId line = iconTitled("Line");
    const Point center = *exObjectCenter(line);
    ASSERT_EQ(center.y, 0);
    EXPECT_TRUE(exMoveObject(line, ObjectNumber::Content, center));
    EXPECT_TRUE(exMoveObject(line, ObjectNumber::Content, center, 500));
    EXPECT_FALSE(exMoveObject(iconTitled("Here"), ObjectNumber::Content, center));
}

TEST_F(Motion, KeepsItsShareOfTheWayWhenItsTimeChangesAndThroughASave) {
    play(R"(var t
build
  calc Set: t := 1
  display Ball box=0,0,20,20
  motion Go moves=Ball x=50 y=10 time=t concurrency=perpetual
  wait Stay click
.
restart
wait 504
eval t := 2
wait 496
center Ball
expect 40,10
play)");
    DisplayObject& ball =
        *exFindObjectIf([](DisplayObject&, EngineTrailer& trailer) { return bool(trailer.motion); });
    ByteWriter saved;
    exTrailer(ball)->motion->save(saved);
    ByteReader cut(saved.view().first(saved.size() - 1)), whole(saved.view());
    EXPECT_FALSE(exRestoreMotion(cut));
    exTrailer(ball)->motion = exRestoreMotion(whole);
    EXPECT_EQ(valueOf("wait 900\nplay\nwait 256\ncenter Ball"), "45,10");
}

TEST_F(Motion, FollowsItsLayerAndGoesOnInARunThatIsResumed) {
    const std::string path = folder.hostPath("moving.c6p");
    play(R"(var height
build
  file resume
  display Ball box=0,0,20,20
  display Wall box=0,0,400,40 layer=2
  motion Go moves=Ball x=410 y=10 time=4 movinglayer=height concurrency=perpetual
  wait Stay click
.
save )" + path +
         R"(
restart
wait 1000
shown
expect Ball Wall
eval height := 3
wait 8
shown
expect Wall Ball
save )" + path);
    restartApplication();
    play("open " + path + "\nwait 4000\ncenter Ball\nexpect 410,10\nshown\nexpect Ball Wall");
}

// Its object taken by another motion, a motion with a condition moves it again once the condition holds.
TEST_F(Motion, AConditionThatHoldsAgainTakesTheObjectBack) {
    play(R"(var go
build
  calc Set: go := 1
  display Moon box=0,40,20,60
  motion Orbit moves=Moon motion=end points=100,50,120,50 time=1 when=go concurrency=concurrent
  motion Away moves=Moon x=300 y=300 time=0
  wait Done click
.
restart
center Moon
expect 300,300
eval go := 0
wait 100
center Moon
expect 300,300)");
    EXPECT_EQ(valueOf("eval go := 1\nwait 504\ncenter Moon"), "110,50");
}

TEST_F(Motion, PlugInsHearOfEachStepOfTheTempoWhileThePieceRuns) {
    ASSERT_TRUE(probe());
    play("menu Zorbs/Probes/Probe Tool");
    play("build\n wait Here click\n.\nrestart\ncalc\nGlobalTempo := 10\n.");
    EXPECT_NEAR(stepsInASecond(), 10, 1);

    play("calc\nGlobalTempo := 0\n.");
    EXPECT_EQ(stepsInASecond(), 0);
}

// A new run steps at the initial tempo, whatever the run before it set.
TEST_F(Motion, ARunStartsAtTheInitialTempo) {
    ASSERT_TRUE(probe());
    play("menu Zorbs/Probes/Probe Tool");
    play("build\n wait Here click\n.\nrestart");
    EXPECT_NEAR(stepsInASecond(), 15, 1);

    play("calc\nGlobalTempo := 40\n.\nrestart");
    EXPECT_NEAR(stepsInASecond(), 15, 1);
}

TEST_F(Motion, AResumedRunKeepsItsTempo) {
    const std::string path = folder.hostPath("tempo.c6p");
    play(
        "menu Zorbs/Probes/Probe Tool\nbuild\n file resume\n calc Slow: GlobalTempo := 5\n wait Stay "
        "click\n.\n"
        "restart\nwait 100\nsave " +
        path);
    restartApplication();
    ASSERT_TRUE(probe());
    // Another piece ran faster before it.
    play(
        "menu Zorbs/Probes/Probe Tool\nbuild\n calc Fast: GlobalTempo := 20\n wait Here "
        "click\n.\nrestart\nwait 100\n"
        "open " +
        path + "\nwait 100\nposition\nexpect Stay");
    EXPECT_NEAR(stepsInASecond(), 5, 1);
}

// The steps go on from the start of a resumed run, although nothing moved in it and nothing heard of
// them when it was saved.
TEST_F(Motion, AResumedRunInWhichNothingMovesTakesSteps) {
    const std::string path = folder.hostPath("quiet.c6p");
    play("build\n file resume\n calc Slow: GlobalTempo := 5\n wait Stay click\n.\nrestart\nwait 100\nsave " +
         path);
    restartApplication();
    ASSERT_TRUE(probe());
    play("menu Zorbs/Probes/Probe Tool\nopen " + path + "\nwait 100\nposition\nexpect Stay");
    EXPECT_NEAR(stepsInASecond(), 5, 1);
}

}  // namespace
}  // namespace loom
