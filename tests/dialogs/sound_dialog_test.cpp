/*
 * Drives the sound icon's property dialog through scripts and checks what it shows, what it stores
 * in the icon and what it plays. Most tests import or type the path of a WAV file made on the
 * spot, close with OK or Cancel, and then read the icon's sound, link or path directly from
 * storage. Playback goes to a capture buffer that the fixture switches on and off, so that what
 * was played can be counted. Tests that start or stop the viewer hosting themselves have to leave
 * it as the next test expects it.
 */
#include <filesystem>
#include <regex>

#include "components/hosting.h"
#include "core/files/fs_file.h"
#include "core/text/format.h"
#include "dialogs/import/import_dialog.h"
#include "engine/sound/sound_playback.h"
#include "engine/sound/sound_source.h"
#include "media/sound/stored_sound.h"
#include "platform/controls/edit.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/file_icon.h"
#include "platform/drawing/shapes.h"
#include "platform/media/media_capture.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/patience.h"
#include "support/sound_writer.h"
#include "support/test_course.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Uses no fixture, so it starts the viewer hosting itself and stops it again as part of the test.
TEST(SoundImportFilter, TheImportDialogListsSoundFilesUnderTheirFormatsAndAllAvailable) {
    ASSERT_TRUE(kovHostStartup());
    const std::string filter = impDialogFilter(ImportKind::Sound);
    EXPECT_TRUE(filter.starts_with("All available|")) << filter;
    EXPECT_NE(filter.find("*.wav"), std::string::npos) << filter;
    EXPECT_NE(filter.find("AIFF Sound|*.aif;*.aiff;*.aifc|"), std::string::npos) << filter;
    // The filter is a run of captions and patterns parted by bars. With a bar on both sides this
    // matches an entry whose whole pattern is `*.mp3`, not a longer list that contains it.
    EXPECT_NE(filter.find("|*.mp3|"), std::string::npos) << filter;
    // Each once: the program's own viewer lists them itself.
    EXPECT_EQ(filter.find("Wave Sound|"), filter.rfind("Wave Sound|")) << filter;
    // They are the viewer service's: while it does not run, none is listed.
    kovHostShutdown();
    EXPECT_EQ(impDialogFilter(ImportKind::Sound).find("*.wav"), std::string::npos);
}

// Each test starts with a course that has a new sound icon named Beep, which holds no sound yet.
class SoundDialog : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        mediaCaptureAudio(true);
        // The insert command answers with the new icon's number as text. Were the answer no
        // number, stoul would throw and the test would fail here rather than go on with a wrong
        // icon.
        icon = IconId(uint32_t(std::stoul(valueOf("insert sound Beep"))));
    }
    // Undoes SetUp in reverse, so capturing ends before the application is taken down.
    void TearDown() override {
        mediaCaptureAudio(false);
        ApplicationTest::TearDown();
    }

    // Writes a WAV file of 16-bit samples and returns its path in the host's form. The samples
    // climb in steps of 7 from the rate's last two digits, so 22050 Hz starts at 50 and 11025 Hz
    // at 25, which keeps such sounds apart by their bytes as well. Long sounds wrap around the
    // 16-bit range.
    std::string soundFile(const std::string& name, uint32_t rate, uint16_t channels, size_t frames) {
        std::vector<int16_t> samples(frames * channels);
        for (size_t n = 0; n < samples.size(); ++n) samples[n] = int16_t(n * 7 + rate % 100);
        const std::string path = folder.hostPath(name);
        EXPECT_EQ(fsWriteFile(fileRefFromHost(path), test::wavFile(rate, channels, samples)), Error::None);
        return path;
    }

    static std::string openDialog() { return "selecticon Beep\nmenu Modify/Icon/Properties...\n"; }
    // `choose` stands before the press, since it names the file that the dialog opened by
    // Import... will be given. Both helpers end with a line break, so commands can be appended
    // directly.
    static std::string importing(const std::string& path) { return "choose " + path + "\npress Import...\n"; }

    // Gives 0 for an icon without a sound, so that a comparison with a real rate fails instead of
    // reading an empty header.
    int32_t storedRate() const {
        const std::optional<SoundHeader> header = exSoundHeaderOfIcon(icon);
        return header ? header->sampleRate() : 0;
    }

    // The result is empty when nothing matches, which callers have to check before they read its
    // groups.
    static std::smatch match(const std::string& text, const char* pattern) {
        std::smatch found;
        std::regex_search(text, found, std::regex(pattern));
        return found;
    }
    /// A match points into its text, so the text must outlive it.
    static std::smatch match(std::string&& text, const char* pattern) = delete;

    IconId icon;
};

