/*
 * Checks the translation between drive-letter paths and the host's own, and then the file
 * operations built on it, against real files in a temporary folder. Lookups ignore case but prefer
 * the exact spelling, while writing a new file keeps to the exact spelling. Further cases cover
 * sharing between open files, replacement that survives a failure at any step, folder listings and
 * settings files. Where a failure has to be provoked, faults are injected into the writing, or a
 * child process is given little memory.
 */
#include "platform/system/file_system.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/system/ini_file.h"
#include "platform/system/kept_listings.h"
#include "platform/system/paths.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// The test framework makes a new fixture for each test, so each starts with a folder of its own
// and no files from another test.
class FileSystem : public testing::Test {
protected:
    // A failed read comes back as empty text, so comparing with contents that are not empty
    // catches the failure too.
    static std::string contentsOf(std::string_view path) {
        return std::string(asText(readWholeFile(path).valueOr({})));
    }

    TempFolder folder;
};

TEST(Paths, AreMadeAbsolute) {
    // Both kinds of slash separate: from C:\home\a the ".." climbs to C:\home, the "." is dropped,
    // and b\c is added.
    EXPECT_EQ(absolutePath("..\\b/./c", "C:\\home\\a\\"), "C:\\home\\b\\c");
    // A ".." too many stops at the drive's root, and the closing backslash is kept.
    EXPECT_EQ(absolutePath("C:\\..\\..\\a\\"), "C:\\a\\");
    EXPECT_EQ(pathFromHost("/home/ann/a.c6p"), "C:\\home\\ann\\a.c6p");
    // The host's root appears as drive C, so a path on drive Q has no host form and gives no
    // value.
    EXPECT_EQ(pathToHost("Q:\\a"), std::nullopt);
}

TEST(Paths, EachPathOfAListIsShownAndTakenAsTheHostWritesIt) {
    // Items are converted one by one: the relative name stays, the empty item keeps its place, and
    // the bare drive root becomes a single slash.
    EXPECT_EQ(pathListForPeople("C:\\tmp\\media;sounds;;C:\\"), "/tmp/media;sounds;;/");
    EXPECT_EQ(pathListFromPeople("/tmp/media;sounds;;/"), "C:\\tmp\\media;sounds;;C:\\");
    EXPECT_EQ(pathListForPeople(""), "");
}

TEST(Paths, AFieldShowsARelativePathWithTheHostSeparatorAndTakesItBackAsItWas) {
    EXPECT_EQ(pathForField(".\\out\\A.png"), "./out/A.png");
    EXPECT_EQ(pathFromField("./out/A.png"), ".\\out\\A.png");
    EXPECT_EQ(pathFromField(pathForField("..\\media\\a.wav")), "..\\media\\a.wav");
    EXPECT_EQ(pathForField("C:\\tmp\\a.wav"), "/tmp/a.wav");
    EXPECT_EQ(pathFromField("/tmp/a.wav"), "C:\\tmp\\a.wav");
    EXPECT_EQ(pathForField(""), "");
    // A folder beyond the code page keeps its alias, in the host's form, and comes back as it was.
    const std::string beyond = "C:\\tmp\\" + nameFromHost("課程") + "\\a.wav";
    EXPECT_EQ(pathForField(beyond), "/tmp/" + nameFromHost("課程") + "/a.wav");
    EXPECT_EQ(pathFromField(pathForField(beyond)), beyond);
    // Addresses must pass untouched in both directions; treated as relative paths, their slashes
    // would come back as backslashes.
    for (const std::string_view address : {"http://example.com/a.png", "file:///tmp/a.png", "rtsp://h/s"}) {
        EXPECT_EQ(pathForField(address), address);
        EXPECT_EQ(pathFromField(address), address);
    }
}

TEST(Paths, EveryHostNameHasAReversibleForm) {
    // "~{41}" is here a host name that already looks like an alias and must not come back as "A".
    // The last literal is split because the b of "byte" would otherwise be read as another digit
    // of the hexadecimal escape.
    for (const std::string name : {"Übung 课程", "back\\slash", "a:b*?", "~{41}", "😀",
                                   "bad\xFF"
                                   "byte"}) {
        EXPECT_EQ(nameToHost(nameFromHost(name)), name);
        EXPECT_EQ(findPathSeparator(nameFromHost(name)), std::string::npos);
    }
    // The alias spells a slash. Decoded, it would turn one name into a path of two parts, so the
    // result must hold none.
    EXPECT_EQ(nameToHost("..~{2F}secret").find('/'), std::string::npos);
    // A list of names, one a line, gives a line break by its alias, which names the file again; elsewhere
    // the break stays as it is.
    EXPECT_EQ(nameForListing("two\nlines\r.txt"), "two~{A}lines~{D}.txt");
    EXPECT_EQ(nameToHost(nameForListing("two\nlines\r.txt")), "two\nlines\r.txt");
    EXPECT_EQ(nameFromHost("two\nlines"), "two\nlines");
    // A caption shows such a name as the host writes it, and keeps its own separators and braces.
    EXPECT_EQ(captionForDisplay("Courseloom: " + nameFromHost("Übung 课程.c6p") + " *"),
              "Courseloom: Übung 课程.c6p *");
    // "A" needs no alias, so this text is no form that nameFromHost gives and is left alone.
    EXPECT_EQ(captionForDisplay("a\\b ~{41}"), "a\\b ~{41}");
}

