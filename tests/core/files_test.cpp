/*
 * Runs the file layer against real files in a temporary folder and against files held in memory.
 * The tests cover reading and writing, sharing between holders, replacement, copying, path lookup,
 * folder scans and the loading of shared objects. They write their input through the fixture's
 * folder, open it with the fixture's helper and compare error codes and the bytes left behind.
 * Order matters within a test: a handle still in scope keeps its file in use, and files written
 * early turn up in later listings.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/code_library.h"
#include "core/files/file_ref_list.h"
#include "core/files/fs_file.h"
#include "core/files/host.h"
#include "core/settings/folders.h"
#include "platform/base/enums.h"
#include "platform/base/scope.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

class Files : public testing::Test {
protected:
    // A failed open becomes a default handle, so the failure shows up in the first expectation
    // that uses the handle.
    static FsFile open(const FileRef& ref, FileAccess access = FileAccess::ReadWrite) {
        return fsOpen(ref, access).valueOr({});
    }

    // GoogleTest builds a new fixture for each test, so names such as "a.c6p" can be used again
    // without clashing.
    TempFolder folder;
};

TEST_F(Files, DiskAndMemoryFilesAnswerAlike) {
    for (const FileRef& ref : {folder.write("a", "abc"), fileRefNewMemory({'a', 'b', 'c'})}) {
        FsFile file = open(ref);
        // One back from the end of "abc" is offset 2, so the file becomes "abXY". The new length
        // of 5 then adds a zero byte, and a read from offset 1 finds four bytes for a buffer of
        // eight.
        EXPECT_EQ(fsWrite(file, asBytes("XY"), -1, SeekOrigin::End), Error::None);
        EXPECT_EQ(fsSetLength(file, 5), Error::None);
        Bytes read(8);
        EXPECT_EQ(fsRead(file, read, 1).valueOr(0), 4u);
        EXPECT_EQ(read, (Bytes{'b', 'X', 'Y', 0, 0, 0, 0, 0}));
        // A short read is an error here, where fsRead merely returns a smaller count.
        EXPECT_EQ(fsReadExact(file, read, 0), Error::EndOfFile);
        EXPECT_EQ(fsSeek(file, -1).error(), Error::InvalidArgument);
        fsClose(file);
        EXPECT_EQ(fsSize(file).error(), Error::InvalidHandle);
    }
}

TEST_F(Files, AMemoryFileIsAPrivateCopyUntilItIsDetached) {
    const FileRef ref = fileRefNewMemory({1});
    FsFile file = open(ref);
    EXPECT_EQ(fsWrite(file, Bytes{2}, 1), Error::None);
    // The file is two bytes long by now. The write at offset 1 could extend it from its very end,
    // but a seek to 3 lies beyond the end.
    EXPECT_EQ(fsSeek(file, 3).error(), Error::InvalidArgument);
    EXPECT_EQ(*ref.memory, Bytes{1});
    EXPECT_EQ(fsDetachMemory(file).valueOr({}), (Bytes{1, 2}));
}

TEST_F(Files, AnOpenFileIsSafeFromOthers) {
    const FileRef ref = folder.write("a.c6p", "work");
    FsFile file = open(ref, FileAccess::Read);
    // With a reader as the only holder, the answer depends on the second argument. A holder with
    // write access, as in the next test, gives a sharing violation even for false.
    EXPECT_EQ(fsInUse(ref, false), Error::None);
    EXPECT_EQ(fsInUse(ref, true), Error::SharingViolation);
    EXPECT_EQ(fsCreate(ref), Error::SharingViolation);
    EXPECT_EQ(fsDelete(ref), Error::SharingViolation);
    EXPECT_EQ(fsMove(ref, folder.ref("b")), Error::SharingViolation);
    // The refused fsCreate must not have emptied the file before it failed.
    EXPECT_EQ(folder.read("a.c6p"), "work");
}

TEST_F(Files, AReplacementStaysOpenUnderItsNewName) {
    const FileRef target = folder.write(std::string(150, 'x') + "/a.c6p", "old");
    // This handle stays with the replaced file and not with the name, which is why it is no longer
    // in place after fsReplace.
    const FsFile old = open(target);
    FsFile file = open(fsCreateReplacement(target).valueOr({}));
    ASSERT_EQ(fsWrite(file, asBytes("new"), 0), Error::None);
    ASSERT_EQ(fsReplace(file, target), Error::None);

    EXPECT_TRUE(fsIsStillInPlace(file));
    EXPECT_FALSE(fsIsStillInPlace(old));
    EXPECT_EQ(fsInUse(target, false), Error::SharingViolation);
    EXPECT_GT(fsDiskFreeOfOpen(file).valueOr(0), 0);
}

TEST_F(Files, AReplacementLeftBehindByAWriterThatDiedIsRemovedByTheNextOne) {
    const FileRef target = folder.write("a.c6p", "old");
    const std::string living = "saving-" + std::to_string(getpid()) + "-7.tmp";
    // These must survive: the first carries the number of this running process, and the others
    // lack a process number, a second number or the whole prefix.
    const std::string kept[] = {living, "saving-12.tmp", "saving--3.tmp", "notes.tmp"};
    for (const std::string& name : kept) folder.write(name, "kept");
    folder.write("saving-4194304-5.tmp", "killed");  // above the highest process number

    const Result<FileRef> replacement = fsCreateReplacement(target);
    ASSERT_TRUE(replacement);
    // Cutting five characters takes off "7.tmp" and leaves the prefix with its closing hyphen, so
    // a longer process number that begins alike cannot match.
    EXPECT_TRUE(fileRefGetName(*replacement).starts_with(living.substr(0, living.size() - 5)));
    EXPECT_FALSE(folder.has("saving-4194304-5.tmp"));
    for (const std::string& name : kept) EXPECT_TRUE(folder.has(name)) << name;
}

TEST_F(Files, AFailedFlushIsReported) {
    FsFile file = open(folder.write("a"));
    // The faults start after the file is open, so the flush below is the first one they can count.
    FileFaults faults(FileChange::Flush);
    faults.failAt(1);
    EXPECT_EQ(fsFlush(file), Error::DiskFull);
}

TEST_F(Files, CopiesOverwriteAppendAndCanBeCancelled) {
    const std::string data(300'000, 'd');
    FsFile source = open(folder.write("from", data));
    // The destination is longer than the source. An overwrite that did not shorten it would leave
    // 100,000 old bytes between the two copies.
    FsFile destination = open(folder.write("to", std::string(400'000, 'o')));
    EXPECT_EQ(fsCopyFile(source, destination), Error::None);
    // No seek comes between the copies, so each must read the source from its beginning for the
    // result to be the data twice.
    EXPECT_EQ(fsCopyFile(source, destination, CopyMode::Append), Error::None);
    EXPECT_TRUE(folder.read("to") == data + data);
    // The callback returns false from 500 permille on, and that ends the copy.
    EXPECT_EQ(fsCopyFile(source, destination, CopyMode::Append, [](int permille) { return permille < 500; }),
              Error::Cancelled);
}

TEST_F(Files, RelativeReferencesStartAtTheCourse) {
    setCourseFileQuery([this] { return folder.ref("main.c6p"); });
    // The query captures this fixture and is kept outside it. Without the reset, a later test
    // could call into a fixture that is gone.
    const ScopeExit reset([] { setCourseFileQuery({}); });
    // Neither folder exists yet, so fsCreate has to make both on the way.
    EXPECT_EQ(fsCreate(fileRefFromPath(".\\media\\new\\a.wav")), Error::None);
    EXPECT_TRUE(folder.has("media/new/a.wav"));

    // The search passes over the folder that does not exist, starts the relative one at the course
    // too, and finds the name despite its capitals.
    const auto found = fsFindInPathList(fileRefFromPath("A.WAV"), "missing;media\\new");
    EXPECT_TRUE(fsSameFile(found.value(), folder.ref("media/new/a.wav")));
    EXPECT_TRUE(fileRefIsAbsolute(*found));
}

TEST_F(Files, AnAbsentVolumeIsNotReady) {
    const FileRef absent = fileRefFromPath("Q:\\a\\b.c6p");
    EXPECT_FALSE(fsVolumeReady(absent));
    EXPECT_EQ(fsMakeFolders(absent), Error::VolumeNotReady);
    EXPECT_EQ(fileRefDiskFree(absent), 0);
    // Only the volume is judged, so folders that have not been made do not matter.
    EXPECT_TRUE(fsVolumeReady(folder.ref("not/yet/made")));
}

TEST_F(Files, AScanSortsByTypeAndJudgesShortcutsByTheirTargets) {
    for (const char* name : {"b.c6p", "C.C6P", "a.png", "notes.xyz", "sub/inner.c6p"}) folder.write(name);
    std::filesystem::create_symlink("a.png", folder.hostPath("picture.lnk"));
    std::filesystem::create_symlink("gone", folder.hostPath("broken.lnk"));
    // The files written here stay in the folder, so a.Jpg appears in the listing below. The whole
    // extension decides, whatever its case: .wavx is not taken for .wav.
    for (const auto& [name, type] : {std::pair{"notes.xyz", FileType::Other},
                                     {"a.jpeg", FileType::Other},
                                     {"a.Jpg", FileType::Image},
                                     {"a.wavx", FileType::Other}}) {
        EXPECT_EQ(fsFileType(folder.write(name)), type) << name;
    }
    EXPECT_EQ(fsFileType(fileRefFromPath("C:\\")), FileType::Missing);

    const FileTypeMask types =
        fileTypeBit(FileType::Folder) | fileTypeBit(FileType::Course) | fileTypeBit(FileType::Image);
    std::string listed;
    for (const FileRef& ref : fileRefListScan(folder.ref(), "*.*", types).valueOr({})) {
        listed += ref.path.substr(folder.path().size()) + ' ';
    }
    // Folders come first and end in a backslash, then courses, then images. The capital C sorts
    // before the small b. The file inside sub is not listed, and neither is the link whose target
    // is gone.
    EXPECT_EQ(listed, "sub\\ C.C6P b.c6p picture.lnk a.Jpg a.png ");
}

TEST_F(Files, OnlySharedObjectsReachTheLoader) {
    EXPECT_EQ(dllLoadChecked(folder.ref("missing.dll")).error(), DllError::FileMissing);
    EXPECT_EQ(dllLoadChecked(folder.write("other.dll", "MZ and more")).error(), DllError::NotALibrary);
    // dllLoad reports the same two failures as general file errors.
    EXPECT_EQ(dllLoad(folder.ref("missing.dll")).error(), Error::FileNotFound);
    EXPECT_EQ(dllLoad(folder.ref("other.dll")).error(), Error::BadExecutable);
    const FileRef math = fileRefWithName(systemFolderRef(), "libm.so.6");
    const Result<Bytes> read = fsReadFile(math);
    ASSERT_TRUE(read);
    const Bytes& whole = *read;
    const auto textOf = [](ByteView bytes) { return std::string(bytes.begin(), bytes.end()); };
    // One of another machine is none of this program's; one that begins like a shared object of its own,
    // but is cut off or needs a library that is not there, goes to the loader, which refuses it.
    std::string otherMachine = textOf(whole);
    constexpr size_t kMachineOffset = 18;
    // Flipping a single bit makes the field differ from this machine's value, whatever that is.
    otherMachine[kMachineOffset] = char(otherMachine[kMachineOffset] ^ 0x40);
    std::string needsMissing = textOf(whole);
    // The explicit length of 10 takes in the terminating zero, so only a name that ends there is
    // found.
    const std::string needed("libc.so.6\0", 10);
    // Each hit becomes "libq.so.6" and no longer matches, so searching again from the same offset
    // moves on.
    for (size_t at = needsMissing.find(needed); at != std::string::npos; at = needsMissing.find(needed, at))
        needsMissing[at + 3] = 'q';
    // The first 64 bytes still include the machine field at offset 18, so the cut file passes as a
    // shared object and fails only in the loader. A missing dependency comes back as the number of
    // the file error, cast to DllError.
    const std::vector<std::pair<std::string, DllError>> cases = {
        {otherMachine, DllError::NotALibrary},
        {textOf(whole).substr(0, 64), DllError::LoadFailed},
        {needsMissing, DllError(raw(Error::ModuleNotFound))},
    };
    for (const auto& [bytes, expected] : cases) {
        const FileRef broken = folder.write("broken.so", bytes);
        EXPECT_EQ(dllIsSharedObject(broken), expected != DllError::NotALibrary);
        EXPECT_EQ(dllLoadChecked(broken).error(), expected);
    }

    const auto library = dllLoadChecked(math);
    ASSERT_TRUE(library);
    EXPECT_EQ(dllProcBind(*library, "noSuchEntry").error(), DllError::EntryMissing);
    const auto squareRoot = dllProcBind(*library, "sqrt");
    ASSERT_TRUE(squareRoot);
    // The signature is the caller's claim and has to be that of the C function.
    EXPECT_EQ(squareRoot->as<double(double)>()(9), 3);
}

}  // namespace
}  // namespace loom