TEST_F(SoundDialog, ANewIconPlaysAFixedNumberOfTimesAndShowsWhatItKnowsOfItsSound) {
    const std::string played = play(
        openDialog() + "text #41\npress Timing\ntext #26\n" + importing(soundFile("a.wav", 22050, 2, 441)) +
        "press Sound\ntext #41\ntext #43\ntext #45\ntext #47\ntext #49\ntext #51\npress OK");
    EXPECT_EQ(iconGetInfo(icon, sel::kSoundPlay), SoundPlay::FixedNumberOfTimes);
    // The three answers belong to `text #41` before the import, `press Timing`, which answers with
    // a bare ok, and `text #26`, the number of times.
    EXPECT_NE(played.find("ok Unknown\nok\nok 1\n"), std::string::npos) << played;
    // The figures follow from the file: 441 frames of 2 channels at 2 bytes a sample make 1764
    // bytes, and 22050 such frames of 4 bytes make 88200 bytes a second.
    for (const char* shown :
         {"1764 bytes", "Uncompressed Sound", "Stereo", "16 bits", "22050 Hz", "88200 bytes/sec"})
        EXPECT_NE(played.find(std::string("ok ") + shown + "\n"), std::string::npos) << shown << played;
    EXPECT_FALSE(iconHasMediaLink(icon));
    EXPECT_EQ(storedRate(), 22050);
}

// A viewer plug-in that does not list the program's own sound formats leaves them to the program: the Import
// dialog lists them beside the plug-in's, and they come in.
TEST_F(SoundDialog, BesideAViewerPluginTheProgramsOwnSoundsAreListedAndComeIn) {
    // The plug-ins are copied into a folder of the current one, which is the test's own meanwhile.
    const std::string plugins = moduleFolder(ModuleFolder::Plugins);
    const std::filesystem::path current = std::filesystem::current_path();
    // The former folder is put back right after the command, before any check, so that a failure
    // cannot leave later tests in this one's folder.
    std::filesystem::current_path(folder.hostPath("."));
    play("withplugin viewer");
    std::filesystem::current_path(current);
    const std::string filter = impDialogFilter(ImportKind::Sound);
    EXPECT_NE(filter.find("|Fixture Sound|*.fxs|"), std::string::npos) << filter;
    EXPECT_NE(filter.find("|Wave Sound|*.wav|"), std::string::npos) << filter;
    EXPECT_NE(filter.find("|AIFF Sound|*.aif;*.aiff;*.aifc|"), std::string::npos) << filter;
    const std::string played = play(openDialog() + importing(soundFile("b.wav", 11025, 1, 100)) + "press OK");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_EQ(storedRate(), 11025);
    // The tests after this one find the build's own plug-ins again, whose folder the test's goes with it.
    kovHostShutdown();
    // Set between shutdown and startup, so that the hosting comes up again with the build's own
    // folder.
    setModuleFolderForTesting(ModuleFolder::Plugins, plugins);
    EXPECT_TRUE(kovHostStartup());
}

TEST_F(SoundDialog, PlayAndStopSitSideBySideUnderThePicture) {
    const std::string shown = play(openDialog() + "windows\npress Cancel");
    // From here on `play` names this match and hides the fixture's function, so the dialog is
    // driven before it. The groups are the left and top edges; 20 by 19 is the size.
    const std::smatch play = match(shown, "BmpButt #19 \"\" (\\d+) (\\d+) 20 19");
    const std::smatch stop = match(shown, "BmpButt #18 \"\" (\\d+) (\\d+) 20 19");
    ASSERT_FALSE(play.empty() || stop.empty()) << shown;
    // A distance of 19 between buttons 20 wide makes them overlap by one column, so that they
    // share a border.
    EXPECT_EQ(std::stoi(stop[1]) - std::stoi(play[1]), 19);
    EXPECT_EQ(stop[2], play[2]);
}

