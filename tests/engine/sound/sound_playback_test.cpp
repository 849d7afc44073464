#include "engine/sound/sound_playback.h"

#include <thread>

#include "buttons/host.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/memory.h"
#include "drive/flowline_builder.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/sound/sound_import.h"
#include "engine/sound/sound_source.h"
#include "engine/tracking/stored_expression.h"
#include "media/sound/stored_sound.h"
#include "platform/media/media_capture.h"
#include "platform/media/sound_output.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/record_cache.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/loopback_server.h"
#include "support/patience.h"
#include "support/sound_writer.h"

namespace loom {
namespace {

constexpr uint32_t kRate = 8000;
constexpr size_t kSamples = 2000;

std::vector<int16_t> tone() {
    std::vector<int16_t> samples(kSamples);
    for (size_t i = 0; i < kSamples; ++i) samples[i] = int16_t((i % 40) * 500 - 10000);
    return samples;
}

/// The header of an 8-bit sound expanded three to one on playing, at rate code 3, over `dataSize` bytes.
SoundHeader expandedHeader(uint8_t channels, uint32_t bytesPerSecond, size_t dataSize) {
    SoundHeader header;
    header.format = SoundDataFormat::Expanded;
    header.expansion = 1;  // three to one
    header.channels = channels;
    header.bitsPerSample = 8;
    header.rateCode = 3;
    header.bytesPerSecond = bytesPerSecond;
    header.dataSize = uint32_t(dataSize);
    return header;
}
class SoundPlayback : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        mediaCaptureAudio(true);
    }
    void TearDown() override {
        mediaCaptureAudio(false);
        ApplicationTest::TearDown();
    }

    static void giveSound(const std::string& title) {
        const Result<StoredSound> sound = storedSoundFromFile(test::wavFile(kRate, 1, tone()));
        ASSERT_TRUE(sound);
        ASSERT_EQ(iconStoreSound(iconTitled(title), *sound), Error::None);
    }

    /// The capture sink keeps no time: the run only has to be let go on until the sound is over.
    void runUntil(const std::function<bool()>& done) {
        (void)test::waitUntil([&] {
            if (done()) return true;
            play("wait 100");
            return false;
        });
    }

    static size_t playedTones() { return mediaCapturedAudio().size() / kSamples; }
};

TEST_F(SoundPlayback, WaitUntilDoneHoldsTheFlowUntilTheLastPlayIsOver) {
    play(R"(var after
build
  sound Beep timing=wait plays=fixed count=3
  calc After: after := 1
  wait Stay click
.)");
    giveSound("Beep");
    // The capture would play the three at once, before the flow could be looked at.
    mediaHoldCapturedAudio(true);
    play("restart");
    EXPECT_EQ(exSoundPlayingIcon(), iconTitled("Beep"));
    EXPECT_EQ(valueOf("eval after"), "0");
    mediaHoldCapturedAudio(false);
    runUntil([] { return !exSoundIsPlaying(); });
    play("wait 100");
    EXPECT_EQ(valueOf("eval after"), "1");
    EXPECT_EQ(playedTones(), 3u);
    const std::vector<int16_t> played = mediaCapturedAudio();
    EXPECT_TRUE(std::equal(played.begin(), played.begin() + kSamples, tone().begin()));
}

TEST_F(SoundPlayback, WithoutASoundDeviceTheAuthorIsToldOnceAndTheFlowGoesOn) {
    if (soundOutputDeviceCount() != 0) GTEST_SKIP() << "this machine has a sound device";
    mediaCaptureAudio(false);
    soundSetSilenceNoticeDue(true);
    play(R"(new
var heardAfter
build
  sound Unheard timing=wait
  sound UnheardAgain timing=wait
  calc After: heardAfter := 1
.)");
    giveSound("Unheard");
    giveSound("UnheardAgain");
    AlertRecorder alerts;
    play("restart");
    runUntil([this] { return valueOf("eval heardAfter") == "1"; });
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.lastText().starts_with("Sounds cannot be heard")) << alerts.lastText();
    soundSetSilenceNoticeDue(false);
}

TEST_F(SoundPlayback, ConcurrentSoundsLetTheFlowGoOnAndCountsOrConditionsCanPlayNothing) {
    struct Case {
        const char* settings;
        bool plays;
    };
    const Case cases[] = {
        {"timing=concurrent", true},
        {"timing=wait plays=fixed count=0", false},
        {"timing=wait plays=until stopwhen=1", false},
        {"timing=wait begin=0", false},
    };
    for (const Case& test : cases) {
        mediaCaptureAudio(true);
        play(std::string("new\nvar after\nbuild\n  sound Beep ") + test.settings +
             "\n  calc After: after := 1\n  wait Stay click\n.");
        giveSound("Beep");
        play("restart");
        EXPECT_EQ(valueOf("eval after"), "1") << test.settings;
        runUntil([] { return !exSoundIsPlaying(); });
        EXPECT_EQ(playedTones() > 0, test.plays) << test.settings;
    }
}

TEST_F(SoundPlayback, ABranchsSoundStopsWhenItsDisplaysAreErasedAndOneThatStaysPlaysOn) {
    struct Case {
        const char* erase;
        bool playsOn;
    };
    for (const Case test : {Case{"after", false}, Case{"never", true}}) {
        play(std::string("new\nvar done\nbuild\n  interaction Ask\n    map Talk on=button erase=") +
             test.erase +
             "\n      sound Beep timing=concurrent plays=until stopwhen=done\n    mark Other on=button\n.");
        giveSound("Beep");
        play("restart\nwindow Presentation Window\npush Talk");
        EXPECT_EQ(exSoundPlayingIcon(), iconTitled("Beep")) << test.erase;
        play("push Other");
        EXPECT_EQ(exSoundIsPlaying(), test.playsOn) << test.erase;
        play("eval done := 1");
        runUntil([] { return !exSoundIsPlaying(); });
    }
}

