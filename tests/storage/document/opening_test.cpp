/*
 * Opens courses and libraries that are damaged, locked, in use or sound, and checks the returned
 * error, the alerts shown and the bytes left on disk. Most tests save a small course, close it,
 * spoil the file or its surroundings, and open it again. Taking the alerts also empties the
 * recorder, so each check covers what happened since the last one. The later tests add hosts that
 * stand in for the shell and the engine, to follow the state file and the open command.
 */
#include <unistd.h>

#include <filesystem>

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "document_test.h"
#include "platform/base/scope.h"
#include "storage/document/file_commands.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/records/records.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

using Opening = DocumentTest;

TEST_F(Opening, ARefusedFileIsReportedAndLeftAsItWas) {
    saveNew("sound.c6p", "old");
    courseClose();
    const std::string sound = folder.read("sound.c6p");
    std::string old = sound, unleveled = sound, unformatted = sound;
    old[12] = -9;
    unleveled.replace(12, 4, "\x40\0\0\0");
    unformatted.replace(32, 4, std::string(4, '\0'));

    // Every case starts from bytes that are known to open, or from none at all, so the expected
    // error comes from the one change made.
    const std::pair<std::string, Error> cases[] = {{"", Error::DamagedFile},
                                                   {"This is a letter, not a course.", Error::DamagedFile},
                                                   {sound.substr(0, sound.size() - 1), Error::DamagedFile},
                                                   {old, Error::FileTooOld},
                                                   {unleveled, Error::FileTooOld},
                                                   {unformatted, Error::DamagedFile}};
    for (const auto& [bytes, error] : cases) {
        EXPECT_EQ(courseOpen(folder.write("bad.c6p", bytes)), error);
        EXPECT_EQ(alerts.take(), Alerts{Alert::FileError});
        EXPECT_FALSE(isCourseOpen());
        EXPECT_EQ(folder.read("bad.c6p"), bytes);
    }
    // The quiet flag silences the alert, but the error is still returned, and looking for the file
    // must not create it.
    EXPECT_EQ(courseOpen(folder.ref("missing.c6p"), CourseOpenFlag::Quiet), Error::FileNotFound);
    EXPECT_EQ(alerts.take(), Alerts{});
    EXPECT_FALSE(folder.has("missing.c6p"));
    // With its ending the name has 304 characters, too long for a file name, and is told apart
    // from a file that is merely missing.
    EXPECT_EQ(courseOpen(folder.ref(std::string(300, 'n') + ".c6p")), Error::BadFileName);
    EXPECT_EQ(alerts.take(), Alerts{Alert::FileError});
    EXPECT_EQ(reopened("sound.c6p"), Titles{"old"});
}

TEST_F(Opening, ACourseWithAFlippedByteOpensOrIsReportedAndNeverChanges) {
    saveNew("sound.c6p", "old");
    courseClose();
    const std::string sound = folder.read("sound.c6p");
    // Every fifth byte is tried, which spreads the damage over the file without opening it once
    // per byte.
    for (size_t at = 0; at < sound.size(); at += 5) {
        SCOPED_TRACE(at);
        std::string bytes = sound;
        // Inverts all eight bits, so the byte is sure to change: 0x41 becomes 0xBE.
        bytes[at] ^= 0xFF;
        const Error error = courseOpen(folder.write("bad.c6p", bytes));
        // The course had one icon, so damage must not make more appear. This is asked after a
        // failed opening too.
        EXPECT_LE(flowline().size(), 1u);
        const Alerts shown = alerts.take();
        // A refusal shows exactly one alert. An opening may show several or none, provided that
        // they are all about lost parts.
        EXPECT_EQ(shown.size(), failed(error) ? 1u : std::ranges::count(shown, Alert::PartLost));
        // Closing comes before the comparison, so a write made while closing would be caught.
        courseClose();
        EXPECT_TRUE(folder.read("bad.c6p") == bytes);
    }
}