// The picture shows what the desktop shows for a file of the sound's kind: a new icon's sound is a wave.
TEST_F(SoundDialog, ThePictureIsTheDesktopsPictureOfASoundFile) {
    const std::string listing = play(openDialog() + "windows\npress Cancel");
    const std::smatch well = match(listing, "static #5 \"\" (\\d+) (\\d+) (\\d+) (\\d+)");
    ASSERT_FALSE(well.empty());
    const Point center{std::stoi(well[1]) + std::stoi(well[3]) / 2,
                       std::stoi(well[2]) + std::stoi(well[4]) / 2};
    // The desktop's picture is expected in the middle of the well at its own size. A well at 10
    // that is 60 wide has its centre at 40; for a picture 32 wide the corner would be at 24.
    const Point corner = center - Point{kFileIconSide / 2, kFileIconSide / 2};
    const Bitmap expected({kFileIconSide, kFileIconSide});
    const OwnedDc dc(expected);
    // The picture's clear parts let the ground show through, so the expected one is drawn on white
    // too.
    fillRect(dc, expected.bounds(), kWhite);
    ASSERT_TRUE(drawFileTypeIcon(dc, "sound.wav", expected.bounds()));

    std::string script = openDialog() + "window Properties: Sound Icon\n";
    std::vector<std::string> wanted;
    // Every fourth pixel in both directions, from the third on, is enough to know the picture and
    // keeps the script short. The wanted colours are gathered in the same row by row order in
    // which the script asks for them.
    for (int y = 2; y < kFileIconSide; y += 4) {
        for (int x = 2; x < kFileIconSide; x += 4) {
            script += "pixel " + std::to_string(corner.x + x) + " " + std::to_string(corner.y + y) + "\n";
            wanted.push_back(fmtPrintf("%06X", colorOf(expected.pixels()[y * kFileIconSide + x]).toHex()));
        }
    }
    const std::string shown = play(script + "press Cancel");
    std::vector<std::string> pixels;
    // The line break at the end is looked at but not consumed, because the next match needs it as
    // its first character. Otherwise every second of these adjoining answers would be skipped.
    const std::regex pixel("\nok ([0-9A-F]{6})(?=\n)");
    for (auto at = std::sregex_iterator(shown.begin(), shown.end(), pixel); at != std::sregex_iterator();
         ++at)
        pixels.push_back((*at)[1]);
    // Comparing the whole lists also catches a pixel that got no answer.
    EXPECT_EQ(pixels, wanted);
}

/// Whether the File field of the open dialog with that caption can be typed into.
bool fileFieldReadOnly(std::string_view caption) {
    const std::vector<Window> dialogs = dlgOpenDialogs();
    // The caption need only begin the title. If no open dialog has it, the check below fails and
    // the function returns false without touching the end iterator.
    const auto open =
        std::ranges::find_if(dialogs, [&](Window dialog) { return windowText(dialog).starts_with(caption); });
    EXPECT_NE(open, dialogs.end()) << caption;
    return open != dialogs.end() && isEditReadOnly(dlgItem(*open, 37));
}

TEST_F(SoundDialog, AStoredSoundShowsWhereItCameFromAndTakesNoTypedFile) {
    const std::string path = soundFile("first.wav", 11025, 1, 300);
    play(openDialog() + importing(path) + "press OK");
    EXPECT_EQ(valueOf(openDialog() + "text #37"), path);
    EXPECT_TRUE(fileFieldReadOnly("Properties: Sound Icon"));
    play("press Cancel");

    // Takes away the stored origin while the sound stays, so the dialog has a sound whose source
    // it cannot name.
    ASSERT_EQ(iconPropDelete(icon, exSoundPathTag(icon)), Error::None);
    EXPECT_EQ(valueOf(openDialog() + "text #37"), "Unknown");
    play("press Cancel");
}

