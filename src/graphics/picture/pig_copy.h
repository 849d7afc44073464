#pragma once

#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_writer.h"

namespace loom {

/// Copies a picture by reading it and writing it again: needless style records go, and bitmap records
/// are made anew in the target file. To copy with changes, override a member and pass on what it is to be.
class PigCopier : public PigReader {
public:
    PigCopier(FileIndex source, FileIndex target) : PigReader(source), target_(target), writer_(target) {}

    /// The copy keeps the source's bounds. Once for each copier.
    PigResult<Bytes> copy(ByteView picture);

protected:
    /// The style that the next thing is written in.
    virtual GraphicStyle copiedStyle() const { return style(); }

    PigError onShape(const PigShape& shape) override;
    PigError onBitmap(const PigBitmapHead& head) override;
    PigError onEmbedded(const PigEmbedded& embedded) override;
    PigError onOther(const PigRecord& record) override;

private:
    FileIndex target_;
    PigWriter writer_;
};

/// Offers the packed texts of a picture for changing; every other byte stays, bitmap record numbers too.
/// `change` answers false to stop, and what it has changed until then is kept.
PigError pigChangeTexts(Bytes& picture, const std::function<bool(Bytes& packedText)>& change);
/// The same with each text's rectangle. The picture's bounds grow to hold those that change.
PigError pigResizeTexts(Bytes& picture, const std::function<bool(Bytes& packedText, Rect& rect)>& change);

}  // namespace loom
