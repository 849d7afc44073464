#pragma once

// The texts of a displayed icon: their expressions stay live, their hot text can be followed, and the words
// that a search has found are marked in them.

#include "graphics/display/display_list.h"
#include "text/display/text_display_object.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

/// A text that belongs to the presentation window while there is one. Entry fields derive from it too.
class PresentedText : public TextDisplayObject {
public:
    using TextDisplayObject::TextDisplayObject;

    void notify(ObjectNotice notice) override;
};

class RuntimeText : public PresentedText {
public:
    /// A blank one, for `restoreState` to fill.
    RuntimeText() = default;
    /// `number` tells it from the other texts of the icon's picture.
    RuntimeText(OwnedText text, IconId icon, int number);

    /// For a pointer that is over the text with no button down: follows hot text that reacts to that, and
    /// answers the cursor that the style there asks for.
    std::optional<CursorRef> pointerOver(Point point);
    /// Marks what the last search found, or takes the marks away.
    void markSearchHits();

    bool mouseDown(const ObjectMouse& mouse) override;
    void mouseMoved(const ObjectMouse& mouse) override;
    void mouseUp(const ObjectMouse& mouse) override;

    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

private:
    /// Hot text that is highlighted until the button is released.
    struct Press {
        TextRange range;
        Point point;
        bool inverted = false;
    };

    void showPressed(bool inverted);
    void followHotText(int position, Point point);

    int number_ = 0;
    std::optional<Press> press_;
    bool highlighted_ = false;
};

/// Appends a text of the icon's picture to a list. `file` has its styles; with `track` its expressions are
/// kept up to date. No mode means the background. Null when the text cannot be unpacked.
RuntimeText* exTextDisplayCreate(ByteView packed, IconId icon, FileIndex file, ScreenLayers mode, bool track,
                                 DisplayList& list, int number);

/// Whether an entry field is on the screen.
bool exAnyObjectMatches();

// Hot text that reacts to the pointer does so once for each visit. Whoever asks the texts under the pointer
// calls the first before and the second after.

void exHotTextHoverReset();
void exHotTextHoverEnd();

}  // namespace loom
