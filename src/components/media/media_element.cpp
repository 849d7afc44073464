#include "components/media/media_element.h"

#include <algorithm>

#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

struct StoredHead {
    int32_t version = 0;
    std::string name;
    uint16_t kind = 0;
    int32_t refSize = 0;
    int32_t refOffset = 0;
    int32_t trailingSize = 0;
    int32_t trailingOffset = 0;
    uint8_t fit = 0;
    uint8_t align = 0;
};

StoredHead readHead(ByteReader& in) {
    StoredHead head;
    head.version = in.i32();
    head.name = in.fixedText(kMediaElementNameSize);
    head.kind = in.u16();
    head.refSize = in.i32();
    head.refOffset = in.i32();
    head.trailingSize = in.i32();
    head.trailingOffset = in.i32();
    head.fit = in.u8();
    head.align = in.u8();
    return head;
}

/// Whether an extent of a head lies inside a record of `size` bytes.
bool fitsIn(int32_t offset, int32_t length, size_t size) {
    return offset >= 0 && length >= 0 && size_t(offset) <= size && size_t(length) <= size - size_t(offset);
}

int16_t alignOffset(int span, int within, int steps) {
    // Halves for the middle, all of the difference for the far side.
    return int16_t(steps == 0 ? 0 : steps == 1 ? (within - span) / 2 : within - span);
}

int horizontalStep(MediaAlign align) { return raw(align) % 3; }
int verticalStep(MediaAlign align) { return raw(align) / 3; }

}  // namespace

size_t MediaElement::writeSize(bool wholeLink) const {
    const size_t size = kMediaElementHeadSize + (ref_ ? ref_->storedSize(wholeLink) : 0) + trailing.size();
    return (size + 1) / 2 * 2;
}

std::optional<std::string> MediaElement::wholeLinkText(ByteView stored) {
    ByteReader in(stored);
    const StoredHead head = readHead(in);
    if (!in.ok() || head.kind == raw(MediaRefKind::None) ||
        !fitsIn(head.refOffset, head.refSize, stored.size()))
        return std::nullopt;
    return MediaLink::storedText(stored.subspan(size_t(head.refOffset), size_t(head.refSize)));
}

Result<Bytes> MediaElement::write(bool wholeLink) const {
    const size_t refSize = ref_ ? ref_->storedSize(wholeLink) : 0;
    ByteWriter out;
    out.i32(kMediaElementVersion)
        .fixedText(name, kMediaElementNameSize)
        .u16(raw(state()))
        .i32(int32_t(refSize))
        .i32(int32_t(kMediaElementHeadSize))
        .i32(int32_t(trailing.size()))
        .i32(int32_t(kMediaElementHeadSize + refSize))
        .u8(raw(fit))
        .u8(raw(align));
    if (ref_) {
        if (const Error error = ref_->write(out, wholeLink); failed(error)) return error;
        if (out.size() != kMediaElementHeadSize + refSize) return Error::LibraryNotFound;
    }
    out.bytes(trailing).padTo(2);
    return out.take();
}

size_t MediaElement::storedSizeOf(ByteView stored) {
    ByteReader in(stored);
    const StoredHead head = readHead(in);
    if (!in.ok()) return 0;
    return size_t(uint32_t(head.refSize)) + size_t(uint32_t(head.refOffset)) +
           size_t(uint32_t(head.trailingSize));
}

std::optional<size_t> MediaElement::recordNumberOffset(ByteView stored) {
    ByteReader in(stored);
    const StoredHead head = readHead(in);
    constexpr int32_t kNumberSize = sizeof(uint32_t);
    if (!in.ok() || head.kind != raw(MediaRefKind::ImportedData) || head.refSize < kNumberSize ||
        !fitsIn(head.refOffset, head.refSize, stored.size())) {
        return std::nullopt;
    }
    // Imported data end with the number of their record.
    return size_t(head.refOffset) + size_t(head.refSize - kNumberSize);
}

