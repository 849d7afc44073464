/*
 * Drives a course through creation, saving, opening and closing with short text scripts, then
 * reads back its outline, window title, alerts and settings to see what each command did. Scripts
 * queue their answers first: "choose" supplies a path to a file dialog, or cancels it when bare,
 * and "answer" replies to a question, so both stand before the command that uses them. Courses
 * live in a temporary folder, and the open course and recent list carry over from step to step
 * within a test. The later tests parse argument lists directly or run the whole program and check
 * its exit code and error output.
 */
#include <filesystem>
#include <fstream>

#include "core/alerts/internal_error.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/settings/settings.h"
#include "platform/windows/window.h"
#include "shell/app/main_window.h"
#include "shell/menus/recent_files.h"
#include "storage/container/file_header.h"
#include "storage/document/course.h"
#include "storage/document/host.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/temp_folder.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class FileCommands : public ApplicationTest {
protected:
    // Links the icon straight into the tree, so the course is marked modified by hand; the tests
    // about unsaved work rely on that mark. The title is what the outline later shows.
    static void addIcon(std::string_view title) {
        iconLinkLast(iconCreate(kCourseFile, IconType::Map, title), topIcon(kCourseFile));
        fileSetModified(kCourseFile);
    }

    /// Read past the program's own file layer, which refuses files that a slot holds.
    std::string onDisk(std::string_view name) const {
        // A file that cannot be opened gives an empty string, the same as an empty file, so
        // callers check for emptiness before comparing.
        std::ifstream in(folder.hostPath(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Leaves the new course open and saved, so callers close or replace it themselves. Its one
    // icon bears the file's name, which lets an outline tell which file is open:
    // makeCourse("other") reads back as "other".
    std::string makeCourse(const std::string& name) {
        play("new");
        addIcon(name);
        play("save " + folder.hostPath(name + ".c6p"));
        return folder.hostPath(name + ".c6p");
    }
};

TEST_F(FileCommands, SaveAsksForANameOnceAndOpenBringsTheCourseBack) {
    addIcon("Intro");
    EXPECT_EQ(valueOf("title"), "Courseloom: [Untitled] *");
    // The name is chosen without an extension and the title shows that .c6p was added.
    EXPECT_EQ(valueOf("choose " + folder.hostPath("lesson") + "\nkey Ctrl+S\ntitle"),
              "Courseloom: lesson.c6p");
    addIcon("End");
    EXPECT_EQ(valueOf("title"), "Courseloom: lesson.c6p *");
    // No path is queued this time: the course has a name by now, so Save must not ask again.
    EXPECT_EQ(valueOf("menu File/Save\nmenu File/Close\ntitle"), "Courseloom");
    EXPECT_EQ(valueOf("menustate File/Save"), "disabled");
    EXPECT_EQ(valueOf("choose " + folder.hostPath("lesson.c6p") + "\nkey Ctrl+O\noutline"), "Intro, End");

    play("choose " + folder.hostPath("small.c6p") + "\nmenu File/Save And Compact");
    EXPECT_EQ(valueOf("open " + folder.hostPath("small.c6p") + "\noutline"), "Intro, End");
}

TEST_F(FileCommands, SaveAndCompactShowsItsProgress) {
    // Told after the program's own observer, so the progress is up while the file is written.
    struct Watcher : DocumentObserver {
        void compacting(const FileRef&, CompactStep step) override {
            if (step != CompactStep::Writing) return;
            const Window progress = thermWindow();
            // "none" means the step came without a progress window, while an empty string would
            // mean that the step never came.
            seen = progress ? dlgGetItemText(progress, 101) + " / " + dlgGetItemText(progress, 102) : "none";
        }
        std::string seen;
    } watcher;
    addDocumentObserver(watcher);
    addIcon("Intro");
    play("save " + folder.hostPath("lesson.c6p"));
    play("choose " + folder.hostPath("small.c6p") + "\nmenu File/Save And Compact");
    // The watcher is a local of this test, so it is taken off the list before it goes out of
    // scope.
    removeDocumentObserver(watcher);
    EXPECT_EQ(watcher.seen, "Compacting file into small.c6p / Writing the records");
    EXPECT_FALSE(thermWindow());
    EXPECT_EQ(valueOf("open " + folder.hostPath("small.c6p") + "\noutline"), "Intro");
}

TEST_F(FileCommands, SaveAndCompactOffersNoCancelAndWritesTheWholeFile) {
    addIcon("Intro");
    play("save " + folder.hostPath("lesson.c6p"));
    const std::string saved = onDisk("lesson.c6p");
    // Without this check, two failed reads would compare equal below and prove nothing.
    ASSERT_FALSE(saved.empty());
    // A press where Cancel would be does nothing.
    const std::string played =
        play("cancelopening\nchoose " + folder.hostPath("small.c6p") + "\nmenu File/Save And Compact");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_FALSE(thermWindow());
    EXPECT_EQ(valueOf("title"), "Courseloom: small.c6p");
    // Compacting writes a second file and moves the open course to it; the file it came from keeps
    // every byte.
    EXPECT_EQ(onDisk("lesson.c6p"), saved);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.hostPath()))
        names.push_back(entry.path().filename());
    // Directory iteration has no fixed order. The exact list of two names also shows that no
    // working file stays behind.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"lesson.c6p", "small.c6p"}));
    EXPECT_EQ(valueOf("open " + folder.hostPath("small.c6p") + "\noutline"), "Intro");
}

