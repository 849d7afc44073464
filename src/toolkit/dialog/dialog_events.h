#pragma once

// What a dialog's handler is told.

#include <string>

#include "core/ids.h"
#include "platform/base/color.h"
#include "platform/controls/control.h"
#include "platform/controls/edit.h"
#include "platform/controls/list.h"

namespace loom {

/// The tab control of a dialog with pages.
inline constexpr int kTabsItem = 500;
/// A button with this id is reported as `kOkItem`.
inline constexpr int kSecondOkItem = 99;
/// Enter in an edit of the class "sedit" is reported as a click on this item.
inline constexpr int kEnterInEditItem = 98;

enum class DlgCommandKind {
    Plain = 0,  ///< From a menu or a key, or from a control of an unknown class.
    Clicked = 2,
    DoubleClicked = 3,
    Changed = 4,  ///< The selection or the text.
    GotFocus = 5,
    LostFocus = 6,
    MouseReleased = 10,  ///< This one and those below come from custom controls.
    MousePressed = 11,
    MouseMoved = 12,
    KeyCaptured = 13,
};

struct DlgCommand {
    int item = 0;
    DlgCommandKind kind = DlgCommandKind::Plain;
    Point point;      ///< Of the mouse kinds, in the control.
    int keyCode = 0;  ///< Of `KeyCaptured`.

    bool clicked(int control) const { return item == control && kind == DlgCommandKind::Clicked; }
    bool doubleClicked(int control) const { return item == control && kind == DlgCommandKind::DoubleClicked; }
    bool changed(int control) const { return item == control && kind == DlgCommandKind::Changed; }
};

/// An owner-drawn button, label or list entry that wants drawing.
struct DlgDrawing {
    int item = 0;
    int position = 0;       ///< Of the entry, from 1; 0 for a button or label.
    bool selected = false;  ///< For a button: pressed.
    Dc dc;
    Rect rect;
    ListData data = 0;
    std::string text;
};

/// News and requests from the rest of the program; see `dlgDispatch` and `dlgBroadcastEvent`. Nobody reads
/// the answer to news; the answers to requests are said below.
enum class DlgEventCode {
    CommandRan = 29,  ///< `value` is the menu command.
    PaletteChanged = 31,
    IconTitleChanged = 47,  ///< `icon`
    /// This one and the next two are for calculation windows. Non-zero when the author cancelled or the
    /// script could not be stored.
    AskToApply = 49,
    AskToApplyAndClose = 50,  ///< Non-zero as above; otherwise the window has closed.
    ApplyWithoutAsking = 53,  ///< Non-zero when the script was stored, or nothing had changed.
    GridChanged = 56,         ///< `value` is the setting.
    FontSettingsChanged = 61,
    MapSelectionChanged = 71,   ///< `icon`; `value` says whether it is selected.
    FieldAboutToBeRead = 72,    ///< `icon`; `value` is the item.
    DialogOpenedOrClosed = 73,  ///< A modeless one; `value` is 1 when it was opened.
    KnowledgeObjectsRebuilt = 74,
};

struct DlgEvent {
    DlgEventCode code;
    IconId icon;
    int value = 0;
};

/// Which commands of the Edit menu are available.
struct DlgEditMenuState {
    uint8_t bits = 0;

    bool allows(EditAction action) const { return bits >> raw(action) & 1; }
    void allow(EditAction action, bool allowed = true) {
        bits = uint8_t((bits & ~(1 << raw(action))) | allowed << raw(action));
    }
};

struct DlgTextStyle {
    std::string fontName;
    int size = 0;
    uint16_t styleBits = 0;
    bool antiAliased = false;
};

/// A dialog's text item that obeys the Text menu and the toolbar.
class DlgTextTarget {
public:
    virtual ~DlgTextTarget() = default;

    virtual DlgTextStyle textStyle() const = 0;
    /// Only the bits of `mask` change.
    virtual void setTextStyle(uint16_t styleBits, uint16_t mask) = 0;
    virtual void setFontName(const std::string& name) = 0;
    virtual void setFontSize(int size) = 0;
    virtual Color textColor() const = 0;
    virtual void setTextColor(Color color) = 0;
    virtual void toggleAntiAlias() = 0;
};

}  // namespace loom
