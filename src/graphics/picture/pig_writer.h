#pragma once

#include "graphics/colors/program_palette.h"
#include "graphics/picture/pig_bitmap.h"

namespace loom {

/// Builds a picture record by record. Unless it is finished, the bitmap records that it made go with it.
class PigWriter {
public:
    /// Large bitmaps go into records of `file`; without one, all stay in the stream.
    explicit PigWriter(FileIndex file = FileIndex::None);
    PigWriter(const PigWriter&) = delete;
    PigWriter& operator=(const PigWriter&) = delete;
    ~PigWriter();

    /// For what is written next. Only what differs from the stream's style so far costs a record.
    GraphicStyle style = kPictureDefaultStyle;

    /// Bitmaps of 8 bits are given a map into this palette from now on.
    void setPalette(const CoursePalette& palette) { palette_ = palette; }

    void write(const PigShape& shape);
    void write(const PigEmbedded& embedded);
    /// With its colour table, in the stream or in a record by its size.
    PigError write(const PigBitmap& bitmap);
    /// The image as a bitmap of 24 bits, the same as `write` of its DIB. In the stream its rows are made
    /// from the pixels as they are written.
    PigError write(const Bitmap& image, const Rect& destination);

    // These write no colour table. With `pixels`, the image's rows are made from them.
    void writeInline(const PigBitmap& bitmap, const Bitmap* pixels = nullptr);
    PigError writeInRecord(const PigBitmap& bitmap, const std::optional<PigHitMask>& hitMask);
    /// With a hit mask made for the style's mode.
    PigError writeInRecord(const PigBitmap& bitmap);

    /// What the file said when a bitmap record could not be made.
    Error recordError() const { return recordError_; }

    /// Writes the changes of `style` now; the calls above do that themselves.
    void flushStyle();

    void beginGroup() { emit(PigOpcode::GroupBegin); }
    void endGroup() { emit(PigOpcode::GroupEnd); }
    void writeUserData(uint16_t kind, ByteView data);
    /// A record of another picture, as it stands.
    void writeRecord(const PigRecord& record);

    /// Gives up the picture. Its content and display bounds are those of what was written, or as given.
    Bytes finish(std::optional<Rect> bounds = {});

private:
    /// Appends a record; `fields` follow its opcode and length.
    void emit(PigOpcode opcode, const ByteWriter& fields = {}, ByteView data = {});
    void writeColors(const DibView& image);
    void include(const Rect& rect) { header_.contentBounds = header_.contentBounds.united(rect); }

    FileIndex file_;
    ByteWriter out_;
    PigHeader header_;
    GraphicStyle written_ = kPictureDefaultStyle;
    std::vector<Color> writtenColors_;
    CoursePalette palette_;
    std::vector<RecordId> newRecords_;
    Error recordError_ = Error::None;
};

}  // namespace loom
