#pragma once

// A text in the presentation window. The engine and the display editor derive their own kinds from it.
// Whoever changes the text calls `relayout`, or marks the screen dirty: a paint pass lays out what is stale.

#include "graphics/display/picture_objects.h"
#include "graphics/picture/host.h"
#include "lang/values/value.h"
#include "text/object/text_object.h"

namespace loom {

/// The file whose styles an icon's texts name: that of its library icon, if it has one.
FileIndex textFileOfIcon(IconId icon);

class TextDisplayObject : public DisplayObject {
public:
    /// A blank one, for `restoreState` to fill.
    TextDisplayObject();
    /// `icon` holds the code of the text's embedded expressions.
    explicit TextDisplayObject(OwnedText text, IconId icon = {});

    TextObject& text() { return *text_; }
    const TextObject& text() const { return *text_; }
    IconId icon() const { return icon_; }
    /// Shows another text in place of this one, as an undo does.
    void setText(OwnedText text);

    /// Lays out what is stale, follows the text's height, and has what changed painted.
    void relayout();
    /// The same for all lines, unless the text is being edited.
    void reformat();
    /// Wraps the text to new bounds; one that does not scroll takes the height that it needs. Paints nothing.
    Error resize(Rect bounds);
    /// The field is as high as the text, but ends within the window. Paints nothing.
    void setScrolling(bool on);
    void addScrollBar(int visibleHeight);
    void setScrollOffset(int offset);

    // Embedded expressions. Both lay the text out.
    void refreshFields(PigFieldMode mode);
    void showFieldValue(int32_t field, const Value& value);

    Rect visualBounds() const override;
    /// A size that would need too many lines is refused.
    void reshape(const BoundsChange& change) override;
    void gatherUpdates(PaintPass& pass) override;
    void draw(PaintPass& pass) override;
    DisplayObject* hitTest(Point point) override;
    /// Takes a press on the scroll bar, and follows it until its release.
    bool mouseDown(const ObjectMouse& mouse) override;
    bool mouseWheel(Point point, int wheelDelta) override;

    Error encode(PictureEncoding& encoding) override;
    StoredKind storedKind() const override { return StoredKind::Text; }
    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

private:
    void adopt(OwnedText text);
    bool isOpaque() const;
    void markChanged(const Rect& area);
    bool isPaintedIn(const PaintPass& pass) const;
    Bytes packed(EncodeOptions options);

    OwnedText text_;
    IconId icon_;
};

}  // namespace loom
