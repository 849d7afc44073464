/*
 * Imports movies from frame sources held in memory, then plays them with FrameMoviePlayer and
 * compares pixels with the colours the sources were built from. An import runs open, next until it
 * answers false, and close, and writes the frames as chunks of the course file. The player reads
 * those chunks by the list and property that the import returned. Several tests damage the stored
 * header, a chunk or the property in between, and failed imports are checked by counting the
 * file's records before and after.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <set>

#include "core/time/wait_cursor.h"
#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_playback.h"
#include "graphics/screen/host.h"
#include "platform/base/scope.h"
#include "platform/drawing/dc.h"
#include "platform/system/module_blocks.h"
#include "storage/groups/chunk_list.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/records.h"
#include "support/frame_writers.h"
#include "support/test_course.h"

namespace loom {
namespace {

using test::FrameMovieSpec;

constexpr Color kBackdrop = Color::hex(0xFF0000);
constexpr Color kInk = Color::hex(0x0000FF);

/// Frames from memory, as a module would deliver them.
class SpecFrames : public MovieFrameSource {
public:
    explicit SpecFrames(FrameMovieSpec spec) : spec_(spec) {}

    bool open(ImportMovieRecord& record) override {
        // The host's state is noted before an error is answered, so failed opens are covered too.
        hostStates_.insert(record.hostData);
        if (openError_) {
            record.error = openError_;
            return false;
        }
        record.frameCount = uint16_t(spec_.frames);
        record.info = {.size = 40,
                       .width = spec_.width,
                       .height = spec_.height,
                       .planes = 1,
                       .bitsPerPixel = uint16_t(spec_.bitsPerPixel)};
        // The flag is cleared as well as set, so the outcome does not depend on what the record
        // held on arrival.
        if (keepLoop_)
            record.flags |= IMPORTER_MOVIE_LOOP_FRAME;
        else
            record.flags &= ~IMPORTER_MOVIE_LOOP_FRAME;
        return true;
    }
    bool next(ImportMovieRecord& record) override {
        hostStates_.insert(record.hostData);
        // The end and a failure both answer false and differ only in record.error, which the
        // importer therefore has to look at after the last call.
        if (frame_ == spec_.frames || frame_ == failAt_) {
            if (frame_ == failAt_) record.error = IMPORTER_READ_FAILED;
            if (blockAtEnd_) {
                // The block is handed over with the flag that makes it the host's to free. Its
                // address is kept so that a test can ask afterwards whether it is gone.
                endBlock_ = record.bits = record.bitsBlock = moduleBlockNew(4);
                record.flags |= IMPORTER_FRAME_OWN_BLOCK;
            }
            return false;
        }
        // The record gets a bare pointer to these bytes, so they live in a member and stay valid
        // until the next call replaces them.
        bits_ = test::frameMovieRows(spec_, sameFrames_ ? 0 : frame_);
        Bytes palette = test::frameMoviePalette(spec_, frame_);
        if (blackBorder_) std::fill_n(palette.begin(), 3, uint8_t(0));  // the frame's border, entry 0
        // The first frame announces its palette without a comparison, since there is no frame
        // before it to ask for.
        if (frame_ == 0 || palette != test::frameMoviePalette(spec_, frame_ - 1))
            record.flags |= IMPORTER_FRAME_NEW_PALETTE;
        std::memcpy(record.palette, palette.data(), palette.size());
        record.bits = bitsAt_ ? bitsAt_ : bits_.data();
        // With extraBytes_ set, the record claims more bytes than the frame has, while the data
        // stays as it is.
        record.bitsSize = uint32_t(bits_.size() + extraBytes_);
        if (rle_) record.flags |= IMPORTER_FRAME_RLE8;
        record.framesPerSecond = rate_;
        ++frame_;
        return true;
    }
    void close(ImportMovieRecord& record) override {
        hostStates_.insert(record.hostData);
        ++closes_;
        // The loop flag is given again at the close, and not at all when the test wants a movie
        // without a loop frame.
        if (keepLoop_) record.flags |= IMPORTER_MOVIE_LOOP_FRAME;
        record.flags |= closeFlags_;
    }

    // An error to answer the open with. Zero lets it succeed.
    uint16_t openError_ = 0;
    int closes_ = 0;
    bool keepLoop_ = true;
    bool blackBorder_ = false;
    bool sameFrames_ = false;
    // The frame at which next fails. The value -1 is never reached, as frames count up from 0.
    int failAt_ = -1;
    uint32_t extraBytes_ = 0;
    // Further flags to set at the close, after the last frame.
    uint16_t closeFlags_ = 0;
    double rate_ = 12.5;
    /// Where the frames' bits are said to lie, in place of where they do.
    void* bitsAt_ = nullptr;
    bool rle_ = false;
    /// Whether the answer that no frame came hands over a block as the host's, and that block.
    bool blockAtEnd_ = false;
    void* endBlock_ = nullptr;
    /// What the record's host state was at each call.
    std::set<void*> hostStates_;

private:
    FrameMovieSpec spec_;
    // The frame to deliver next, which is also the number delivered so far.
    int frame_ = 0;
    Bytes bits_;
};

class FrameMovies : public testing::Test {
protected:
    // SpecFrames does not look at the name, so no such file has to exist. The records go to the
    // course that the fixture opens before each test.
    int32_t import(SpecFrames& source, FrameImport& result, FrameImportOptions options = {}) {
        return fmovieImport(source, "movie.bmp", kCourseFile, options, result);
    }

    // The middle lies inside the box in which the frames differ, so its colour tells which frame
    // is held. Pixels near the edge are the same in each.
    static Color middleOf(FrameMoviePlayer& player) {
        const Bitmap& frame = player.frameBitmap();
        return frame.colorAt({frame.width() / 2, frame.height() / 2});
    }

    const TestCourse course;
};

TEST_F(FrameMovies, EveryFrameComesBackInOrderAndTheLoopFrameLeadsToTheFirst) {
    const FrameMovieSpec spec{.frames = 6};
    SpecFrames source(spec);
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    // The property counts the six real frames and leaves out the loop frame, which the header
    // below lists as a seventh entry.
    EXPECT_EQ(imported.property.frameCount, 6);
    EXPECT_TRUE(imported.property.loopFrame);
    EXPECT_EQ(imported.property.width, 40);
    EXPECT_DOUBLE_EQ(imported.framesPerSecond, 12.5);
    EXPECT_FALSE(imported.flaggedAtClose);
    // The host's state of the import stays the same from the open to the close.
    EXPECT_EQ(source.hostStates_.size(), 1u);
    EXPECT_FALSE(source.hostStates_.contains(nullptr));
    // A block handed over with the answer that the movie ended is freed, as each frame's is, also when
    // that answer is a failure.
    for (const int failAt : {-1, 2}) {
        SpecFrames ending(spec);
        ending.blockAtEnd_ = true;
        ending.failAt_ = failAt;
        FrameImport again;
        EXPECT_EQ(import(ending, again), failAt < 0 ? IMPORTER_OK : IMPORTER_READ_FAILED);
        // The list is cleared after the failing round as well as after the good one, so neither
        // adds records to what is tested below.
        chunkListDeleteAll(again.list);
        ASSERT_TRUE(ending.endBlock_);
        EXPECT_FALSE(moduleBlockRoom(ending.endBlock_)) << failAt;
    }

    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    ASSERT_TRUE(player);
    const FrameMovieHeader& header = player->header();
    ASSERT_EQ(header.frames.size(), 7u);
    EXPECT_TRUE(header.frames[0].flags.has(FrameFlag::KeyFrame | FrameFlag::NewPalette));
    // The others differ from the one before only inside the box.
    EXPECT_FALSE(header.frames[1].flags.has(FrameFlag::KeyFrame));
    EXPECT_EQ(header.frames[1].changed, (Rect{8, 8, 32, 22}));
    EXPECT_TRUE(header.frames[6].flags.has(FrameFlag::LoopFrame));

    // The order covers single steps, the way round from 5 to 0, a jump ahead from 0 to 3 and a
    // step back from 3 to 1. Frames hold mere differences, so the last two cannot be read from one
    // entry alone.
    for (const int frame : {0, 1, 2, 3, 4, 5, 0, 3, 1}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(player->decode(frame));
        EXPECT_EQ(middleOf(*player).toHex(), test::movieFrameColor(frame));
        EXPECT_EQ(player->frameBitmap().colorAt({1, 1}), kWhite);
    }
    // Going round from the last frame decodes only the loop frame. The sound is polled after each frame.
    int polls = 0;
    screenHooks().pollSound = [&polls] { ++polls; };
    // The hook is shared by the whole program and refers to a local variable. Declared after
    // polls, this guard clears the hook before the variable goes, also when an ASSERT leaves
    // early.
    const ScopeExit unhook([] { screenHooks().pollSound = {}; });
    // The player holds frame 1 from the loop above, so it passes 2, 3, 4 and 5, which makes four
    // polls. Going on to frame 0 adds one, for the loop frame.
    ASSERT_TRUE(player->decode(5));
    EXPECT_EQ(polls, 4);
    ASSERT_TRUE(player->decode(0));
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(player->lastChange(), (Rect{8, 8, 32, 22}));
}

TEST_F(FrameMovies, ARateThatIsNoNumberOrMoreThanAHeaderHoldsIsTheDefaultRate) {
    for (const double rate :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 40000.0, -3.0}) {
        SCOPED_TRACE(rate);
        SpecFrames source(FrameMovieSpec{.frames = 2});
        source.rate_ = rate;
        FrameImport imported;
        ASSERT_EQ(import(source, imported), IMPORTER_OK);
        EXPECT_DOUBLE_EQ(imported.framesPerSecond, FrameMovieProperty::kDefaultRate);
        chunkListDeleteAll(imported.list);
    }
}

TEST_F(FrameMovies, APaletteChangeStartsAKeyFrameWithItsOwnPalette) {
    const FrameMovieSpec spec{.frames = 5, .paletteChangeAt = 3};
    SpecFrames source(spec);
    // Without a loop frame the header has exactly five entries, one for each frame.
    source.keepLoop_ = false;
    source.closeFlags_ = 0x1000;  // only handed on to the caller
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    EXPECT_TRUE(imported.flaggedAtClose);
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    ASSERT_TRUE(player);
    const FrameMovieHeader& header = player->header();
    ASSERT_EQ(header.frames.size(), 5u);
    EXPECT_FALSE(imported.property.loopFrame);
    EXPECT_EQ(header.palettes.size(), 2u);
    EXPECT_TRUE(header.frames[3].flags.has(FrameFlag::NewPalette));
    EXPECT_FALSE(header.frames[2].flags.has(FrameFlag::NewPalette));
    // Frames 0 to 2 share the first palette, and the change at frame 3 adds the second.
    EXPECT_EQ(header.frames[2].palette, 0);
    EXPECT_EQ(header.frames[3].palette, 1);
    // The first decode goes straight to the last frame, whose colour is right only with the second
    // palette.
    ASSERT_TRUE(player->decode(4));
    EXPECT_EQ(middleOf(*player).toHex(), test::movieFrameColor(4));
}

TEST_F(FrameMovies, AnUnchangedFrameIsTheShortestStreamWithNothingChanged) {
    SpecFrames source(FrameMovieSpec{.frames = 3});
    // Each frame repeats the pixels of frame 0.
    source.sameFrames_ = true;
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    ASSERT_TRUE(player);
    const FrameEntry& second = player->header().frames[1];
    EXPECT_TRUE(second.flags.has(FrameFlag::ImageCoded));
    // An unchanged frame still has its entry and a short stream, so the numbers of later frames do
    // not shift.
    EXPECT_EQ(second.image.length, 2u);
    EXPECT_TRUE(second.changed.empty());
}

// The frames' data end before frame 4's, so that a step from frame 1 to 4 reads frames 2 and 3 and fails at
// the last.
TEST_F(FrameMovies, AFrameThatCannotBeReadLeavesTheFrameShownBefore) {
    SpecFrames source(FrameMovieSpec{.frames = 6});
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    ASSERT_TRUE(player);
    const FramePlace fifth = player->header().frames[4].image;
    // Frames 2 and 4 have to share a chunk. Cutting it where frame 4 begins then leaves 2 and 3
    // whole and readable.
    ASSERT_EQ(player->header().frames[2].image.chunk, fifth.chunk);
    const RecordId chunk = chunkRecordId(imported.list, fifth.chunk);
    Result<Bytes> data = rmCopyRecord(chunk);
    ASSERT_TRUE(data);
    data->resize(fifth.offset);
    // The record is put back under its own type, so the missing bytes are the one difference that
    // the player meets.
    ASSERT_FALSE(failed(rmPutRecord(chunk, rmRecordType(chunk), std::move(*data))));

    ASSERT_TRUE(player->decode(1));
    EXPECT_FALSE(player->decode(4));
    // Frames 2 and 3 were read on the way to the failure, yet the player must still hold frame 1
    // and its pixels, not those of a frame in between.
    EXPECT_EQ(player->heldFrame(), 1);
    EXPECT_EQ(middleOf(*player).toHex(), test::movieFrameColor(1));
    // A failure does not spoil the player: a frame before the cut can still be reached.
    ASSERT_TRUE(player->decode(3));
    EXPECT_EQ(middleOf(*player).toHex(), test::movieFrameColor(3));
}

// The frames' shared header keeps whatever coding its last frame had; each frame's own entry tells how it
// is stored.
TEST_F(FrameMovies, AFramesHeaderLeftAsALastCodingLeftItShowsEveryFrameAsItsEntrySays) {
    SpecFrames source(FrameMovieSpec{.frames = 3});
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    const RecordId headerRecord = chunkRecordId(imported.list, kFrameMovieHeaderChunk);
    for (const DibCompression left :
         {DibCompression::Rle8, DibCompression::Rle4, DibCompression::ChannelMasks}) {
        SCOPED_TRACE(raw(left));
        // The header is read anew in each round, and the same three fields are overwritten, so
        // nothing of the round before remains in them.
        Result<Bytes> stored = rmCopyRecord(headerRecord);
        ASSERT_TRUE(stored);
        std::optional<FrameMovieHeader> header = FrameMovieHeader::decode(*stored);
        ASSERT_TRUE(header);
        // These three fields describe one image's coding. A player that trusted them for all
        // frames would misread the stored data.
        header->frameHeader.compression = left;
        header->frameHeader.imageSize = 77;
        header->frameHeader.colorsUsed = 2;
        ASSERT_FALSE(failed(rmPutRecord(headerRecord, RecordType::MovieHeader, header->encode())));

        std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
        ASSERT_TRUE(player);
        for (const int frame : {0, 1, 2}) {
            ASSERT_TRUE(player->decode(frame));
            EXPECT_EQ(middleOf(*player).toHex(), test::movieFrameColor(frame));
        }
        const Bitmap canvas({60, 50});
        canvas.fill(kBackdrop);
        player->draw(OwnedDc(canvas), Point{10, 10}, {.mode = MovieMode::Transparent});
        // The canvas point (30, 25) is the frame's (20, 15), inside the changing box. The point
        // (12, 12) is the frame's (2, 2), in the white border that transparent drawing leaves out.
        EXPECT_EQ(canvas.colorAt({30, 25}).toHex(), test::movieFrameColor(2));
        EXPECT_EQ(canvas.colorAt({12, 12}), kBackdrop);
    }
}

// A header that counts more frames or palettes than its record holds is refused before room is made for them.
TEST_F(FrameMovies, AHeaderThatCountsMoreThanItsRecordHoldsIsRefused) {
    SpecFrames source(FrameMovieSpec{.frames = 3});
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    const Result<Bytes> stored = rmCopyRecord(chunkRecordId(imported.list, kFrameMovieHeaderChunk));
    ASSERT_TRUE(stored);
    // The undamaged header has to decode first, so that the refusals below can come only from the
    // changed count.
    ASSERT_TRUE(FrameMovieHeader::decode(*stored));
    constexpr size_t kFrameCountAt = 0;
    constexpr size_t kPaletteCountAt = 4;
    for (const size_t countAt : {kFrameCountAt, kPaletteCountAt}) {
        Bytes damaged = *stored;
        // Two bytes of 0xFF make a count of 65535, far more than the entries of a movie of three
        // frames.
        damaged[countAt] = damaged[countAt + 1] = 0xFF;
        EXPECT_FALSE(FrameMovieHeader::decode(damaged)) << countAt;
    }
}

/// So many frames of one black pixel, as cheaply as they come.
class CountedFrames : public MovieFrameSource {
public:
    explicit CountedFrames(int count) : count_(count) {}
    // The number of frames is not announced in the record, so the importer has to count what it
    // receives.
    bool open(ImportMovieRecord& record) override {
        record.info = {.size = 40, .width = 1, .height = 1, .planes = 1, .bitsPerPixel = 8};
        return true;
    }
    bool next(ImportMovieRecord& record) override {
        if (delivered_ == count_) return false;
        // The same buffer serves for each frame, which keeps tens of thousands of them cheap.
        record.bits = pixel_.data();
        record.bitsSize = uint32_t(pixel_.size());
        ++delivered_;
        return true;
    }
    // A loop frame is asked for even when there is no room left to count one.
    void close(ImportMovieRecord& record) override { record.flags |= IMPORTER_MOVIE_LOOP_FRAME; }

private:
    int count_;
    int delivered_ = 0;
    // One pixel of 8 bits, padded to the four bytes that a row of a bitmap takes at least.
    Bytes pixel_ = Bytes(4, 0);
};

// The header counts its frames in 16 bits: a movie of that many has no loop frame, and a source that
// delivers more is refused.
TEST_F(FrameMovies, AMovieOfAsManyFramesAsTheHeaderCountsPlaysRoundWithoutALoopFrame) {
    constexpr int kMost = int(kMostFrameEntries);
    CountedFrames source(kMost);
    FrameImport imported;
    ASSERT_EQ(fmovieImport(source, {}, kCourseFile, {}, imported), IMPORTER_OK);
    // The source asks for a loop frame at its close, but that would be one entry more than the
    // count can hold, so it is left out.
    EXPECT_FALSE(imported.property.loopFrame);
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->frameCount(), kMost);
    EXPECT_TRUE(player->decode(0));
    EXPECT_TRUE(player->decode(kMost - 1));
    chunkListDeleteAll(imported.list);

    // The first movie's records are deleted before this count, so that it measures the refused
    // import alone.
    const size_t before = rmRecordCount(kCourseFile);
    CountedFrames more(kMost + 1);
    EXPECT_EQ(fmovieImport(more, {}, kCourseFile, {}, imported), IMPORTER_WRONG_CONTENTS);
    EXPECT_EQ(rmRecordCount(kCourseFile), before);
}

TEST_F(FrameMovies, FailedImportsLeaveNoRecordBehind) {
    const size_t before = rmRecordCount(kCourseFile);
    // A size of 32768 is one more than a signed 16-bit number holds. A negative height means rows
    // stored from the top down, so -32768 stands for 32768 rows. INT32_MIN has no positive
    // counterpart in 32 bits, so the number of rows cannot be had by just changing its sign.
    const struct {
        const char* what;
        FrameMovieSpec spec;
        int failAt;
        uint32_t extra;
        bool cancel;
        int32_t expected;
    } cases[] = {
        {"24-bit frames", {.bitsPerPixel = 24}, -1, 0, false, IMPORTER_WRONG_CONTENTS},
        {"a frame of the wrong size", {}, -1, 3, false, IMPORTER_WRONG_CONTENTS},
        // A movie keeps its size in 16 bits.
        {"frames wider than a movie can be",
         {.width = 32768, .height = 1},
         -1,
         0,
         false,
         IMPORTER_WRONG_CONTENTS},
        {"frames taller than a movie can be",
         {.width = 4, .height = -32768},
         -1,
         0,
         false,
         IMPORTER_WRONG_CONTENTS},
        {"a height of more rows than any count",
         {.width = 4, .height = INT32_MIN},
         -1,
         0,
         false,
         IMPORTER_WRONG_CONTENTS},
        {"the importer's error", {.frames = 4}, 2, 0, false, IMPORTER_READ_FAILED},
        {"cancelled", {.frames = 4}, -1, 0, true, kFrameImportCancelled},
        {"a file that does not open", {}, -1, 0, false, IMPORTER_OPEN_FAILED},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        SpecFrames source(entry.spec);
        source.failAt_ = entry.failAt;
        source.extraBytes_ = entry.extra;
        // The expected result of the last case also serves as its cause. The other cases open
        // normally.
        if (entry.expected == IMPORTER_OPEN_FAILED) source.openError_ = IMPORTER_OPEN_FAILED;
        FrameImportOptions options;
        // The import goes on while this answers true and is cancelled when it is called for frame
        // 3, with frames already taken in.
        if (entry.cancel) options.progress = [](int frame, int) { return frame < 3; };
        FrameImport imported;
        EXPECT_EQ(import(source, imported, options), entry.expected);
        EXPECT_EQ(rmRecordCount(kCourseFile), before);
        // The module may free what it holds, a failed open's leftovers too.
        EXPECT_EQ(source.closes_, 1);
    }
}

// A source's bits are read only where its memory can be read, as far as the frame needs: bits that lead
// nowhere readable, or run into such memory, are a frame of the wrong contents and the import leaves
// nothing behind, where it read them as given and fell.
TEST_F(FrameMovies, BitsThatCannotBeReadAreNoFrame) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    auto* pages = static_cast<uint8_t*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    // The guard is set up after the mapping is known to exist and before the next ASSERT, so the
    // pages are released however the test ends.
    const ScopeExit unmap([&] { munmap(pages, 2 * page); });
    // The second page becomes unreadable, which gives a sharp border: a read of one byte beyond
    // the first page would stop the program.
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    const FrameMovieSpec spec{.width = 8, .height = 4, .frames = 2};
    const size_t frame = test::frameMovieRows(spec, 0).size();
    const size_t before = rmRecordCount(kCourseFile);
    for (const bool rle : {false, true}) {
        // The first address lies in the unreadable page from its start. The second lies half a
        // frame before it, so the frame begins readable and then runs into it.
        for (uint8_t* at : {pages + page, pages + page - frame / 2}) {
            SCOPED_TRACE(testing::Message() << (rle ? "run-length " : "") << (at - pages));
            SpecFrames source(spec);
            source.bitsAt_ = at;
            source.rle_ = rle;
            FrameImport imported;
            EXPECT_EQ(import(source, imported), IMPORTER_WRONG_CONTENTS);
            EXPECT_EQ(rmRecordCount(kCourseFile), before);
        }
    }
    // The same bits where they can be read are a frame.
    SpecFrames source(spec);
    // The frame ends with the last readable byte, so the check must not ask for any more than the
    // frame needs. The fresh pages hold zeros, which serve as pixels.
    source.bitsAt_ = pages + page - frame;
    FrameImport imported;
    EXPECT_EQ(import(source, imported), IMPORTER_OK);
    chunkListDeleteAll(imported.list);
}

// Also a movie whose mode has become Matted, as a script or a change of many icons' properties makes it,
// without the mattes that the movie's dialog would have made for it.
TEST_F(FrameMovies, TransparentAndMattedFramesShowWhatLiesBehindTheirBorderOfTheTransparentColour) {
    // The columns are the mode to draw with, whether black is the transparent colour, and the mode
    // at the import. The last two rows draw as Matted what was imported as Opaque.
    const struct {
        MovieMode mode;
        bool black;
        MovieMode imported;
    } cases[] = {{MovieMode::Transparent, false, MovieMode::Transparent},
                 {MovieMode::Matted, false, MovieMode::Matted},
                 {MovieMode::Opaque, false, MovieMode::Opaque},
                 {MovieMode::Transparent, true, MovieMode::Transparent},
                 {MovieMode::Matted, true, MovieMode::Matted},
                 {MovieMode::Matted, false, MovieMode::Opaque},
                 {MovieMode::Matted, true, MovieMode::Opaque}};
    for (const auto& [mode, black, importedMode] : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(mode) << (black ? " black" : " white") << " imported " << int(importedMode));
        SpecFrames source(FrameMovieSpec{.frames = 2});
        source.blackBorder_ = black;
        FrameImport imported;
        ASSERT_EQ(import(source, imported, {.mode = importedMode, .blackTransparent = black}), IMPORTER_OK);
        std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->decode(1));
        const Bitmap canvas({60, 50});
        canvas.fill(kBackdrop);
        const OwnedDc dc(canvas);
        // Both colours of the context are set to one that is neither the backdrop nor the
        // border's. Drawing that painted the border with them would be seen, and so would drawing
        // that did not put them back.
        setTextColor(dc, kInk);
        setBackgroundColor(dc, kInk);
        player->draw(dc, Point{10, 10}, {.mode = mode, .blackTransparent = black});
        EXPECT_EQ(canvas.colorAt({30, 25}).toHex(), test::movieFrameColor(1));
        // This point falls on the frame's (2, 2), in the border. Opaque drawing shows it white,
        // the other modes let the backdrop through.
        EXPECT_EQ(canvas.colorAt({12, 12}), mode == MovieMode::Opaque ? kWhite : kBackdrop);
        // The context keeps its own colours.
        EXPECT_EQ(dcAttributes(dc).textColor, kInk);
        EXPECT_EQ(dcAttributes(dc).backgroundColor, kInk);
    }
}

TEST_F(FrameMovies, APropertyThatMiscountsTheFramesNeverTakesAnOrdinaryFrameOrTheLoopFrameForAnother) {
    SpecFrames source(FrameMovieSpec{.frames = 4});
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    ASSERT_TRUE(imported.property.loopFrame);
    // The movie has four frames and a loop frame, five entries in all. A count of 5 would take the
    // loop frame for a fifth frame and 9 would run past the entries, so both are held to 4. A
    // count of 2 is kept.
    for (const int32_t counted : {2, 5, 9}) {
        SCOPED_TRACE(counted);
        FrameMovieProperty damaged = imported.property;
        damaged.frameCount = counted;
        std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, damaged);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->frameCount(), std::min(counted, 4));
        const int32_t last = player->frameCount() - 1;
        ASSERT_TRUE(player->decode(last));
        EXPECT_EQ(middleOf(*player).toHex(), test::movieFrameColor(last));
        // Going from the last counted frame to the first must give frame 0 also when the count is
        // 2, where the entry after the last one is an ordinary frame and not the loop frame.
        ASSERT_TRUE(player->decode(0));
        EXPECT_EQ(middleOf(*player).toHex(), test::movieFrameColor(0));
    }
    chunkListDeleteAll(imported.list);
}

TEST_F(FrameMovies, TheInverseModeAndModesBeyondTheFourAreDrawnAsTheFramesInverseOverWhatLiesBehind) {
    SpecFrames source(FrameMovieSpec{.frames = 2});
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->decode(1));
    // The frame's inverse is combined with the backdrop by exclusive or. White over the red
    // backdrop gives FFFFFF ^ FF0000 = 00FFFF, whose inverse is FF0000, so white leaves the
    // backdrop as it is. Black would turn it into 00FFFF.
    const auto inverseOver = [](uint32_t pixel) { return ~(pixel ^ kBackdrop.toHex()) & 0xFFFFFF; };
    // The mode is three bits of the icon's options, of which only four values are named.
    for (const MovieMode mode : {MovieMode::Inverse, MovieMode(4), MovieMode(7)}) {
        SCOPED_TRACE(int(mode));
        const Bitmap canvas({60, 50});
        canvas.fill(kBackdrop);
        const OwnedDc dc(canvas);
        player->draw(dc, Point{10, 10}, {.mode = mode});
        EXPECT_EQ(canvas.colorAt({30, 25}).toHex(), inverseOver(test::movieFrameColor(1)));
        EXPECT_EQ(canvas.colorAt({12, 12}).toHex(), inverseOver(kWhite.toHex()));
        // The frame is drawn from (10, 10), so this point lies outside it and must stay untouched.
        EXPECT_EQ(canvas.colorAt({5, 5}), kBackdrop);
    }
    chunkListDeleteAll(imported.list);
}

TEST_F(FrameMovies, ACopiedMovieOfAnotherKindKeepsItsRecordsAsTheyAre) {
    const IconId icon = TestCourse::add(IconType::Movie, "M");
    Bytes property = FrameMovieProperty{.frameCount = 2, .width = 40, .height = 30}.encode();
    // The first byte of the property is the movie's kind. One more than the known kind makes it a
    // foreign movie.
    property[0] = uint8_t(FrameMovieProperty::kFrameMovieKind + 1);
    ASSERT_EQ(iconPropSet(icon, PropertyTag::InternalMovie, property), Error::None);
    ChunkList list{.file = kCourseFile};
    // These bytes do not form a readable header, so the conversion can succeed only by leaving
    // them alone.
    const Bytes stored(100, 0x5A);
    ASSERT_EQ(chunkPut(list, kFrameMovieHeaderChunk, RecordType::MovieHeader, stored), Error::None);
    ASSERT_EQ(iconRecordListAttach(icon, list), Error::None);
    EXPECT_TRUE(fmovieConvertIcon(icon));
    // A record that could not be read gives empty bytes here, which differ from the stored ones
    // and fail the comparison.
    EXPECT_EQ(rmCopyRecord(chunkRecordId(list, kFrameMovieHeaderChunk)).valueOr({}), stored);

    // A movie of imported frames whose header cannot be read is refused.
    property[0] = uint8_t(FrameMovieProperty::kFrameMovieKind);
    ASSERT_EQ(iconPropSet(icon, PropertyTag::InternalMovie, property), Error::None);
    EXPECT_FALSE(fmovieConvertIcon(icon));
}

TEST_F(FrameMovies, ReimportingWithMattesKeepsTheRateAndRunsUnderTheWaitCursor) {
    SpecFrames source(FrameMovieSpec{.frames = 3});
    FrameImport imported;
    ASSERT_EQ(import(source, imported), IMPORTER_OK);
    // The source ran at 12.5 frames per second, so a rate of 7 afterwards can come only from the
    // icon's property.
    imported.property.framesPerSecond = 7;
    const IconId icon = TestCourse::add(IconType::Movie, "M");
    ASSERT_EQ(iconPropSet(icon, PropertyTag::InternalMovie, imported.property.encode()), Error::None);
    ASSERT_EQ(iconRecordListAttach(icon, imported.list), Error::None);

    int depth = 0;
    const auto progress = [&](int, int) {
        // Beginning a wait cursor tells how deeply they are nested. It is ended at once, so that
        // the probe leaves the depth as it was.
        depth = waitCursorBegin();
        waitCursorEnd();
        return true;
    };
    ASSERT_EQ(fmovieReimport(icon, MovieMode::Matted, false, progress, true), IMPORTER_OK);
    // One level is the probe's own and the other belongs to the import around it. The value would
    // still be 0 if the progress had not been called.
    EXPECT_EQ(depth, 2);
    const std::optional<FrameMovieProperty> property =
        FrameMovieProperty::decode(iconPropView(icon, PropertyTag::InternalMovie));
    ASSERT_TRUE(property);
    EXPECT_EQ(property->framesPerSecond, 7);
    // The player is opened from the icon, because the new import replaces the records that the old
    // list names.
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(icon);
    ASSERT_TRUE(player);
    // A chunk number other than 0 shows that a matte was stored for the first frame.
    EXPECT_NE(player->header().frames.front().matte.chunk, 0);
}

}  // namespace
}  // namespace loom