TEST_F(SoundPlayback, AJumpBackIntoAMapStopsTheSoundThatAnIconBehindTheTargetPlays) {
    play(
        "var done\nbuild\n  map Lesson\n    mark Start\n    wait Hold click\n"
        "    sound Beep timing=concurrent plays=until stopwhen=done\n  wait Stay click\n.");
    giveSound("Beep");
    play("restart\nwindow Presentation Window\nclick 200 200\nposition\nexpect Stay");
    EXPECT_EQ(exSoundPlayingIcon(), iconTitled("Beep"));
    play("calc\nGoTo(IconID@\"Start\")\n.\nposition\nexpect Hold");
    EXPECT_FALSE(exSoundIsPlaying());
}

TEST_F(SoundPlayback, AnUntilTrueSoundRepeatsUntilItsConditionTurnsTrue) {
    play(R"(var done
build
  sound Beep timing=concurrent plays=until stopwhen=done
  wait Stay click
.)");
    giveSound("Beep");
    play("restart");
    runUntil([] { return playedTones() >= 4; });
    EXPECT_TRUE(exSoundIsPlaying());
    play("eval done := 1\nwait 100");
    EXPECT_FALSE(exSoundIsPlaying());
}

TEST_F(SoundPlayback, APerpetualSoundStartsWhenItsConditionTurnsTrue) {
    play(R"(var go
build
  sound Beep timing=perpetual begin=go
  wait Stay click
.)");
    giveSound("Beep");
    play("restart\nwait 100");
    EXPECT_FALSE(exSoundIsPlaying());
    EXPECT_EQ(playedTones(), 0u);
    play("eval go := 1\nwait 100");
    runUntil([] { return playedTones() >= 1 && !exSoundIsPlaying(); });
    EXPECT_EQ(playedTones(), 1u);
}

TEST_F(SoundPlayback, APerpetualSoundFollowsItsRateWhilePlaying) {
    play(R"(var go speed done
build
  sound Beep timing=perpetual plays=until stopwhen=done begin=go rate=speed
  wait Stay click
.)");
    giveSound("Beep");
    play("restart\neval speed := 100\neval go := 1\nwait 100");
    ASSERT_EQ(exSoundPlayingIcon(), iconTitled("Beep"));
    EXPECT_EQ(exSoundPercent(iconTitled("Beep")), 100);
    // A rate of 0 is the slowest there is, 1 in 65536 of the normal speed; one too large is the fastest.
    for (const auto& [percent, shown] :
         {std::pair{"50", 50}, std::pair{"0.1", 0}, std::pair{"0", 0}, std::pair{"-5", 0},
          std::pair{"1000000000000", 3276799}, std::pair{"50", 50}}) {
        play(std::string("eval speed := ") + percent + "\nwait 100");
        EXPECT_EQ(exSoundPercent(iconTitled("Beep")), shown) << percent;
    }
    play("eval done := 1\nwait 100");
    EXPECT_FALSE(exSoundIsPlaying());
}

TEST_F(SoundPlayback, TheMediaFunctionsAndVariablesActOnTheSoundOfASoundIcon) {
    play(R"(build
  sound Beep timing=concurrent plays=until stopwhen=0 rate=50
  wait Stay click
  sound Other timing=concurrent plays=until stopwhen=0
.)");
    giveSound("Beep");
    giveSound("Other");
    play("restart");
    runUntil([] { return exSoundConcurrentDone(); });
    EXPECT_EQ(valueOf("eval MediaPlaying@\"Beep\""), "1");
    EXPECT_EQ(valueOf("eval MediaPlaying@\"Other\""), "0");
    EXPECT_EQ(valueOf("eval MediaRate@\"Beep\""), "50");
    EXPECT_EQ(valueOf("eval MediaLength@\"Beep\""), "250");  // 4000 bytes at 16000 a second
    EXPECT_EQ(valueOf("eval SoundBytes@\"Beep\" > 4000"), "1");
    EXPECT_EQ(valueOf("eval SoundPlaying"), "1");
    play("eval MediaPause(IconID@\"Beep\", 1)");
    EXPECT_EQ(valueOf("eval SoundPlaying"), "0");
    play("eval MediaSeek(IconID@\"Beep\", 125)\neval MediaPause(IconID@\"Beep\", 0)");
    runUntil([] { return exSoundConcurrentDone(); });
    EXPECT_EQ(valueOf("eval SoundPlaying"), "1");
    play("eval MediaPlay(IconID@\"Other\")");
    EXPECT_EQ(exSoundPlayingIcon(), iconTitled("Other"));
}

TEST_F(SoundPlayback, UnloadLeavesThePlayingSoundLoaded) {
    play("build\n  sound Beep timing=concurrent plays=until stopwhen=0\n  wait Stay click\n  sound Other\n.");
    giveSound("Beep");
    giveSound("Other");
    play("save " + folder.hostPath("unload.c6p") + "\nrestart");
    runUntil([] { return exSoundConcurrentDone(); });
    const auto firstRecord = [](const std::string& title) {
        return chunkRecordId(iconRecordListGet(iconTitled(title)).value_or(ChunkList()), 1);
    };
    play("eval Preload(IconID@\"Beep\") + Preload(IconID@\"Other\")");
    ASSERT_TRUE(rmRecordIsCached(firstRecord("Beep")));
    ASSERT_TRUE(rmRecordIsCached(firstRecord("Other")));
    play("eval Unload(IconID@\"Beep\") + Unload(IconID@\"Other\")");
    EXPECT_TRUE(rmRecordIsCached(firstRecord("Beep")));
    EXPECT_FALSE(rmRecordIsCached(firstRecord("Other")));
}