TEST_F(FileSystem, AFileInAFolderBeyondTheCodePageIsCreatedFoundRenamedAndRead) {
    const std::string place = folder.path("Übung 课程/");
    ASSERT_EQ(createFolders(place), Error::None);
    ASSERT_EQ(writeWholeFile(place + "Lesson.c6p", asBytes("work")), Error::None);

    // The umlaut changes case as well, so the comparison has to fold more than the ASCII letters.
    const std::string otherCase = folder.path("üBUNG 课程/LESSON.C6P");
    EXPECT_TRUE(isSameFile(otherCase, place + "Lesson.c6p"));
    ASSERT_EQ(movePath(otherCase, place + "Final.c6p"), Error::None);
    EXPECT_TRUE(folder.has("Übung 课程/Final.c6p"));
    EXPECT_EQ(contentsOf(place + "final.c6p"), "work");
    // The folder is still there, so the old name is a missing file; a missing folder gives
    // PathNotFound instead, as the next test shows.
    EXPECT_EQ(fileStatus(otherCase).error(), Error::FileNotFound);
}

TEST_F(FileSystem, TheExactCaseWinsAndAMoveNeverOverwrites) {
    folder.write("a", "lower");
    folder.write("A", "upper");
    // Both spellings exist side by side on the host. The exact match is taken for each, so these
    // are two files and the move would overwrite one.
    EXPECT_EQ(movePath(folder.path("a"), folder.path("A")), Error::AlreadyExists);
    EXPECT_EQ(contentsOf(folder.path("a")), "lower");
    EXPECT_EQ(contentsOf(folder.path("A")), "upper");

    folder.write("name");
    // Looked up without regard to case, the new name finds the very file being moved; that must
    // not count as a target in the way.
    EXPECT_EQ(movePath(folder.path("name"), folder.path("Name")), Error::None);
    EXPECT_TRUE(folder.has("Name"));
    EXPECT_EQ(fileStatus(folder.path("missing/a")).error(), Error::PathNotFound);
}

TEST_F(FileSystem, AFileWrittenAnewNeverReplacesOneThatDiffersOnlyInCase) {
    folder.write("t19x.c6p", "the author's work");
    ASSERT_EQ(writeWholeFile(folder.path("T19X.c6p"), asBytes("new")), Error::None);
    EXPECT_TRUE(HostFile::open(folder.path("Other.c6p"), FileAccess::Write, FileCreation::CreateNew));
    folder.write("other.c6p", "kept too");
    // Two other spellings exist by now, yet neither is opened and truncated: a third file is made.
    EXPECT_TRUE(HostFile::open(folder.path("OTHER.c6p"), FileAccess::Write, FileCreation::CreateOrTruncate));

    EXPECT_EQ(folder.read("t19x.c6p"), "the author's work");
    EXPECT_EQ(folder.read("T19X.c6p"), "new");
    EXPECT_EQ(folder.read("other.c6p"), "kept too");
    EXPECT_TRUE(folder.has("OTHER.c6p"));
}

TEST_F(FileSystem, AHeldFolderIsListedOnceAndKeptTrueByWhatTheProgramChangesInIt) {
    folder.write("Intro.bmp", "before");
    const auto found = [&](std::string_view name) { return bool(fileStatus(folder.path(name))); };
    {
        // The inner block sets how long the hold lasts; the lookups after it need the hold to have
        // ended.
        const FolderListingHold held(folder.path());
        EXPECT_TRUE(found("INTRO.BMP"));
        // From here to createFolders, each change goes through the program's own functions and has
        // to be entered in the held listing, or the lookups below would answer from the state
        // before it.
        ASSERT_EQ(writeWholeFile(folder.path("Walk0001.bmp"), asBytes("frame")), Error::None);
        ASSERT_TRUE(HostFile::open(folder.path("Walk0002.bmp"), FileAccess::Write, FileCreation::CreateNew));
        ASSERT_EQ(movePath(folder.path("walk0002.BMP"), folder.path("Step.bmp")), Error::None);
        ASSERT_EQ(removePath(folder.path("intro.bmp")), Error::None);
        ASSERT_EQ(createFolders(folder.path("Frames/Walk/")), Error::None);
        for (const auto& [name, there] :
             {std::pair{"WALK0001.BMP", true}, std::pair{"walk0002.bmp", false}, std::pair{"STEP.BMP", true},
              std::pair{"Intro.BMP", false}, std::pair{"frames/WALK/", true}})
            EXPECT_EQ(found(name), there) << name;
        // The listing was read once: what others add meanwhile is seen once the hold ends.
        folder.write("Late.bmp");
        EXPECT_FALSE(found("LATE.BMP"));
    }
    EXPECT_TRUE(found("LATE.BMP"));
    EXPECT_TRUE(found("step.bmp"));
}

