#pragma once

// Inside this folder only: the reader behind all drawing of pictures.

#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_reader.h"

namespace loom {

class PigPainter : public PigReader {
public:
    PigPainter(FileIndex file, const PigDrawRequest& request) : PigReader(file), request_(request) {}

    /// Reads the picture with the context's origin moved as the request asks.
    PigError paint(ByteView picture);

protected:
    PigError onShape(const PigShape& shape) override;
    PigError onBitmap(const PigBitmapHead& head) override;
    PigError onEmbedded(const PigEmbedded& embedded) override;
    PigError onOther(const PigRecord& record) override;

    const PigDrawRequest& request_;

private:
    std::optional<Rect> partToDraw(const Rect& rect) const {
        return request_.clip ? request_.clip(rect) : rect;
    }
};

}  // namespace loom
