#pragma once

// The display object behind entry_fields.h. Unlike other texts it keeps its height, whatever it holds.

#include "core/input/key_codes.h"
#include "engine/objects/runtime_text.h"

namespace loom {

inline constexpr int kNarrowestField = 5;

class EntryField : public PresentedText {
public:
    /// Blank, for `restoreState` to fill.
    EntryField() = default;
    EntryField(IconId interaction, const Rect& rect);

    bool isActive() const { return active_; }
    void setActive(bool active);
    void setMarker(bool shown) { changeLook(marker_, shown); }
    void setFrame(bool shown) { changeLook(frame_, shown); }

    /// Runs a change of the text or its selection, and has the field painted.
    void edit(const std::function<void(TextObject&)>& change);
    void replaceText(std::string_view characters);
    /// Makes the present attributes those of the interaction's field.
    void format(const std::function<void(TextObject&)>& change);
    void storeEntryText();

    Rect visualBounds() const override;
    void reshape(const BoundsChange& change) override;
    void changeEnded() override;
    void repaint() override { invalidate(); }
    void gatherUpdates(PaintPass& pass) override;
    void draw(PaintPass& pass) override;
    DisplayObject* hitTest(Point point) override;
    bool mouseDown(const ObjectMouse& mouse) override;
    void mouseMoved(const ObjectMouse& mouse) override;
    bool setFocused(bool focused, Dc dc) override;
    bool keyInput(ObjectKey kind, uint32_t code) override;
    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

private:
    void readInteraction();
    void changeLook(bool& flag, bool value);
    Point markerPoint() const;
    bool isActionKey(KeyCode key) const;
    void endEntry(KeyCode key);
    bool pressKey(KeyCode key);
    bool typeCharacter(char character);

    std::vector<KeyCode> actionKeys_;
    /// An empty text has nothing to carry its styles.
    std::vector<uint16_t> styles_;
    int lineHeight_ = 0;
    bool active_ = false;
    bool marker_ = false;
    bool frame_ = false;
};

}  // namespace loom
