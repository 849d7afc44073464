/*
 * Tests the host's media services as a plug-in meets them, through method tables reached from
 * interface pointers, with stack objects standing in for the plug-in's targets and streams. One
 * fixture brings up windows, host and the four services; a second adds hooks so that the program's
 * own windows become drop targets. Data go in through PutBlock, PutStream or a simulated drag and
 * come back through a reader, a file list or a target's log, and the tests compare those. Many
 * cases hand over pointers into protected pages and expect a refusal that leaves earlier content
 * in place. Setup order matters: windows first, then the host, then the services, and teardown
 * goes the other way.
 */
#include "components/services/media_drops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "components/core/kov_core.h"
#include "components/host/asset_properties.h"
#include "components/host/host_classes.h"
#include "components/host/stream_reading.h"
#include "components/hosting.h"
#include "components/services/drop_target.h"
#include "components/services/media_data.h"
#include "components/services/media_formats.h"
#include "core/memory.h"
#include "platform/base/scope.h"
#include "platform/windows/application.h"
#include "platform/windows/window.h"
#include "support/alert_recorder.h"
#include "support/guarded_pages.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// A plug-in's drop target: it takes data that hold the format it wants, and logs its calls.
struct TestTarget {
    // Must stay the first member: of() casts the interface pointer straight back to the struct,
    // which works because both share one address.
    KovDropTarget face{&kMethods};
    uint16_t wanted = 0;
    std::string log;
    uint32_t keys = 0;
    KovPoint point{};
    std::vector<std::string> files;

    static TestTarget& of(KovDropTarget* self) { return *reinterpret_cast<TestTarget*>(self); }
    static KovResult query(KovDropTarget* self, const KovGuid*, void** out) {
        *out = self;
        return KOV_OK;
    }
    // Fills both reference slots of the table, so the count never moves and nothing is freed. The
    // target lives on a test's stack and has to outlive its registration.
    static int32_t refer(KovDropTarget*) { return 1; }
    // Answers copy when the wanted format is held, and none when it is missing or the object
    // yields no format list. The answer given in enter decides how the host goes on: to over and
    // drop, or straight to leave.
    static uint32_t effectFor(TestTarget& target, KovDataObject* data) {
        const std::vector<MediaFormatData>* formats = mediaDataFormats(data);
        return formats && mediaDataFind(*formats, target.wanted) ? KOV_DROP_COPY : KOV_DROP_NONE;
    }
    // Keys and point are kept from enter alone; over and drop ignore theirs, so a test that checks
    // them sees what the host sent at the start.
    static KovResult enter(KovDropTarget* self, KovDataObject* data, uint32_t keys, KovPoint point,
                           uint32_t* effect) {
        TestTarget& target = of(self);
        target.log += "enter ";
        target.keys = keys;
        target.point = point;
        *effect = effectFor(target, data);
        return KOV_OK;
    }
    // Leaves the effect as the host passed it in. The tests still expect a followed drag to report
    // true after this, so an untouched effect does not turn an accepted drag into a refusal.
    static KovResult over(KovDropTarget* self, uint32_t, KovPoint, uint32_t*) {
        of(self).log += "over ";
        return KOV_OK;
    }
    static KovResult leave(KovDropTarget* self) {
        of(self).log += "leave ";
        return KOV_OK;
    }
    // A block that cannot be parsed shows up as the single entry "damaged", so a comparison fails
    // with a telling value instead of an empty list. Without a file block the list keeps what it
    // had.
    static KovResult drop(KovDropTarget* self, KovDataObject* data, uint32_t, KovPoint, uint32_t* effect) {
        TestTarget& target = of(self);
        target.log += "drop ";
        const std::vector<MediaFormatData>* formats = mediaDataFormats(data);
        if (const Bytes* block =
                formats ? mediaDataFind(*formats, *mediaFormatId(kFormatDraggedFiles)) : nullptr)
            target.files = mediaDraggedFiles(*block).value_or(std::vector<std::string>{"damaged"});
        *effect = effectFor(target, data);
        return KOV_OK;
    }
    // The entries are positional and have to follow the slot order of the table type. The
    // initializer of face can name this table although it is declared later, because default
    // member initializers are compiled as if the class were complete.
    static constexpr KovDropTargetVtbl kMethods = {query, refer, refer, enter, over, leave, drop};
};

/// A plug-in's stream that never ends: every read gives all that it is asked for.
struct EndlessStream {
    // First member for the same reason as in the target above: read() casts the interface pointer
    // back to reach the counter.
    KovStream face{&kMethods};
    // Total of bytes handed out over all reads, from which a test sees how far the host went
    // before it gave up.
    uint64_t given = 0;

    static KovResult query(KovStream* self, const KovGuid*, void** out) {
        *out = self;
        return KOV_OK;
    }
    static int32_t refer(KovStream*) { return 1; }
    static KovResult open(KovStream*, int32_t, int32_t) { return KOV_OK; }
    static KovResult none(KovStream*) { return KOV_OK; }
    // Fills the whole request and reports success with a full count, with no path that signals an
    // end. A loop that waits for a short read or an end code would run on, so the reader's own
    // limit has to stop it.
    static KovResult read(KovStream* self, void* buffer, uint32_t count, uint32_t* done) {
        std::memset(buffer, 'x', count);
        *done = count;
        reinterpret_cast<EndlessStream*>(self)->given += count;
        return KOV_OK;
    }
    static KovResult write(KovStream*, const void*, uint32_t, uint32_t*) { return KOV_E_STREAM_NOT_ALLOWED; }
    static KovResult place(KovStream*, uint32_t*) { return KOV_E_STREAM_NOT_ALLOWED; }
    static KovResult seek(KovStream*, uint32_t) { return KOV_E_STREAM_NOT_ALLOWED; }
    static KovResult mode(KovStream*, int32_t*, int32_t*) { return KOV_OK; }
    // Positional as well. Routines with the same signature are shared: read, place and none each
    // stand in two slots, and refer serves for both reference calls.
    static constexpr KovStreamVtbl kMethods = {query, refer, refer, open,  none, read, read,
                                               write, place, seek,  place, none, mode};
};

