#pragma once

// What dragging in the presentation window does while a Layout page is open. Each family of placements has
// an editor, which shows its guide there for as long as it lives.

#include <memory>

#include "dialogs/positioning/position_values.h"

namespace loom {

/// The instruction line, as numbers of the string table.
enum class LayoutPrompt {
    DragToDestination = 1216,
    DragToBase,
    DragToEnd,
    ClickObject,
    DragToCreatePath,
    DragToExtendPath,
    SelectPositioning,
    SelectBase,
    SelectEnd,
    DragToInitial,
};

/// What an editor works on. All of it outlives the editor.
struct EditedLayout {
    IconDialog& dialog;
    LayoutFields& fields;
    PlacedObject& object;
};

class PositionEditor {
public:
    explicit PositionEditor(EditedLayout layout) : layout_(layout) {}
    virtual ~PositionEditor() = default;

    /// When the page has been filled for a placement that this editor serves.
    virtual void setUp() {}
    virtual void onPress(Point at, bool doubleClick) = 0;
    /// The release of a press that led to a drag.
    virtual void onRelease() {}
    virtual void onCommand(const DlgCommand&) {}
    virtual LayoutPrompt prompt() const = 0;

protected:
    IconId icon() const { return layout_.dialog.icon(); }
    Placement kind() const { return placementOf(icon()); }
    bool isMotion() const;
    LayoutFields& fields() const { return layout_.fields; }
    PlacedObject& object() const { return layout_.object; }

    /// Chooses the object that the press is on. False when there is none.
    bool takeObjectAt(Point at);
    void drag(Point grab, DragConstraint constraint, std::function<void(Point center)> dropped);
    void showDestination() { animShowDestination(icon(), object(), fields()); }
    /// The prompt for dragging to the place that the values give.
    LayoutPrompt destinationPrompt() const;

    /// In front of the other objects, in place of any former one.
    void showGuide(DisplayObjectPtr guide, ObjectNumber number);

private:
    EditedLayout layout_;
};

std::unique_ptr<PositionEditor> makePointEditor(EditedLayout layout);
std::unique_ptr<PositionEditor> makeSpanEditor(EditedLayout layout);
std::unique_ptr<PositionEditor> makePathEditor(EditedLayout layout);

}  // namespace loom