TEST_F(FileCommands, UnsavedWorkGoesOnlyWhenTheAuthorSaysNo) {
    // Open asks for the other course first.
    const std::string chooseOther = "choose " + makeCourse("other") + '\n';
    play("new");
    addIcon("Work");
    // Each pair holds the script lines that a command needs beforehand and the command itself.
    // Only Ctrl+O needs one, the path of the course to open.
    const std::pair<std::string, std::string> leaves[] = {
        {"", "menu File/Exit"}, {"", "menu File/Close"}, {"", "key Ctrl+N"}, {chooseOther, "key Ctrl+O"}};
    for (const auto& [before, leave] : leaves) {
        EXPECT_EQ(valueOf("answer Cancel\n" + before + leave + "\noutline"), "Work") << leave;
        // Yes leads to Save As, because the course has no name yet, and the bare "choose" cancels
        // it. For Ctrl+O the queue holds two choices in order: other.c6p for Open, then the cancel
        // for Save As. Each round must leave "Work" open and unsaved for the next.
        EXPECT_EQ(valueOf("answer Yes\n" + before + "choose\n" + leave + "\noutline"), "Work")
            << leave << ", Save As cancelled";
    }
    EXPECT_EQ(valueOf("answer No\nkey Ctrl+N\noutline"), "");

    addIcon("Kept");
    play("answer Yes\nchoose " + folder.hostPath("kept.c6p") + "\nmenu File/Exit");
    EXPECT_FALSE(isWindow(wndMainWindow()));
    // Exit has destroyed the main window, so the program is started again before another script
    // runs.
    restartApplication();
    EXPECT_EQ(valueOf("open " + folder.hostPath("kept.c6p") + "\noutline"), "Kept");
}

TEST_F(FileCommands, OpenClosesTheCourseOnlyForAnotherThatCanBeOpened) {
    const std::string other = makeCourse("other");
    play("new");
    addIcon("Work");
    // The extension is right but the content is no course, so the refusal has to come from reading
    // the file.
    folder.write("letter.c6p", "Dear author");
    const std::string letter = folder.hostPath("letter.c6p");
    EXPECT_EQ(valueOf("choose\nkey Ctrl+O\noutline"), "Work");
    // The second, bare "choose" cancels the dialog that returns after the letter is refused. No
    // answer is queued, since "Work" is not to be asked about until a usable file is picked.
    EXPECT_EQ(valueOf("choose " + letter + "\nchoose\nkey Ctrl+O\noutline"), "Work");
    EXPECT_EQ(valueOf("answer Cancel\nchoose " + other + "\nkey Ctrl+O\noutline"), "Work");
    EXPECT_EQ(valueOf("answer No\nchoose " + other + "\nkey Ctrl+O\noutline"), "other");
}