TEST_F(Opening, AFileThatCannotBeOpenedIsNeverWritten) {
    saveNew("emptied.c6p", "old");
    for (const std::string_view title : {"one", "two", "three"}) append(title);
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    courseClose();
    std::string bytes = folder.read("emptied.c6p");
    // The count lies in the four bytes from 48 on. With zero there, the file claims to have no
    // records although their bytes are still present; it must be refused, not taken for an empty
    // file to be filled afresh.
    constexpr size_t kEntryCountAt = 32 + 16;
    bytes.replace(kEntryCountAt, 4, std::string(4, '\0'));
    folder.write("emptied.c6p", bytes);

    EXPECT_TRUE(failed(courseOpen(folder.ref("emptied.c6p"))));
    EXPECT_EQ(alerts.take(), Alerts{Alert::FileError});
    EXPECT_TRUE(folder.read("emptied.c6p") == bytes);
}

TEST_F(Opening, DamagedTitlesAreToldOnceKeptAsStoredAndNewIconsGetTitles) {
    saveNew("titles.c6p", "first");
    append("second");
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    const RecordId pool = fileRecordOf(kCourseFile, HeaderWord::TitlePool);
    Bytes damaged = *rmCopyRecord(pool);
    writeAt(damaged, 4).u32(0xFFFF);  // its used size
    // Written through the record layer, so the container stays sound and the damage is confined to
    // the content of this one record.
    ASSERT_EQ(rmPutRecord(pool, RecordType::Titles, damaged), Error::None);
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    courseClose();

    EXPECT_EQ(reopened("titles.c6p"), (Titles{"first", "second"}));
    // Read before the alerts are taken, which empties the recorder.
    EXPECT_EQ(alerts.lastText(),
              "The icon titles in \"titles.c6p\" are damaged.  Those that could be read are shown, "
              "and new titles are saved apart from the damaged ones.  The rest of the file opened, "
              "and can be saved.");
    EXPECT_EQ(alerts.take(), Alerts{Alert::PartLost});
    append("third");
    ASSERT_EQ(fileSave(kCourseFile), Error::None);
    // The save after adding an icon leaves the damaged record byte for byte as it was. The title
    // "third" is therefore stored elsewhere, and the next opening reads all three without another
    // alert.
    EXPECT_TRUE(*rmCopyRecord(pool) == damaged);
    EXPECT_EQ(reopened("titles.c6p"), (Titles{"first", "second", "third"}));
    EXPECT_EQ(alerts.take(), Alerts{});
}

TEST_F(Opening, ClosingDeletesOnlyWhatWasNeverSaved) {
    ASSERT_EQ(courseNew(), Error::None);
    // Copied while the course is open, since closing it ends the current course.
    const FileRef temporary = currentCourse().ref;
    courseClose();
    EXPECT_FALSE(fsExists(temporary));

    saveNew("headless.c6p", "old");
    // Without this record the course opens with an empty flowline. Closing must still keep the
    // file, as it was saved before, unlike the temporary one above.
    rmDeleteRecord({kCourseFile, 1});
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    EXPECT_EQ(reopened("headless.c6p"), Titles{});
    courseClose();
    EXPECT_TRUE(folder.has("headless.c6p"));
}

TEST_F(Opening, ALockedCourseOpensReadOnlyAndCanBeSavedUnderAnotherName) {
    saveNew("locked.c6p", "old");
    courseClose();
    std::filesystem::permissions(folder.hostPath("locked.c6p"), std::filesystem::perms::owner_read);

    // The second answer declines the read-only opening, which gives AccessDenied; the first
    // accepts it.
    alerts.answerNext(AlertAnswer::Second);
    EXPECT_EQ(courseOpen(folder.ref("locked.c6p")), Error::AccessDenied);
    alerts.answerNext(AlertAnswer::First);
    ASSERT_EQ(courseOpen(folder.ref("locked.c6p")), Error::None);
    append("new");
    EXPECT_EQ(fileSave(kCourseFile), Error::AccessDenied);
    // One warning for each of the two openings, then the alert of the failed save, in that order.
    EXPECT_EQ(alerts.take(), (Alerts{Alert::ReadOnlyWarning, Alert::ReadOnlyWarning, Alert::SaveFailed}));
    // The failed save has lost nothing: the icon added in memory reaches the new file.
    EXPECT_EQ(fileSaveAs(kCourseFile, folder.ref("free.c6p")), Error::None);
    EXPECT_EQ(reopened("free.c6p"), (Titles{"old", "new"}));
}