TEST_F(SoundPlayback, WhatABranchShowedUntilTheNextEntryGoesWhenTheBranchEnds) {
    struct Case {
        const char* erase;
        const char* shown;
    };
    for (const Case test : {Case{"before", "nothing"}, Case{"exit", "Flash"}}) {
        play(std::string("new\nvar done\nbuild\n  sound Beep timing=concurrent plays=until stopwhen=done\n"
                         "    display Flash sync=seconds syncseconds=0.2 box=0,0,50,50 erase=") +
             test.erase + "\n  wait Stay click\n.");
        giveSound("Beep");
        play("restart\nwait 400");
        EXPECT_EQ(valueOf("shown"), test.shown) << test.erase;
        play("eval done := 1");
        runUntil([] { return !exSoundIsPlaying(); });
    }
}

TEST_F(SoundPlayback, EachBranchOfAPlayingSoundIsEnteredOnceAtItsSyncPoint) {
    play(R"(var timed marked mark done after
build
  sound Beep timing=concurrent plays=until stopwhen=done
    calc AtTime sync=seconds syncseconds=0.3: timed := timed + 1
    calc AtMark sync=position syncat=mark: marked := marked + 1
  calc After: after := 1
  wait Stay click
.)");
    giveSound("Beep");
    play("restart\nwait 100");
    // With branches the flow stays with the sound, although it plays concurrently.
    EXPECT_EQ(valueOf("eval timed + marked + after"), "0");
    play("wait 300");
    EXPECT_EQ(valueOf("eval timed"), "1");
    play("eval mark := 1\nwait 100\nwait 100");
    EXPECT_EQ(valueOf("eval marked"), "1");
    play("wait 500");
    EXPECT_EQ(valueOf("eval timed ^ marked ^ after"), "110");
    // Only a new rise enters it again.
    play("eval mark := 0\nwait 100\neval mark := 1\nwait 100");
    EXPECT_EQ(valueOf("eval marked"), "2");
    play("eval done := 1");
    runUntil([] { return !exSoundIsPlaying(); });
    play("wait 100");
    EXPECT_EQ(valueOf("eval timed ^ marked ^ after"), "121");
}

// A Wait icon as a branch is entered at its time like any other and holds the flow there as a Wait does,
// until a click or its own time limit; the other branches' times stand still meanwhile.
TEST_F(SoundPlayback, AWaitIconAsABranchIsEnteredAtItsTimeAndHoldsTheOthers) {
    for (const char* ends : {"click", "seconds=0.4"}) {
        SCOPED_TRACE(ends);
        play(std::string(
                 "new\nvar timed done\nbuild\n  sound Beep timing=concurrent plays=until stopwhen=done\n"
                 "    wait Hold sync=seconds syncseconds=0.1 ") +
             ends +
             "\n    calc AtTime sync=seconds syncseconds=0.3: timed := timed + 1\n  wait Stay click\n.");
        giveSound("Beep");
        play("restart\nwait 50");
        EXPECT_EQ(valueOf("position"), "Beep");
        play("wait 100\nwait 200");
        EXPECT_EQ(valueOf("position"), "Hold");
        EXPECT_EQ(valueOf("eval timed"), "0");
        if (std::string_view(ends) == "click") {
            play("wait 400");
            EXPECT_EQ(valueOf("position"), "Hold");
            EXPECT_TRUE(exSendClick({}));
        }
        runUntil([this] { return valueOf("position") == "Beep"; });
        play("wait 50");
        EXPECT_EQ(valueOf("eval timed"), "0") << "its time stood still while the flow was held";
        play("wait 300");
        EXPECT_EQ(valueOf("eval timed"), "1");
        EXPECT_EQ(valueOf("position"), "Beep");
        play("eval done := 1");
        runUntil([] { return !exSoundIsPlaying(); });
    }
}

TEST_F(SoundPlayback, AStoredMsAdpcmSoundPlaysAsItsSamples) {
    play("build\n  sound Beep timing=wait\n  wait Stay click\n.");
    const Result<StoredSound> sound = storedSoundFromFile(test::msAdpcmFile(kRate, 1000, -1000));
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->header.format, SoundDataFormat::Compressed);
    ASSERT_EQ(iconStoreSound(iconTitled("Beep"), *sound), Error::None);
    play("restart");
    runUntil([] { return !exSoundIsPlaying(); });
    std::vector<int16_t> expected(test::kAdpcmSamplesPerBlock, 1000);
    expected[0] = -1000;
    EXPECT_EQ(mediaCapturedAudio(), expected);
}

TEST_F(SoundPlayback, ALinkedSoundPlaysTheFileItsPathNamesAsTheRunFindsIt) {
    const std::string path = folder.hostPath("linked.wav");
    ASSERT_EQ(fsWriteFile(fileRefFromHost(path), test::wavFile(kRate, 1, tone())), Error::None);
    play("build\n  sound Beep timing=wait file=\"" + path + "\"\n  wait Stay click\n.");
    EXPECT_EQ(valueOf("eval SoundBytes@\"Beep\""), std::to_string(test::wavFile(kRate, 1, tone()).size()));
    play("restart");
    runUntil([] { return !exSoundIsPlaying(); });
    EXPECT_EQ(mediaCapturedAudio(), tone());

    mediaCaptureAudio(true);
    ASSERT_EQ(fsDelete(fileRefFromHost(path)), Error::None);
    const std::string played = play("restart\nwait 200");
    EXPECT_NE(played.find("alert A problem was encountered while trying to play the sound in icon \"Beep\""),
              std::string::npos)
        << played;
    EXPECT_NE(played.find("The internal sound driver reports"), std::string::npos) << played;
    EXPECT_TRUE(mediaCapturedAudio().empty());
}