TEST_F(FileCommands, ChangesToALockedCourseAreAskedAboutAndCanBeSavedAs) {
    const std::string locked = makeCourse("locked");
    // Replaces all permissions with read for the owner, so the course opens but cannot be written
    // in place.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    play("open " + locked);
    addIcon("More");
    EXPECT_EQ(valueOf("answer Cancel\nmenu File/Close\noutline"), "locked, More");
    // Yes cannot save into the locked file, so Save As follows and takes the queued free.c6p.
    play("answer Yes\nchoose " + folder.hostPath("free.c6p") + "\nmenu File/Close");
    EXPECT_EQ(valueOf("open " + folder.hostPath("free.c6p") + "\noutline"), "locked, More");
}

TEST_F(FileCommands, TheRecentFileThatWasChosenOpensAlthoughClosingReordersTheList) {
    for (int number = 1; number <= 11; ++number) makeCourse("c" + std::to_string(number));
    // The newest file comes first: c11 is File1, so File10 is c2.
    EXPECT_TRUE(readSetting("RecentFileList", "File10").ends_with("c2.c6p"));
    restartApplication();
    addIcon("New");
    // Only queues the answers; they are used up when the command below closes the unsaved course.
    play("answer Yes\nchoose " + folder.hostPath("new.c6p"));
    // Index 1 is the second entry, c10. Saving new.c6p on the way out pushes it to the front,
    // which puts c11 at index 1, so the path must be settled before the close. Opening c10 then
    // gives c10, new, c11, c9, as the checks on File2 and File4 expect.
    cmdExecute(kRecentFileCommands.at(1));
    EXPECT_EQ(valueOf("outline"), "c10");
    EXPECT_TRUE(readSetting("RecentFileList", "File2").ends_with("new.c6p"));
    EXPECT_TRUE(readSetting("RecentFileList", "File4").ends_with("c9.c6p"));
}

// The settings keep a path on one line: one with a line break in its name is not listed, since the entry
// could never find it again.
TEST_F(FileCommands, ACourseWithALineBreakInItsNameIsNotListedAsRecent) {
    const std::string plain = makeCourse("plain");
    for (const std::string name : {"two\nlines.c6p", "two\rlines.c6p"}) {
        SCOPED_TRACE(name);
        // The copy is made by the host's file system, so the odd name reaches the program only
        // when the course is opened.
        std::filesystem::copy_file(plain, folder.hostPath(name),
                                   std::filesystem::copy_options::overwrite_existing);
        play("close");
        ASSERT_EQ(fileOpenCourse(fileRefFromHost(folder.hostPath(name))), Error::None);
        // The course was opened by a direct call, so the list is updated explicitly here. File1
        // staying "plain" and File2 staying empty show that the name was neither added nor left a
        // gap.
        menuUpdateRecentFiles(currentCourse().ref);
        EXPECT_TRUE(readSetting("RecentFileList", "File1").ends_with("plain.c6p"));
        EXPECT_EQ(readSetting("RecentFileList", "File2"), "");
        // Opens the plain course again, which the next round closes before it starts.
        cmdExecute(kRecentFileCommands.at(0));
        EXPECT_EQ(valueOf("outline"), "plain");
    }
}

TEST_F(FileCommands, TheCommandLineOpensItsFileOrElseANewCourse) {
    makeCourse("lesson");
    play("close");
    // Opening a course changes the working folder to the course's own, so it is kept here and
    // restored at the end.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    // The file on the command line may lack its extension; lesson finds lesson.c6p.
    cmdlineOpenFile({.file = folder.hostPath("lesson")});
    EXPECT_EQ(valueOf("outline"), "lesson");
    const auto inUse = [](const std::string& path) {
        return FileOpenState(sendMessage(Message::withText(wndMainWindow(), kMsgFileInUse, path)));
    };
    EXPECT_EQ(inUse(folder.path("lesson.c6p")), FileOpenState::Writable);
    // An empty path matches no open course, even while one is open.
    EXPECT_EQ(inUse(""), FileOpenState::NotOpen);

    play("close");
    // A missing file raises an alert that names it and leaves an untitled course open instead.
    cmdlineOpenFile({.file = folder.hostPath("missing.c6p"), .run = true});
    EXPECT_NE(valueOf("lastalert").find("missing.c6p"), std::string::npos);
    EXPECT_EQ(valueOf("title"), "Courseloom: [Untitled] *");
    std::filesystem::current_path(workingFolder);
}

