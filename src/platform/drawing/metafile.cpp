/*
 * Keeps drawing as a list of callable steps and runs them again on another context. While a
 * context records, recordDrawing stores each call with a copy of the attributes and clip of that
 * moment; metafileClose moves the list into a table of handles and destroys the context.
 * metafilePlay maps the recorded size to the given rectangle, composes that with the context's own
 * mapping, and sets the context up anew for each call. PlaybackScope holds the context's state
 * meanwhile and restores it at the end.
 */
#include "platform/drawing/metafile.h"

#include <cmath>
#include <numeric>

#include "platform/drawing/dc_recording.h"

namespace loom {
namespace {

/// Extents of composed mappings are kept below this, so that their products stay in 64 bits.
constexpr int64_t kLargestExtent = 1 << 20;

struct RecordedMetafile {
    Size size;
    std::vector<RecordedCall> calls;
};

/// Never destroyed: the clipboard's contents, which Qt lets go of only at exit, may still hold metafiles.
HandleTable<Metafile, RecordedMetafile>& metafiles() {
    static auto* const table = new HandleTable<Metafile, RecordedMetafile>;
    return *table;
}

/// One axis of a mapping: device = (logical - from) * to extent / from extent + to.
struct AxisMap {
    int64_t fromOrigin;
    int64_t fromExtent;
    int64_t toOrigin;
    int64_t toExtent;
};

/// `outer` after `inner`, with the extents as small as they can be.
AxisMap composeAxis(const AxisMap& outer, const AxisMap& inner) {
    int64_t from = inner.fromExtent * outer.fromExtent;
    int64_t to = inner.toExtent * outer.toExtent;
    const int64_t common = std::gcd(from, to);
    if (common != 0) from /= common, to /= common;
    while (std::max(std::abs(from), std::abs(to)) > kLargestExtent) from /= 2, to /= 2;
    // Halving can bring the smaller extent to 0: 3 to 4194304 becomes 0 to 1048576 after two
    // steps. Both are then set to 1, so that no composed mapping has an extent of 0.
    if (from == 0 || to == 0) from = to = 1;
    // Where outer puts inner's target origin. With that origin at 10 and an outer of 1 to 2, from
    // 0 onto 5, the shift is 20 and the new origin 25. The extent divided by must not be 0.
    const double shift =
        double(inner.toOrigin - outer.fromOrigin) * double(outer.toExtent) / double(outer.fromExtent);
    return {inner.fromOrigin, from, int64_t(std::floor(shift + 0.5)) + outer.toOrigin, to};
}

Mapping compose(const Mapping& outer, const Mapping& inner) {
    const auto x = [](const Mapping& m) {
        return AxisMap{m.windowOrigin.x, m.windowExtent.width, m.viewportOrigin.x, m.viewportExtent.width};
    };
    const auto y = [](const Mapping& m) {
        return AxisMap{m.windowOrigin.y, m.windowExtent.height, m.viewportOrigin.y, m.viewportExtent.height};
    };
    const AxisMap across = composeAxis(x(outer), x(inner));
    const AxisMap down = composeAxis(y(outer), y(inner));
    return {{int(across.fromOrigin), int(down.fromOrigin)},
            {int(across.toOrigin), int(down.toOrigin)},
            {int(across.fromExtent), int(down.fromExtent)},
            {int(across.toExtent), int(down.toExtent)}};
}

/// A region of the recording's device on the device that plays it.
Region placedRegion(const Region& region, const Mapping& toTarget) {
    std::vector<Rect> rects;
    // A mirrored mapping swaps the corners, hence the normalizing.
    for (const Rect& rect : region.rects()) rects.push_back(toTarget.toDevice(rect).normalized());
    return Region(rects);
}

/// Puts a context's attributes and clip region back, also when a call throws.
class PlaybackScope {
public:
    explicit PlaybackScope(Dc dc, const DcRecord& record)
        : dc_(dc), attributes_(record.attributes), clip_(record.clip) {}
    PlaybackScope(const PlaybackScope&) = delete;
    PlaybackScope& operator=(const PlaybackScope&) = delete;
    ~PlaybackScope() {
        // Looked up again, since a played call may have destroyed the context.
        DcRecord* record = findDc(dc_);
        if (record == nullptr) return;
        record->attributes = attributes_;
        record->clip = clip_;
        record->updateDrawable();
    }

