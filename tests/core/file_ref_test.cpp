/*
 * Pins down how file references are split, changed, resolved and compared, and how they are stored
 * as alias blocks. A reference stands for a path, a URL or a memory file, and the rules differ
 * between them. Helper functions further down build alias blocks field by field, so that reading
 * is also tested on bytes the writer did not make, damaged ones among them. An alias keeps its
 * items by place: path, file specification, colon path, URL. Double-byte mode is a global switch,
 * so a test that turns it on turns it off again before it ends.
 */
#include "core/files/file_ref.h"

#include <gtest/gtest.h>

#include "core/files/file_alias.h"
#include "core/files/file_ref_disk.h"
#include "platform/base/enums.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

TEST(FileRef, KnowsItsParts) {
    // Either slash separates folders, and a dot in a folder's name starts no extension. An
    // extension is cut to three characters, so mpeg gives mpe. The volume of a network path is its
    // server and share together.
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
    // The colon ends the drive here although no separator follows, and only the part after the
    // last dot is replaced.
    FileRef ref = fileRefFromPath("C:x.y.z");
    fileRefSetExtension(ref, "c6p");
    EXPECT_EQ(ref.path, "C:x.y.c6p");
    // The new folder replaces the drive as well and gets the backslash it lacks.
    fileRefSetFolder(ref, "D:\\pub");
    EXPECT_EQ(ref.path, "D:\\pub\\x.y.c6p");
    // Only the last part of the given path is used, so its folder does not replace D:\pub.
    fileRefSetName(ref, "C:\\other\\b");
    EXPECT_EQ(ref.path, "D:\\pub\\b");
}

TEST(FileRef, ARelativeReferenceMovesWithItsBase) {
    FileRef ref = fileRefFromPath("C:\\Course\\media\\a.wav");
    // The folders are compared without regard to case, so the common start is found although one
    // is written Course and the other course.
    fileRefMakeRelative(ref, fileRefFromPath("c:\\course\\main.c6p"));
    EXPECT_EQ(ref.path, ".\\media\\a.wav");
    const FileRef moved = fileRefFromPath("D:\\pub\\main.c6p");
    // Resolving joins the reference to the folder of the base and ignores the base's own file
    // name.
    fileRefResolve(ref, moved);
    EXPECT_EQ(ref.path, "D:\\pub\\media\\a.wav");

    FileRef rooted = fileRefFromPath("\\media\\a.wav");
    // A path that starts at the root takes only the volume from the base, not the folder pub.
    fileRefResolve(rooted, moved);
    EXPECT_EQ(rooted.path, "D:\\media\\a.wav");
}

TEST(FileRef, ShortensPathsInTheMiddle) {
    const std::string_view path = "C:\\one\\two\\three\\four\\file.txt";
    // The result has 15 characters. Keeping the folder four as well would take 20, one more than
    // allowed; with 25 there is room for one and four, at 24.
    EXPECT_EQ(fsCompactPath(path, 19), "C:\\...\\file.txt");
    EXPECT_EQ(fsCompactPath(path, 25), "C:\\one\\...\\four\\file.txt");
    // When not even the name fits, the name itself is cut.
    EXPECT_EQ(fsCompactPath(path, 4), "file");
    // An ampersand in a menu marks the next letter, so it is doubled to be shown.
    EXPECT_EQ(fileRefGetPart(fileRefFromPath("C:\\Q&A"), FileRefPart::MenuPath), "C:\\Q&&A");
}

TEST(FileRef, MemoryAndPathsDoNotMix) {
    FileRef path = fileRefFromPath("C:\\a");
    FileRef memory = fileRefNewMemory({1});
    // A refused assignment leaves its target as it was, which the check of path.path below
    // confirms.
    EXPECT_EQ(fileRefAssign(path, memory), Error::WrongKind);
    EXPECT_EQ(fileRefAssign(memory, path), Error::WrongKind);
    EXPECT_EQ(path.path, "C:\\a");
    // A memory file does not even equal itself, so equality cannot be used to find one again.
    EXPECT_FALSE(fileRefEqual(memory, memory));
    // A memory file lies in no folder, not even in the empty one of a URL without a separator.
    EXPECT_FALSE(fileRefSameFolder(fileRefFromUrl("mailto:ann"), memory));
    EXPECT_FALSE(fileRefSameFolder(fileRefFromPath("a"), memory));
}

