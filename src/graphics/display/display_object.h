#pragma once

// Everything that the presentation window shows is a display object. This class is the inert kind, which
// draws nothing and is never hit; every other kind overrides what is particular to it.
//
// What concerns only some kinds (attributes, embedded expressions, hot text) is no member here: their
// folder declares it on its own class or interface, and reaches those objects with `dispForEachOfKind`.

#include <algorithm>
#include <any>
#include <functional>
#include <memory>

#include "core/ids.h"
#include "graphics/display/handles.h"
#include "graphics/screen/rect_list.h"
#include "graphics/screen/screen_layer.h"
#include "graphics/shapes/graphic_style.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

class DisplayList;
class DisplayObject;
struct PictureEncoding;

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

/// Unique while the program runs. An object keeps its id wherever it is moved.
enum class DisplayObjectId : int32_t { None = 0 };

enum class ObjectFlag : uint16_t {
    Selected = 0x001,
    Shown = 0x010,
    Deleted = 0x020,     ///< It goes at the next purge.
    Opaque = 0x040,      ///< In the top layer: the buffer is not copied to the window under its bounds.
    DrawFailed = 0x100,  ///< `DisplayObject::draw` shows a grey box.
    WantsMouseOver = 0x200,
};
using ObjectFlags = Flags<ObjectFlag>;

/// The painting of one surface.
struct PaintPass {
    Dc dc;
    ScreenLayers layers;
    /// What is being repainted, up to and including the object that is asked.
    RectList areas{};
    /// Objects of a buffered layer that this paint draws on the window rather than in their buffer.
    std::vector<const DisplayObject*> onWindow{};

    bool drawsOnWindow(const DisplayObject& object) const {
        return std::ranges::find(onWindow, &object) != onWindow.end();
    }

    /// Clips the context to the areas within a rectangle; false when there is nothing to draw there.
    bool clipTo(const Rect& rect) const { return rlistSelectClip(areas, rect, dc); }
};

/// New bounds, and for a drag the handle that was moved and where it is now.
struct BoundsChange {
    Rect rect{};
    ObjectHandle handle = ObjectHandle::None;
    Point point{};
};

/// An object's geometry before a change.
struct GeometryUndo {
    DisplayObjectId id = DisplayObjectId::None;
    Rect bounds{};
    std::any detail{};  ///< What its kind needs besides.
};
using GeometryRecorder = std::function<void(GeometryUndo)>;

/// How the editor tracks the drag of a handle.
struct ResizeRules {
    enum class Constraint : uint8_t { Proportions = 1, Angles = 2 };

    int penWidth = 1;
    bool rectAllowsForPen = false;
    bool tracksOnBounds = true;  ///< Otherwise on the centre line of the pen.
    bool alwaysConstrained = false;
    Constraint constraint = Constraint::Proportions;
    /// The point that stays; the corner opposite the handle when there is none.
    std::optional<Point> anchor{};
};

struct ObjectMouse {
    enum class Button : uint8_t { Left, Right, Middle };

    Point point{};
    bool doubleClick = false;
    Button button = Button::Left;
    Dc dc{};  ///< May be null.
};

enum class MouseOver : uint8_t { Entered, Still, Left };
enum class ObjectKey : uint8_t { Down, Up, Character };

/// What is told to all objects of the presentation.
enum class ObjectNotice : uint8_t { Idle, WindowClosing, PieceShown, PieceLeft };

/// The kinds that a group's members can be restored as. Stored.
enum class StoredKind : int16_t {
    Inert = -1,
    Line,
    Rectangle,
    External,  ///< Drawn by a user-code library.
    Oval,
    Text,
    Ole,
    Sprite,
    FormerExternal = 7,  ///< What runs saved by earlier builds call `External`; read, never written.
};

/// What the owner of an object keeps with it, whatever its kind. It is destroyed with the object.
class ObjectAttachment {
public:
    virtual ~ObjectAttachment() = default;

    /// Before and after the kind has its say.
    virtual void erasing(DisplayObject&) {}
    virtual void erased(DisplayObject&) {}
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(const Rect& bounds = {});
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject();

    // Changing these repaints nothing; `setLayer`, `setSelected` and `erase` do.
    ObjectFlags flags = ObjectFlag::Shown;
    ScreenLayers layers = ScreenLayer::Middle;
    std::unique_ptr<ObjectAttachment> attachment;

    DisplayObjectId id() const { return id_; }
    bool isSelected() const { return flags.has(ObjectFlag::Selected); }
    bool isShown() const { return flags.has(ObjectFlag::Shown); }
    bool isDeleted() const { return flags.has(ObjectFlag::Deleted); }

    /// The objects inside this one, which searches descend into.
    virtual DisplayList* members() { return nullptr; }

    /// Takes the object off the screen and marks it deleted.
    void erase();
    /// Moves it to other layers (to none hides it) and has that painted.
    virtual void setLayer(ScreenLayers to);

    // Geometry. Changing it repaints nothing: `invalidate` before and after.

    const Rect& bounds() const { return bounds_; }
    /// With pen width, arrowheads and borders.
    virtual Rect visualBounds() const { return bounds_; }
    /// The bounds at the last `beginChange`.
    const Rect& savedBounds() const { return savedBounds_; }

