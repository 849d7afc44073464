#pragma once

#include <map>

#include "displayedit/objects/attributes.h"
#include "text/display/text_display_object.h"
#include "text/fields/field_code.h"

namespace loom {

// The parts of the text in edit, besides its body and the handles of its width and height.
inline constexpr ObjectHandle kTabAreaHandle = ObjectHandle(11);
inline constexpr ObjectHandle kFirstLineHandle = ObjectHandle(12);
inline constexpr ObjectHandle kScrollBarHandle = ObjectHandle(13);
inline constexpr ObjectHandle kLeftIndentHandle = ObjectHandle(16);
inline constexpr ObjectHandle kRightIndentHandle = ObjectHandle(17);
inline constexpr ObjectHandle kRulerBandHandle = ObjectHandle(18);

/// All of a text, to be put back later.
struct TextSnapshot {
    Bytes packed;
    TextRange selection;
    /// By slot, since the slots may be given to other expressions meanwhile.
    std::map<int32_t, CompiledCode> code;
};

/// A text of the edited display. The one in edit has a ruler, and handles of its own.
class EditableText : public TextDisplayObject, public AttributeHolder {
public:
    EditableText(OwnedText text, IconId icon);

    bool isInEdit() const;
    /// For a change of formatting: unless the text is in edit, all of it is selected.
    TextObject& textToFormat();

    TextSnapshot snapshot();
    void restore(const TextSnapshot& snapshot);
    /// Adds a snapshot to the undo step.
    void recordUndo();

    Report reportAttributes() override;
    AttributeMask acceptedAttributes() const override { return kTextObjectAttributes; }
    void recordAttributes(AttributeMask) override { recordUndo(); }
    void applyAttributes(AttributeMask which, const Attributes& values) override;

    void reshape(const BoundsChange& change) override;
    DisplayObject* hitTest(Point point) override;
    ObjectHandle hitHandle(Point point) override;
    void drawHandles(Dc dc) override;

protected:
    Rect updateArea() const override;
    /// Making a scrolling text taller scrolls it back, so an undo needs its position.
    std::any geometryDetail() const override;
    void applyGeometry(const GeometryUndo& undo) override;

private:
    std::vector<std::pair<ObjectHandle, Point>> handles() const;
};

}  // namespace loom
