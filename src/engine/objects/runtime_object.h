#pragma once

// Everything a running piece shows is a runtime object: a display object of the presentation screen that
// belongs to an icon and has a number within it. Asking about or changing one that does not exist does
// nothing. A pointer to one is good until the screen is next painted.

#include <functional>
#include <optional>

#include "graphics/display/display_object.h"
#include "storage/icons/icon_properties.h"

namespace loom {

/// Stored, in courses and in state files.
enum class ObjectNumber : int16_t {
    Content = 0,
    Button = 1,  ///< Or any other response's area.
    EntryField = 2,
    Movie = 2,
    MatchMarks = 3,
    ContinueButton = 4,
    Clock = 5,
    Menu = 7,       ///< Never an object: it stands for a menu in the list of an Erase icon.
    SpanGuide = 8,  ///< This and the next show only while the icon's Layout page is edited.
    PathGuide = 9,
    Drawing = 10,
};

/// Those that an author can pick to be moved, clicked or dropped.
constexpr bool isMovableObject(ObjectNumber number) {
    return number == ObjectNumber::Content || number == ObjectNumber::Movie ||
           number == ObjectNumber::Drawing;
}

/// What an object is made as when a run resumes. Stored.
enum class ObjectKind : uint8_t {
    Graphic,
    Content,
    Movie,  ///< Its frames are kept in the course.
    Button,
    ButtonArea,
    EntryField,
    Drawing,
    Clock,
    MatchMarks,
    MovieFrame,  ///< A movie that a driver plays.
    Sprite,
    Video,  ///< Shows nothing; erasing it reaches the video player.
};

/// Frames kept in the course, and a movie that a driver plays.
constexpr bool isMovieKind(ObjectKind kind) {
    return kind == ObjectKind::Movie || kind == ObjectKind::MovieFrame;
}

/// Display editing puts its objects there, in front of everything.
inline constexpr int kTopmostLayer = 1048576;
/// Runtime objects lie within this: far beyond any screen, yet safe to calculate with. A state file whose
/// objects lie outside it is damaged.
inline constexpr Rect kObjectCoordinates = Rect{}.inflated(1 << 24);

/// What moving and dragging keep with an object.
class ObjectMotion {
public:
    virtual ~ObjectMotion() = default;

    virtual void setPaused(bool paused) = 0;
    /// Its object is being erased, perhaps in the middle of a move.
    virtual void objectErasing() = 0;
    /// Read back by `PresentationHooks::restoreMotion`.
    virtual void save(ByteWriter& out) const = 0;
};

/// What the engine knows about a runtime object.
struct EngineTrailer final : ObjectAttachment {
    ObjectKind kind = ObjectKind::Graphic;
    IconId icon;
    ObjectNumber number = ObjectNumber::Content;
    int sequence = 0;  ///< See erasing/display_sequence.h.
    int layer = 0;
    ScreenLayers createdMode;
    bool erasable = false;                 ///< Automatically.
    std::unique_ptr<ObjectMotion> motion;  ///< None while it has never been placed, moved or dragged.
    int32_t animation = 0;                 ///< See `exObjectSetTimer`.
    IconId lastMover;                      ///< Whose values last placed or moved it.

    IconObjectRef ref() const { return {icon, raw(number)}; }

    void erasing(DisplayObject& object) override;
    void erased(DisplayObject& object) override;
};

/// Null for a display object that is no runtime object.
EngineTrailer* exTrailer(const DisplayObject& object);

/// Puts the object in front of the others of its layer, to be painted by the next screen update. No mode
/// means the background. Null, with nothing changed, without an icon or when the icon has such an object.
DisplayObject* exObjectCreate(DisplayObjectPtr object, ObjectKind kind, IconId icon, ObjectNumber number,
                              ScreenLayers mode, int layer);

/// For start-up: how to make a blank object of a kind, for `restoreState` to fill.
void exSetObjectKind(ObjectKind kind, std::function<DisplayObjectPtr()> make);
/// The same for a kind whose object is made from what its icon holds. Null leaves the object out.
void exSetObjectKindOfIcon(ObjectKind kind, std::function<DisplayObjectPtr(IconId owner)> make);
/// Null for a kind that nobody makes.
DisplayObjectPtr exMakeBlankObject(ObjectKind kind, IconId owner = {});

// Finding. Erased objects are never found.

DisplayObject* exFindObject(IconId icon, ObjectNumber number = ObjectNumber::Content);
inline DisplayObject* exFindObject(IconObjectRef ref) {
    return exFindObject(ref.icon, ObjectNumber(ref.object));
}
/// The runtime object that has this id, or holds the member that has.
DisplayObject* exFindObjectById(DisplayObjectId id);

inline bool exObjectExists(IconId icon, ObjectNumber number = ObjectNumber::Content) {
    return exFindObject(icon, number) != nullptr;
}
std::optional<Rect> exObjectRect(IconId icon, ObjectNumber number = ObjectNumber::Content);
std::optional<Point> exObjectCenter(IconId icon, ObjectNumber number = ObjectNumber::Content);
int exObjectCount();
bool exAnyMouseOverObject();

/// May create and erase objects.
using ObjectVisitor = std::function<void(DisplayObject&, EngineTrailer&)>;
using ObjectTest = std::function<bool(DisplayObject&, EngineTrailer&)>;

/// From the front to the back, and from the back to the front.
void exForEachObject(const ObjectVisitor& visit);
void exForEachObjectUp(const ObjectVisitor& visit);
/// The frontmost one that passes the test.
DisplayObject* exFindObjectIf(const ObjectTest& test);

/// The frontmost object at a point, or the next one beneath `after`. Sets `ObjectOver` and `ObjectOverID`.
DisplayObject* exObjectAtPoint(Point point, const DisplayObject* after = nullptr);

// Changing. To move an object to another display mode, call its `setLayer`.

void exObjectRename(IconId icon, ObjectNumber number, IconId newIcon, ObjectNumber newNumber);
/// A value other than 0 has the motion task attend to the object.
void exObjectSetTimer(DisplayObject& object, int32_t value);

/// Takes the object off the screen, with a pending zoom, but keeps it.
void exObjectRestore(DisplayObject& object);
/// Puts such an object back.
void exObjectSetPending(DisplayObject& object);
/// Puts all of them back and updates the screen without a transition.
void exRedrawAll();

/// Shows Display and Movie icons again, each directly behind its `next` if that is on the screen.
struct ObjectToShow {
    IconObjectRef object;
    IconObjectRef next;
};
void exShowObjectList(const std::vector<ObjectToShow>& list);

}  // namespace loom