TEST_F(FileSystem, AFileHasOneWriterOrManyReaders) {
    const std::string path = folder.write("a", "work").path;
    {
        // The reader stays open to the end of the block, which is what makes the writer below
        // fail; the second reader is closed again at once.
        const Result<HostFile> reader = HostFile::open(path, FileAccess::Read);
        EXPECT_TRUE(HostFile::open(path, FileAccess::Read));
        EXPECT_EQ(HostFile::open(path, FileAccess::Write, FileCreation::CreateOrTruncate).error(),
                  Error::SharingViolation);
        // The refusal has to come before the truncation, or the file would be empty by now.
        EXPECT_EQ(folder.read("a"), "work");
    }
    // Opening succeeds because the block above has closed the reader. The variable keeps the
    // writer open for the two checks that follow.
    const Result<HostFile> writer = HostFile::open(path, FileAccess::ReadWrite);
    EXPECT_EQ(fileUse(path), FileUse::Writing);
    EXPECT_EQ(HostFile::open(path, FileAccess::Read).error(), Error::SharingViolation);
}

TEST_F(FileSystem, ACrashAtAnyStepLeavesTheOldContentsOrTheNew) {
    // The loop has no fixed bound: the fault moves one step further each time, until a write
    // finishes without reaching it. That last round also checks the undisturbed write.
    for (int step = 1;; ++step) {
        // The old contents are put back before the faults exist, so that this write is not the one
        // that is struck.
        const std::string path = folder.write("a", "old").path;
        FileFaults faults;
        faults.stopAt(step, /*torn=*/true);
        const Error error = writeWholeFile(path, asBytes("new contents"));
        // The returned error must agree with the disk: a failure leaves the whole old text, a
        // success the whole new one, and a mixture fits neither.
        EXPECT_EQ(folder.read("a"), failed(error) ? "old" : "new contents") << step;
        if (!faults.struck()) break;
    }
}

TEST_F(FileSystem, ReplacingKeepsLinksAndPermissions) {
    namespace fs = std::filesystem;
    folder.write("real", "old");
    const fs::perms secret = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(folder.hostPath("real"), secret);
    // The link's target is relative, so it is resolved within the temporary folder.
    fs::create_symlink("real", folder.hostPath("link"));

    // The new contents must go to the file that the link names; a file put at the link's own name
    // would leave "real" with the old text.
    ASSERT_EQ(writeWholeFile(folder.path("link"), asBytes("new")), Error::None);
    EXPECT_TRUE(fs::is_symlink(folder.hostPath("link")));
    EXPECT_EQ(folder.read("real"), "new");
    EXPECT_EQ(fs::status(folder.hostPath("real")).permissions(), secret);
}

// What another program reads or writes at a pipe's name would be cut off from it by a file put in its place,
// and a link that leads round in a circle leads to no file: neither is replaced, and nothing is left behind.
TEST_F(FileSystem, OnlyAFileIsReplaced) {
    namespace fs = std::filesystem;
    ASSERT_EQ(mkfifo(folder.hostPath("pipe").c_str(), 0600), 0);
    fs::create_symlink("round", folder.hostPath("circle"));
    fs::create_symlink("circle", folder.hostPath("round"));
    const struct {
        const char* name;
        Error error;
    } cases[] = {{"pipe", Error::AccessDenied}, {"circle", Error::PathNotFound}};
    for (const auto& each : cases) {
        EXPECT_EQ(writeWholeFile(folder.path(each.name), asBytes("new")), each.error) << each.name;
        EXPECT_EQ(createReplacementFile(folder.path(each.name)).error(), each.error) << each.name;
    }
    EXPECT_TRUE(fs::is_fifo(folder.hostPath("pipe")));
    EXPECT_TRUE(fs::is_symlink(folder.hostPath("circle")));
    // The pipe and the two links make three entries; a temporary file left by a refused write
    // would be a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.hostPath()), {}), 3);
}