// Preloaded, a linked file is in memory until it is unloaded; with option 0 it is read when it plays.
TEST_F(SoundPlayback, APreloadedLinkedSoundPlaysWhenItsFileIsGone) {
    const std::string path = folder.hostPath("kept.wav");
    const FileRef file = fileRefFromHost(path);
    play("build\n  sound Beep timing=wait file=\"" + path + "\"\n  wait Stay click\n.");
    struct Case {
        const char* preload;
        bool plays;
    };
    for (const Case test : {Case{"Preload(@\"Beep\", 0)", false}, Case{"Preload(@\"Beep\")", true},
                            Case{"Preload(@\"Beep\") ^ Unload(@\"Beep\")", false}}) {
        ASSERT_EQ(fsWriteFile(file, test::wavFile(kRate, 1, tone())), Error::None);
        play("eval " + std::string(test.preload));
        ASSERT_EQ(fsDelete(file), Error::None);
        mediaCaptureAudio(true);
        play("answer Continue\nrestart");
        runUntil([] { return !exSoundIsPlaying(); });
        EXPECT_EQ(mediaCapturedAudio() == tone(), test.plays) << test.preload;
    }
}

// A stored sound whose records were damaged is told as damage, not as a missing library.
TEST_F(SoundPlayback, DamagedSoundRecordsAreToldAsDamage) {
    struct Case {
        const char* damage;
        std::function<void(ChunkList&)> apply;
        const char* told;
    };
    constexpr size_t kHeaderChunk = 1;
    constexpr size_t kFirstDataChunk = 2;
    const Case cases[] = {
        {"header cut short",
         [](ChunkList& list) {
             ASSERT_EQ(chunkPut(list, kHeaderChunk, RecordType::SoundDescriptor, Bytes(10)), Error::None);
         },
         "file is damaged"},
        {"data record gone", [](ChunkList& list) { rmDeleteRecord(chunkRecordId(list, kFirstDataChunk)); },
         "missing record"},
    };
    for (const Case& test : cases) {
        play("new\nbuild\n  sound Beep timing=wait\n  wait Stay click\n.");
        giveSound("Beep");
        std::optional<ChunkList> list = iconRecordListGet(iconTitled("Beep"));
        ASSERT_TRUE(list);
        test.apply(*list);
        const std::string played = play("restart\nwait 200");
        EXPECT_NE(played.find("sound in icon \"Beep\""), std::string::npos) << test.damage << ": " << played;
        EXPECT_NE(played.find(test.told), std::string::npos) << test.damage << ": " << played;
        EXPECT_EQ(played.find("library not found"), std::string::npos) << test.damage << ": " << played;
    }
    const ButtonSound cutShort{ChunkList{kCourseFile}, Bytes(10)};
    EXPECT_EQ(storedSoundOfButton(cutShort).error(), Error::DamagedFile);
    // A button's sound that cannot be read is told too, and the sound that played stops as for any start.
    play("new\nbuild\n  sound Beep timing=concurrent\n  wait Stay click\n.");
    giveSound("Beep");
    mediaHoldCapturedAudio(true);
    play("restart");
    ASSERT_TRUE(exSoundIsPlaying());
    AlertRecorder alerts;
    buttonHooks().playSound(cutShort);
    mediaHoldCapturedAudio(false);
    EXPECT_FALSE(exSoundIsPlaying());
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.lastText().find("sound in icon \"\""), std::string::npos) << alerts.lastText();
    EXPECT_NE(alerts.lastText().find("file is damaged"), std::string::npos) << alerts.lastText();
}

// A SyncPoint for a sound that cannot be played, for its start or for its end, is reached as it fails, so
// that a SyncWait after it goes on.
TEST_F(SoundPlayback, ASoundThatCannotPlayReachesItsSyncPointsAtOnce) {
    const std::string path = folder.hostPath("unplayable.wav");
    // A WAVE file with neither a format nor data.
    constexpr std::string_view kUnplayable("RIFF\x10\0\0\0WAVEjunkjunk", 20);
    ASSERT_EQ(fsWriteFile(fileRefFromHost(path), asBytes(kUnplayable)), Error::None);
    for (const char* point : {"SyncPoint()", "SyncPoint(1)"}) {
        play("new\nvar after\nbuild\n  sound Beep timing=concurrent file=\"" + path + "\": " + point +
             "\n  calc Next: SyncWait(0.2)\\rafter := 1\n  wait Stay click\n.");
        // Looked at in the same script: the end of a script lets a SyncWait go.
        const std::string played = play("answer Continue\nrestart\nwait 1000\nposition\neval after");
        EXPECT_NE(played.find("sound in icon \"Beep\""), std::string::npos) << point << ": " << played;
        EXPECT_TRUE(played.ends_with("ok Stay\nok 1\n")) << point << ": " << played;
    }
}

// The sound alert's second button keeps it from being shown again until the program starts anew; the flow
// goes on past every sound that cannot play either way.
TEST_F(SoundPlayback, DontShowFurtherErrorsSilencesTheSoundAlertForTheProgramsRun) {
    const std::string path = folder.hostPath("unplayable.wav");
    constexpr std::string_view kUnplayable("RIFF\x10\0\0\0WAVEjunkjunk", 20);
    ASSERT_EQ(fsWriteFile(fileRefFromHost(path), asBytes(kUnplayable)), Error::None);
    const std::string course = "new\nvar after\nbuild\n  sound First timing=wait file=\"" + path +
                               "\"\n  sound Second timing=wait file=\"" + path +
                               "\"\n  calc After: after := 1\n  wait Stay click\n.";
    const auto alertsIn = [](const std::string& played) {
        size_t count = 0;
        for (size_t at = played.find("alert A problem"); at != std::string::npos;
             at = played.find("alert A problem", at + 1))
            ++count;
        return count;
    };
    play(course);
    std::string played = play("answer &Don't Show Further Errors\nrestart\nwait 500\neval after");
    EXPECT_EQ(alertsIn(played), 1u) << played;
    EXPECT_NE(played.find("sound in icon \"First\""), std::string::npos) << played;
    EXPECT_TRUE(played.ends_with("ok 1\n")) << played;
    played = play("restart\nwait 500\neval after");
    EXPECT_EQ(alertsIn(played), 0u) << played;
    EXPECT_TRUE(played.ends_with("ok 1\n")) << played;

    restartApplication();
    play(course);
    played = play("restart\nwait 500\neval after");
    EXPECT_EQ(alertsIn(played), 2u) << played;
    EXPECT_TRUE(played.ends_with("ok 1\n")) << played;
}