TEST(FileAlias, RoundTripsAndRefusesACutBlock) {
    const FileRef ref = fileRefFromPath(".\\media\\shapes.c6l");
    const Bytes block = fileRefToAliasBlock(ref);
    EXPECT_EQ(fileRefFromAliasBlock(block).value().path, ref.path);
    // Each shorter beginning of the block must be refused, wherever the cut falls.
    for (size_t size = 1; size < block.size(); ++size) {
        EXPECT_FALSE(fileRefFromAliasBlock(ByteView(block).first(size))) << size;
    }
}

TEST(FileRef, UrlsKeepTheirSlashesAndCompareAsAddresses) {
    // The slash in the query belongs to the name: the folder ends at the last slash before the
    // question mark.
    const FileRef page = fileRefFromUrl("http://Host/dir/page.htm?next=a/b");
    EXPECT_EQ(fileRefGetFolder(page), "http://Host/dir/");
    EXPECT_EQ(fileRefGetName(page), "page.htm?next=a/b");
    EXPECT_TRUE(fileRefEqual(page, page));
    // Scheme and host compare without regard to case, but the path does not, so DIR below is
    // another address.
    EXPECT_TRUE(fileRefEqual(page, fileRefFromUrl("HTTP://host/dir/page.htm?next=a/b")));
    EXPECT_FALSE(fileRefEqual(page, fileRefFromUrl("http://host/DIR/page.htm?next=a/b")));
    EXPECT_TRUE(fileRefSameExtension(fileRefFromUrl("http://a/x.png"), fileRefFromUrl("http://b/y.PNG")));
    EXPECT_FALSE(fileRefSameExtension(fileRefFromUrl("http://a/x.png"), fileRefFromUrl("http://a/x.gif")));
    EXPECT_FALSE(fileRefIsUsable(page));
    EXPECT_EQ(fileRefGetPart(page, FileRefPart::Name), "page.htm?next=a/b");
    EXPECT_EQ(fileRefGetPart(fileRefFromUrl("http://host/dir/"), FileRefPart::Name), "Unknown");
    // The result has 25 characters; keeping the folder two as well would make 29.
    EXPECT_EQ(fsCompactPath("http://host/one/two/three/file.png", 26), "http://.../three/file.png");
}

TEST(FileRef, AUrlNameShowsNoPasswordButTheLinkKeepsIt) {
    // With no slash after the host, the whole address after the scheme counts as the name, and the
    // password is left out of it.
    FileRef bare = fileRefFromUrl("http://ann:pw@host");
    EXPECT_EQ(fileRefGetName(bare), "ann@host");
    EXPECT_EQ(fileRefGetName(fileRefFromUrl("http://ann:pw@host/a.bmp")), "a.bmp");
    // Changing the folder must work on the stored path, not on the name as shown, or the password
    // would be lost.
    fileRefSetFolder(bare, "https://");
    EXPECT_EQ(bare.path, "https://ann:pw@host") << "what the link fetches keeps its password";
    // The same characters in a local path are an ordinary file name and stay whole.
    EXPECT_EQ(fileRefGetName(fileRefFromPath("C:\\ann:pw@x")), "ann:pw@x");
}