TEST_F(FileCommands, ACourseThatAnotherCopyWritesDoesNotOpen) {
    const std::string path = makeCourse("shared");
    play("close");
    // Stands in for a second running copy: the handle stays open for writing until the test ends,
    // so the program's own open meets a file in use.
    const Result<FsFile> otherCopy = fsOpen(fileRefFromHost(path), FileAccess::ReadWrite);
    ASSERT_TRUE(otherCopy);
    EXPECT_NE(valueOf("choose " + path + "\nchoose\nkey Ctrl+O\nlastalert").find("shared.c6p"),
              std::string::npos);
    EXPECT_FALSE(isCourseOpen());
}

TEST_F(FileCommands, ACourseThatAnotherCopyWritesLeavesANewCourseWithNothingToSave) {
    const std::string path = makeCourse("shared");
    play("close");
    const Result<FsFile> otherCopy = fsOpen(fileRefFromHost(path), FileAccess::ReadWrite);
    ASSERT_TRUE(otherCopy);
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    cmdlineOpenFile({.file = path, .run = true, .targetIcon = 1});
    std::filesystem::current_path(workingFolder);  // Opening the course went into its folder.
    EXPECT_NE(valueOf("lastalert").find("shared.c6p"), std::string::npos);
    // The course that takes the place of the refused one starts unmodified, so closing it asks
    // nothing and the last alert is empty.
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_EQ(valueOf("menu File/Close\nlastalert"), "");
}

TEST_F(FileCommands, ACourseOlderThanAnyConverterReadsIsCalledTooOld) {
    const std::string path = makeCourse("ancient");
    play("close");
    {
        // Opening for both reading and writing keeps the content; writing alone would truncate the
        // file. The enclosing block closes the stream, so the changed bytes are on disk before the
        // course is opened.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(kHeaderDistance));
        const char formatOne[] = {1, 0, 0, 0};
        file.write(formatOne, sizeof formatOne);
    }
    AlertRecorder alerts;
    EXPECT_EQ(fileOpenCourse(fileRefFromHost(path)), Error::FileTooOld);
    EXPECT_EQ(
        alerts.lastText(),
        "The file \"ancient.c6p\" cannot be opened because the following error has occurred: file format is "
        "too old.");
}

TEST_F(FileCommands, DamagedSettingsDoNoHarm) {
    // The length is given because the literal contains a null character, at which a plain C string
    // would end.
    const std::string junk =
        std::string("[RecentFileList\n\0\xFF=\n[RecentFileList]\nFile1=\\\\\\&&\nFile3=", 52) +
        std::string(5000, 'x');
    // The temporary stream closes at the end of this statement, so the junk is on disk before the
    // restart reads it.
    std::ofstream(fileRefGetHostPath(settingsLocate())) << junk;
    restartApplication();
    EXPECT_EQ(valueOf("menustate File/Save"), "enabled");
}

