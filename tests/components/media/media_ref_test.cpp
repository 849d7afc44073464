/*
 * Checks the kinds of media reference: how each finds its media, what it writes to its stored form
 * and what it leaves in the icon and the course file. A test opens a reference of one kind for an
 * icon, gives it a file or bytes, then often writes its form and reads that into a second
 * reference. Links live in the icon's properties under tags counted from the first media tag,
 * while imported data and sounds live in records of the course file. The tests therefore compare
 * tags and record counts before and after an operation. Tests of web addresses also start and stop
 * the viewer service, whose readers name the formats. The last test covers the rewriting of stored
 * paths and needs no course.
 */
#include "components/media/media_ref.h"

#include <gtest/gtest.h>

#include "components/hosting.h"
#include "components/services/download_table.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "platform/drawing/image_codec.h"
#include "platform/media/wave_file.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "support/file_faults.h"
#include "support/loopback_server.h"
#include "support/pixel_art.h"
#include "support/sound_writer.h"
#include "support/test_course.h"

namespace loom {
namespace {

// The search for a free tag begins here, so an icon without media links gets this tag first and
// the tests can count on from it.
constexpr PropertyTag kFirstTag = PropertyTag::MediaFile;

class MediaRefs : public ::testing::Test {
protected:
    Bytes pngBytes() const { return encodeImage(whiteBitmap({3, 2})); }

    FileRef writePng(std::string_view name) const {
        const FileRef file = course.folder().ref(name);
        EXPECT_EQ(fsWriteFile(file, pngBytes()), Error::None);
        return file;
    }

    // Without a tag the reference is bound to the icon but names no link yet; setting a file or
    // reading a stored form gives it one.
    static std::unique_ptr<MediaRef> opened(MediaRefKind kind, IconId icon, PropertyTag tag = {}) {
        std::unique_ptr<MediaRef> ref = mediaRefNew(kind);
        EXPECT_EQ(ref->open(icon, tag), Error::None);
        return ref;
    }

    // Besides giving the bytes, this checks for each form written that the size announced
    // beforehand is the size that was written.
    static Bytes stored(const MediaRef& ref, bool wholeLink = false) {
        ByteWriter out;
        EXPECT_EQ(ref.write(out, wholeLink), Error::None);
        EXPECT_EQ(out.size(), ref.storedSize(wholeLink));
        return out.take();
    }