TEST(FileRef, AUrlGrowsNoLongerThanItsLimit) {
    const std::string host = "http://host/";
    // The folder is built 18 characters short of the limit: host, filler and a final slash. A name
    // of 18 fills it exactly, and one of 19 is refused.
    const std::string folder = host + std::string(kMaxUrlLength - host.size() - 1 - 18, 'f') + "/";
    FileRef page = fileRefFromUrl(folder + "page.htm");
    fileRefSetName(page, std::string(18, 'n'));
    EXPECT_EQ(page.path.size(), kMaxUrlLength);
    fileRefSetName(page, std::string(19, 'n'));
    EXPECT_EQ(page.path.size(), kMaxUrlLength) << "unchanged";
    fileRefSetFolder(page, folder + "g/");
    EXPECT_EQ(page.path.size(), kMaxUrlLength) << "unchanged";
    fileRefSetFolder(page, host);
    EXPECT_EQ(page.path, "http://host/" + std::string(18, 'n'));
    FileRef nothing = fileRefFromUrl("");
    fileRefSetName(nothing, "page.htm");
    EXPECT_EQ(nothing.path, "");
}

/// An alias block, written field by field: each entry a size and its bytes.
Bytes aliasBlock(std::initializer_list<Bytes> entries) {
    ByteWriter out;
    // The first word is 1 in this form and 0 in the earlier one; the number of entries follows.
    out.u32(1).u32(entries.size());
    for (const Bytes& entry : entries) out.u32(entry.size()).bytes(entry);
    return out.take();
}

Bytes text(std::string_view characters) { return ByteWriter().text(characters).take(); }

// fullSize stores a false length for the second text, which makes a damaged item inside a sound
// entry.
Bytes fileSpec(std::string_view given, std::string_view full, std::optional<uint32_t> fullSize = {}) {
    const Bytes a = text(given), b = text(full);
    return ByteWriter().u32(a.size()).bytes(a).u32(fullSize.value_or(b.size())).bytes(b).take();
}

/// The numbers of a colon path are big-endian.
Bytes bigEndian(std::initializer_list<std::pair<uint32_t, int>> numbers) {
    // Each pair is a value and its width in bytes, written from the highest byte down: {7, 4}
    // gives 0, 0, 0, 7.
    Bytes bytes;
    for (const auto& [value, size] : numbers) {
        for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
    }
    return bytes;
}

// The two-byte flag after the lead word tells the two kinds of item apart: 1 for a colon path as
// text, 0 for the form with a fixed name field built below.
Bytes colonPath(std::string_view path) {
    Bytes item = bigEndian({{7, 4}, {1, 2}});
    const Bytes characters = text(path);
    item.insert(item.end(), characters.begin(), characters.end());
    return item;
}

Bytes classicSpec(std::string_view name) {
    Bytes item = bigEndian({{7, 4}, {0, 2}, {3, 2}, {0x01020304, 4}});
    // The rest of the field stays zero after a shorter name. The name must not exceed 64 bytes,
    // because the copy does not check it.
    Bytes field(64);
    std::copy(name.begin(), name.end(), field.begin());
    item.insert(item.end(), field.begin(), field.end());
    return item;
}

