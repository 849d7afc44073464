/*
 * Turns pointer and key events into actions on the text in edit. A press either grabs a ruler
 * marker, places the caret, or leaves the text and then enters or begins another. Moves and the
 * release go to whichever drag that press began. Keys and characters call recordTyping before they
 * alter the text, so that undo has the state from before.
 */
#include "displayedit/objects/edited_list.h"
#include "displayedit/tools/tool.h"
#include "displayedit/typing/ruler.h"
#include "displayedit/typing/text_editing.h"
#include "graphics/screen/presentation_screen.h"
#include "text/editing/text_input.h"
#include "text/editing/text_selection.h"

namespace loom {
namespace {

/// `Body` for the characters of the text in edit, and `None` beside it.
ObjectHandle partAt(Point point) {
    EditableText* text = textInEdit();
    if (!text) return ObjectHandle::None;
    const ObjectHandle handle = text->hitHandle(point);
    return handle == ObjectHandle::None && text->hitTest(point) ? ObjectHandle::Body : handle;
}

// Relies on the order of the handle values: whatever is numbered from kTabAreaHandle on counts as
// ruler, save the scroll bar.
bool isOnRuler(ObjectHandle part) { return part >= kTabAreaHandle && part != kScrollBarHandle; }

// Whether the key would remove something. Backspace at the very start, or Delete at the very end,
// does not without a selection, so no undo step is made for it.
bool deletes(const TextObject& text, KeyCode key) {
    const KeyCode bare = key & kKeyMask;
    const bool hasSelection = !text.selection.empty();
    if (bare == '\b') return hasSelection || text.selection.start > 0;
    return bare == virtualKeyCode(VirtualKey::Delete) && (hasSelection || text.selection.end < text.length());
}

class TextTool : public Tool {
public:
    void begin() override { tbDeselectAll(); }
    bool end() override { return tbEndTextEditing(); }
    // Asks for the text as well, because forgetTextInEdit can end the editing while `selecting_`
    // is still set.
    bool isTracking() const override { return tbHasEditText() && (selecting_ || tbRulerIsDragging()); }

    bool yieldsToPointer(const ToolEvent& event) override {
        const ObjectHandle part = partAt(event.rawPoint);
        return resizeHandleOf(part) != ResizeHandle::None || part == kRulerBandHandle ||
               part == kScrollBarHandle;
    }

    CursorCode cursorAt(const ToolEvent& event) override {
        // A drag under way decides before the place of the pointer does, so the cursor does not
        // flicker when it strays over other parts.
        if (selecting_ && tbHasEditText()) return CursorCode::IBeam;
        if (tbRulerIsDragging() || isOnRuler(partAt(event.rawPoint))) return CursorCode::TextRuler;
        return yieldsToPointer(event) ? CursorCode::Arrow : CursorCode::IBeam;
    }

    void press(const ToolEvent& event) override {
        const ObjectHandle part = partAt(event.rawPoint);
        // partAt gives `None` without a text in edit, so a part of the ruler means that there is
        // one.
        if (isOnRuler(part)) return tbRulerPress(*textInEdit(), part, event.rawPoint.x, event.shift);
        if (part == ObjectHandle::Body) {
            textObjHitTest(*tbGetEditText(), {}, event.rawPoint, event.shift, event.doubleClick);
        } else if (!tbEndTextEditing()) {
            // The former text has a fault and stays in edit with that selected; the press is used
            // up.
            return;
        } else if (!enterTextAt(event.rawPoint)) {
            beginNewText(event.point);
        }
        // A question about the text that was left may have used up the release.
        selecting_ = isKeyDown(VirtualKey::LeftButton);
        // There is a text here in each case: the old one, the one entered or the new one.
        showEditTextChange();
    }

    void move(const ToolEvent& event) override {
        if (!isTracking()) return;
        if (tbRulerIsDragging()) return tbRulerMove(*textInEdit(), event.rawPoint.x);
        textObjDragSelect(*tbGetEditText(), {}, event.rawPoint);
        showEditTextChange();
    }

    void release(const ToolEvent&) override {
        selecting_ = false;
        if (tbRulerIsDragging()) tbRulerDrop(*textInEdit());
    }

    bool key(KeyCode code) override {
        if (!tbHasEditText() || keyIsModifierKey(code)) return false;
        // Just the deleting keys are recorded here, as arrows and the like change nothing and must
        // not begin a step. Characters arrive through `type`.
        if (deletes(*tbGetEditText(), code)) recordTyping();
        textObjKey(*tbGetEditText(), {}, code);
        showEditTextChange();
        return true;
    }

    bool type(std::string_view characters) override {
        if (!tbHasEditText()) return false;
        // Answers true, so that a character the text cannot take is swallowed and not passed on.
        // The test for empty has to come before `front`.
        if (characters.empty() || !textObjIsTypable(characters.front())) return true;
        recordTyping();
        TextObject& text = *tbGetEditText();
        characters.size() == 1 ? textObjTypeChar(text, characters.front())
                               : textObjTypeString(text, characters);
        showEditTextChange();
        return true;
    }

private:
    bool selecting_ = false;
};

}  // namespace

std::unique_ptr<Tool> makeTextTool() { return std::make_unique<TextTool>(); }

}  // namespace loom