    // The state from before playback, which metafilePlay composes with while the record's own
    // changes from call to call.
    const DcAttributes& attributes() const { return attributes_; }
    const std::optional<Region>& clip() const { return clip_; }

private:
    Dc dc_;
    DcAttributes attributes_;
    std::optional<Region> clip_;
};

}  // namespace

bool dcIsRecording(Dc dc) {
    const DcRecord* record = findDc(dc);
    return record != nullptr && record->target.recording;
}

// True tells the caller that the call is kept instead of drawn. The playing context comes to draw
// as its argument, since the recording one is gone by then.
bool recordDrawing(Dc dc, std::function<void(Dc)> draw) {
    DcRecord* record = findDc(dc);
    if (record == nullptr || !record->target.recording) return false;
    record->target.recording->calls.push_back({record->attributes, record->clip, std::move(draw)});
    return true;
}

Dc metafileRecord(Size size) {
    Bitmap extent(size, BitmapKind::Color);
    if (!extent) return {};
    return dcCreate({.image = std::move(extent), .recording = std::make_shared<DcRecording>()});
}

Metafile metafileClose(Dc recording) {
    DcRecord* record = findDc(recording);
    if (record == nullptr || !record->target.recording) return {};
    // The calls are moved out before dcDestroy, after which record must not be used.
    const Metafile metafile = metafiles().emplace(
        RecordedMetafile{record->target.image.size(), std::move(record->target.recording->calls)});
    dcDestroy(recording);
    return metafile;
}

bool metafileDelete(Metafile metafile) { return metafiles().erase(metafile); }

bool metafileExists(Metafile metafile) { return metafiles().find(metafile) != nullptr; }

Size metafileSize(Metafile metafile) {
    const RecordedMetafile* recorded = metafiles().find(metafile);
    return recorded ? recorded->size : Size{};
}

bool metafilePlay(Dc dc, Metafile metafile, const Rect& into) {
    const RecordedMetafile* recorded = metafiles().find(metafile);
    DcRecord* record = findDc(dc);
    if (recorded == nullptr) return false;
    // Nothing to draw still counts as played. The test for empty sizes also keeps zero extents out
    // of placement.
    if (record == nullptr || into.empty() || recorded->size.empty()) return true;
    const PlaybackScope scope(dc, *record);
    // Recorded at 100 by 50 and played into 200 by 100 at 10, 20, the point 30, 10 lands on 70,
    // 40.
    const Mapping placement{{}, into.topLeft(), recorded->size, into.size()};
    const Mapping toTarget = compose(scope.attributes().mapping, placement);
    for (const RecordedCall& call : recorded->calls) {
        // A call could end the context that it draws on.
        record = findDc(dc);
        if (record == nullptr) return true;
        record->attributes = call.attributes;
        // From the call's logical units to the recording's device, then on to the target's device.
        record->attributes.mapping = compose(toTarget, call.attributes.mapping);
        // The brush origin stays where it was on the device, as it does for drawing in moved coordinates.
        std::optional<Region> clip = scope.clip();
        // Only the call's clip is moved; the context's own is already in device coordinates and
        // limits every call.
        if (call.clip) {
            Region placed = placedRegion(*call.clip, toTarget);
            if (clip) placed.intersect(*clip);
            clip = std::move(placed);
        }
        record->clip = std::move(clip);
        record->updateDrawable();
        call.draw(dc);
    }
    return true;
}

Bytes writeMetafilePicture(const MetafilePicture& picture) {
    ByteWriter out;
    out.i32(picture.mappingMode)
        .i32(picture.size.width)
        .i32(picture.size.height)
        .u32(picture.metafile.bits());
    return out.take();
}

std::optional<MetafilePicture> readMetafilePicture(ByteView bytes) {
    ByteReader in(bytes);
    MetafilePicture picture;
    picture.mappingMode = in.i32();
    picture.size.width = in.i32();
    picture.size.height = in.i32();
    picture.metafile = Metafile(in.u32());
    // One test covers the four reads. The handle itself is not looked up and may name no metafile;
    // metafilePlay then returns false.
    if (!in.ok()) return std::nullopt;
    return picture;
}

}  // namespace loom