// A Sound icon linked to an address plays what the server sends for it, fetched once.
TEST_F(SoundPlayback, ASoundLinkedToAnAddressPlaysWhatTheServerSends) {
    test::LoopbackServer server;
    const std::string wave(asText(test::wavFile(kRate, 1, tone())));
    server.serve("/beep.wav", {.body = wave});
    play("build\n  sound Beep timing=wait file=\"" + server.url("/beep.wav") + "\"\n  wait Stay click\n.");
    EXPECT_EQ(valueOf("eval SoundBytes@\"Beep\""), std::to_string(wave.size()));
    play("restart");
    runUntil([] { return !exSoundIsPlaying(); });
    EXPECT_EQ(mediaCapturedAudio(), tone());

    // The program fetches an address once; a second run plays what came the first time.
    play("restart");
    runUntil([] { return !exSoundIsPlaying(); });
    EXPECT_EQ(playedTones(), 2u);
    EXPECT_EQ(server.requests("/beep.wav"), 1);
}

// An imported sound keeps the file as it was; it plays after the course was saved and opened again, and so
// does one kept as files of an earlier version kept it.
TEST_F(SoundPlayback, SoundsOfEitherFormPlayAfterSaveAndReopen) {
    const FileRef file = fileRefFromHost(folder.hostPath("tone.wav"));
    ASSERT_EQ(fsWriteFile(file, test::wavFile(kRate, 1, tone())), Error::None);
    play("build\n  sound Imported timing=wait\n  sound Earlier timing=wait\n  wait Stay click\n.");
    ASSERT_EQ(exSoundImport(iconTitled("Imported"), file, false), Error::None);
    giveSound("Earlier");
    ASSERT_EQ(fsDelete(file), Error::None);
    play("save " + folder.hostPath("sounds.c6p") + "\nclose\nopen " + folder.hostPath("sounds.c6p") +
         "\nrestart");
    runUntil([] { return playedTones() >= 2 && !exSoundIsPlaying(); });
    const std::vector<int16_t> once = tone();
    std::vector<int16_t> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(mediaCapturedAudio(), twice);
}

// A sound dropped on an icon whose properties have no room left for the normal rate's expression plays at its
// normal rate all the same, not at the rate that the icon had for the sound before.
TEST_F(SoundPlayback, ASoundImportedIntoAFullIconPlaysAtItsNormalRate) {
    const Bytes wave = test::wavFile(kRate, 1, tone());
    play("build\n  sound Voice\n.");
    const IconId icon = iconTitled("Voice");
    ASSERT_EQ(exSoundImportData(icon, wave), Error::None);
    ASSERT_EQ(exStoreExpression(icon, PropertyTag::SoundRate, "5"), Error::None);
    // Filled so that the properties may not grow by the two bytes that "100" takes beyond "5".
    constexpr PropertyTag kFiller = PropertyTag(9999);
    ASSERT_EQ(iconPropSet(icon, kFiller, Bytes(1)), Error::None);
    const size_t room = kSmallBlockLimit - 2 - iconPropList(icon).size();
    ASSERT_EQ(iconPropSet(icon, kFiller, Bytes(1 + room)), Error::None);

    ASSERT_EQ(exSoundImportData(icon, wave), Error::None);
    EXPECT_EQ(exEvalIconReal(icon, PropertyTag::SoundRate, 100), 100);
    EXPECT_TRUE(exSoundElement(icon));
}

// What plays of the sound that `ImportMedia` replaces stops there: nothing more of it is heard, a flow that
// waited for it goes on, and the icon plays the new one. A file that is no sound leaves it playing.
TEST_F(SoundPlayback, ASoundThatAScriptReplacesWhilePlayingStopsAndTheIconPlaysTheNewOne) {
    std::vector<int16_t> other(kSamples);
    for (size_t i = 0; i < kSamples; ++i) other[i] = int16_t(3000 - int(i % 20) * 300);
    const std::string path = folder.hostPath("other.wav");
    ASSERT_EQ(fsWriteFile(fileRefFromHost(path), test::wavFile(kRate, 1, other)), Error::None);
    // Long enough to reach the sink in several buffers.
    std::vector<int16_t> longer;
    const std::vector<int16_t> once = tone();
    for (int i = 0; i < 20; ++i) longer.insert(longer.end(), once.begin(), once.end());
    const Result<StoredSound> held = storedSoundFromFile(test::wavFile(kRate, 1, longer));
    ASSERT_TRUE(held);
    struct Case {
        const char* storing;
        bool replaces;
    };
    for (const Case test : {Case{", 1", true}, Case{"", true}, Case{", 1", false}}) {
        play(
            "new\nvar after\nbuild\n  sound Beep timing=wait\n  calc After: after := 1\n  wait Stay "
            "click\n.");
        ASSERT_EQ(iconStoreSound(iconTitled("Beep"), *held), Error::None);
        mediaCaptureAudio(true);
        mediaHoldCapturedAudio(true);
        play("restart");
        ASSERT_EQ(exSoundPlayingIcon(), iconTitled("Beep")) << test.storing;
        const std::string file = test.replaces ? path : folder.hostPath("missing.wav");
        play("eval ImportMedia(IconID@\"Beep\", \"" + file + "\"" + test.storing + ") = 0\nexpect " +
             (test.replaces ? "1" : "0"));
        // The replaced sound, held at its first buffer, stops as the import ends; the one left plays on.
        EXPECT_EQ(exSoundIsPlaying(), !test.replaces) << test.storing;
        mediaHoldCapturedAudio(false);
        runUntil([] { return !exSoundIsPlaying(); });
        play("wait 100");
        EXPECT_EQ(valueOf("eval after"), "1") << test.storing;

        mediaCaptureAudio(true);
        play("eval MediaPlay(IconID@\"Beep\")");
        runUntil([] { return !exSoundIsPlaying(); });
        EXPECT_EQ(mediaCapturedAudio(), test.replaces ? other : longer) << test.storing;
    }
}