// The sound is stored in a library's icon and the course holds a link to that icon. OK must not
// take the path shown in the read-only field for a typed one, which would link either icon to a
// file.
TEST_F(SoundDialog, ALinkedIconShowsTheLibrarysSoundAndLeavesItsFileAlone) {
    const LibraryIndex library = TestCourse::addLibraryAt(fileRefFromHost(folder.hostPath("sounds.a6l")));
    const IconId stored = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Sound, "Chime");
    const Result<StoredSound> sound =
        storedSoundFromFile(*fsReadFile(fileRefFromHost(soundFile("chime.wav", 11025, 1, 300))));
    ASSERT_EQ(iconStoreSound(stored, *sound), Error::None);
    const IconId linked = TestCourse::addLinked(stored);

    EXPECT_EQ(valueOf("selecticon Chime\nmenu Modify/Icon/Properties...\ntext #39"), "Library");
    EXPECT_TRUE(fileFieldReadOnly("Properties: Sound Icon"));
    play("press OK");
    EXPECT_FALSE(iconHasMediaLink(linked));
    EXPECT_FALSE(iconHasMediaLink(stored));
}

TEST_F(SoundDialog, CancelAfterTwoImportsGivesBackTheFirstSoundAndLetsTheOthersGo) {
    play(openDialog() + importing(soundFile("first.wav", 11025, 1, 300)) + "press OK");
    // Counted once the first sound is stored. The count has to come back to this number however
    // many sounds are tried, or sounds that no icon uses would stay in the course.
    const size_t records = rmRecordCount(icon.file());
    const Bytes first = exSoundOfIcon(icon)->data;

    // Two imports in one visit leave a sound in the middle that is neither the one to restore nor
    // the last one shown; Cancel has to let go of that one too.
    play(openDialog() + importing(soundFile("second.wav", 22050, 1, 500)) +
         importing(soundFile("third.wav", 44100, 2, 700)) + "text #49\npress Cancel");
    EXPECT_EQ(storedRate(), 11025);
    EXPECT_EQ(exSoundOfIcon(icon)->data, first);
    EXPECT_EQ(rmRecordCount(icon.file()), records);

    play(openDialog() + importing(soundFile("second.wav", 22050, 1, 500)) + "press OK");
    EXPECT_EQ(storedRate(), 22050);
    // With OK it is the replaced sound that goes: one record comes and one leaves, so the count is
    // the same again.
    EXPECT_EQ(rmRecordCount(icon.file()), records);
}

// `choosecheck 208` ticks Link to File for the file chosen next. The later import lacks it and so
// would store the sound in the icon; its Cancel has to bring back the link as well as the rate.
TEST_F(SoundDialog, ImportingWithLinkToFileLinksTheIconAndCancelUndoesIt) {
    play(openDialog() + importing(soundFile("first.wav", 11025, 1, 300)) + "press OK");
    const std::string linked = soundFile("linked.wav", 22050, 1, 300);
    std::string played =
        play(openDialog() + "choosecheck 208\n" + importing(linked) + "text #39\ntext #49\npress OK");
    EXPECT_NE(played.find("ok External\nok 22050 Hz\n"), std::string::npos) << played;
    EXPECT_TRUE(iconHasMediaLink(icon));
    EXPECT_EQ(exSoundHeaderOfIcon(icon)->sampleRate(), 22050);

    play(openDialog() + importing(soundFile("third.wav", 8000, 1, 300)) + "press Cancel");
    EXPECT_TRUE(iconHasMediaLink(icon));
    EXPECT_EQ(exSoundHeaderOfIcon(icon)->sampleRate(), 22050);
}

TEST_F(SoundDialog, AFileThatIsNoSoundImportsNothingAndChangesNothing) {
    play(openDialog() + importing(soundFile("first.wav", 11025, 1, 300)) + "press OK");
    // The name ends in .wav but the content is plain text, so the refusal has to come from reading
    // the file and not from its name.
    const std::string notSound = folder.hostPath("notes.wav");
    ASSERT_EQ(fsWriteFile(fileRefFromHost(notSound), asBytes("no sound in here")), Error::None);

    // Also when the file was to be linked.
    const std::string played =
        play(openDialog() + "choosecheck 208\n" + importing(notSound) + "text #39\ntext #49\npress OK");
    EXPECT_NE(played.find("alert "), std::string::npos) << played;
    // Both the dialog and, below, the icon still have the first sound, so the failed import has
    // not switched the icon to an external file either.
    EXPECT_NE(played.find("ok Internal\nok 11025 Hz\n"), std::string::npos) << played;
    EXPECT_EQ(storedRate(), 11025);
    EXPECT_FALSE(iconHasMediaLink(icon));
    EXPECT_NE(exSoundPath(icon).find("first.wav"), std::string::npos);
}

