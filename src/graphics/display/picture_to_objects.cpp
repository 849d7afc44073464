/*
 * Turns a stored picture into display objects. `pigToObjects` runs an `ObjectBuilder` over the
 * picture, whose callbacks move each item by the offset, have the current factory make an object
 * of it and append that to the innermost open group, or to the builder's own list. The caller's
 * list is filled from there only after the whole picture has been read. The factory is shared by
 * all conversions.
 */
#include "graphics/display/group_object.h"
#include "graphics/display/kept_objects.h"
#include "graphics/display/picture_objects.h"
#include "graphics/display/shape_objects.h"
#include "graphics/picture/pig_reader.h"

namespace loom {
namespace {

/// The members of deeper groups join the deepest one.
constexpr size_t kDeepestGroup = 20;
/// Of polygons, bitmaps and the colour table, which counts once, when the first bitmap or table needs it.
constexpr int kMostPolygonsAndBitmaps = 2000;

GraphicObjectFactory plainFactory;
// Not owned: an installed factory must live until another one, or null, is set.
GraphicObjectFactory* factory = &plainFactory;

/// A picture does not hold the attributes that are switched off: each takes the colours of the other.
GraphicStyle styleOfShape(const PigShape& shape, const GraphicStyle& read) {
    GraphicStyle style = read;
    if (!read.penOn) {
        // An empty size stands for a pen that is off; `ShapeObject::encode` derives `penOn` from
        // it again.
        style.penSize = {};
        style.penPattern = kSolidPattern;
        // With a red fill and no pen, the pen colour becomes red too. When both are off, the pair
        // is black on white. The choice rests on `read`, so what one branch sets does not affect
        // the other.
        style.penColor = read.fillOn ? read.fillColor : kBlack;
        style.penBackground = read.fillOn ? read.fillBackground : kWhite;
    }
    if (!read.fillOn) {
        style.fillPattern = kSolidPattern;
        style.fillColor = read.penOn ? read.penColor : kBlack;
        style.fillBackground = read.penOn ? read.penBackground : kWhite;
    }
    // Attributes that mean nothing for this kind of shape get their plain values instead of
    // whatever the reader's style holds.
    if (!std::holds_alternative<PolygonShape>(shape)) style.shapeFlags = ShapeFlag::Standard;
    if (!std::holds_alternative<LineShape>(shape)) {
        style.arrows = Arrows::None;
        style.straightLine = false;
    }
    return style;
}

// Serves one picture: call `read`, then `finish`. The counts, the depth and the open groups are
// not reset.
class ObjectBuilder : public PigReader {
public:
    ObjectBuilder(FileIndex file, Point offset, IconId icon, Window window)
        : PigReader(file), offset_(offset), icon_(icon), window_(window) {}

    // Groups that the picture never ended are closed here, innermost first, so that the bounds of
    // inner groups are up to date before those of the outer ones.
    const DisplayList& finish() {
        while (!openGroups_.empty()) closeGroup();
        return objects_;
    }

private:
    PigError onShape(const PigShape& shape) override {
        if (std::holds_alternative<PolygonShape>(shape) && isOneTooMany()) return PigError::TooManyObjects;
        return add(factory->makeShape(pigShapeMoved(shape, offset_), styleOfShape(shape, style())));
    }

    PigError onBitmap(const PigBitmapHead& head) override {
        // The table is counted before the limit is tested, so it takes up one of the places.
        noteColorTable();
        if (isOneTooMany()) return PigError::TooManyObjects;
        auto bitmap = load(head);
        if (!bitmap) return bitmap.error();
        // Memory does not run out here either: an indexed image with no colour table before it is damaged.
        if (!bitmap->hasColors()) return PigError::Damaged;
        bitmap->destination = head.destination.moved(offset_);
        return add(factory->makeBitmap(*bitmap, style()));
    }

    PigError onEmbedded(const PigEmbedded& embedded) override {
        PigEmbedded moved = embedded;
        moved.rect = embedded.rect.moved(offset_);
        // Text is made without the current style, but gets the offset, which the factory needs for
        // rectangles inside the packed text.
        DisplayObjectPtr object = moved.kind == PigOpcode::Text
                                      ? factory->makeText(moved, offset_, icon_, window_)
                                      : factory->makeEmbedded(moved, style(), icon_);
        // Memory does not run out here: a text that cannot be unpacked is damaged.
        if (!object && moved.kind == PigOpcode::Text) return PigError::Damaged;
        const bool alsoOnTop = moved.kind != PigOpcode::Sprite;
        return add(std::move(object),
                   alsoOnTop ? ScreenLayer::Middle | ScreenLayer::Top : ScreenLayer::Middle);
    }

