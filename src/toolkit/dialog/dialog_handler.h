#pragma once

// A dialog is a layout file and a class derived from `DlgHandler`. Each open dialog has its own object, so
// its state is simply the object's members. Override what matters, and call the base for what is left:
//
//     class FontSizeDialog : public DlgHandler {
//     public:
//         int size = 12;
//
//     private:
//         bool onFill() override {
//             dlgSetItemInt(dialog(), kSizeItem, size);
//             return true;
//         }
//         void onClosing(int item) override {
//             if (item == kOkItem) size = dlgGetItemInt(dialog(), kSizeItem);
//         }
//     };
//
//     FontSizeDialog handler;
//     if (dlgRunModal(DialogId::FontSize, handler) == kOkItem) use(handler.size);

#include <any>
#include <memory>
#include <optional>

#include "platform/controls/layout_source.h"
#include "platform/windows/placement.h"
#include "toolkit/dialog/dialog_events.h"
#include "toolkit/dialog/dialog_ids.h"
#include "toolkit/windows/child_windows.h"

namespace loom {

/// What a dialog is opened with.
struct DlgOpening {
    /// As a rule the bits of an `IconId`, or a file's slot; also the dialog's id in the window registry.
    uint32_t userValue = 0;
    /// Of the top left corner, in the main window's client area.
    std::optional<Point> position;
    /// For a handler that is made by the handler table, and so takes no arguments.
    std::any callerData;
    /// The window that a modeless dialog goes behind; in front of all when none.
    Window behind;
};

class DlgHandler {
public:
    DlgHandler() = default;
    DlgHandler(const DlgHandler&) = delete;
    DlgHandler& operator=(const DlgHandler&) = delete;
    virtual ~DlgHandler() = default;

    // These are not yet known in the constructor.

    Window dialog() const { return dialog_; }
    DialogId dialogId() const { return id_; }
    uint32_t userValue() const { return opening_.userValue; }
    void setUserValue(uint32_t value) { opening_.userValue = value; }
    /// The user value as an icon.
    IconId icon() const { return IconId(userValue()); }
    /// Null unless the opener passed a T.
    template <typename T>
    T* callerData() {
        return std::any_cast<T>(&opening_.callerData);
    }

    // Opening, in this order. An answer of false fails it.

    /// A layout that is made in code, in place of the dialog's file.
    virtual std::optional<LayoutNode> ownLayout() { return std::nullopt; }
    /// The opener or the placement memory names a position. Moves there, staying inside the workspace.
    virtual void onPlaceAt(Point inMainWindow);
    /// Nobody names one. Goes to the top right of the workspace; doing nothing leaves the dialog centred.
    virtual void onPlace();
    /// Takes a place that the dialog kept, in the main window: its size, as far as the workspace holds it and
    /// no smaller than `smallest`, then its corner by `onPlaceAt`. A place kept on a larger screen so stays
    /// wholly in sight.
    void placeAsKept(const Rect& kept, Size smallest);
    virtual bool onCreate() { return true; }
    /// Gives the tab control the pages of the layout, and switches to `firstTab`.
    virtual bool onBuildTabs();
    virtual int firstTab() { return 1; }
    /// Puts the values into the controls.
    virtual bool onFill() { return true; }
    virtual void onFilled() {}
    /// Only for a modeless dialog.
    virtual void onShown() {}

    // Controls.

    /// Asked before a push button other than Cancel, Enter, the close box or a change of tab takes effect.
    virtual bool onValidate(const DlgCommand&) { return true; }
    /// Ends the dialog for OK and Cancel. The object outlives this call, but its window may not.
    virtual void onCommand(const DlgCommand& command);
    /// Selects the tab. Tabs count from 1; `from` is 0 the first time.
    virtual void onSwitchTab(int from, int to);
    /// Acts as OK while that is enabled, and otherwise as Cancel.
    virtual void onCloseBox();
    /// The height of an owner-drawn list's entries; 0 for a line of text.
    virtual int onMeasureItem(int /*item*/) { return 0; }
    virtual void onDrawItem(const DlgDrawing&) {}
    /// The focus mark of an owner-drawn button or combo box comes or goes. A list draws its own.
    virtual void onDrawItemFocus(const DlgDrawing& drawing, bool focused);

    // Ending, in this order.

    /// Undoes what the dialog has changed.
    virtual void onCancel() {}
    /// `item` is what ended the dialog. The controls can still be read.
    virtual void onClosing(int /*item*/) {}
    /// Also follows a successful `onCreate` when the opening fails later.
    virtual void onRelease() {}

    // The window. Moving or sizing it from these three does not call them again.

    virtual void onResize(Size /*client*/, bool /*maximized*/) {}
    virtual void onMove(Point /*inMainWindow*/) {}
    virtual void onSizeLimits(SizeLimits&) {}

    virtual void onActivate(bool /*active*/) {}
    virtual void onMouseMove(Point, MouseKeys) {}
    virtual void onMouseDown(Point, MouseKeys) {}
    virtual void onMouseUp(Point, MouseKeys) {}
    /// Sees every message of the dialog first. An answer ends its handling.
    virtual std::optional<Answer> onMessage(const Message&) { return std::nullopt; }

    // The windows below a modeless dialog.

    /// True for a tool window. Otherwise the windows below are disabled while the dialog is open.
    virtual bool toleratesOtherWindows() { return false; }
    /// Also asked while the pointer merely moves over that window. Allows it exactly when other windows are
    /// tolerated.
    virtual WindowUse onClickBelow(Window clicked);
    /// A mouse message of another window while this dialog is active, under its ordinary id. True keeps it
    /// from that window, which is the default unless other windows are tolerated.
    virtual bool onMouseElsewhere(const Message& mouse);

    // The rest of the program.

    virtual int onEvent(const DlgEvent&) { return 0; }
    /// These two serve the edit that has the focus.
    virtual DlgEditMenuState editMenuState();
    virtual void onEditCommand(EditAction action);
    /// Whether a text that the Functions or the Variables window pastes goes in here: by default when the
    /// focus was last in an edit.
    virtual bool takesPastedText();
    /// Null while no item takes text attributes.
    virtual DlgTextTarget* textTarget() { return nullptr; }
    /// True has the Tab key typed; otherwise it moves the focus.
    virtual bool wantsTabKey() { return false; }

private:
    friend struct DlgInstance;

    Window dialog_;
    DialogId id_ = DialogId::None;
    DlgOpening opening_;
};

/// Null for a window that is not a dialog of the framework.
std::shared_ptr<DlgHandler> dlgHandlerOf(Window dialog);

/// Null also when the handler is not a T.
template <typename T>
std::shared_ptr<T> dlgHandlerAs(Window dialog) {
    return std::dynamic_pointer_cast<T>(dlgHandlerOf(dialog));
}

}  // namespace loom