// A file larger than the memory left is refused as lack of memory, and the program goes on. The file is
// read in a child whose address space is held to a little more than it has.
TEST_F(FileSystem, AFileLargerThanTheMemoryLeftIsReadAsLackOfMemory) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer takes memory of its own for each block";
#endif
    const std::string path = folder.path("large.bin");
    ASSERT_EQ(writeWholeFile(path, asBytes("x")), Error::None);
    // Extending the file gives it a length of 1 GiB without writing that much data.
    std::filesystem::resize_file(folder.hostPath("large.bin"), uint64_t{1} << 30);
    // The limit cannot be tried in the test process itself, where it would hold for the tests that
    // follow.
    const pid_t child = fork();
    if (child == 0) {
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        // The first number in statm is the program's size in pages. With 256 MiB on top of it
        // there is room to go on working, but not for a block of 1 GiB.
        const rlim_t most = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
        const rlimit limit{most, most};
        if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        try {
            const Result<Bytes> read = readWholeFile(path);
            // The child reports through its exit status: 0 for the expected error, 1 for another
            // outcome, 2 for a limit that could not be set, 3 for an exception. It leaves by _exit
            // so that its copies of the fixture and the framework are not wound up, which would
            // include the temporary folder.
            _exit(!read && read.error() == Error::OutOfMemory ? 0 : 1);
        } catch (...) {
            _exit(3);
        }
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileSystem, ListsByPatternWithoutRegardToCase) {
    for (const char* name : {"b.TXT", "A.txt", "c.wav", "plain"}) folder.write(name);
    const auto listed = [this](std::string_view pattern) {
        std::string names;
        for (const FolderEntry& entry : listFolder(folder.path(), pattern).valueOr({}))
            names += entry.name + ' ';
        return names;
    };
    // The question mark stands for one character, and the names come in order although b.TXT was
    // written first.
    EXPECT_EQ(listed("?.txt"), "A.txt b.TXT ");
    // This pattern also takes "plain", which has no dot, and the two folder entries, which come
    // first.
    EXPECT_EQ(listed("*.*"), ". .. A.txt b.TXT c.wav plain ");
}

TEST_F(FileSystem, ASettingsFileKeepsTheLinesThatAreNotChanged) {
    const std::string path =
        folder.write("a.ini", "; note\n[One]\nName = \"Zoë\"\nGone=1\n[Two]\nSize=12pt\n").path;
    // The file holds UTF-8, but the value is returned in the code page, where the last letter is
    // the single byte EB. The blanks around the equals sign and the quotes are not part of it.
    EXPECT_EQ(iniRead(path, "one", "NAME"), "Zo\xEB");
    // The number is read from the leading digits, and the "pt" after them is ignored.
    EXPECT_EQ(iniReadInt(path, "Two", "Size", 0), 12);

    // Writing no value removes the key's whole line.
    ASSERT_EQ(iniWrite(path, "One", "Gone", std::nullopt), Error::None);
    // The line break becomes a blank, so the value cannot start a section of its own. The new key
    // goes to the end of [One], ahead of [Two].
    ASSERT_EQ(iniWrite(path, "One", "New", "a\n[Three]"), Error::None);
    EXPECT_EQ(folder.read("a.ini"), "; note\n[One]\nName = \"Zoë\"\nNew=a [Three]\n[Two]\nSize=12pt\n");
}

// What the file says with blanks or quotes around a value reads without them, so a value that has them of its
// own is written in quotes and reads back as it was; any other is written as it is.
TEST_F(FileSystem, ASettingReadsBackAsItWasWritten) {
    const std::string path = folder.write("b.ini", "[One]\nHand =  ' spaced '  \n").path;
    // Blanks outside the quotes are dropped, then one pair of quotes; the blanks within belong to
    // the value.
    EXPECT_EQ(iniRead(path, "One", "Hand"), " spaced ");
    // Quotes are added when a value begins or ends with a blank, or has matching quotes at both
    // ends. Reading removes one pair, so a value with its own pair needs a second; a lone quote at
    // the start is no pair and is written bare.
    const struct {
        std::string_view value;
        std::string_view line;
    } cases[] = {
        {"Laser Disc", "Key=Laser Disc"},
        {" Laser Disc", "Key=\" Laser Disc\""},
        {"Laser Disc\t", "Key=\"Laser Disc\t\""},
        {"\"Laser Disc\"", "Key=\"\"Laser Disc\"\""},
        {"'a'", "Key=\"'a'\""},
        {"\"half", "Key=\"half"},
        {"a \"b\"", "Key=a \"b\""},
        {"   ", "Key=\"   \""},
    };
    for (const auto& [value, line] : cases) {
        ASSERT_EQ(iniWrite(path, "One", "Key", value), Error::None) << value;
        EXPECT_EQ(iniRead(path, "One", "Key"), value) << value;
        // Reading back alone would not show whether quotes were added needlessly, so the line in
        // the file is compared too, up to its line break.
        EXPECT_NE(folder.read("b.ini").find(std::string(line) + "\n"), std::string::npos) << value;
    }
}

}  // namespace
}  // namespace loom