TEST_F(SoundDialog, PlayPlaysTheSoundAndATypedPathLinksTheIconToItsFile) {
    const std::string linked = soundFile("linked.wav", 8000, 1, 400);
    // The path is typed and Play pressed without leaving the dialog, so Play itself has to take up
    // what stands in the field.
    play(openDialog() + "press #37\ntype " + linked + "\npress #19");
    (void)test::waitUntil([&] {
        // Playing takes time, so the script idles in short rounds until enough samples have
        // arrived. The result of the wait is dropped because the exact count is checked below.
        play("wait 100\nidle 5");
        return mediaCapturedAudio().size() >= 400;
    });
    const std::string played = play("text #39\ntext #49\npress OK");
    // 400 frames of one channel are 400 samples. More would mean that the sound was played again
    // or that something else was heard.
    EXPECT_EQ(mediaCapturedAudio().size(), 400u);
    EXPECT_NE(played.find("ok External\nok 8000 Hz\n"), std::string::npos) << played;
    EXPECT_TRUE(iconHasMediaLink(icon));
    EXPECT_EQ(exSoundPath(icon), pathFromPeople(linked));
}

// A rate of 0 % Normal or less would play nothing: OK refuses it, and the dialog stays open on the rate. An
// expression is for the run to judge.
TEST_F(SoundDialog, OkRefusesARateOfZeroOrLess) {
    for (const char* rate : {"0", "-50", " -0.5 "}) {
        // After the refusal the script goes on in the same dialog: it sets 50 and presses OK
        // again. That 50 is what the icon then holds shows that the dialog had stayed open.
        const std::string played = play(openDialog() + "press Timing\nset #30 = " + rate +
                                        "\npress OK\nget #30\nset #30 = 50\npress OK");
        EXPECT_NE(played.find("alert The rate must be more than 0 % Normal.\n"), std::string::npos)
            << rate << played;
        EXPECT_EQ(iconExpressionText(icon, PropertyTag::SoundRate), "50") << rate;
    }
    // Play refuses it too, before anything is stored.
    const std::string previewed = play(openDialog() + "press Timing\nset #30 = -1\npress #19\npress Cancel");
    EXPECT_NE(previewed.find("alert The rate must be more than 0 % Normal.\n"), std::string::npos)
        << previewed;
    // The refusal comes instead of playing, so the alert about a sound that cannot be played must
    // not follow, though this icon has none.
    EXPECT_EQ(previewed.find("alert A problem"), std::string::npos) << previewed;
    const std::string played = play(openDialog() + "press Timing\nset #30 = 50 - 50\npress OK");
    EXPECT_EQ(played.find("alert "), std::string::npos) << played;
    // The expression comes to 0 when worked out, yet it is no plain number, so it is accepted and
    // stored as written.
    EXPECT_EQ(iconExpressionText(icon, PropertyTag::SoundRate), "50 - 50");
    // A variable is no number, whatever its name.
    const std::string named = play("var nan\n" + openDialog() + "press Timing\nset #30 = nan\npress OK");
    // The name is a trap: the C library's number parsing reads the text "nan" as a number, and one
    // that is not greater than 0.
    EXPECT_EQ(named.find("alert "), std::string::npos) << named;
    EXPECT_EQ(iconExpressionText(icon, PropertyTag::SoundRate), "nan");
}

// With neither a sound of its own nor a file, there is no sound to play, which the sound error alert tells.
TEST_F(SoundDialog, PlayOnAnIconWithoutASoundTellsThatThereIsNone) {
    const std::string played = play(openDialog() + "press #19\npress Cancel");
    EXPECT_NE(
        played.find("alert A problem was encountered while trying to play the sound in icon \"Beep\".  The "
                    "internal sound driver reports the following error:  \"library not found\".\n"),
        std::string::npos)
        << played;
}

