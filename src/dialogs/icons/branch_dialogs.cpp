/*
 * Implements the property dialogs for an icon seen as a branch of its parent: a decision path and
 * a media synchronization. Both share a base that draws the branch picture, opens the icon on
 * request and refreshes its windows on closing. The decision path leaves its settings to the
 * property frame's item list. The synchronization adds one value field that it loads and stores
 * itself, because the property and the form of the value depend on the chosen type.
 */
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/properties/expression_fields.h"
#include "dialogs/properties/property_frame.h"
#include "engine/executors/media_sync.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kOpen = 9, kPathErase = 11, kPause, kSyncType = 19, kSyncValue, kSyncErase = 23 };

/// An icon's dialog as a branch of its parent.
class BranchDialog : public PropertyFrame {
public:
    using PropertyFrame::PropertyFrame;

protected:
    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kOpen)) closeAndOpenIcon();
    }

    void onClosing(int item) override {
        // The frame finishes first, so that the windows are refreshed after its own closing work.
        PropertyFrame::onClosing(item);
        refreshIconWindows(icon());
    }

    void drawPicture(Dc dc, const Rect& inside) override { drawBranchPicture(dc, icon(), inside); }
};

class DecisionPathDialog : public BranchDialog {
public:
    DecisionPathDialog()
        : BranchDialog({item::title(), item::list(kPathErase, sel::kEraseWhen).printedAs(1),
                        item::check(kPause, sel::kPause).printedAs(6)}) {}

private:
    void onLoad() override {
        // The path dialog does not keep AfterNextEntry: it is turned into BeforeNextEntry in the
        // icon's setting before the base class loads.
        if (setting(sel::kEraseWhen) == EraseWhen::AfterNextEntry)
            setSetting(sel::kEraseWhen, EraseWhen::BeforeNextEntry);
        BranchDialog::onLoad();
    }
};

class MediaSyncDialog : public BranchDialog {
public:
    MediaSyncDialog()
        : BranchDialog({item::title(), item::list(kSyncType, sel::kSyncType),
                        item::list(kSyncErase, sel::kEraseWhen)}) {}

private:
    // The type decides three things together: seconds are kept under SyncTime as typed, a position
    // under SyncPosition with a prefix in front. Loading and storing both go by these helpers and
    // so stay in step.
    bool bySeconds() const { return setting(sel::kSyncType) == SyncType::Seconds; }
    PropertyTag valueTag() const { return bySeconds() ? PropertyTag::SyncTime : PropertyTag::SyncPosition; }
    std::string_view valuePrefix() const { return bySeconds() ? "" : kSyncPositionPrefix; }

    void onLoad() override {
        BranchDialog::onLoad();
        dlgMediaSyncShowValue();
    }

    void onChanged(const DlgCommand& command) override {
        // Another type means another property, so the field is loaded again from the one that now
        // applies.
        if (command.changed(kSyncType)) dlgMediaSyncShowValue();
        BranchDialog::onChanged(command);
    }

    /// The value is checked and kept as the dialog closes, by OK or by Open; Help leaves what is being typed.
    bool onValidate(const DlgCommand& command) override {
        if (!BranchDialog::onValidate(command)) return false;
        return command.item == kHelpItem || dlgMediaSyncStoreValue();
    }

    void dlgMediaSyncShowValue() {
        // The attach kind follows the type, and the picture is repainted at the end to match it.
        iconSetAttachKind(icon(), bySeconds() ? AttachKind::TimeLimit : AttachKind::Conditional);
        const std::string stored = iconExpressionText(icon(), valueTag());
        // A stored position carries the prefix, which the author does not see;
        // dlgMediaSyncStoreValue puts it back.
        dlgSetItemText(dialog(), kSyncValue, bySeconds() ? stored : std::string(exSyncPositionOf(stored)));
        repaintPicture();
    }

    bool dlgMediaSyncStoreValue() {
        // An empty field counts as 0, which is also written into the dialog, so there is an
        // expression to check.
        if (!dlgItemHasText(dialog(), kSyncValue)) dlgSetItemInt(dialog(), kSyncValue, 0);
        // Alone first, so that a fault is shown where it was typed.
        if (!dlgStoreExpression(dialog(), kSyncValue, icon(), valueTag())) return false;
        // Reached only when the value by itself was accepted; this is the form that
        // dlgMediaSyncShowValue expects to read.
        return iconStoreExpression(icon(), valueTag(),
                                   std::string(valuePrefix()) + dlgGetItemText(dialog(), kSyncValue));
    }
};

}  // namespace

void branchDialogsRegister() {
    dlgSetHandler<DecisionPathDialog>(DialogId::DecisionPath);
    dlgSetHandler<MediaSyncDialog>(DialogId::MediaSynchronization);
}

}  // namespace loom
