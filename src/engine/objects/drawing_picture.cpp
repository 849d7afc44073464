/*
 * Gathers the shapes drawn for an icon into one runtime object, found again by icon and object
 * number or made at the first shape. Adding a shape widens the picture's bounds and repaints that
 * shape alone; draw then starts at the first shape not drawn before, unless older ones need
 * painting too. The count of drawn shapes must therefore stay in step with the member list, also
 * when deleted members are purged.
 */
#include "engine/objects/drawing_picture.h"

#include <algorithm>

#include "engine/erasing/display_sequence.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/screen_update.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// The layer number alone decides: when it is unchanged, the picture is neither restacked nor given
// the mode.
void moveToLayer(DisplayObject& picture, IconId icon, ScreenLayers mode, int layer) {
    const int previous = exTrailer(picture)->layer;
    if (previous == layer) return;
    exObjectSetLayer(icon, ObjectNumber::Drawing, layer, Restack::ForceFront);
    picture.setLayer(mode);
}

}  // namespace

// The picture itself is not repainted here, which is what lets draw leave the older shapes alone.
void DrawingPicture::add(const DisplayObjectPtr& member) {
    member->layers = layers;
    members_.append(member);
    bounds_ = bounds_.united(member->visualBounds());
    member->repaint();
}

// The frontmost member under the mouse decides: if it refuses the press, those behind it are not
// asked. The pressed member is kept by id, so later moves and the release find nothing, and do
// nothing, if it has left the list.
bool DrawingPicture::mouseDown(const ObjectMouse& mouse) {
    pressed_ = DisplayObjectId::None;
    for (DisplayObject& member : members_.frontToBack()) {
        if (member.isDeleted() || !member.hitTest(mouse.point)) continue;
        if (!member.mouseDown(mouse)) return false;
        pressed_ = member.id();
        return true;
    }
    return false;
}

void DrawingPicture::mouseMoved(const ObjectMouse& mouse) {
    if (DisplayObject* member = members_.find(pressed_)) member->mouseMoved(mouse);
}

void DrawingPicture::mouseUp(const ObjectMouse& mouse) {
    if (DisplayObject* member = members_.find(pressed_)) member->mouseUp(mouse);
}

void DrawingPicture::repaint() { DisplayObject::repaint(); }

void DrawingPicture::invalidate() { DisplayObject::invalidate(); }

void DrawingPicture::gatherUpdates(PaintPass& pass) { DisplayObject::gatherUpdates(pass); }

// When the areas to paint miss the picture's bounds, only new shapes are drawn: with 5 members of
// which 3 were drawn before, those at 3 and 4. Otherwise all are drawn again, back to front.
void DrawingPicture::draw(PaintPass& pass) {
    const bool onlyNewShapes = rlistIntersectBounds(pass.areas, bounds_).empty();
    const size_t drawnBefore = std::exchange(drawnCount_, members_.size());
    for (size_t index = onlyNewShapes ? drawnBefore : 0; index < members_.size(); ++index) {
        if (members_[index].isDeleted()) continue;
        // The picture's own gatherUpdates leaves the members out, so each one's repaints are
        // gathered here, before it draws.
        members_[index].gatherRepaints(pass);
        members_[index].draw(pass);
    }
}

bool DrawingPicture::animate(bool stepDue) {
    bool ended = false;
    for (DisplayObject& member : members_.backToFront()) ended = member.animate(stepDue);
    return ended;
}

void DrawingPicture::purging() {
    // The shapes drawn before stay drawn; those of them that go no longer count.
    size_t drawnLeft = drawnCount_;
    // Counted before the purge, while the deleted members can still be seen. With 6 members, 4 of
    // them drawn and 2 of those deleted, the count becomes 2, the place where the first new shape
    // then stands.
    for (size_t index = 0; index < std::min(drawnCount_, members_.size()); ++index) {
        if (members_[index].isDeleted()) --drawnLeft;
    }
    if (dispListPurge(members_)) drawnCount_ = std::min(drawnLeft, members_.size());
}

// Whether the picture may be erased is settled only when it is made; a later call moves it at
// most. An object under this number that is no DrawingPicture gives null.
DrawingPicture* exFuncPictureGet(IconId icon, ScreenLayers mode, int layer) {
    DisplayObject* picture = exFindObject(icon, ObjectNumber::Drawing);
    if (picture) {
        moveToLayer(*picture, icon, mode, layer);
    } else {
        picture = exObjectCreate(std::make_shared<DrawingPicture>(), ObjectKind::Drawing, icon,
                                 ObjectNumber::Drawing, mode, layer);
        if (picture) exTrailer(*picture)->erasable = !iconGetInfo(icon, sel::kPreventErase);
    }
    return dynamic_cast<DrawingPicture*>(picture);
}

DrawingPicture* exFuncPictureAdd(IconId icon, ScreenLayers mode, int layer, const DisplayObjectPtr& shape) {
    exClearTransition();
    DrawingPicture* picture = exFuncPictureGet(icon, mode, layer);
    if (!picture) return nullptr;
    picture->add(shape);
    // An icon without branches has only borrowed the next number on being entered.
    if (!iconHasChildLists(icon) && exRunEntry(icon).sequence == exSeqCounter()) exStampIcon(icon);
    // Read after the stamping above, so that the picture gets the number the icon has now.
    exTrailer(*picture)->sequence = exIconLayerSeq(icon);
    return picture;
}

}  // namespace loom