    PigError onOther(const PigRecord& record) override {
        if (record.opcode == PigOpcode::ColorTable) noteColorTable();
        // Groups at depths 1 to 20 are opened. The 21st only raises `depth_` to 21.
        if (record.opcode == PigOpcode::GroupBegin && ++depth_ <= kDeepestGroup) return openGroup();
        // The end of the 21st group lowers `depth_` to 20 and closes nothing; the end of the 20th
        // lowers it to 19 and closes that group. An end without a beginning is ignored, as
        // `depth_` is 0.
        if (record.opcode == PigOpcode::GroupEnd && depth_ > 0 && --depth_ < kDeepestGroup) closeGroup();
        return PigError::None;
    }

    /// Counts one more, refusing it when there are already more than the most.
    bool isOneTooMany() { return polygonsAndBitmaps_++ > kMostPolygonsAndBitmaps; }
    void noteColorTable() {
        // The exchange sets the flag and gives its old value, so later bitmaps and tables add
        // nothing.
        if (!std::exchange(hasColorTable_, true)) ++polygonsAndBitmaps_;
    }

    PigError add(DisplayObjectPtr object, ScreenLayers layers = ScreenLayer::Middle) {
        // Null from the factory ends the whole conversion. Texts never get here with null, since
        // `onEmbedded` answers for them.
        if (!object) return PigError::OutOfMemory;
        // Replaces all flags, including those that a factory may have set.
        object->flags = ObjectFlag::Selected | ObjectFlag::Shown;
        object->layers = layers;
        (openGroups_.empty() ? objects_ : *openGroups_.back()->members()).append(std::move(object));
        return PigError::None;
    }

    PigError openGroup() {
        const auto group = std::make_shared<GroupObject>();
        // Added before it becomes the innermost open group, so it lands in its parent and not
        // among its own members. The list that takes it keeps it alive for the plain pointer in
        // `openGroups_`.
        const PigError error = add(group);
        openGroups_.push_back(group.get());
        return error;
    }

    void closeGroup() {
        // Done at the end of the group, when its members are complete.
        openGroups_.back()->updateBounds();
        openGroups_.pop_back();
    }

    Point offset_;
    IconId icon_;
    Window window_;
    DisplayList objects_;
    std::vector<GroupObject*> openGroups_;
    size_t depth_ = 0;
    // Compared before it is raised: without a colour table 2001 polygons pass and the next is
    // refused; with one, 2000 pass.
    int polygonsAndBitmaps_ = 0;
    bool hasColorTable_ = false;
};

}  // namespace

DisplayObjectPtr GraphicObjectFactory::makeShape(const PigShape& shape, const GraphicStyle& style) {
    return makeShapeObject(shape, style);
}

DisplayObjectPtr GraphicObjectFactory::makeBitmap(const PigBitmap& bitmap, const GraphicStyle& style) {
    return std::make_shared<BitmapObject>(bitmap, style);
}

DisplayObjectPtr GraphicObjectFactory::makeEmbedded(const PigEmbedded& embedded, const GraphicStyle& style,
                                                    IconId icon) {
    return std::make_shared<EmbeddedObject>(embedded, style, icon);
}

// By default a text is kept as an embedded object, without an icon and with the default style; the
// offset is not needed, since the packed text is not opened.
DisplayObjectPtr GraphicObjectFactory::makeText(const PigEmbedded& text, Point, IconId, Window) {
    return makeEmbedded(text, kPictureDefaultStyle, {});
}

void pigSetObjectFactory(GraphicObjectFactory* installed) { factory = installed ? installed : &plainFactory; }

PigError pigToObjects(ByteView picture, FileIndex file, DisplayList& list, IconId icon,
                      std::optional<Point> place, Window window) {
    // With the picture's corner at (30, 40) and a place of (100, 100), everything moves by (70,
    // 60). Without a place the objects keep the picture's coordinates.
    const Point offset = place ? *place - pigGetBounds(picture).topLeft() : Point{};
    ObjectBuilder builder(file, offset, icon, window);
    if (const PigError error = builder.read(picture); failed(error)) return error;
    // The builder and its list end with this function, so the caller's list has to share ownership
    // of the objects.
    for (DisplayObject& object : builder.finish().backToFront()) list.append(object.shared_from_this());
    return PigError::None;
}

}  // namespace loom