// An MP3 stored before its format could be told keeps no format's name; its bytes tell it, and what is stored
// stays as it was.
TEST_F(SoundDialog, AnMp3StoredWithoutItsFormatsNameIsNamedByItsBytes) {
    const std::string mp3 = folder.hostPath("tone.mp3");
    play("sound " + mp3 + " 22050 1 22050\n" + openDialog() + importing(mp3) + "press OK");
    std::optional<MediaElement> element = exSoundElement(icon);
    ASSERT_TRUE(element);
    // Emptying the name and storing the element again puts the icon into the state of such an
    // older sound. The bytes written are kept for the comparison at the end.
    ASSERT_EQ(element->ref()->setFormatName(""), Error::None);
    const Result<Bytes> old = element->write();
    ASSERT_TRUE(old);
    ASSERT_EQ(iconPropSet(icon, PropertyTag::SoundInfo, *old), Error::None);

    // The format is asked for through a script function, which has to find it in the sound's
    // bytes, since the stored name is empty.
    EXPECT_NE(valueOf("eval GetIconContents(IconID@\"Beep\")").find("#Format:\"MPEG\""), std::string::npos);
    EXPECT_TRUE(std::ranges::equal(iconPropView(icon, PropertyTag::SoundInfo), *old));
}

TEST_F(SoundDialog, GoingForOkOrCancelStopsThePreviewAndATypedPathWaitsForWhatTheButtonDoes) {
    mediaCaptureAudio(false);  // a sink that keeps time, so that the preview lasts
    // 80000 frames at 8000 Hz last ten seconds, long enough for the preview to be still running
    // when the mouse goes down.
    const std::string linked = soundFile("long.wav", 8000, 1, 80000);
    for (const char* button : {"Cancel", "OK"}) {
        const std::string played =
            play(openDialog() + "press #37\ntype " + linked + "\npress #19\neval SoundPlaying\nmoveto " +
                 button + "\nmousedown\neval SoundPlaying\ntext #37\nmouseup\nwindows");
        // The answers in turn: 1 while the preview plays, a bare ok each for moving and pressing
        // the mouse, 0 because the press alone has stopped it, and the typed path still in the
        // field. The dialog closes at the release.
        EXPECT_NE(played.find("ok 1\nok\nok\nok 0\nok " + linked + "\n"), std::string::npos) << played;
        EXPECT_EQ(played.find("Properties: Sound Icon"), std::string::npos) << button << " closes it";
    }

    // A path that cannot be used does not hold up Cancel, by the button or by Escape, which drops it; OK
    // applies a typed one itself.
    std::string played;
    for (const char* cancel : {"press Cancel", "key Escape"}) {
        // Ctrl+A selects the path in the field so that typing replaces it. The text begins an
        // expression that is not completed and so cannot be used as a path.
        played = play(openDialog() + "press #37\nkey Ctrl+A\ntype =(((\n" + cancel + "\nwindows");
        EXPECT_EQ(played.find("alert "), std::string::npos) << played;
        EXPECT_EQ(played.find("Properties: Sound Icon"), std::string::npos) << played;
        // The path that OK stored in the loop above is still there, so the unusable text was
        // dropped.
        EXPECT_EQ(exSoundPath(icon), pathFromPeople(linked));
    }
    // OK refuses it each time, explaining the fault, rather than closing without it the second time.
    {
        // Records the alerts until the end of the block. Two presses of OK must give two of them,
        // which shows that the second press was refused like the first.
        AlertRecorder alerts;
        played = play(openDialog() + "press #37\nkey Ctrl+A\ntype =(((\npress OK\npress OK\nwindows");
        ASSERT_EQ(alerts.shown().size(), 2u) << alerts.lastText();
        EXPECT_EQ(alerts.shown().back().alert, Alert::BadExpression) << alerts.lastText();
        EXPECT_NE(played.find("Properties: Sound Icon"), std::string::npos) << played;
        play("press Cancel");
    }
    EXPECT_EQ(exSoundPath(icon), pathFromPeople(linked));
    const std::string other = soundFile("other.wav", 8000, 1, 100);
    // After the refusals a usable path still goes through: OK closes the dialog and the icon is
    // linked to the other file.
    played = play(openDialog() + "press #37\nkey Ctrl+A\ntype " + other + "\npress OK\nwindows");
    EXPECT_EQ(played.find("Properties: Sound Icon"), std::string::npos) << played;
    EXPECT_EQ(exSoundPath(icon), pathFromPeople(other));
}

}  // namespace
}  // namespace loom