TEST(FileAlias, EveryKindOfItemRoundTrips) {
    // The entry's place decides how it is read. The fifth has no known kind, yet its bytes must
    // come back unchanged.
    const Bytes block = aliasBlock({text("C:\\a.txt"),
                                    fileSpec("a.txt", "C:\\A.TXT"),
                                    colonPath("Disk:a.txt"),
                                    text("http://host/a.txt"),
                                    {1, 2, 3}});
    const AliasRead read = fsAliasRead(block);
    EXPECT_EQ(read.error, Error::None);
    EXPECT_EQ(fsAliasWrite(read.alias), block);
    EXPECT_EQ(fsAliasResolve(read.alias)->path, "http://host/a.txt");

    // The two empty entries keep the places of path and file specification, so that the item is
    // read as the third.
    const Bytes classic = aliasBlock({{}, {}, classicSpec("Lesson")});
    EXPECT_EQ(fsAliasWrite(fsAliasRead(classic).alias), classic);
    EXPECT_EQ(fsAliasResolve(fsAliasRead(classic).alias)->path, "Lesson");
    // A name that fills its whole field without a NUL gives up its last byte, and never half a character.
    const std::string fullField = std::string(62, 'n') + "\x81\x40";
    EXPECT_EQ(fsAliasItemDescribe(fsAliasRead(aliasBlock({{}, {}, classicSpec(fullField)})).alias, 2),
              std::string(62, 'n') + "\x81");
    // In this mode 0x81 begins a two-byte character, so it goes together with the second byte that
    // was given up.
    setDoubleByteMode(true);
    EXPECT_EQ(fsAliasItemDescribe(fsAliasRead(aliasBlock({{}, {}, classicSpec(fullField)})).alias, 2),
              std::string(62, 'n'));
    setDoubleByteMode(false);
    // The disk's name becomes a folder directly below C:\.
    EXPECT_EQ(fsAliasResolve(fsAliasRead(aliasBlock({{}, {}, colonPath("Disk:Folder:File")})).alias)->path,
              "C:\\Disk\\Folder\\File");

    FileAlias alias;
    fsAliasFromRef(alias, fileRefFromPath("C:\\A.TXT"));
    EXPECT_EQ(fsAliasWrite(alias).size(), 42u);
}

TEST(FileAlias, ADamagedBlockKeepsWhatReadAndReportsTheFirstFault) {
    // The entry itself is complete, but its second text claims 500 bytes. The item is dropped and
    // the path read before it stays.
    const AliasRead longSecondText = fsAliasRead(aliasBlock({text("C:\\a"), fileSpec("b", "c", 500)}));
    EXPECT_EQ(longSecondText.error, Error::DamagedFile);
    EXPECT_EQ(fsAliasItemText(longSecondText.alias, AliasItem::Path), "C:\\a");
    EXPECT_EQ(fsAliasItemText(longSecondText.alias, AliasItem::FileSpec), "");

    Bytes overrun = aliasBlock({text("C:\\a"), fileSpec("b", "c"), text("http://x/y")});
    // Without these three bytes the last entry's size runs past the end of the block. That gives
    // WrongKind, whereas a fault inside a complete entry gives DamagedFile.
    overrun.resize(overrun.size() - 3);
    const AliasRead cut = fsAliasRead(overrun);
    EXPECT_EQ(cut.error, Error::WrongKind);
    EXPECT_EQ(fsAliasItemText(cut.alias, AliasItem::FileSpec), "b");
    EXPECT_EQ(fsAliasItemText(cut.alias, AliasItem::Url), "");

    // The item stops after its lead word and flag, before the fields that flag 0 calls for.
    EXPECT_EQ(fsAliasRead(aliasBlock({{}, {}, {0, 0, 0, 7, 0, 0}})).error, Error::DamagedFile);
}

TEST(FileAlias, TheEarlierFormIsReadAndMarkedStale) {
    const Bytes given = text("C:\\old.wav");
    // The earlier form is a zero word, one text with its size, and a closing zero word.
    const Bytes earlier = ByteWriter().u32(0).u32(given.size()).bytes(given).u32(0).take();
    const AliasRead read = fsAliasRead(earlier);
    EXPECT_EQ(read.error, Error::None);
    EXPECT_TRUE(read.alias.stale);
    // A copy that can be changed is needed, because resolving once clears the stale mark in the
    // alias itself.
    FileAlias alias = read.alias;
    const AliasResolution first = fsAliasResolveOnce(alias);
    EXPECT_EQ(first.file->path, "C:\\old.wav");
    EXPECT_TRUE(first.stale);
    EXPECT_FALSE(fsAliasResolveOnce(alias).stale) << "told once";
    // Writing always uses the current form, so what is read back is no longer stale.
    EXPECT_EQ(fsAliasRead(fsAliasWrite(alias)).alias.stale, false);
    // One that cannot be read whole is not to be stored anew over what it still holds.
    const Bytes cut = ByteWriter().u32(0).u32(40).bytes(given).take();
    const AliasRead damaged = fsAliasRead(cut);
    EXPECT_EQ(damaged.error, Error::WrongKind);
    EXPECT_FALSE(damaged.alias.stale);
}

