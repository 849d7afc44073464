#pragma once

// The base of every dialog that edits one icon, which is its user value. Edits go into the icon while the
// dialog is open, and Cancel is their only undo. While it is open the piece is paused.

#include "dialogs/properties/item_table.h"
#include "engine/motion/dragging.h"
#include "engine/presentation/presentation_window.h"
#include "graphics/display/display_object.h"
#include "platform/windows/keys.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_header.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/references/icon_reference.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom {

/// A dialog whose icon is deleted closes, keeping nothing for it, since its number may be given to a new
/// icon.
class IconDialog : public DlgHandler, private IconObserver {
public:
    explicit IconDialog(DlgItems items = {}) : items_(std::move(items)) {}
    ~IconDialog() override { removeIconObserver(*this); }

    ItemTable& items() { return items_; }
    /// Whether printing the icon's properties gives the item a line; a field that the icon's settings hide
    /// is left out.
    virtual bool printsItem(IconId, const DlgItemDesc&) const { return true; }
    /// After the items' lines: what the dialog shows that no item holds.
    virtual void printOwnLines(IconId) const {}
    /// After the line of an item, in the dialog's print texts from `textBase` on: lines that belong beside
    /// it, of what no item holds.
    virtual void printBeside(IconId, const DlgItemDesc&, int /*textBase*/) const {}
    /// The dialog whose first print text heads the printout, when it is another for some icons.
    virtual int printHeadingTemplate(IconId, int templateId) const { return templateId; }
    virtual uint16_t printLabel(IconId, const DlgItemDesc& item) const { return item.printLabel; }
    /// The dialog whose print texts the labels count in.
    virtual int printTemplate(int templateId) const { return templateId; }
    /// The value whose name a list prints, when two choices share one.
    virtual int printValue(IconId, const DlgItemDesc&, int value) const { return value; }

    template <class T>
    T setting(IconField<T> field) const {
        return iconGetInfo(icon(), field);
    }
    template <class T>
    void setSetting(IconField<T> field, std::type_identity_t<T> value) {
        iconSetInfo(icon(), field, value);
    }

    /// For a press in the presentation window: the object follows the mouse, and `dropped` is told where its
    /// centre ends.
    void dragStageObject(IconObjectRef object, Point grab, std::function<void(Point center)> dropped,
                         DragConstraint constraint = {});

protected:
    // An override of any of these calls the base.

    bool onCreate() override;
    /// Calls `onLoad`.
    bool onFill() override;
    /// Stores the enabled fields of the page that shows.
    bool onValidate(const DlgCommand& command) override;
    /// Ends the dialog for OK and Cancel. Otherwise the item takes the command, and `onChanged` follows.
    void onCommand(const DlgCommand& command) override;
    void onCancel() override;
    void onClosing(int item) override;

    /// Loads all items.
    virtual void onLoad() { items_.loadAll(); }
    /// Any command that leaves the dialog open, after its item has taken it. Not called while items load.
    virtual void onChanged(const DlgCommand&) {}

    /// For `onClosing`: the icon has got its old state back.
    bool wasCancelled() const { return cancelled_; }
    /// The icon has been deleted while the dialog was open; nothing may be stored for it.
    bool iconGone() const { return iconGone_; }
    /// Ends the dialog as OK does, and then opens the icon as a double click with those keys would.
    void closeAndOpenIcon(KeyModifiers keys = keyModifiers());

    // The presentation window.

    /// True for a dialog beside which the author clicks and drags there. Other windows stay out of reach.
    virtual bool worksInPresentation() { return false; }
    /// Whether it is opened behind the dialog: when the dialog works there, unless Ctrl was held.
    virtual bool wantsPresentation() { return worksInPresentation() && !openedWithCtrl_; }
    /// Changes the state that the window has while the dialog is open.
    virtual void onAdjustPresentation(PresentationWindowState&) {}
    /// Puts the window into that state; opening does so too.
    void adjustPresentation();

    // The mouse in the presentation window, in its logical coordinates, while the dialog works there.

    virtual void onStageMouseDown(Point, bool /*doubleClick*/) {}
    /// Something has been dragged there.
    virtual void onStageChanged() {}
    /// When the press is on that object or its handles, the Pointer moves or sizes it until the release.
    bool pressStageObject(DisplayObject* object, Point at);
    /// For when a key takes away, in the middle of a drag, what that drag is for.
    void endStageDrag();

    bool toleratesOtherWindows() override { return worksInPresentation(); }
    WindowUse onClickBelow(Window clicked) override;
    bool onMouseElsewhere(const Message& mouse) override;

private:
    struct Snapshot {
        IconHeaderImage header;
        Bytes properties;
        ReferenceList references;
    };

    void followStageMouse(const Message& mouse);
    void iconDeleting(IconId icon) override;

    bool pointerHasMouse_ = false;
    Point pointerPlace_;
    ItemTable items_;
    Snapshot snapshot_;
    PresentationWindowState presentationBefore_;
    bool openedWithCtrl_ = false;
    bool cancelled_ = false;
    bool iconGone_ = false;
};

}  // namespace loom
