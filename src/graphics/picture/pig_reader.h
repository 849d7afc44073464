#pragma once

#include "graphics/picture/pig_bitmap.h"

namespace loom {

/// Reads a picture and keeps its style and colour table up to date. A consumer overrides what it cares
/// about; an error from it ends the reading and is its result.
class PigReader {
public:
    /// `file` has the picture's bitmap records.
    explicit PigReader(FileIndex file = FileIndex::None) : file_(file) {}
    virtual ~PigReader() = default;

    PigError read(ByteView picture);

protected:
    virtual PigError onShape(const PigShape&) { return PigError::None; }
    virtual PigError onBitmap(const PigBitmapHead&) { return PigError::None; }
    virtual PigError onEmbedded(const PigEmbedded&) { return PigError::None; }
    /// Every record that is none of those three, after it has changed the style or the colours.
    virtual PigError onOther(const PigRecord&) { return PigError::None; }

    FileIndex file() const { return file_; }
    const GraphicStyle& style() const { return style_; }
    PigResult<LoadedPigBitmap> load(const PigBitmapHead& head) const { return pigLoadBitmap(head, colors_); }

private:
    PigError dispatch(const PigRecord& record);

    FileIndex file_;
    GraphicStyle style_ = kPictureDefaultStyle;
    std::vector<Color> colors_;
};

/// Visits the texts, OLE objects and sprites of a picture.
PigError pigForEachEmbedded(ByteView picture, const std::function<PigError(const PigEmbedded&)>& visit);

}  // namespace loom