TEST_F(SoundPlayback, AButtonStatePlaysItsSound) {
    const Result<StoredSound> sound = storedSoundFromFile(test::wavFile(kRate, 1, tone()));
    ASSERT_TRUE(sound);
    Result<ChunkList> data = chunkListFromData(kCourseFile, RecordType::SoundData, sound->data, 4096);
    ASSERT_TRUE(data);
    buttonHooks().playSound(ButtonSound{*data, soundHeaderWrite(sound->header)});
    EXPECT_TRUE(exSoundIsPlaying());
    EXPECT_FALSE(exSoundPlayingIcon());
    runUntil([] { return !exSoundIsPlaying(); });
    EXPECT_EQ(mediaCapturedAudio(), tone());
    chunkListDeleteAll(*data);
}

// Its calculation runs once, as it is entered after the wait.
TEST_F(SoundPlayback, ASoundThatWaitsForThePreviousOneStartsWhenThatEnds) {
    // The sound before it is played by an icon, or by a script; the waiting icon has a branch, or none.
    for (const char* flowline : {R"(build
  sound First timing=concurrent plays=until stopwhen=done
  sound Second timing=wait afterprevious plays=until stopwhen=finish: entries := entries + 1
  calc After: after := 1
  wait Stay click
.)",
                                 R"(build
  calc Start: MediaPlay(IconID@"First")
  sound Second timing=wait afterprevious plays=until stopwhen=finish: entries := entries + 1
    calc Branch sync=seconds syncseconds=0: branched := branched + 1
  calc After: after := 1
  wait Stay click
  sound First plays=until stopwhen=done
.)"}) {
        SCOPED_TRACE(flowline);
        play(std::string("new\nvar done finish after entries branched\n") + flowline);
        giveSound("First");
        giveSound("Second");
        mediaCaptureAudio(true);
        play("restart");
        runUntil([] { return playedTones() >= 2; });
        EXPECT_EQ(exSoundPlayingIcon(), iconTitled("First"));
        EXPECT_EQ(exCurrentIcon(), iconTitled("Second"));
        EXPECT_EQ(valueOf("eval entries"), "0");
        // The second plays until it is told to stop, so that its branch's time is reached however slowly
        // the run goes: the capture sink keeps no time of its own.
        play("eval done := 1\nwait 100");
        const bool branches = static_cast<bool>(iconFirstChild(iconTitled("Second")));
        runUntil(
            [&] { return valueOf("eval entries") == "1" && (!branches || valueOf("eval branched") == "1"); });
        EXPECT_EQ(valueOf("eval after"), "0");
        play("eval finish := 1");
        runUntil([this] { return valueOf("eval after") == "1"; });
        EXPECT_EQ(valueOf("eval after ^ entries"), "11");
        EXPECT_EQ(valueOf("eval branched"), branches ? "1" : "0");
    }
}

TEST_F(SoundPlayback, ASoundThatWaitsForThePreviousOneStartsWhenThatEndsDuringACall) {
    play(R"(new
var after
build
  interaction Tools
    map Called on=menu perpetual flow=return keys=a
      wait Hold key
  sound First timing=concurrent
  sound Second timing=concurrent afterprevious
  calc After: after := 1
  wait Stay click
.)");
    giveSound("First");
    giveSound("Second");
    mediaHoldCapturedAudio(true);
    play("restart\nwindow Presentation Window");
    ASSERT_EQ(exCurrentIcon(), iconTitled("Second"));
    play("key Ctrl+A\nwait 100");
    ASSERT_EQ(exCurrentIcon(), iconTitled("Hold"));
    // The first sound ends while the called branch holds the flow.
    mediaHoldCapturedAudio(false);
    runUntil([] { return !exSoundIsPlaying(); });
    play("key Space\nwait 100");
    runUntil([this] { return valueOf("eval after") == "1" && playedTones() >= 2; });
    EXPECT_EQ(valueOf("eval after"), "1");
    EXPECT_EQ(playedTones(), 2u);
}

// A call made while the first sound plays reaches an icon that waits for it: where the flow waits for the
// first sound itself, and where two icons wait, one where the call was made and one in the called branch.
// Each starts in turn as the sound before it ends, and the flow goes on after the return.
TEST_F(SoundPlayback, EachIconThatWaitsForThePreviousSoundStartsInTurnThroughACall) {
    const struct {
        const char* course;
        std::vector<const char*> sounds;
        const char* heldAt;  ///< the icon that waits when the first sound is let go
        const char* trace;
    } cases[] = {
        {R"(new
var after
build
  interaction Tools
    map Called on=menu perpetual flow=return keys=a
      sound Second timing=concurrent afterprevious
      mark Inside
  sound First timing=wait
  calc After: after := 1
  wait Stay click
.)",
         {"First", "Second"},
         "Second",
         "Inside "},
        {R"(new
var after
build
  interaction Tools
    map Called on=menu perpetual flow=return keys=a
      sound Third timing=concurrent afterprevious
  sound First timing=concurrent
  sound Second timing=concurrent afterprevious
  calc After: after := 1
  wait Stay click
.)",
         {"First", "Second", "Third"},
         "Third",
         ""},
    };
    for (const auto& [course, sounds, heldAt, trace] : cases) {
        SCOPED_TRACE(heldAt);
        mediaCaptureAudio(true);  // each case counts its own tones
        play(course);
        for (const char* title : sounds) giveSound(title);
        mediaHoldCapturedAudio(true);
        play("restart\nwindow Presentation Window\nkey Ctrl+A\nwait 100");
        ASSERT_EQ(exCurrentIcon(), iconTitled(heldAt));
        mediaHoldCapturedAudio(false);
        runUntil([&] { return valueOf("eval after") == "1" && playedTones() >= sounds.size(); });
        EXPECT_EQ(valueOf("eval trace"), trace);
        EXPECT_EQ(valueOf("eval after"), "1");
        EXPECT_EQ(playedTones(), sounds.size());
    }
}