TEST_F(Opening, AWritableCourseInAFolderThatTakesNoNewFilesOpensForSavingInPlace) {
    // Permission bits do not stop the superuser from creating files, so the test would prove
    // nothing there.
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
    saveNew("shut/in.c6p", "old");
    courseClose();
    namespace fs = std::filesystem;
    // Without write permission on the folder no file can be created beside the course, though the
    // course itself stays writable. Saving must therefore work on the existing file.
    fs::permissions(folder.hostPath("shut"), fs::perms::owner_read | fs::perms::owner_exec);
    // Gives the permissions back even when an assertion leaves the test early, so that the
    // temporary folder can be removed.
    const ScopeExit reopenFolder([&] { fs::permissions(folder.hostPath("shut"), fs::perms::owner_all); });

    ASSERT_EQ(courseOpen(folder.ref("shut/in.c6p")), Error::None);
    EXPECT_EQ(alerts.take(), Alerts{});
    append("new");
    EXPECT_EQ(fileSave(kCourseFile), Error::None);
    EXPECT_EQ(reopened("shut/in.c6p"), (Titles{"old", "new"}));
}

TEST_F(Opening, ACourseInUseIsNeitherOpenedNorReplaced) {
    saveNew("busy.c6p", "old");
    courseClose();
    const std::string before = folder.read("busy.c6p");
    // Held open until the end of the test; the sharing violations below depend on it.
    const Result<FsFile> elsewhere = fsOpen(folder.ref("busy.c6p"), FileAccess::ReadWrite);

    EXPECT_EQ(courseOpen(folder.ref("busy.c6p")), Error::SharingViolation);
    EXPECT_EQ(courseNew(folder.ref("busy.c6p")), Error::SharingViolation);
    // Saving under another name needs an open course, and the busy one could not be opened.
    ASSERT_EQ(courseNew(), Error::None);
    EXPECT_EQ(fileSaveAs(kCourseFile, folder.ref("busy.c6p")), Error::SharingViolation);
    EXPECT_EQ(folder.read("busy.c6p"), before);
}

TEST_F(Opening, ALibraryInUseElsewhereOpensReadOnlyWhenTheAuthorAgrees) {
    constexpr FileIndex kLibraryFile{2};
    OpenRequest made{folder.ref("busy.c6l"), kLibraryFile};
    ASSERT_EQ(fileSlotCreateOnDisk(made, FileKind::Library), Error::None);
    ASSERT_EQ(fileSave(kLibraryFile), Error::None);
    // The slot is released first, so that the handle opened next is what stands in the way and not
    // the test's own.
    fileSlotRelease(made);
    const Result<FsFile> elsewhere = fsOpen(folder.ref("busy.c6l"), FileAccess::ReadWrite);
    ASSERT_TRUE(elsewhere);

    OpenRequest library{folder.ref("busy.c6l"), kLibraryFile};
    // The second answer declines, and the slot must then be left closed.
    alerts.answerNext(AlertAnswer::Second);
    EXPECT_EQ(fileSlotOpenChecked(library, {.library = true}), Error::AccessDenied);
    EXPECT_FALSE(rmFileIsOpen(kLibraryFile));
    library = {folder.ref("busy.c6l"), kLibraryFile};
    // No answer is queued this time; the recorder's usual answer agrees to open the library
    // read-only.
    EXPECT_EQ(fileSlotOpenChecked(library, {.library = true}), Error::None);
    EXPECT_TRUE(rmFileIsReadOnly(kLibraryFile));
    EXPECT_NE(alerts.lastText().find("already open by another user"), std::string::npos);
    EXPECT_EQ(alerts.take(), (Alerts{Alert::ReadOnlyWarning, Alert::ReadOnlyWarning}));
    fileSlotRelease(library);
}

