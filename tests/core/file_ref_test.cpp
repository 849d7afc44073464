#include "core/files/file_ref.h"

#include <gtest/gtest.h>

#include "core/files/file_alias.h"

namespace loom {
namespace {

TEST(FileRef, KnowsItsParts) {
    const struct {
        std::string_view path, volume, folder, name, extension;
    } cases[] = {
        {"C:\\course\\lesson.c6p", "C:\\", "C:\\course\\", "lesson.c6p", "c6p"},
        {"lesson", "", "", "lesson", ""},
        {"a.b/c\\film.mpeg", "", "a.b/c\\", "film.mpeg", "mpe"},
        {"\\\\server\\share\\a\\", "\\\\server\\share\\", "\\\\server\\share\\a\\", "", ""},
        {"/home/ann/a.txt", "C:\\", "C:\\home\\ann\\", "a.txt", "txt"},
    };
    for (const auto& parts : cases) {
        const FileRef ref = fileRefFromPath(parts.path);
        EXPECT_EQ(fileRefGetVolume(ref), parts.volume);
        EXPECT_EQ(fileRefGetFolder(ref), parts.folder);
        EXPECT_EQ(fileRefGetName(ref), parts.name);
        EXPECT_EQ(fileRefGetExtension(ref), parts.extension);
    }
}

TEST(FileRef, ChangesOnePartAtATime) {
    FileRef ref = fileRefFromPath("C:x.y.z");
    fileRefSetExtension(ref, "c6p");
    EXPECT_EQ(ref.path, "C:x.y.c6p");
    fileRefSetFolder(ref, "D:\\pub");
    EXPECT_EQ(ref.path, "D:\\pub\\x.y.c6p");
    fileRefSetName(ref, "C:\\other\\b");
    EXPECT_EQ(ref.path, "D:\\pub\\b");
}

TEST(FileRef, ARelativeReferenceMovesWithItsBase) {
    FileRef ref = fileRefFromPath("C:\\Course\\media\\a.wav");
    fileRefMakeRelative(ref, fileRefFromPath("c:\\course\\main.c6p"));
    EXPECT_EQ(ref.path, ".\\media\\a.wav");
    const FileRef moved = fileRefFromPath("D:\\pub\\main.c6p");
    fileRefResolve(ref, moved);
    EXPECT_EQ(ref.path, "D:\\pub\\media\\a.wav");

    FileRef rooted = fileRefFromPath("\\media\\a.wav");
    fileRefResolve(rooted, moved);
    EXPECT_EQ(rooted.path, "D:\\media\\a.wav");
}

TEST(FileRef, ShortensPathsInTheMiddle) {
    const std::string_view path = "C:\\one\\two\\three\\four\\file.txt";
    EXPECT_EQ(fsCompactPath(path, 19), "C:\\...\\file.txt");
    EXPECT_EQ(fsCompactPath(path, 25), "C:\\one\\...\\four\\file.txt");
    EXPECT_EQ(fsCompactPath(path, 4), "file");
    EXPECT_EQ(fileRefGetPart(fileRefFromPath("C:\\Q&A"), FileRefPart::MenuPath), "C:\\Q&&A");
}

TEST(FileRef, MemoryAndPathsDoNotMix) {
    FileRef path = fileRefFromPath("C:\\a");
    FileRef memory = fileRefNewMemory({1});
    EXPECT_EQ(fileRefAssign(path, memory), Error::WrongKind);
    EXPECT_EQ(fileRefAssign(memory, path), Error::WrongKind);
    EXPECT_EQ(path.path, "C:\\a");
    EXPECT_FALSE(fileRefEqual(memory, memory));
}

TEST(FileAlias, RoundTripsAndRefusesACutBlock) {
    const FileRef ref = fileRefFromPath(".\\media\\shapes.c6l");
    const Bytes block = fileRefToAliasBlock(ref);
    EXPECT_EQ(fileRefFromAliasBlock(block).value().path, ref.path);
    for (size_t size = 1; size < block.size(); ++size) {
        EXPECT_FALSE(fileRefFromAliasBlock(ByteView(block).first(size))) << size;
    }
}

}  // namespace
}  // namespace loom
