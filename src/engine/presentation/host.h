#pragma once

// What the presentation window and its objects ask of the responses, of motion and navigation, and of the
// authoring program. Each sets its own members at start-up, after `presentationStartUp`; until then they do
// nothing. Points are in the screen's logical coordinates.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/runtime_object.h"
#include "engine/presentation/presentation_window.h"
#include "platform/windows/message.h"
#include "text/object/text_object.h"

namespace loom {

/// What the last search found in the texts of one icon.
struct SearchHits {
    struct InText {
        int textNumber = 0;  ///< See `RuntimeText`.
        TextRange range;
    };

    Color colour;
    /// When the icon as a whole was found: every occurrence of these, which may have wildcards.
    std::vector<std::string> words;
    std::vector<InText> ranges;
};

struct PresentationHooks {
    using MessageHandler = std::function<std::optional<Answer>(const Message&)>;

    // The responses. Mouse and keys come only while the run is not paused.

    std::function<void(Point)> mouseMoved = [](Point) {};
    std::function<void(Point, bool doubleClick)> mouseDown = [](Point, bool) {};
    /// Whether an object under the point used the turn of the wheel.
    std::function<bool(Point, int wheelDelta)> mouseWheel = [](Point, int) { return false; };
    std::function<void(Point)> mouseUp = [](Point) {};
    /// Any message of the right or the middle button.
    std::function<void(const Message&)> otherButton = [](const Message&) {};
    /// `KeyDown`, `KeyUp`, `Char` or `ImeComposition`, while the window is active. True when it was used.
    std::function<bool(const Message&)> key = [](const Message&) { return false; };

    std::function<ShownAreas()> shownAreas = [] { return ShownAreas(); };
    std::function<void(ShownAreas)> showAreas = [](ShownAreas) {};

    // Motion.

    /// Reads what `ObjectMotion::save` wrote; null when that is damaged.
    std::function<std::unique_ptr<ObjectMotion>(ByteReader&)> restoreMotion = [](ByteReader&) {
        return nullptr;
    };
    /// An object has been given an animation value: the motion task must run.
    std::function<void()> startMotionTask = [] {};

    // Navigation.

    /// Follows the text's own link at a position; false when there is none.
    std::function<bool(TextObject&, IconId, int position)> followTextLink = [](TextObject&, IconId, int) {
        return false;
    };
    /// Lets the author give the hot text at a point of the icon's display its link.
    std::function<void(IconId, Point)> editTextLinkAt = [](IconId, Point) {};
    std::function<SearchHits(IconId)> searchHits = [](IconId) { return SearchHits(); };

    // The display editor.

    /// Sees the window's messages while the run is paused, and may answer them.
    MessageHandler pausedInput = [](const Message&) { return std::nullopt; };
    std::function<void(bool shown)> showEditCaret = [](bool) {};
    /// These three answer false when it cannot be ended.
    std::function<bool()> endTextEditing = [] { return true; };
    std::function<bool()> endDisplayEditing = [] { return true; };
    std::function<bool()> closeEditedIcon = [] { return true; };
    std::function<IconId()> editedIcon = [] { return IconId(); };
    std::function<void(IconId)> openForEditing = [](IconId) {};
    std::function<void()> closeToolbox = [] {};
    std::function<void()> deselectEditedObjects = [] {};
    std::function<void()> discardEditorUndo = [] {};

    // The flowline and library windows.

    std::function<bool()> isEditingTitle = [] { return false; };
    /// False when the title is refused and its editing goes on.
    std::function<bool()> finishTitleEditing = [] { return true; };
};

PresentationHooks& presentationHooks();

}  // namespace loom