TEST_F(SoundPlayback, SavingTheRunStopsTheSound) {
    play(R"(build
  sound Beep timing=concurrent plays=until stopwhen=0
  wait Stay click
.)");
    giveSound("Beep");
    play("restart");
    ASSERT_TRUE(exSoundIsPlaying());
    ByteWriter unused;
    EXPECT_EQ(exModSound().save(unused), Error::None);
    EXPECT_FALSE(exSoundIsPlaying());
}

TEST_F(SoundPlayback, TheSoundOfAnIconThatIsDeletedStops) {
    play(R"(build
  map Chapter
    sound Beep timing=concurrent plays=until stopwhen=0
.)");
    giveSound("Beep");
    exSoundPlay(iconTitled("Beep"), false);
    ASSERT_TRUE(exSoundIsPlaying());
    play("selecticon Chapter\nmenu Edit/Clear");
    EXPECT_FALSE(exSoundIsPlaying());
}

// The perpetual sound starts as the flow goes on past it, at an icon of its own: the flow goes on from there.
// It plays until stopped, since the capture sink keeps no time and a sound played once may be over before the
// flow is looked at.
TEST_F(SoundPlayback, APerpetualSoundWithBranchesThatStartsLaterLeavesTheFlowWhereItIs) {
    play(R"(var go after
build
  sound First timing=concurrent
  sound Later timing=perpetual plays=until stopwhen=0 begin=go
    calc AtTime sync=seconds syncseconds=5: go := 0
  calc Go: go := 1
  display Show box=0,0,50,50
  calc After: after := 1
  wait Stay click
.)");
    giveSound("First");
    giveSound("Later");
    play("restart");
    runUntil([this] { return valueOf("eval after") == "1"; });
    EXPECT_EQ(exSoundPlayingIcon(), iconTitled("Later"));
    EXPECT_EQ(valueOf("eval after"), "1");
    EXPECT_EQ(valueOf("position"), "Stay");
}

// A condition that rose while a branch held the others is entered once that branch is over; the branches
// after it in the list stay held meanwhile, and their times stand still.
TEST_F(SoundPlayback, ABranchEnteredAsTheOthersResumeKeepsTheRestHeld) {
    play(R"(var mark later done
build
  sound Beep timing=concurrent plays=until stopwhen=done
    wait First sync=seconds syncseconds=0.1 click
    wait Rose sync=position syncat=mark click
    calc Later sync=seconds syncseconds=0.3: later := later + 1
  wait Stay click
.)");
    giveSound("Beep");
    play("restart");
    runUntil([this] { return valueOf("position") == "First"; });
    play("eval mark := 1\nwait 100");
    EXPECT_TRUE(exSendClick({}));
    runUntil([this] { return valueOf("position") == "Rose"; });
    // Later's time, 0.2 seconds of which are left, stands still while Rose holds the flow.
    play("wait 300\nwait 300");
    EXPECT_EQ(valueOf("position"), "Rose");
    EXPECT_EQ(valueOf("eval later"), "0");
    EXPECT_TRUE(exSendClick({}));
    runUntil([this] { return valueOf("eval later") == "1"; });
    EXPECT_EQ(valueOf("eval later"), "1");
    play("eval done := 1");
    runUntil([] { return !exSoundIsPlaying(); });
}

// Its condition holds already as it starts: it plays once, and again once the condition has gone and come.
TEST_F(SoundPlayback, APerpetualSoundWhoseConditionToStopHoldsAlreadyPlaysOnce) {
    play(R"(var go done
build
  sound Beep timing=perpetual plays=until stopwhen=done begin=go
  wait Stay click
.)");
    giveSound("Beep");
    play("restart\neval done := 1\nwait 100\neval go := 1\nwait 100");
    runUntil([] { return playedTones() >= 3 || !exSoundIsPlaying(); });
    EXPECT_FALSE(exSoundIsPlaying());
    EXPECT_EQ(playedTones(), 1u);
    play("eval go := 0\neval done := 0\nwait 100\neval go := 1\nwait 100");
    runUntil([] { return playedTones() >= 4; });
    EXPECT_TRUE(exSoundIsPlaying());
    play("eval done := 1\nwait 100");
    EXPECT_FALSE(exSoundIsPlaying());
}

// An expanded sound keeps a third of the bytes that it plays; its position counts the bytes it keeps, as its
// length does, so that both tell the same time.
TEST_F(SoundPlayback, AnExpandedSoundTellsItsPositionInTheTimeItsLengthTells) {
    mediaCaptureAudio(false);
    play("build\n  sound Beep timing=concurrent\n  wait Stay click\n.");
    constexpr uint32_t kPlayedRate = 11025;
    Bytes data(size_t(kPlayedRate / 3) * 4);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37);
    const SoundHeader header = expandedHeader(1, kPlayedRate / 3, data.size());
    ASSERT_EQ(iconStoreSound(iconTitled("Beep"), {header, data}), Error::None);
    EXPECT_EQ(valueOf("eval MediaLength@\"Beep\""), "4000");

    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const auto playFor = [this](milliseconds length) {
        const auto until = steady_clock::now() + length;
        while (steady_clock::now() < until && exSoundIsPlaying()) {
            std::this_thread::sleep_for(milliseconds(20));
            play("wait 20");
        }
    };
    const auto position = [this] { return std::stoi(valueOf("eval MediaPosition@\"Beep\"")); };

    play("restart");
    playFor(milliseconds(800));
    EXPECT_GT(position(), 400);
    EXPECT_LT(position(), 1600) << "the position ran ahead of the time";
    // A second before its end, the sound plays out in about that time, not in three.
    play("eval MediaSeek(IconID@\"Beep\", 3000)");
    const auto seeked = steady_clock::now();
    playFor(milliseconds(5000));
    EXPECT_FALSE(exSoundIsPlaying());
    EXPECT_LT(steady_clock::now() - seeked, milliseconds(2400));
}