TEST_F(Opening, ADamagedFileThatOpensReadOnlyIsNotSaidToBeSaveable) {
    constexpr FileIndex kLibraryFile{2};
    OpenRequest made{folder.ref("busy.c6l"), kLibraryFile};
    ASSERT_EQ(fileSlotCreateOnDisk(made, FileKind::Library), Error::None);
    const RecordId names = fileEnsureRecord(kLibraryFile, HeaderWord::VariableNames).valueOr({});
    ASSERT_EQ(fileSave(kLibraryFile), Error::None);
    // A table whose only item runs out of the record.
    ASSERT_EQ(rmPutRecord(names, RecordType::VariableNames, {1, 0, 200, 0, 0, 0}), Error::None);
    ASSERT_EQ(rmCommitFile(kLibraryFile), Error::None);
    fileSlotRelease(made);
    const Result<FsFile> elsewhere = fsOpen(folder.ref("busy.c6l"), FileAccess::ReadWrite);
    ASSERT_TRUE(elsewhere);

    OpenRequest library{folder.ref("busy.c6l"), kLibraryFile};
    ASSERT_EQ(fileSlotOpenChecked(library, {.library = true}), Error::None);
    EXPECT_TRUE(rmFileIsReadOnly(kLibraryFile));
    const std::string told = alerts.lastText();
    EXPECT_EQ(alerts.take(), (Alerts{Alert::ReadOnlyWarning, Alert::PartLost}));
    // The text ends here. For a writable course it would go on to say that the file can be saved,
    // which is not true of one opened read-only.
    EXPECT_TRUE(told.ends_with(
        "The damaged rest is dropped when they are next changed.  The rest of the file opened."))
        << told;
    fileSlotRelease(library);
}

/// Plays the shell, with the mouse button held, and an engine whose state is one record.
class WithHosts : public DocumentTest, DocumentUserHost, CourseStateHost {
protected:
    WithHosts() { documentHosts() = {.state = this, .user = this}; }
    // Closing calls back into the hosts, so it has to happen while this object is still whole. The
    // base destructor runs after the host methods of this class are gone.
    void TearDown() override { courseClose(); }

    // Files that the choosers hand out, first in first out. An empty queue acts as a cancelled
    // dialog.
    std::deque<FileRef> choices;
    int restores = 0;

private:
    bool isLeftButtonDown() override { return true; }
    bool closeCurrentCourse() override {
        courseClose();
        return true;
    }
    std::optional<FileRef> chooseCourseToOpen() override {
        if (choices.empty()) return std::nullopt;
        const FileRef choice = choices.front();
        choices.pop_front();
        return choice;
    }
    std::optional<FileRef> chooseSaveTarget(FileIndex, bool, const FileRef&) override {
        // Opening and saving draw from the same queue, so a test lists its choices in the order in
        // which the dialogs appear.
        return chooseCourseToOpen();
    }
    void showNewCourse(bool) override {}

    void prepareRecordsFolder() override {}
    Result<FileRef> stateFileFor(const FileRef& course) override {
        // Puts the state file in the test's folder under the course's base name: lesson.c6p gives
        // lesson.rec.
        return folder.ref(fileRefGetBaseName(course) + ".rec");
    }
    Error restoreState(const FileRef& file, bool) override {
        ++restores;
        // Unlike createState, this does not accept an empty file: a state to be restored must
        // already hold something.
        return rmOpenFile(file, kStateFile, RmOpen::Writable, FileSignature::State);
    }
    Error createState(const std::optional<FileRef>& file) override {
        // Without a file there is nothing to open, and the engine's start still counts as a
        // success.
        if (!file) return Error::None;
        return rmOpenFile(*file, kStateFile, RmOpen::Writable | RmOpen::AcceptEmpty, FileSignature::State);
    }
    Error saveState() override { return rmCommitFile(kStateFile); }
    bool stateIsIntact() override { return rmFileIsOpen(kStateFile); }
    void endRun() override { (void)rmCloseFile(kStateFile); }
    std::string searchPath() override { return {}; }
};

