#pragma once

// The content of a Display or Interaction icon on the screen. It replays the icon's picture whenever it
// is painted; the picture's texts live in it as objects of their own.

#include "graphics/display/group_object.h"
#include "graphics/picture/pig_draw.h"
#include "lang/values/value.h"
#include "storage/icons/property_tags.h"

namespace loom {

class ContentObject : public GroupObject {
public:
    /// Blank, for `load` or `restoreState` to fill.
    ContentObject() = default;

    /// Takes its bounds and its texts from the icon's picture.
    Error load(IconId icon, ByteView picture, ScreenLayers mode);
    /// Where the bounds of its picture are on the screen; its texts may reach further.
    Rect pictureRect() const { return pictureBounds_.moved(offset_); }

    /// Its centre when it stands where the author has put it.
    Point homeCenter() const;

    /// Has the texts show the present values of their expressions, and fits the bounds to them.
    void refreshTexts();
    /// The same for the texts that show the expression under that tag.
    void showFieldValue(PropertyTag tag, const Value& value);
    /// Its sprites' files were named anew: it shows them, its bounds reaching as far as the pictures shown
    /// at their natural size now do.
    void mediaChanged();

    void reshape(const BoundsChange& change) override;
    void changeEnded() override;

    void repaint() override { DisplayObject::repaint(); }
    void invalidate() override { DisplayObject::invalidate(); }
    void draw(PaintPass& pass) override;
    bool coversBounds() const override;
    void invert(Dc dc) override;

    DisplayObject* hitTest(Point point) override;
    /// Its handles are shown but never taken: a press on one takes the whole display, which keeps its size.
    ObjectHandle hitHandle(Point) override { return ObjectHandle::None; }
    bool containsPoint(Point point) override { return hitTest(point) != nullptr; }
    void setSelected(bool selected) override { DisplayObject::setSelected(selected); }
    bool isPickable() const override { return false; }

    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

protected:
    void onErase() override;
    /// An undone move takes the picture and the texts back with the bounds.
    void applyGeometry(const GeometryUndo& undo) override { reshape({undo.bounds}); }

private:
    RecordId picture() const;
    void fitBounds();
    void measureMedia(ByteView picture);
    PigError drawPicture(PaintPass& pass);
    void reportFailure(PigError error);

    IconId icon_;
    Rect pictureBounds_;  ///< As the picture has them.
    Point offset_;        ///< From there to where it stands now.
    Rect mediaExtent_;  ///< Where its sprites' media shown as-is, or at their own size, reach, as the picture
                        ///< has it.
};

/// Puts the icon's content on the screen, not yet painted. Null when it has none, or that cannot be read,
/// which has then been reported.
ContentObject* exContentObjectCreate(IconId icon, int layer);

/// Null when the icon's content is not on the screen.
ContentObject* exFindContent(IconId icon);

/// For start-up: lets saved runs restore content, and live expressions reach its texts.
void exContentStartUp();

/// Moves an object so that its centre is there. Repaints nothing.
void exContentMove(DisplayObject& object, Point center);

/// Notes in the icon where the author has put its object.
void exStorePosition(IconId icon, const Rect& bounds);

}  // namespace loom