// Its blocks are too short for the header each block begins with: the player cannot decode it.
TEST_F(SoundPlayback, ASoundWhoseDataCannotBeDecodedIsToldAsSuchAndTheFlowGoesOn) {
    play("var after\nbuild\n  sound Broken timing=wait\n  calc After: after := 1\n  wait Stay click\n.");
    Bytes wave = test::msAdpcmFile(kRate, 1000, -1000);
    constexpr size_t kBlockAlignAt = 32;
    writeAt(wave, kBlockAlignAt).u16(3);
    const Result<StoredSound> sound = storedSoundFromFile(wave);
    ASSERT_TRUE(sound);
    ASSERT_EQ(iconStoreSound(iconTitled("Broken"), *sound), Error::None);
    AlertRecorder alerts;
    play("restart");
    runUntil([this] { return valueOf("eval after") == "1"; });
    EXPECT_EQ(valueOf("eval after"), "1");
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.lastText().find("Broken"), std::string::npos) << alerts.lastText();
    EXPECT_NE(alerts.lastText().find("\"data incorrect for this format\""), std::string::npos)
        << alerts.lastText();
}

// With a preroll, the sound counts as started only once it is heard: one that fails before lets a SyncWait
// for its start go on all the same.
TEST_F(SoundPlayback, ASoundThatFailsInItsPrerollReachesItsStartSyncPoint) {
    play(
        "new\nvar after\nbuild\n  calc Pre: GlobalPreroll := 1\n  sound Broken timing=concurrent: "
        "SyncPoint()\n"
        "  calc Next: SyncWait(0.2)\\rafter := 1\n  wait Stay click\n.");
    Bytes wave = test::msAdpcmFile(kRate, 1000, -1000);
    constexpr size_t kBlockAlignAt = 32;
    writeAt(wave, kBlockAlignAt).u16(3);
    const Result<StoredSound> sound = storedSoundFromFile(wave);
    ASSERT_TRUE(sound);
    ASSERT_EQ(iconStoreSound(iconTitled("Broken"), *sound), Error::None);
    // Looked at in the same script: the end of a script lets a SyncWait go.
    const std::string played = play("answer Continue\nrestart\nwait 1000\nposition\neval after");
    EXPECT_NE(played.find("data incorrect for this format"), std::string::npos) << played;
    EXPECT_TRUE(played.ends_with("ok Stay\nok 1\n")) << played;
}

// An expanded sound whose data cannot be expanded, here for a third channel, is told as such.
TEST_F(SoundPlayback, AnExpandedSoundThatCannotBeExpandedIsToldAsSuchAndTheFlowGoesOn) {
    play("new\nvar after\nbuild\n  sound Broken timing=wait\n  calc After: after := 1\n  wait Stay click\n.");
    Bytes data(4000, 0x55);
    const SoundHeader header = expandedHeader(3, 11025, data.size());
    ASSERT_EQ(iconStoreSound(iconTitled("Broken"), {header, data}), Error::None);
    AlertRecorder alerts;
    play("restart");
    runUntil([this] { return valueOf("eval after") == "1"; });
    EXPECT_EQ(valueOf("eval after"), "1");
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.lastText().find("\"data incorrect for this format\""), std::string::npos)
        << alerts.lastText();
}

// A sound without a sample is over as soon as it starts, however it was to repeat, and the flow goes on.
TEST_F(SoundPlayback, ASoundWithoutSamplesLetsAWaitingFlowGoOn) {
    for (const char* plays : {"plays=fixed count=3", "plays=until stopwhen=0"}) {
        play(std::string("new\nvar after\nbuild\n  sound Empty timing=wait ") + plays +
             "\n  calc After: after := 1\n  wait Stay click\n.");
        const Result<StoredSound> sound = storedSoundFromFile(test::wavFile(kRate, 1, {}));
        ASSERT_TRUE(sound);
        ASSERT_EQ(iconStoreSound(iconTitled("Empty"), *sound), Error::None);
        AlertRecorder alerts;
        play("restart");
        runUntil([this] { return valueOf("eval after") == "1"; });
        EXPECT_EQ(valueOf("eval after"), "1") << plays;
        EXPECT_FALSE(exSoundIsPlaying()) << plays;
        EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    }
}

// A rate of 0 % Normal or less would play no sample and never end: the author is told, and a waiting flow
// goes on. A rate just above 0 still plays.
TEST_F(SoundPlayback, ARateOfZeroOrLessIsToldAndTheWaitingFlowGoesOn) {
    for (const char* rate : {"0", "-50", "slow"}) {
        play(std::string("new\nvar after\nvar slow\nbuild\n  sound Still timing=wait rate=") + rate +
             "\n  calc After: after := 1\n  wait Stay click\n.");
        giveSound("Still");
        AlertRecorder alerts;
        play("restart");
        runUntil([this] { return valueOf("eval after") == "1"; });
        EXPECT_EQ(valueOf("eval after"), "1") << rate;
        EXPECT_FALSE(exSoundIsPlaying()) << rate;
        EXPECT_TRUE(mediaCapturedAudio().empty()) << rate;
        ASSERT_EQ(alerts.shown().size(), 1u) << rate;
        EXPECT_NE(alerts.lastText().find("\"Still\""), std::string::npos) << alerts.lastText();
        EXPECT_NE(alerts.lastText().find("\"the rate must be more than 0 % Normal\""), std::string::npos)
            << alerts.lastText();
    }
}

}  // namespace
}  // namespace loom