TEST(FileAlias, ItemsConvertBetweenPathsFileSpecificationsAndColonPaths) {
    // A drive is dropped, while a server and share are kept as the first parts.
    EXPECT_EQ(fsPathToColonNotation("C:\\Dir\\File"), "Dir:File");
    EXPECT_EQ(fsPathToColonNotation("\\\\server/share\\a.txt"), "server:share:a.txt");
    EXPECT_EQ(fsPathToColonNotation("media\\a.txt"), "media:a.txt");
    // The second character, not the second byte: a double-byte character may end in a backslash byte.
    setDoubleByteMode(true);
    EXPECT_EQ(fsPathToColonNotation("\x95\x5C\x95\x5C\\a.txt"), "\x95\x5C\x95\x5C:a.txt");
    setDoubleByteMode(false);
    // The result is cut at 260 bytes.
    EXPECT_EQ(fsPathToColonNotation(std::string(300, 'a')).size(), 260u);

    const FileAlias alias =
        fsAliasRead(aliasBlock({text("C:\\Path\\p.txt"), fileSpec("s.txt", "C:\\Full\\S.TXT"),
                                colonPath("Disk:Folder:File")}))
            .alias;
    // fsAliasItemText finds an item by its place, so the derived bytes are put at that place in an
    // otherwise empty alias.
    const auto derived = [&](AliasItem from, AliasItem to) {
        FileAlias one;
        one.items.resize(raw(to) + 1);
        one.items[raw(to)] = fsAliasDerive(alias, from, to);
        return fsAliasItemText(one, to);
    };
    // A file specification gives its full text as a path but its given text as a colon path. A URL
    // gives no path at all.
    const struct {
        AliasItem from, to;
        std::string_view text;
    } cases[] = {
        {AliasItem::Path, AliasItem::FileSpec, "C:\\Path\\p.txt"},
        {AliasItem::Path, AliasItem::ColonPath, "Path:p.txt"},
        {AliasItem::FileSpec, AliasItem::Path, "C:\\Full\\S.TXT"},
        {AliasItem::FileSpec, AliasItem::ColonPath, "s.txt"},
        {AliasItem::ColonPath, AliasItem::Path, "C:\\Disk\\Folder\\File"},
        {AliasItem::ColonPath, AliasItem::FileSpec, "C:\\Disk\\Folder\\File"},
        {AliasItem::Url, AliasItem::Path, ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(derived(test.from, test.to), test.text) << raw(test.from) << " to " << raw(test.to);
    // A derived colon path is stored as one that was read: lead word, flag and text.
    EXPECT_EQ(fsAliasDerive(alias, AliasItem::Path, AliasItem::ColonPath),
              (Bytes{0, 0, 0, 0, 0, 1, 'P', 'a', 't', 'h', ':', 'p', '.', 't', 'x', 't', 0}));
}

TEST(FileAlias, EachItemDescribesItself) {
    const FileAlias alias = fsAliasRead(aliasBlock({text("C:\\a.txt"),
                                                    fileSpec("a.txt", "C:\\A.TXT"),
                                                    classicSpec("Lesson"),
                                                    text("http://host/a"),
                                                    {1, 2, 3},
                                                    {}}))
                                .alias;
    // A file specification shows its given text with the full one in brackets. Bytes of no known
    // kind give Unknown, while an empty item gives nothing, like an index past the end.
    const std::string_view described[] = {"C:\\a.txt",     "a.txt (C:\\A.TXT)", "Lesson",
                                          "http://host/a", "Unknown",           ""};
    for (size_t index = 0; index < std::size(described); ++index)
        EXPECT_EQ(fsAliasItemDescribe(alias, index), described[index]) << index;
    EXPECT_EQ(fsAliasItemDescribe(alias, 9), "");
}

}  // namespace
}  // namespace loom