// Brings up a main window, a second window that belongs to it, a child inside that one, and the
// four services under test. The child is never registered itself, so drops on it show that the
// host looks outwards for a target.
class MediaServices : public testing::Test {
protected:
    // The window registry comes first because the windows and the main window setting rest on it,
    // and the services are made after the host has started. Googletest's fatal assertions cannot
    // be used in a constructor, so a failed startup is recorded and the body goes on; the first
    // test asserts that the services exist.
    MediaServices() {
        wndRegistryInit();
        registerWindowClass({.name = "plain"});
        main = createWindow({"plain", "Main", WindowStyle::Visible, {0, 0, 600, 400}});
        wndSetMainWindow(main);
        box = createWindow({"plain", "Box", WindowStyle::Visible, {100, 100, 300, 200}, main});
        inBox = createWindow({"plain", "", WindowStyle::Child | WindowStyle::Visible, {10, 10, 50, 20}, box});
        EXPECT_TRUE(kovHostStartup());
        formats = kovMake<KovMediaFormats>(CLSID_KovMediaServices, IID_KovMediaFormats);
        data = kovMake<KovMediaData>(CLSID_KovMediaServices, IID_KovMediaData);
        drops = kovMake<KovMediaDragDrop>(CLSID_KovMediaServices, IID_KovMediaDragDrop);
        files = kovMake<KovDraggedFiles>(CLSID_KovMediaServices, IID_KovDraggedFiles);
    }
    // The services are let go by hand because members are destroyed after this body has run, which
    // would be after the host has shut down.
    ~MediaServices() override {
        formats.reset();
        data.reset();
        drops.reset();
        files.reset();
        kovHostShutdown();
        destroyWindow(main);
        wndRegistryTerm();
    }

    // Turns a name into its id through the service. If the call fails, the failure is recorded and
    // the id stays 0 unless the service wrote something.
    uint16_t formatOf(const char* name) {
        uint16_t id = 0;
        EXPECT_EQ(formats->FormatId(formats.get(), name, &id), KOV_OK);
        return id;
    }

    // Reads a format from end to end and checks the reader's rules on the way: the size is known
    // before reading, one read of that size gets it whole, and a further read reports the end.
    std::string readAll(KovDataObject* object, uint16_t format) {
        const KovFormatDesc desc{format, nullptr, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                                 KOV_FORMAT_MEDIA_ANY};
        KovDataReader* reader = nullptr;
        // A refused open becomes a plain text value, so a test can compare an absent format in the
        // same way as held content.
        if (data->Open(data.get(), object, &desc, &reader) != KOV_OK) return "(none)";
        uint32_t size = 0;
        EXPECT_EQ(data->Size(data.get(), reader, &size), KOV_OK);
        std::string text(size, '\0');
        uint32_t done = 0;
        EXPECT_EQ(data->Read(data.get(), reader, text.data(), size, &done), KOV_OK);
        EXPECT_EQ(done, size);
        EXPECT_EQ(data->Read(data.get(), reader, text.data(), 1, &done), KOV_E_STREAM_END);
        EXPECT_EQ(data->Close(data.get(), reader), KOV_OK);
        EXPECT_EQ(data->Close(data.get(), reader), KOV_E_BAD_ARGUMENT);  // a reader closes once
        return text;
    }

    // Declared first, so it is constructed before the other members and destroyed after them, and
    // still stands while the destructor body takes the windows down.
    PlatformSession session;
    AlertRecorder alerts;
    Window main, box, inBox;
    KovPtr<KovMediaFormats> formats;
    KovPtr<KovMediaData> data;
    KovPtr<KovMediaDragDrop> drops;
    KovPtr<KovDraggedFiles> files;
};