TEST(CommandLine, AnOptionIsAWholeArgumentOnEitherSide) {
    // Returns only four of the fields, so the checks below do not look at errors or the target
    // window.
    const auto parse = [](std::vector<std::string> arguments) {
        const CommandLine line = cmdlineParse(arguments);
        return std::tuple(line.file, line.run, line.print, line.targetIcon);
    };
    EXPECT_EQ(parse({"a.c6p", "-RUN"}), std::tuple("a.c6p", true, false, 0));
    // Options count in either case and with a hyphen or a slash, and the words left over are
    // joined by a space, so an unquoted name with a space survives.
    EXPECT_EQ(parse({"-run", "/p", "my", "a.c6p"}), std::tuple("my a.c6p", true, true, 0));
    // A path may start with a slash and contain "-run": only a whole argument makes an option.
    EXPECT_EQ(parse({"/projects/dry-run.c6p"}), std::tuple("/projects/dry-run.c6p", false, false, 0));
    EXPECT_EQ(parse({"-TARGETWINDOW", "7", "-TARGETICON", "65543", "a"}),
              std::tuple("a", false, false, 65543));
    // An option at the very end with no number behind it leaves the target at 0.
    EXPECT_EQ(parse({"-TARGETICON"}), std::tuple("", false, false, 0));
    EXPECT_EQ(parse({"-TARGETICON", "4294967295"}), std::tuple("", false, false, 4294967295U));
}

TEST(CommandLine, TheTextBehindTheCommandToolOptionIsTheCommandsOwn) {
    // As a command tool is started, with a further text that a tool or a piece gave LaunchCommand.
    const CommandLine line = cmdlineParse(
        std::vector<std::string>{"/work/a.c6p", "-Run", "-TargetWindow", "7", "-TargetIcon", "65543", "-CMD",
                                 "-P", "/P", "-TargetWindow", "9", "-TargetIcon", "x", "b.c6p"});
    // Parsing stops at -CMD. Read as options, the rest would turn on printing, change window 7 to
    // 9, fail on "x" and add b.c6p to the file name.
    EXPECT_EQ(std::tuple(line.file, line.run, line.print, line.targetWindow, line.targetIcon,
                         line.commandTool, line.error),
              std::tuple("/work/a.c6p", true, false, 7U, 65543U, true, ""));
}

TEST(CommandLine, ATargetNumberThatIsNotA32BitDecimalIsRefused) {
    // The first is one past the largest 32-bit value, 4294967295. The others are far too large,
    // signed, followed by a letter, hexadecimal, and empty; an empty argument is refused, unlike a
    // missing one.
    for (const std::string_view number : {"4294967296", "99999999999", "-1", "12a", "0x10", ""}) {
        const CommandLine line =
            cmdlineParse(std::vector<std::string>{"a.c6p", "-TargetIcon", std::string(number)});
        EXPECT_EQ(line.error, "-TargetIcon takes a decimal number from 0 to 4294967295, not \"" +
                                  std::string(number) + "\"")
            << number;
    }
    // The message repeats the option as it was typed, capitals included.
    EXPECT_EQ(cmdlineParse(std::vector<std::string>{"-TARGETWINDOW", "1e3"}).error,
              "-TARGETWINDOW takes a decimal number from 0 to 4294967295, not \"1e3\"");
    EXPECT_EQ(cmdlineParse(std::vector<std::string>{"-TARGETICON", "65543", "-CMD"}).error, "");
    // The program says so and ends before it opens anything.
    testing::internal::CaptureStderr();
    EXPECT_EQ(appMain(std::vector<std::string>{"-TARGETICON", "4294967296"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "courseloom: -TARGETICON takes a decimal number from 0 to 4294967295, not \"4294967296\"\n");
}

TEST(ProgramEnd, AnInternalErrorEndsItWithOneAndALine) {
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    const TempFolder folder;
    // Answers each alert with its default, so the one about the missing file does not wait for a
    // user.
    const auto previous = setAlertPresenter([](const AlertBox& box) { return box.defaultAnswer(); });
    bool raised = false;
    setIdleHandler([&raised](IdleKind) {
        // The exchange returns the old value, so the error is raised on the first idle call only,
        // once the program has started up and is waiting for input.
        if (!std::exchange(raised, true)) sysInternalError("test", 7);
        return false;
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(appMain(std::vector<std::string>{folder.hostPath("missing.c6p")}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "courseloom: internal error: test, 7\n");
    // The handler refers to the local flag above, so it is removed before that flag goes out of
    // scope.
    setIdleHandler({});
    setAlertPresenter(previous);
    std::filesystem::current_path(workingFolder);  // Opening the course went into its folder.
}

}  // namespace
}  // namespace loom