Error MediaElement::read(ByteView stored) {
    ref_.reset();
    ByteReader in(stored);
    const StoredHead head = readHead(in);
    if (!in.ok()) return Error::DamagedFile;
    if (!fitsIn(head.refOffset, head.refSize, stored.size()) ||
        !fitsIn(head.trailingOffset, head.trailingSize, stored.size()) || !mediaRefKindIsStored(head.kind)) {
        return Error::DamagedFile;
    }
    version = head.version;
    // The name ends within its field.
    name = head.name.substr(0, std::min(head.name.size(), kMediaElementNameSize - 1));
    fit = head.fit <= raw(MediaFit::AsIs) ? MediaFit(head.fit) : MediaFit::Scaled;
    align = head.align < kMediaAlignCount ? MediaAlign(head.align) : MediaAlign::TopLeft;
    trailing = copyOf(stored.subspan(size_t(head.trailingOffset), size_t(head.trailingSize)));
    if (head.kind == raw(MediaRefKind::None)) return Error::None;

    std::unique_ptr<MediaRef> ref = mediaRefNew(MediaRefKind(head.kind));
    static_cast<void>(ref->open(icon, PropertyTag{}));
    // A media link that carries its text stores it under a free tag of the icon as it is read; when the rest
    // of the form then fails, the icon is left as it was.
    const ByteView refData = stored.subspan(size_t(head.refOffset), size_t(head.refSize));
    const std::vector<PropertyTag> tagsBefore =
        MediaLink::storedText(refData) ? iconPropTags(ref->link().icon()) : std::vector<PropertyTag>();
    if (const Error error = ref->read(refData); failed(error)) {
        const PropertyTag tag = ref->tag();
        if (MediaLink::storedText(refData) && isMediaFileTag(tag) &&
            std::ranges::find(tagsBefore, tag) == tagsBefore.end()) {
            static_cast<void>(iconPropDelete(ref->link().icon(), tag));
            static_cast<void>(iconPropDelete(ref->link().icon(), dependencyTagOf(tag)));
        }
        return error;
    }
    ref_ = std::move(ref);
    return Error::None;
}

Error MediaElement::loadFile(const FileRef& file, bool import, bool asSound) {
    const std::optional<PropertyTag> tag = iconFreeMediaTag(icon);
    if (!tag) return Error::LibraryNotFound;
    std::unique_ptr<MediaRef> linked = mediaRefNew(MediaRefKind::LinkedFile);
    static_cast<void>(linked->open(icon, *tag));
    if (const Error error = linked->setFile(file); failed(error)) return error;
    return attachRef(std::move(linked), import, asSound);
}

Error MediaElement::attachRef(std::unique_ptr<MediaRef> linked, bool import, bool asSound) {
    if (!import) {
        ref_ = std::move(linked);
        return Error::None;
    }
    Result<std::unique_ptr<MediaRef>> copy =
        asSound ? mediaRefFromData(*linked, icon) : mediaRefFromFile(*linked, icon);
    if (!copy) {
        static_cast<void>(linked->deleteStored());
        return copy.error();
    }
    ref_ = std::move(*copy);
    return Error::None;
}

Error MediaElement::loadData(ByteView media, std::string_view format, MediaRefKind kind) {
    std::unique_ptr<MediaRef> ref = mediaRefNew(kind);
    if (!ref) return Error::WrongKind;
    static_cast<void>(ref->open(icon, PropertyTag{}));
    if (const Error error = ref->load(media, format); failed(error)) return error;
    ref_ = std::move(ref);
    return Error::None;
}

Rect MediaElement::mediaBounds(Size media) const { return crop.value_or(Rect::at({}, media)); }

Rect mediaAlignWithin(const Rect& rect, const Rect& reference, MediaAlign align, bool horizontal,
                      bool vertical) {
    const Point by{horizontal ? alignOffset(rect.width(), reference.width(), horizontalStep(align)) : 0,
                   vertical ? alignOffset(rect.height(), reference.height(), verticalStep(align)) : 0};
    return Rect::at(Point{horizontal ? reference.left : rect.left, vertical ? reference.top : rect.top} + by,
                    rect.size());
}

MediaPlacement MediaElement::placement(const Rect& object, Size media) const {
    return placementOfMedia(object, Rect::at({}, media));
}

MediaPlacement MediaElement::placementOfMedia(const Rect& object, const Rect& media) const {
    const Rect bounds = crop.value_or(media);
    switch (fit) {
    case MediaFit::Scaled: return {bounds, object};
    case MediaFit::AsIs:
        return {bounds,
                mediaAlignWithin(Rect::at(object.topLeft(), bounds.size()), object, align, true, true)};
    case MediaFit::Cropped: {
        // The narrower of media and object decides which of the two moves within the other.
        const bool narrower = object.width() < bounds.width();
        const bool shorter = object.height() < bounds.height();
        const Size shown{std::min(object.width(), bounds.width()),
                         std::min(object.height(), bounds.height())};
        const Rect source =
            mediaAlignWithin(Rect::at(bounds.topLeft(), shown), bounds, align, narrower, shorter);
        const Rect destination =
            mediaAlignWithin(Rect::at(object.topLeft(), shown), object, align, !narrower, !shorter);
        return {source, destination};
    }
    }
    return {bounds, object};
}

}  // namespace loom