TEST_F(MediaServices, DataObjectsHoldBlocksAndStreamsUnderTheirFormats) {
    ASSERT_TRUE(formats && data && drops && files);
    KovPtr<KovDataObject> made;
    ASSERT_EQ(data->NewData(data.get(), reinterpret_cast<KovDataObject**>(made.out())), KOV_OK);
    const uint16_t label = formatOf("application/x-label");
    const KovFormatDesc desc{label, nullptr, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                             KOV_FORMAT_MEDIA_ANY};
    ASSERT_EQ(data->PutBlock(data.get(), made.get(), &desc, "first", 5), KOV_OK);
    // A second put under the same format replaces the first one: "second" is read back and the
    // object still lists one format, not two.
    ASSERT_EQ(data->PutBlock(data.get(), made.get(), &desc, "second", 6), KOV_OK);
    EXPECT_EQ(readAll(made.get(), label), "second");
    EXPECT_EQ(made->FormatCount(made.get()), 1);
    KovFormatDesc listed{};
    ASSERT_EQ(made->FormatAt(made.get(), 0, &listed), KOV_OK);
    EXPECT_EQ(listed.format, label);
    EXPECT_EQ(listed.index, KOV_FORMAT_INDEX_ALL);
    // With one format held, index 0 is the last valid one and index 1 is already past the end.
    EXPECT_EQ(made->FormatAt(made.get(), 1, &listed), KOV_E_NO_SUCH_KEY);
    EXPECT_EQ(readAll(made.get(), formatOf(KOV_FORMAT_DIB)), "(none)");

    // A stream gives what is left of it.
    KovPtr<KovStream> stream = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
    KovPtr<KovMemoryStreamSetup> setup = stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    ASSERT_TRUE(stream && setup);
    const std::string_view text = "skip:kept";
    const MemHandle block = memAlloc(text.size());
    std::memcpy(memData(block).data(), text.data(), text.size());
    ASSERT_EQ(setup->SetBlock(setup.get(), 1, 1, block.bits(), uint32_t(text.size()), 0), KOV_OK);
    ASSERT_EQ(stream->Open(stream.get(), 0, 1), KOV_OK);
    // Five bytes in is just past "skip:", so of the 9 bytes the 4 that remain are "kept".
    // PutStream takes the stream from its current position and does not rewind it.
    ASSERT_EQ(stream->Seek(stream.get(), 5), KOV_OK);
    const uint16_t rtf = formatOf(KOV_FORMAT_RICH_TEXT);
    const KovFormatDesc rich{rtf, nullptr, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                             KOV_FORMAT_MEDIA_ANY};
    ASSERT_EQ(data->PutStream(data.get(), made.get(), &rich, stream.get()), KOV_OK);
    EXPECT_EQ(readAll(made.get(), rtf), "kept");

    // What is not ours, or names no format, is refused.
    const KovFormatDesc unnamed{0x7777, nullptr, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                                KOV_FORMAT_MEDIA_ANY};
    // The id was not obtained from a name, and the host refuses to store data under an id that it
    // cannot name.
    EXPECT_EQ(data->PutBlock(data.get(), made.get(), &unnamed, "x", 1), KOV_E_BAD_ARGUMENT);
    // A live interface of another kind is passed as a data object. It is readable memory with a
    // valid method table, so the refusal has to come from checking what the object is.
    EXPECT_EQ(data->PutBlock(data.get(), reinterpret_cast<KovDataObject*>(stream.get()), &desc, "x", 1),
              KOV_E_BAD_ARGUMENT);
    // The same trick for a reader: the handle has to be recognised as one that Open gave out, not
    // merely be readable.
    KovDataReader* forged = reinterpret_cast<KovDataReader*>(stream.get());
    uint32_t size = 0;
    EXPECT_EQ(data->Size(data.get(), forged, &size), KOV_E_BAD_ARGUMENT);

    // Out arguments that lead nowhere writable get nothing, and nothing is made or kept for them, where the
    // program fell.
    static const uint64_t kReadOnly = 0;
    // Two different failures: a constant that can be read but not written, and a low address where
    // nothing is mapped. A check that tried reading alone would let the first one through.
    void* const outs[] = {const_cast<uint64_t*>(&kReadOnly), reinterpret_cast<void*>(uintptr_t(16))};
    // Taken before the refused calls and compared after them. A NewData that made its object first
    // and then failed to hand it over would leave the count higher.
    const int32_t live = kovLiveInterfaces();
    // Opened on "second" and kept through the loop, so that the refused Size and Read calls have a
    // valid reader and fail on their out argument alone.
    KovDataReader* reader = nullptr;
    ASSERT_EQ(data->Open(data.get(), made.get(), &desc, &reader), KOV_OK);
    TestTarget target;
    char byte = 0;
    for (void* out : outs) {
        EXPECT_EQ(formats->FormatId(formats.get(), "application/x-label", static_cast<uint16_t*>(out)),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(data->Open(data.get(), made.get(), &desc, static_cast<KovDataReader**>(out)),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(data->NewData(data.get(), static_cast<KovDataObject**>(out)), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(data->Size(data.get(), reader, static_cast<uint32_t*>(out)), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(data->Read(data.get(), reader, &byte, 1, static_cast<uint32_t*>(out)), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(files->FileCount(files.get(), made.get(), static_cast<int32_t*>(out)), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(drops->Register(drops.get(), box.bits(), &target.face, static_cast<KovDropToken*>(out)),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(made->FormatAt(made.get(), 0, static_cast<KovFormatDesc*>(out)), KOV_E_BAD_ARGUMENT);
    }
    EXPECT_EQ(kovLiveInterfaces(), live);
    // The window that was refused its token is not registered.
    KovDropToken token = 0;
    ASSERT_EQ(drops->Register(drops.get(), box.bits(), &target.face, &token), KOV_OK);
    EXPECT_EQ(drops->Revoke(drops.get(), token), KOV_OK);
    // The reader was not moved by the refused reads, and a reader refused its place was never opened.
    uint32_t done = 0;
    EXPECT_EQ(data->Read(data.get(), reader, &byte, 1, &done), KOV_OK);
    // The reader stands at the start of "second". Each pass of the loop tried to read one byte, so
    // a reader moved by one of the refusals would give 'e', and by both 'c'.
    EXPECT_EQ(byte, 's');
    EXPECT_EQ(data->Close(data.get(), reader), KOV_OK);
}

// A plug-in's stream is read as far as a host stream holds; before, one that never ended held the program
// while its memory grew.
TEST_F(MediaServices, AStreamThatNeverEndsIsPutNoFurtherThanAStreamHolds) {
    // Small enough to reach quickly. The limit is set for the host as a whole, so the scope guard
    // puts the usual one back even when a failed ASSERT leaves the test early.
    constexpr size_t kLimit = 100000;
    kovSetWholeStreamLimit(kLimit);
    const ScopeExit usual([] { kovSetWholeStreamLimit(kWholeStreamMost); });
    KovPtr<KovDataObject> made = mediaNewData();
    const KovFormatDesc desc{formatOf("application/x-label"), nullptr, KOV_FORMAT_ASPECT_CONTENT,
                             KOV_FORMAT_INDEX_ALL, KOV_FORMAT_MEDIA_ANY};
    ASSERT_EQ(data->PutBlock(data.get(), made.get(), &desc, "kept", 4), KOV_OK);
    EndlessStream endless;
    EXPECT_EQ(data->PutStream(data.get(), made.get(), &desc, &endless.face), KOV_E_STREAM_NO_ROOM);
    // The host may ask for somewhat more than the limit before it notices, so up to 116384 bytes
    // are allowed here. The check is that reading stops near the limit, not exactly on it.
    EXPECT_LE(endless.given, kLimit + 16384);
    // The earlier block survives a failed put, so the new content takes its place once the stream
    // has been read to its end and not while it is being read.
    EXPECT_EQ(readAll(made.get(), desc.format), "kept");
    // One that ends within the limit is taken whole.
    const std::string text(kLimit, 'y');
    KovPtr<KovStream> ending = kovReadingStream(asBytes(text));
    ASSERT_EQ(data->PutStream(data.get(), made.get(), &desc, ending.get()), KOV_OK);
    EXPECT_EQ(readAll(made.get(), desc.format), text);
}

TEST_F(MediaServices, DraggedFilesAreCountedAndNamed) {
    KovPtr<KovDataObject> made = mediaNewData();
    // Points at the object's own list, so what the test puts here directly is what the services
    // see, without going through PutBlock.
    std::vector<MediaFormatData>* held = mediaDataFormats(made.get());
    ASSERT_TRUE(held);
    int32_t count = -1;
    // An object without a file list is reported as not found, which keeps it apart from a list
    // that holds zero files.
    EXPECT_EQ(files->FileCount(files.get(), made.get(), &count), KOV_E_NOT_FOUND);
    mediaDataPut(*held, formatOf(KOV_FORMAT_DRAGGED_FILES),
                 mediaDraggedFilesBlock({"C:\\a.txt", "C:\\long.png", "C:\\" + std::string(257, 'x')}));
    ASSERT_EQ(files->FileCount(files.get(), made.get(), &count), KOV_OK);
    EXPECT_EQ(count, 3);
    // "C:\long.png" has 11 characters, so 12 bytes hold it with its NUL and nothing to spare. The
    // call below that passes 11 falls short by just the NUL.
    char path[12];
    EXPECT_EQ(files->FilePath(files.get(), made.get(), 1, path, sizeof path), KOV_OK);
    EXPECT_STREQ(path, "C:\\long.png");
    // A path is whole or not given: cut, it would name another file.
    EXPECT_EQ(files->FilePath(files.get(), made.get(), 1, path, 11), KOV_E_WRONG_SIZE);
    EXPECT_STREQ(path, "");
    // Starts non-empty so that the clearing shows. The third path has 3 + 257 = 260 characters and
    // would fit 400 bytes easily, so it is refused for its own length and not for the buffer's.
    char roomy[400] = "x";
    EXPECT_EQ(files->FilePath(files.get(), made.get(), 2, roomy, sizeof roomy), KOV_E_WRONG_SIZE);
    EXPECT_STREQ(roomy, "");
    // Three files have indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(files->FilePath(files.get(), made.get(), 3, path, sizeof path), KOV_E_NO_SUCH_KEY);
    // A block without its last NUL is damaged.
    mediaDataPut(*held, formatOf(KOV_FORMAT_DRAGGED_FILES), Bytes{'C', ':', 0});
    // The damaged block has replaced the good one, and it is answered like an object with no files
    // at all, not with a partial count.
    EXPECT_EQ(files->FileCount(files.get(), made.get(), &count), KOV_E_NOT_FOUND);
}

// A plug-in's buffer is written, and its bytes read, only where they can be, as far as its own size says;
// one that leads nowhere usable is refused as a bad argument with nothing moved on, where the program fell.
TEST_F(MediaServices, ABufferOrBytesThatLeadNowhereUsableAreRefused) {
    const GuardedPages pages(2);
    // Page 0 can be read but not written, and page 1 allows no access, so together they cover a
    // buffer that fails on writing and one that fails on any touch.
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    KovPtr<KovDataObject> made = mediaNewData();
    const uint16_t label = formatOf("application/x-label");
    const KovFormatDesc desc{label, nullptr, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                             KOV_FORMAT_MEDIA_ANY};
    ASSERT_EQ(data->PutBlock(data.get(), made.get(), &desc, "kept", 4), KOV_OK);
    mediaDataPut(*mediaDataFormats(made.get()), formatOf(KOV_FORMAT_DRAGGED_FILES),
                 mediaDraggedFilesBlock({"C:\\a.txt"}));
    // The third buffer is the last two bytes of page 0, so a write of the stated size would begin
    // in read-only memory and run on into the closed page.
    for (char* buffer : {pages.page(0), pages.page(1), pages.endOf(0, 2)}) {
        EXPECT_EQ(formats->FormatName(formats.get(), label, buffer, 32), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(formats->FormatExtension(formats.get(), KOV_FORMAT_DIB, buffer, 16), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(files->FilePath(files.get(), made.get(), 0, buffer, 16), KOV_E_BAD_ARGUMENT);
        KovDataReader* reader = nullptr;
        ASSERT_EQ(data->Open(data.get(), made.get(), &desc, &reader), KOV_OK);
        // Starts at a value that no read here could give, so the 0 checked below must have been
        // written by the refused call.
        uint32_t done = 9;
        EXPECT_EQ(data->Read(data.get(), reader, buffer, 4, &done), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(done, 0u);
        std::string whole(4, '\0');
        // A whole read straight after the refusal. Had the reader moved on before the copy failed,
        // fewer than four bytes would be left.
        EXPECT_EQ(data->Read(data.get(), reader, whole.data(), 4, &done), KOV_OK);
        EXPECT_EQ(whole, "kept") << "the reader stays where it was";
        EXPECT_EQ(data->Close(data.get(), reader), KOV_OK);
    }
    // Bytes that run into memory that cannot be read put nothing in place of what the format held.
    EXPECT_EQ(data->PutBlock(data.get(), made.get(), &desc, pages.endOf(0, 2), 4), KOV_E_BAD_ARGUMENT);
    // Two of the four source bytes were readable. A copy made directly over the held block would
    // have changed its first two letters before it reached the closed page.
    EXPECT_EQ(readAll(made.get(), label), "kept");
}

// A format's name is read only where it can be; before, the program read the plug-in's name as given and
// fell.
TEST_F(MediaServices, ANameDescriptorOrDataThatLeadNowhereReadableAreRefused) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made());
    // The five letters fill page 0 to its very end with no NUL, so a search for the end of the
    // name runs into page 1. They are written before that page is closed.
    std::memcpy(pages.endOf(0, 5), "label", 5);
    ASSERT_TRUE(pages.protect(1, PROT_NONE));
    // One name begins readable and has no end within reach; the other cannot be read from its
    // first byte. Both must fail in the same way, with the id set to 0.
    for (const char* name : std::initializer_list<const char*>{pages.endOf(0, 5), pages.page(1)}) {
        uint16_t id = 7;
        EXPECT_EQ(formats->FormatId(formats.get(), name, &id), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(id, 0);
        char extension[16] = "x";
        EXPECT_EQ(formats->FormatExtension(formats.get(), name, extension, sizeof extension),
                  KOV_E_BAD_ARGUMENT);
    }
    // The name works once it is properly ended, and the service and the internal lookup agree on
    // its id.
    EXPECT_EQ(formatOf("label"), *mediaFormatId("label"));

    // So is a format descriptor that runs into that memory, where the program fell.
    KovPtr<KovDataObject> made = mediaNewData();
    const KovFormatDesc whole{formatOf("label"), nullptr, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                              KOV_FORMAT_MEDIA_ANY};
    ASSERT_EQ(data->PutBlock(data.get(), made.get(), &whole, "kept", 4), KOV_OK);
    const GuardedPages descriptor(2);
    ASSERT_TRUE(descriptor.made());
    // Only the first 8 bytes of the descriptor lie in readable memory; the rest falls in the
    // closed page. Those 8 are copied from a good descriptor, so the refusal cannot come from a
    // bad format id.
    auto* cut = reinterpret_cast<KovFormatDesc*>(descriptor.endOf(0, 8));
    std::memcpy(cut, &whole, 8);
    ASSERT_TRUE(descriptor.protect(1, PROT_NONE));
    KovDataReader* reader = nullptr;
    EXPECT_EQ(data->Open(data.get(), made.get(), cut, &reader), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(reader, nullptr);
    EXPECT_EQ(data->PutBlock(data.get(), made.get(), cut, "lost", 4), KOV_E_BAD_ARGUMENT);
    // The stream itself is sound, which leaves the cut descriptor as the reason for the refusal.
    KovPtr<KovStream> stream = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
    EXPECT_EQ(data->PutStream(data.get(), made.get(), cut, stream.get()), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(readAll(made.get(), whole.format), "kept");

    // So is a data object that leads there.
    auto* nowhere = reinterpret_cast<KovDataObject*>(descriptor.page(1));
    EXPECT_EQ(data->Open(data.get(), nowhere, &whole, &reader), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(data->PutBlock(data.get(), nowhere, &whole, "lost", 4), KOV_E_BAD_ARGUMENT);
    int32_t count = -1;
    // The file service answers an unreadable object as it does one without files, while the data
    // service calls it a bad argument. Callers of FileCount therefore see one code for both cases.
    EXPECT_EQ(files->FileCount(files.get(), nowhere, &count), KOV_E_NOT_FOUND);
}

// A drop target or a stream that a plug-in hands over is called through its method table: one that leads
// nowhere readable, or ends before the routines that the host calls, is refused. Before, the program called
// through it as given and fell.
TEST_F(MediaServices, ATargetOrStreamWhoseMethodsCannotBeReadIsRefused) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made());
    // Tables that end where the unreadable page begins: before the drop target's Drop, before the stream's
    // Read, and one that begins there.
    auto* targetCut = reinterpret_cast<KovDropTargetVtbl*>(pages.endOf(0, offsetof(KovDropTargetVtbl, Drop)));
    std::memcpy(targetCut, &TestTarget::kMethods, offsetof(KovDropTargetVtbl, Drop));
    // Ends at the same page boundary, this time with the Read slot as the first unreadable one.
    auto* streamCut = reinterpret_cast<KovStreamVtbl*>(pages.endOf(0, offsetof(KovStreamVtbl, Read)));
    std::memcpy(streamCut, &EndlessStream::kMethods, offsetof(KovStreamVtbl, Read));
    auto* nowhere = reinterpret_cast<const void*>(pages.page(1));
    ASSERT_TRUE(pages.protect(1, PROT_NONE));

    // The target object is readable in both cases and just its table is not. The token starts at 5
    // to show that a refusal sets it to 0.
    for (const void* table : {static_cast<const void*>(targetCut), nowhere}) {
        KovDropTarget target{static_cast<const KovDropTargetVtbl*>(table)};
        KovDropToken token = 5;
        EXPECT_EQ(drops->Register(drops.get(), box.bits(), &target, &token), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(token, 0);
    }
    KovDropToken token = 5;
    // One step earlier in the chain: here the target object lies in the closed page, so even the
    // pointer to its table cannot be fetched.
    EXPECT_EQ(
        drops->Register(drops.get(), box.bits(), reinterpret_cast<KovDropTarget*>(pages.page(1)), &token),
        KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(token, 0);
    // The window still takes a whole target.
    TestTarget whole;
    EXPECT_EQ(drops->Register(drops.get(), box.bits(), &whole.face, &token), KOV_OK);
    EXPECT_EQ(drops->Revoke(drops.get(), token), KOV_OK);

    KovPtr<KovDataObject> made = mediaNewData();
    const KovFormatDesc desc{formatOf("label"), nullptr, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                             KOV_FORMAT_MEDIA_ANY};
    ASSERT_EQ(data->PutBlock(data.get(), made.get(), &desc, "kept", 4), KOV_OK);
    KovStream cut{streamCut};
    KovStream unreadable{static_cast<const KovStreamVtbl*>(nowhere)};
    // The same three cases for a stream: a table cut short, a table out of reach, and a stream
    // object out of reach. None of them may disturb the block that is already held.
    for (KovStream* stream : {&cut, &unreadable, reinterpret_cast<KovStream*>(pages.page(1))})
        EXPECT_EQ(data->PutStream(data.get(), made.get(), &desc, stream), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(readAll(made.get(), desc.format), "kept");
}

TEST_F(MediaServices, ADropGoesToTheTargetOfTheRegisteredWindowUnderIt) {
    TestTarget target;
    target.wanted = formatOf(KOV_FORMAT_DRAGGED_FILES);
    KovDropToken token = 0;
    // A plug-in may not take the main window. It gets the same answer as for a window that already
    // has a target, which is the second refusal below.
    EXPECT_EQ(drops->Register(drops.get(), main.bits(), &target.face, &token), KOV_E_WRONG_STATE);
    ASSERT_EQ(drops->Register(drops.get(), box.bits(), &target.face, &token), KOV_OK);
    KovDropToken second = 0;
    EXPECT_EQ(drops->Register(drops.get(), box.bits(), &target.face, &second), KOV_E_WRONG_STATE);

    const DroppedFiles onFiles{
        .window = inBox, .onScreen = {120, 130}, .hostPaths = {"/tmp/one.txt"}, .link = true};
    // The result has three meanings. True says that a target took the drop, false that a target
    // was found and did not take it, and no value that no target was registered, so the program
    // decides for itself.
    EXPECT_EQ(mediaDropToTarget(onFiles), true);
    EXPECT_EQ(target.log, "enter over drop ");
    // The link flag of the drop reaches the plug-in as the shift key, next to the left button that
    // a drag holds down.
    EXPECT_EQ(target.keys, uint32_t(KOV_DRAG_LEFT_BUTTON | KOV_DRAG_SHIFT));
    EXPECT_EQ(target.point.v, 130);
    EXPECT_EQ(target.point.h, 120);
    // The plug-in sees the host path in its own form, with a drive letter and backslashes, while
    // the point is passed on in screen coordinates as it came.
    EXPECT_EQ(target.files, std::vector<std::string>{"C:\\tmp\\one.txt"});

    // Data that the target does not want leave it as they came.
    target.log.clear();
    const DroppedFiles onText{
        .window = box, .onScreen = {120, 130}, .data = {{"text/plain", Bytes{'h', 'i'}}}};
    EXPECT_EQ(mediaDropToTarget(onText), false);
    // The over and drop steps follow an accepted enter. After an answer of none the target hears
    // leave and nothing in between.
    EXPECT_EQ(target.log, "enter leave ");

    // A drag of files is followed: it enters once, moves, and a drop there only drops.
    target.log.clear();
    const FileDrag dragged{.window = inBox, .onScreen = {120, 130}, .hostPaths = {"/tmp/one.txt"}};
    // The first move gives the target both an enter and an over, the second just an over, which
    // makes three log entries from two calls.
    EXPECT_EQ(mediaDragToTarget(dragged), true);
    EXPECT_EQ(mediaDragToTarget(dragged), true);
    EXPECT_EQ(target.log, "enter over over ");
    EXPECT_EQ(mediaDropToTarget({.window = inBox, .onScreen = {120, 130}, .hostPaths = {"/tmp/one.txt"}}),
              true);
    EXPECT_EQ(target.log, "enter over over drop ");
    // Moving off the window, or leaving the program's windows, leaves.
    target.log.clear();
    EXPECT_EQ(mediaDragToTarget(dragged), true);
    // The main window has no target in this test, so the call reports none, but the target
    // followed until now still hears its leave. The next move over the box then starts again with
    // an enter.
    EXPECT_EQ(mediaDragToTarget({.window = main, .hostPaths = {"/tmp/one.txt"}}), std::nullopt);
    EXPECT_EQ(mediaDragToTarget(dragged), true);
    EXPECT_EQ(mediaDragToTarget({}), std::nullopt);
    EXPECT_EQ(target.log, "enter over leave enter over leave ");

    // Outside a registered window, and once revoked, the program's own handler decides.
    EXPECT_EQ(mediaDropToTarget({.window = main, .hostPaths = {"/tmp/one.txt"}}), std::nullopt);
    EXPECT_EQ(drops->Revoke(drops.get(), token), KOV_OK);
    // A token is spent once revoked; a second revoke finds nothing.
    EXPECT_EQ(drops->Revoke(drops.get(), token), KOV_E_NOT_FOUND);
    EXPECT_EQ(mediaDropToTarget(onFiles), std::nullopt);
}

/// A plug-in's target that revokes its own registration while it hears a move, and counts its references.
struct RevokingTarget {
    KovDropTarget face{&kMethods};
    KovMediaDragDrop* drops = nullptr;
    KovDropToken token = 0;
    // Starts at 1 for the plug-in's own reference, so anything above that is held by the host, and
    // a return to 1 means the host has let go of everything.
    int32_t refs = 1;
    // Set when the host's last reference is gone while its call into over is still running, the
    // state in which a real plug-in's target could already have been destroyed.
    bool releasedWhileCalled = false;
    bool revokeInEnter = false;
    std::string log;

    static RevokingTarget& of(KovDropTarget* self) { return *reinterpret_cast<RevokingTarget*>(self); }
    static KovResult query(KovDropTarget* self, const KovGuid*, void** out) {
        *out = self;
        return KOV_OK;
    }
    static int32_t addRef(KovDropTarget* self) { return ++of(self).refs; }
    // Counts down without freeing anything, so the test can go on reading the fields after the
    // host's last release.
    static int32_t release(KovDropTarget* self) { return --of(self).refs; }
    static KovResult enter(KovDropTarget* self, KovDataObject*, uint32_t, KovPoint, uint32_t* effect) {
        RevokingTarget& target = of(self);
        // The token is cleared before Revoke runs, so a nested or later call does not revoke it
        // again. The effect is still copy, which means that the revocation, not a refusal, has to
        // stop the drop.
        if (target.revokeInEnter && target.token)
            (void)target.drops->vtbl->Revoke(target.drops, std::exchange(target.token, 0));
        *effect = KOV_DROP_COPY;
        return KOV_OK;
    }
    static KovResult over(KovDropTarget* self, uint32_t, KovPoint, uint32_t* effect) {
        RevokingTarget& target = of(self);
        // Revokes from inside the host's own call and looks at the count at once. The
        // registration's reference may go here, so the host needs another one of its own to keep
        // the target alive until this returns.
        if (target.token &&
            target.drops->vtbl->Revoke(target.drops, std::exchange(target.token, 0)) == KOV_OK)
            target.releasedWhileCalled = target.refs <= 1;  // only the plug-in's own is left
        *effect = KOV_DROP_COPY;
        return KOV_OK;
    }
    static KovResult leave(KovDropTarget* self) {
        of(self).log += "leave ";
        return KOV_OK;
    }
    static KovResult drop(KovDropTarget* self, KovDataObject*, uint32_t, KovPoint, uint32_t* effect) {
        of(self).log += "drop ";
        *effect = KOV_DROP_COPY;
        return KOV_OK;
    }
    static constexpr KovDropTargetVtbl kMethods = {query, addRef, release, enter, over, leave, drop};
};

TEST_F(MediaServices, ATargetRevokedWhileItHearsAMoveStaysAliveAndIsNoLongerFollowed) {
    // In round 1 the first move revokes, right after its enter; in round 2 a move has already gone
    // through and the revoking one carries just an over. The two rounds reach the target through a
    // fresh enter and through a followed drag.
    for (const int revokeAtMove : {1, 2}) {
        SCOPED_TRACE(revokeAtMove);
        RevokingTarget target;
        target.drops = drops.get();
        // Held apart from target.token, because over revokes as soon as that field is set. This is
        // how the test picks the move at which it happens.
        KovDropToken token = 0;
        ASSERT_EQ(drops->Register(drops.get(), box.bits(), &target.face, &token), KOV_OK);
        const FileDrag dragged{.window = inBox, .onScreen = {120, 130}, .hostPaths = {"/tmp/one.txt"}};
        if (revokeAtMove == 2) {
            EXPECT_EQ(mediaDragToTarget(dragged), true);
        }
        target.token = token;  // the next move revokes it
        // The move during which the target revoked itself still counts as accepted; the change
        // shows from the next call on.
        EXPECT_EQ(mediaDragToTarget(dragged), true);
        EXPECT_FALSE(target.releasedWhileCalled);
        // The window no longer has a target: the program's own handler decides from now on.
        EXPECT_EQ(mediaDragToTarget(dragged), std::nullopt);
        EXPECT_EQ(mediaDropToTarget({.window = inBox, .hostPaths = {"/tmp/one.txt"}}), std::nullopt);
        // Both the registration's reference and the one held around the call have been given back.
        EXPECT_EQ(target.refs, 1);
    }
    // Revoked while it hears the enter of a drop: it hears the leave, and the drop is not its.
    RevokingTarget target;
    target.drops = drops.get();
    target.revokeInEnter = true;
    // Register writes the token straight into the target, so it is already there when enter runs
    // and wants to revoke.
    ASSERT_EQ(drops->Register(drops.get(), box.bits(), &target.face, &target.token), KOV_OK);
    // False and not an empty result: the target had heard the enter, so the drop was met by a
    // target and is not offered to the program afterwards.
    EXPECT_EQ(mediaDropToTarget({.window = inBox, .hostPaths = {"/tmp/one.txt"}}), false);
    EXPECT_EQ(target.log, "leave ");
    EXPECT_EQ(target.refs, 1);
}

/// The program's own windows: each step of a drag reaches the window kind's hooks, which log it.
class ProgramDropTargets : public MediaServices {
protected:
    // The hooks capture this fixture and look at main and map when they are called, not when they
    // are set. Entering the window registry asks takeDrops for a token, and leaving it hands that
    // token to stopDrops.
    ProgramDropTargets() {
        DropTargetHooks& hooks = dropTargetHooks();
        hooks.accepts = [this](Window window) { return window == main || window == map; };
        hooks.enter = [this](const FileDrag& drag) { return logged("enter", drag.hostPaths, drag.link); };
        hooks.over = [this](const FileDrag& drag) { return logged("over", drag.hostPaths, drag.link); };
        hooks.leave = [this] { log += "leave "; };
        hooks.drop = [this](const DroppedFiles& drop) {
            for (const DroppedData& kind : drop.data)
                log += kind.type + "=" + std::string(kind.bytes.begin(), kind.bytes.end()) + " ";
            return logged("drop", drop.hostPaths, drop.link);
        };
        windowHooks().takeDrops = mediaReaderForWindow;
        windowHooks().stopDrops = [](intptr_t token) { (void)mediaReaderRelease(token); };
    }
    // Runs before the base fixture destroys the windows. The hooks have to go first, since they
    // write to a log that is gone by then.
    ~ProgramDropTargets() override {
        dropTargetHooks() = {};
        windowHooks() = {};
    }

    // Appends one step with its paths and returns the answer that the hook should give. For
    // "enter", one path and a link it adds "enter /tmp/one.txt link "; without paths or link just
    // the step and a space.
    bool logged(const char* step, const std::vector<std::string>& paths, bool link) {
        log += step;
        for (const std::string& path : paths) log += " " + path;
        log += link ? " link " : " ";
        return takes;
    }

    // Initialized after the base constructor has made main, its parent, and before this
    // constructor's body installs the hooks.
    Window map =
        createWindow({"plain", "Map", WindowStyle::Child | WindowStyle::Visible, {0, 0, 90, 90}, main});
    std::string log;
    // The answer that the enter, over and drop hooks give, so a test can turn acceptance off in
    // one place.
    bool takes = true;
};

TEST_F(ProgramDropTargets, TheProgramsWindowsTakeDropsThroughTheirOwnTargets) {
    EXPECT_EQ(mediaReaderForWindow(box), 0);  // not one of the program's drop windows
    const KovDropToken token = mediaReaderForWindow(main);
    ASSERT_NE(token, 0);
    // Main already has its target, so a second request yields 0, the same value as for a window
    // that the hooks do not accept.
    EXPECT_EQ(mediaReaderForWindow(main), 0);

    // A drag enters once and moves; the drop there drops and leaves, with the files by their host paths.
    const FileDrag dragged{
        .window = main, .onScreen = {300, 200}, .hostPaths = {"/tmp/one.txt"}, .link = true};
    EXPECT_EQ(mediaDragToTarget(dragged), true);
    EXPECT_EQ(mediaDragToTarget(dragged), true);
    EXPECT_EQ(mediaDropToTarget(
                  {.window = main, .onScreen = {300, 200}, .hostPaths = {"/tmp/one.txt"}, .link = true}),
              true);
    // Unlike a plug-in's target, which logs nothing after its drop, the program's own target runs
    // the leave hook once the drop is done.
    EXPECT_EQ(log,
              "enter /tmp/one.txt link over /tmp/one.txt link over /tmp/one.txt link drop /tmp/one.txt link "
              "leave ");

    // Data dropped without a drag show nothing before they are dropped; a refusal is no drop.
    log.clear();
    takes = false;
    EXPECT_EQ(mediaDropToTarget(
                  {.window = main, .onScreen = {300, 200}, .data = {{"text/plain", Bytes{'h', 'i'}}}}),
              false);
    // The drop hook logs the data first and then its own step, which gives "text/plain=hi " and
    // "drop ". No enter or over precedes them, and the leave follows although the drop was
    // refused.
    EXPECT_EQ(log, "text/plain=hi drop leave ");

    // A map window entering the registry becomes a target, and stops being one when it leaves; its drops
    // then go to the main window around it.
    wndRegister(map, WindowType::Map);
    // The window just registered is the last entry, and its token came from the takeDrops hook.
    const KovDropToken mapToken = wndEntries().back().dropToken;
    EXPECT_NE(mapToken, 0);
    // The hooks still refuse at this point, so false proves that a target was asked; with none
    // around, the result would be empty.
    EXPECT_EQ(mediaDropToTarget({.window = map, .onScreen = {20, 20}, .hostPaths = {"/tmp/two.txt"}}), false);
    wndUnregister(map);
    // Leaving the registry has already released this token, so there is nothing left to release.
    // Releasing 0, the value for no target, counts as success.
    EXPECT_FALSE(mediaReaderRelease(mapToken));
    EXPECT_TRUE(mediaReaderRelease(0));
    EXPECT_TRUE(mediaReaderRelease(token));
    // The main window's token has been released too, so neither the map nor the window around it
    // has a target any more.
    EXPECT_EQ(mediaDropToTarget({.window = map, .onScreen = {20, 20}, .hostPaths = {"/tmp/two.txt"}}),
              std::nullopt);
}

TEST_F(ProgramDropTargets, TheTargetAnswersTheStandardResults) {
    const KovPtr<KovDropTarget> target = kovMake<KovDropTarget>(CLSID_KovDropTarget, IID_KovDropTarget);
    ASSERT_TRUE(target);
    const KovPtr<KovDataObject> object = mediaNewData();
    // Starts as copy, so the none expected below must have been written by the target.
    uint32_t effect = KOV_DROP_COPY;
    EXPECT_EQ(target->DragEnter(target.get(), nullptr, 0, {}, &effect), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(target->DragEnter(target.get(), object.get(), 0, {}, nullptr), KOV_E_BAD_ARGUMENT);
    // It has no window yet, so it takes nothing.
    EXPECT_EQ(target->DragEnter(target.get(), object.get(), KOV_DRAG_LEFT_BUTTON, {}, &effect), KOV_OK);
    EXPECT_EQ(effect, uint32_t(KOV_DROP_NONE));
    EXPECT_EQ(target->Drop(target.get(), object.get(), KOV_DRAG_LEFT_BUTTON, {}, &effect),
              KOV_S_DROP_CANCELLED);
    EXPECT_EQ(effect, uint32_t(KOV_DROP_NONE));
    // Over the four calls above the enter, over and drop hooks stayed silent, and a single leave
    // was heard.
    EXPECT_EQ(log, "leave ");
}

}  // namespace
}  // namespace loom