TEST_F(WithHosts, TheStateFileFollowsTheCourseAndAHeldButtonSkipsIt) {
    ASSERT_TRUE(fileNewCommand(false));
    // Copied before the save, because the course then gets another state file and this one must
    // disappear.
    const FileRef firstState = *currentCourse().stateRef;
    EXPECT_EQ(fileSaveAs(kCourseFile, std::nullopt), Error::SaveCancelled);
    choices = {folder.ref("lesson.c6p")};
    ASSERT_EQ(fileSaveAs(kCourseFile, std::nullopt), Error::None);
    EXPECT_FALSE(fsExists(firstState));
    EXPECT_TRUE(folder.has("lesson.rec"));

    // The letter is refused with an alert, after which the command asks again and gets the sound
    // course.
    choices = {folder.write("letter.c6p", "Dear author"), folder.ref("lesson.c6p")};
    EXPECT_TRUE(fileOpenCommand());
    EXPECT_EQ(alerts.take(), Alerts{Alert::FileError});
    // The button is reported as held throughout, yet the open command restores the state, so the
    // count is 1.
    EXPECT_EQ(restores, 1) << "a double click in the chooser is no held button";

    // Opened directly and not through the chooser, the held button does count: the state is not
    // restored and the number stays at 1.
    reopened("lesson.c6p");
    EXPECT_EQ(restores, 1);
}

TEST_F(WithHosts, TheOpenCourseIsReadAgainOnlyFromAFileThatStillOpens) {
    ASSERT_TRUE(fileNewCommand(false));
    choices = {folder.ref("lesson.c6p")};
    ASSERT_EQ(fileSaveAs(kCourseFile, std::nullopt), Error::None);
    // An unsaved icon, so the open course differs from its file when the same file is chosen
    // again.
    const IconId kept = iconCreate(kCourseFile, IconType::Display, "Kept");
    iconLinkFirst(kept, topIcon(kCourseFile));

    choices = {folder.ref("lesson.c6p")};
    EXPECT_TRUE(fileOpenCommand()) << "a sound file is read again";
    EXPECT_TRUE(alerts.take().empty());
    ASSERT_EQ(rmSameFile(kCourseFile, folder.ref("lesson.c6p")), FileOpenState::Writable);

    // Another program writes over it while it is open.
    const IconId again = iconCreate(kCourseFile, IconType::Display, "Again");
    iconLinkFirst(again, topIcon(kCourseFile));
    folder.write("lesson.c6p", "Dear author");
    choices = {folder.ref("lesson.c6p")};
    // The queue is empty after the refused file, so the command ends as cancelled. The course in
    // memory, with its unsaved icon, must still be there, because the file could no longer replace
    // it.
    EXPECT_FALSE(fileOpenCommand());
    EXPECT_EQ(alerts.take(), Alerts{Alert::FileError});
    EXPECT_TRUE(rmFileIsOpen(kCourseFile));
    EXPECT_EQ(iconGetTitle(again), "Again");
}

TEST_F(WithHosts, ARecordsFileThatCannotBeMadeIsToldAsSuchAndNotAsTheCourse) {
    ASSERT_TRUE(fileNewCommand(false));
    // Set before the save, so that the property is in the file when the course is opened again.
    iconSetInfo(kTop, sel::kResumeOnReturn, 1);
    choices = {folder.ref("lesson.c6p")};
    ASSERT_EQ(fileSaveAs(kCourseFile, std::nullopt), Error::None);
    courseClose();
    // The learner's records are kept where a folder of that name now stands.
    std::filesystem::remove(folder.hostPath("lesson.rec"));
    std::filesystem::create_directory(folder.hostPath("lesson.rec"));
    // With a file inside, the folder cannot simply be removed to make room for the records file.
    folder.write("lesson.rec/kept");

    EXPECT_NE(courseOpen(folder.ref("lesson.c6p")), Error::None);
    // The alert must name the records file, since the course itself is sound and stays on disk.
    EXPECT_TRUE(alerts.lastText().starts_with("The records file cannot be created because"))
        << alerts.lastText();
    EXPECT_EQ(alerts.take(), Alerts{Alert::FileError});
    EXPECT_FALSE(isCourseOpen());
    EXPECT_TRUE(folder.has("lesson.c6p"));
}

}  // namespace
}  // namespace loom