    TestCourse course;
    // Built after the course, which has to exist before an icon can be added.
    IconId display = TestCourse::add(IconType::Display, "Picture");
};

// A WAVE file gives the bytes that its form and its data chunk reach, and no more: what lies beyond is no
// part of the sound, and may be as large as a file can be. One whose head does not tell gives every byte.
TEST_F(MediaRefs, AWaveFileGivesOnlyTheBytesOfItsSound) {
    const Bytes wave = test::wavFile(22050, 1, std::vector<int16_t>(100, 7));
    // Bytes 4 to 7 of a RIFF file hold the size of the form. Changing them alone leaves the data
    // chunk and its own size as they were.
    const auto withFormSize = [&](uint32_t size) {
        Bytes changed = wave;
        ByteWriter(changed).seek(4).u32(size);
        return changed;
    };
    const Bytes tail(10000, 0x5A);
    const struct {
        // The form size of 4 ends before the data chunk, yet the sound is still whole, because the
        // farther of the two ends counts. The largest 32-bit number says nothing about the length,
        // so the tail stays. The last head has its length given, since a string with zero bytes
        // would otherwise end at the first of them.
        const char* name;
        Bytes head;
        bool cut;
    } cases[] = {
        {"its form", wave, true},
        {"a data chunk beyond its form", withFormSize(4), true},
        {"written as a stream", withFormSize(0xFFFFFFFF), false},
        {"no WAVE file", copyOf(asBytes(std::string_view("RIFF\x10\0\0\0AVI LIST", 16))), false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Bytes contents = each.head;
        contents.insert(contents.end(), tail.begin(), tail.end());
        const FileRef file = course.folder().ref("tailed.wav");
        ASSERT_EQ(fsWriteFile(file, contents), Error::None);
        const Result<Bytes> media = mediaRefTemporary(file)->media();
        ASSERT_TRUE(media);
        // A cut file loses exactly the 10000 bytes of the tail. The last head, 16 bytes long,
        // comes back with its tail as 10016 bytes.
        EXPECT_EQ(media->size(), each.cut ? wave.size() : contents.size());
        EXPECT_EQ(bool(waveFileRead(*media)), each.cut);
    }
}

TEST_F(MediaRefs, ALinkedFileNamesItsFileUntilItIsGone) {
    const FileRef file = writePng("ring.png");
    auto linked = opened(MediaRefKind::LinkedFile, display);
    ASSERT_EQ(linked->setFile(file), Error::None);
    EXPECT_EQ(linked->tag(), kFirstTag);
    EXPECT_TRUE(linked->link().isFixedName());
    EXPECT_EQ(linked->formatName().valueOr("none"), "PNG");
    EXPECT_EQ(linked->media().valueOr({}), pngBytes());

    // The short form holds only the tag; a copy read back finds the same file.
    auto again = opened(MediaRefKind::LinkedFile, display);
    // This works because both references belong to the same icon: the tag leads to the link text
    // already stored in its properties.
    ASSERT_EQ(again->read(stored(*linked)), Error::None);
    EXPECT_EQ(again->tag(), kFirstTag);
    ASSERT_TRUE(again->file());
    EXPECT_TRUE(fileRefEqual(*again->file(), file));

    ASSERT_EQ(fsDelete(file), Error::None);
    // The link outlives its file, so the loss shows when the media are fetched and not before.
    EXPECT_EQ(again->media().error(), Error::FileNotFound);
}

TEST_F(MediaRefs, TheWholeLinkCarriesItsTextToAnotherIcon) {
    auto linked = opened(MediaRefKind::LinkedFile, display);
    // The file need not exist: setting it stores a name and opens nothing that this test would
    // miss.
    ASSERT_EQ(linked->setFile(fileRefFromPath("C:\\media\\odd.png")), Error::None);
    // The whole form is padded to an even size, whatever the length of the path in it.
    const Bytes whole = stored(*linked, true);
    EXPECT_EQ(whole.size() % 2, 0u);

    const IconId other = TestCourse::add(IconType::Display, "Other");
    ASSERT_EQ(iconPropSet(other, kFirstTag, Bytes{1}), Error::None);  // the first tag is taken there
    auto moved = opened(MediaRefKind::LinkedFile, other);
    ASSERT_EQ(moved->read(whole), Error::None);
    // The tag written in the form is not binding for another icon. With the first tag taken by a
    // foreign property, the link goes to the next one and that property is not overwritten.
    EXPECT_EQ(moved->tag(), kFirstTag + 1);
    ASSERT_TRUE(moved->file());
    EXPECT_EQ(fileRefGetPath(*moved->file()), "C:\\media\\odd.png");
    // Reading the same form again finds the expression that the first reading stored.
    ASSERT_EQ(moved->read(whole), Error::None);
    EXPECT_EQ(moved->tag(), kFirstTag + 1);
    // Without the search for an equal expression, each reading would use up one more tag, and this
    // one would be taken now.
    EXPECT_FALSE(iconPropHas(other, kFirstTag + 2));
}

TEST_F(MediaRefs, StoredFormsOfTheWrongSizeAreRefused) {
    auto imported = opened(MediaRefKind::ImportedData, display);
    ASSERT_EQ(imported->load(pngBytes(), "PNG"), Error::None);
    Bytes form = stored(*imported);
    EXPECT_EQ(form.size(), kMediaLinkReferenceSize + 260);

    struct Case {
        MediaRefKind kind;
        Bytes bytes;
        Error expected;
    };
    Bytes longer = form;
    longer.push_back(0);
    Bytes shorter(form.begin(), form.end() - 1);
    // The size must match exactly for imported data, so one byte more or less is refused. A form
    // also has to suit the kind that reads it: the intact form fails as a sound and as a linked
    // file. Sound data and temporary references do not read even an intact form, and answer with
    // FileNotFound.
    const Case cases[] = {
        {MediaRefKind::ImportedData, form, Error::None},
        {MediaRefKind::ImportedData, longer, Error::DamagedFile},
        {MediaRefKind::ImportedData, shorter, Error::DamagedFile},
        {MediaRefKind::Sound, form, Error::DamagedFile},
        {MediaRefKind::LinkedFile, form, Error::DamagedFile},
        {MediaRefKind::SoundData, form, Error::FileNotFound},
        {MediaRefKind::Temporary, form, Error::FileNotFound},
        {MediaRefKind::LinkedFile, Bytes{9, 0, 0, 0, 0, 0}, Error::LibraryNotFound},
    };
    for (const Case& test : cases) {
        auto ref = opened(test.kind, display);
        EXPECT_EQ(ref->read(test.bytes), test.expected) << int(test.kind) << " of " << test.bytes.size();
    }
    // The form holds no media bytes, only the number of their record. The second reference
    // therefore finds the picture in the same record that the first one made.
    auto back = opened(MediaRefKind::ImportedData, display);
    ASSERT_EQ(back->read(form), Error::None);
    EXPECT_EQ(back->formatName().valueOr({}), "PNG");
    EXPECT_EQ(back->media().valueOr({}), pngBytes());
    // The helper above expects success, so the writer is used directly for a kind that refuses to
    // be written.
    ByteWriter out;
    EXPECT_EQ(opened(MediaRefKind::Temporary, display)->write(out, false), Error::LibraryNotFound);
}

// A stored record number that names a record of another kind, as a damaged file or a number used again
// may, binds nothing: its bytes are not taken for the media, and deleting the media leaves it alone. Files
// of earlier versions kept imported media in records of the sprites' type, or in records of no type.
TEST_F(MediaRefs, ImportedDataBindOnlyARecordOfImportedMedia) {
    auto imported = opened(MediaRefKind::ImportedData, display);
    ASSERT_EQ(imported->load(pngBytes(), "PNG"), Error::None);
    const Bytes form = stored(*imported);
    for (const RecordType type : {kSoundMediaRecord, RecordType::SpriteMedia, RecordType::Unknown}) {
        const Result<RecordId> other = rmNewRecord(display.file(), type, Bytes{1, 2, 3});
        ASSERT_TRUE(other);
        ASSERT_EQ(rmRecordType(*other), type);
        Bytes naming = form;
        // The last four bytes of the form are the record number. Replacing them makes an otherwise
        // intact form name the foreign record.
        writeAt(naming, naming.size() - sizeof(uint32_t)).u32(other->number());
        auto bound = opened(MediaRefKind::ImportedData, display);
        ASSERT_EQ(bound->read(naming), Error::None);
        // Of the three types, just the sound record is refused. Records of the sprites' type and
        // of no type are accepted as imported media.
        const bool ours = type != kSoundMediaRecord;
        EXPECT_EQ(bound->hasData(), ours) << int(type);
        EXPECT_EQ(bound->media().valueOr({}), ours ? (Bytes{1, 2, 3}) : Bytes()) << int(type);
        EXPECT_EQ(bound->deleteStored(), Error::None);
        // Deleting reports success either way, so the record itself has to be looked for: an
        // accepted one is gone, and a foreign one must survive.
        EXPECT_EQ(rmRecordExists(*other), !ours) << int(type);
    }
}

TEST_F(MediaRefs, MediaReadThroughAPluginAreStoredWhole) {
    auto read = opened(MediaRefKind::PluginRead, display);
    ASSERT_EQ(read->load(Bytes{1, 2, 3}, "kKovCfFormat_BMP"), Error::None);
    const Bytes form = stored(*read);
    // The three bytes of media follow the fixed part inside the form itself, unlike imported data,
    // whose form names a record.
    EXPECT_EQ(form.size(), kMediaLinkReferenceSize + 264 + 3);
    auto back = opened(MediaRefKind::PluginRead, display);
    ASSERT_EQ(back->read(form), Error::None);
    EXPECT_EQ(back->media().valueOr({}), (Bytes{1, 2, 3}));
    // The missing byte is the last one of the media. The size stated in the form no longer fits,
    // and the reading fails instead of giving two bytes.
    Bytes cut(form.begin(), form.end() - 1);
    EXPECT_EQ(back->read(cut), Error::DamagedFile);
}

TEST_F(MediaRefs, ASoundKeepsItsOldRecordsUntilANewOneIsWhole) {
    const IconId sound = TestCourse::add(IconType::Sound, "Voice");
    const Bytes first(5000, 7);
    auto ref = opened(MediaRefKind::Sound, sound);
    ASSERT_EQ(ref->load(first, "WAVE"), Error::None);
    // The 5000 bytes make one piece of 4096 and one of 904.
    EXPECT_EQ(iconRecordCount(sound), 2u);  // pieces of at most 4096 bytes
    EXPECT_EQ(rmRecordType(chunkRecordId(*iconRecordListGet(sound), 1)), RecordType::MediaPiece);
    EXPECT_EQ(ref->media().valueOr({}), first);

    // A load that cannot be stored leaves the sound the icon had.
    const size_t records = rmRecordCount(kCourseFile);
    // No icon with this number was added, so the load has nowhere to attach its records.
    auto broken = opened(MediaRefKind::Sound, IconId(kCourseFile, 30000));
    EXPECT_TRUE(failed(broken->load(Bytes(10, 1), "WAVE")));
    // An equal count shows that records made before the failure were taken away again and do not
    // stay in the course without an owner.
    EXPECT_EQ(rmRecordCount(kCourseFile), records);
    EXPECT_EQ(ref->media().valueOr({}), first);

    const Bytes form = stored(*ref);
    Bytes vox = form;
    // The format name follows the link reference. Clearing the rest first keeps letters of the
    // longer name WAVE from remaining behind the three of VOX.
    std::ranges::fill(vox.begin() + kMediaLinkReferenceSize, vox.end(), 0);
    std::ranges::copy(std::string_view("VOX"), vox.begin() + kMediaLinkReferenceSize);
    auto back = opened(MediaRefKind::Sound, sound);
    ASSERT_EQ(back->read(vox), Error::None);
    // The short name is turned into the full one while reading, so callers see one spelling for
    // this format.
    EXPECT_EQ(back->formatName().valueOr({}), "kKovCfFormat_VOX");
}

TEST_F(MediaRefs, AUrlIsKnownByItsWholeExtension) {
    // The format comes from the address alone: the domain is reserved and never resolves. An
    // extension that no reader knows and a path without a file name give different errors, so that
    // a caller can tell them apart.
    struct Case {
        std::string_view url;
        Error error;
        std::string_view format;
    };
    const Case cases[] = {
        {"http://example.invalid/a/pic.png", Error::None, "PNG"},
        {"http://example.invalid/a/pic.jpeg", Error::None, "JPEG"},
        {"http://example.invalid/a/pic.b", Error::LibraryNotFound, ""},
        {"http://example.invalid/a/", Error::WrongKind, ""},
    };
    // The viewer service's readers know them.
    ASSERT_TRUE(kovHostStartup());
    for (const Case& test : cases) {
        auto ref = opened(MediaRefKind::LinkedFile, display);
        ASSERT_EQ(ref->link().icon(), display);
        ASSERT_EQ(ref->setFile(fileRefFromUrl(test.url)), Error::None);
        const Result<std::string> format = ref->formatName();
        EXPECT_EQ(format.error(), test.error) << test.url;
        if (format) {
            EXPECT_EQ(*format, test.format);
        }
        // Removing the link frees its tag for the next address. The result is dropped on purpose,
        // as the test is about the format name.
        static_cast<void>(ref->deleteStored());
    }
    kovHostShutdown();
    auto ref = opened(MediaRefKind::LinkedFile, display);
    ASSERT_EQ(ref->setFile(fileRefFromUrl(cases[0].url)), Error::None);
    // The first address gave PNG while the service ran. With the service stopped the same address
    // has no reader to name it, which is reported as a missing part and not as an unknown format.
    EXPECT_EQ(ref->formatName().error(), Error::ZorbNotFound);
    static_cast<void>(ref->deleteStored());
}

// What an address sends is named by the extension of its path, whatever query or fragment follows it. A copy
// made inside the course of what an address whose path names no format sent is named by its bytes, as a
// file is, so that it keeps a format by which it can be shown and exported.
TEST_F(MediaRefs, AnAddressIsNamedByItsPathOrElseByWhatItSends) {
    test::LoopbackServer server;
    const Bytes bytes = pngBytes();
    const std::string png(bytes.begin(), bytes.end());
    // The query belongs to the served path, but no fragment does: a client keeps that part to
    // itself, so the request for the first address arrives without it.
    for (const std::string_view path : {"/pic.png?size=2", "/picture", "/get.php?id=3"})
        server.serve(std::string(path), {.body = png});
    ASSERT_TRUE(kovHostStartup());
    for (const std::string_view path : {"/pic.png?size=2#top", "/picture", "/get.php?id=3"}) {
        auto linked = opened(MediaRefKind::LinkedFile, display);
        ASSERT_EQ(linked->setFile(fileRefFromUrl(server.url(path))), Error::None);
        const bool named = path.starts_with("/pic.png");
        // Asking a link for its format looks at the path and does not fall back on the content, so
        // the last two addresses stay without a name here.
        EXPECT_EQ(linked->formatName().valueOr("none"), named ? "PNG" : "none") << path;
        Result<std::unique_ptr<MediaRef>> copy = mediaRefFromFile(*linked, display);
        ASSERT_TRUE(copy) << path;
        // The copy holds the bytes that were sent, and their PNG signature can name what the path
        // could not.
        EXPECT_EQ((*copy)->formatName().valueOr("none"), "PNG") << path;
        static_cast<void>((*copy)->deleteStored());
    }
    kovHostShutdown();
    // The copies filled the table of downloads, which is not part of the fixture and would
    // otherwise keep them after this test.
    inetDownloadsClear();
}

TEST_F(MediaRefs, OnlyAWebSchemeMakesALinkAnAddress) {
    // The scheme is compared without regard to case. A drive letter followed by two slashes looks
    // like a scheme but stays a path, and so does text with a scheme outside the accepted ones.
    const std::pair<std::string_view, bool> cases[] = {
        {"http://host/a.png", true}, {"HTTPS://host/a.png", true}, {"file:///tmp/a.png", true},
        {"rtsp://host/a", true},     {"C://media/a.png", false},   {"ftp://host/a.png", false},
        {"javascript:go()", false},
    };
    for (const auto& [text, address] : cases) {
        MediaLink link(display, kFirstTag);
        // A link stores an expression, so a fixed name has to be written as a quoted string.
        ASSERT_EQ(link.storeText("\"" + std::string(text) + "\""), Error::None) << text;
        EXPECT_EQ(link.isUrl(), address) << text;
        ASSERT_TRUE(link.file()) << text;
        // The file made from the link must agree with the link itself; otherwise a path could be
        // downloaded or an address opened as a file.
        EXPECT_EQ(fileRefIsUrl(*link.file()), address) << text;
    }
}

TEST_F(MediaRefs, AnImportThatCannotBeWrittenSaysWhy) {
    // The disk, not the count of records, is what failed.
    auto imported = opened(MediaRefKind::ImportedData, display);
    // The faults begin after the reference is opened, so the first file operation that fails
    // belongs to the load.
    FileFaults faults;
    faults.failAt(1);
    EXPECT_EQ(imported->load(pngBytes(), "PNG"), Error::DiskFull);
    // Shows that the error came from the injected fault and that the load did reach the disk.
    EXPECT_TRUE(faults.struck());
}

TEST_F(MediaRefs, ACopiedIconsReferenceTakesTheNextFreeTags) {
    auto imported = opened(MediaRefKind::ImportedData, display);
    ASSERT_EQ(imported->setFile(fileRefFromPath("C:\\x.png")), Error::None);
    ASSERT_EQ(imported->load(pngBytes(), "PNG"), Error::None);
    // A link may have a second property that belongs to its tag. It is set here so that the copy
    // has one to take along.
    ASSERT_EQ(iconPropSet(display, dependencyTagOf(kFirstTag), Bytes{1, 0}), Error::None);
    for (int taken = 1; taken <= 2; ++taken)
        ASSERT_EQ(iconPropSet(display, kFirstTag + taken, Bytes{1}), Error::None);
    const size_t records = rmRecordCount(kCourseFile);

    ASSERT_EQ(imported->copyForIcon(), Error::None);
    // The original holds the first tag and the loop took the next two, so the copy lands on the
    // third after it.
    EXPECT_EQ(imported->tag(), kFirstTag + 3);
    EXPECT_TRUE(iconPropHas(display, dependencyTagOf(kFirstTag + 3)));
    // The copy gets a record of its own. Sharing one would let deleting either reference destroy
    // the media of the other.
    EXPECT_EQ(rmRecordCount(kCourseFile), records + 1);
    EXPECT_EQ(imported->media().valueOr({}), pngBytes());

    ASSERT_EQ(imported->deleteStored(), Error::None);
    EXPECT_FALSE(iconPropHas(display, kFirstTag + 3));
    // The count is back where it was before the copy: its own record went, and the original's
    // stayed.
    EXPECT_EQ(rmRecordCount(kCourseFile), records);
}

TEST_F(MediaRefs, AnImportedCopyHoldsTheFilesBytes) {
    const FileRef file = writePng("copy.png");
    auto linked = opened(MediaRefKind::LinkedFile, display, kFirstTag);
    ASSERT_EQ(linked->setFile(file), Error::None);
    Result<std::unique_ptr<MediaRef>> copy = mediaRefFromFile(*linked, display);
    ASSERT_TRUE(copy);
    EXPECT_EQ((*copy)->kind(), MediaRefKind::ImportedData);
    // The copy keeps the tag of the link it was made from, so the icon needs no second link for
    // the same file.
    EXPECT_EQ((*copy)->tag(), kFirstTag);
    const Bytes form = stored(**copy);
    // The form stores the number in 32 bits, while a record is addressed by 16, hence the
    // conversion.
    const RecordId record(kCourseFile, uint16_t(readAt(form, form.size() - sizeof(uint32_t)).u32()));
    EXPECT_EQ(rmRecordType(record), RecordType::ImportedMedia);
    ASSERT_EQ(fsDelete(file), Error::None);
    // With the file deleted, the bytes can come only from the record in the course.
    EXPECT_EQ((*copy)->media().valueOr({}), pngBytes());
    EXPECT_GT((*copy)->dataSize(true), 0);

    // The linked reference still depends on the file, so a second copy fails and names the file as
    // the cause.
    EXPECT_EQ(mediaRefFromFile(*linked, display).error(), Error::FileNotFound);
}

// Paths that other systems stored come in the drive form; addresses and drive paths stay.
TEST(MediaLinkPaths, ColonPathsBecomeDrivePaths) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {":Media:Pict", ".\\Media\\Pict"},  {"::Pict", "..\\Pict"},
        {":::A:B", "..\\..\\A\\B"},         {"C:/a/b", "C:/a/b"},
        {"C:\\a:b/c", "C:\\a\\b\\c"},       {"http://host/a:b", "http://host/a:b"},
        {"file:///tmp/a", "file:///tmp/a"}, {"media\\dot.txt", "media\\dot.txt"},
        {"C://a:b", "C:\\\\a\\b"},
    };
    for (const auto& [stored, path] : cases) EXPECT_EQ(mlinkNormalizePath(stored), path) << stored;
}

}  // namespace
}  // namespace loom