    void setBounds(const Rect& rect) { reshape({rect}); }
    virtual void reshape(const BoundsChange& change);
    /// Before a move or resize. A recorder is given what `restoreGeometry` needs to take it back.
    virtual void beginChange(const GeometryRecorder& record = {});
    /// After a move, a drag or an undo.
    virtual void changeEnded() {}
    /// Repaints by itself.
    void restoreGeometry(const GeometryUndo& undo);

    // Marking what must be painted. All of these make the screen dirty.

    /// Has the object drawn over what is there now: for a new one, or one that covers its old image.
    virtual void repaint();
    /// Has its area painted afresh from the background up.
    virtual void invalidate();
    /// The same two for any area.
    void repaintRect(const Rect& rect);
    void invalidateRect(const Rect& rect);

    // Painting.

    /// Adds the invalidated areas to the pass, before anything is drawn.
    virtual void gatherUpdates(PaintPass& pass);
    /// Adds the areas that it is to be drawn over, when its turn comes.
    void gatherRepaints(PaintPass& pass) { rlistConcat(pass.areas, paintList_); }
    /// Begins with `pass.clipTo`.
    virtual void draw(PaintPass& pass);
    /// In place of `draw` for an object that is not shown.
    virtual void skipDraw() {}
    /// Adds areas that are to be copied from the buffer once more, around all objects of the top layer.
    virtual void gatherUncovered(RectList&) {}
    /// Whether it hides everything within its bounds.
    virtual bool coversBounds() const { return false; }
    /// Whether, while it covers its bounds and nothing is shown over them, it may be drawn straight on the
    /// window and its buffer left as it was under it: for what changes at every frame.
    virtual bool mayDrawOnWindow() const { return false; }
    /// Inverts the pixels that the object stands on.
    virtual void invert(Dc dc);

    // Hit tests.

    /// This object, or the one inside it, that is visibly at the point.
    virtual DisplayObject* hitTest(Point) { return nullptr; }
    /// The coarser test: by default, whether the point is within the bounds.
    virtual bool containsPoint(Point point);

    // Selection and editing.

    virtual void setSelected(bool selected);
    /// Only a selected object has handles.
    virtual ObjectHandle hitHandle(Point point);
    virtual void drawHandles(Dc dc);
    /// Whether the pointer tool takes it without Ctrl while another icon is edited.
    virtual bool isPickable() const { return true; }
    virtual ResizeRules resizeRules(ObjectHandle) const { return {}; }
    /// The rubber band of a change that is being dragged to `outline`; a second call takes it away.
    virtual void drawOutline(Dc dc, const BoundsChange& change, const Rect& outline,
                             const GraphicStyle& band);

    // Input and time, while a piece runs.

    /// True takes the press: the moves and the release then come here.
    virtual bool mouseDown(const ObjectMouse&) { return false; }
    /// A turn of the wheel over it; true when the object used it, as a scrolling text does.
    virtual bool mouseWheel(Point, int /*wheelDelta*/) { return false; }
    virtual void mouseMoved(const ObjectMouse&) {}
    virtual void mouseUp(const ObjectMouse&) {}
    /// The end of a press that the object did not take, or of a drag of it.
    virtual void dropped(const ObjectMouse&) {}
    /// Only with `ObjectFlag::WantsMouseOver`.
    virtual void mouseOver(MouseOver, Point) {}
    /// Answers whether it accepts the keyboard focus.
    virtual bool setFocused(bool /*focused*/, Dc) { return false; }
    /// Answers whether it used the key.
    virtual bool keyInput(ObjectKey, uint32_t /*code*/) { return false; }
    virtual void setPaused(bool /*paused*/) {}
    /// Answers whether the animation has ended.
    virtual bool animate(bool /*stepDue*/) { return false; }
    /// True while an animation needs no pass until its media tell of a change, which starts the passes
    /// again.
    virtual bool awaitsItsMedia() const { return false; }
    virtual void notify(ObjectNotice) {}
    /// Before every purge of its list.
    virtual void purging() {}

    // Storing.

    /// Writes the object into a picture. A kind that pictures do not hold writes nothing.
    virtual Error encode(PictureEncoding&) { return Error::None; }

    virtual StoredKind storedKind() const { return StoredKind::Inert; }
    /// For the state of a running piece. An override calls these first; they keep flags, layers and bounds.
    virtual Error saveState(ByteWriter& out);
    virtual Error restoreState(ByteReader& in, IconId owner);

protected:
    /// What `repaint` and `invalidate` mark: the visual bounds, and the handles of a selected object.
    virtual Rect updateArea() const;
    /// The kind's part of `erase`.
    virtual void onErase();
    /// The kind's part of a `GeometryUndo`, and putting that back.
    virtual std::any geometryDetail() const { return {}; }
    virtual void applyGeometry(const GeometryUndo& undo) { setBounds(undo.bounds); }

    Rect bounds_;
    Rect savedBounds_;
    RectList paintList_;    ///< Drawn over in the coming pass.
    RectList pendingList_;  ///< Painted afresh in the coming pass.

private:
    DisplayObjectId id_;
};

/// For kinds that invalidate often: in the top layer the area is only drawn over.
void dispObjInvalidateRect(DisplayObject& object, const Rect& rect);

}  // namespace loom
