#include "dialogs/buttons/buttons_dialog.h"

#include "buttons/button_links.h"
#include "buttons/button_store.h"
#include "buttons/host.h"
#include "core/alerts/alerts.h"
#include "core/text/string_table.h"
#include "dialogs/buttons/button_editor.h"
#include "dialogs/buttons/button_row.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_types.h"
#include "storage/slots/file_slot.h"
#include "text/fonts/font_choices.h"
#include "text/styles/style_table.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kListItem = 3, kAddItem, kEditItem, kDeleteItem, kFaceItem = 10, kSizeItem };

constexpr int kSampleLabelString = 7517;

class ButtonsDialog : public DlgHandler {
public:
    ButtonsDialog() = default;
    ButtonsDialog(Window owner, int ownerItem, IconId served)
        : owner_(owner), ownerItem_(ownerItem), served_(served), file_(served.file()) {}

private:
    bool onFill() override {
        label_ = sampleLabel();
        styleAtOpening_ = labelStyle();
        fillList(servedButton());
        fillFaces();
        fillSizes();
        dlgSetFocusItem(dialog(), kListItem);
        return true;
    }

    int onMeasureItem(int) override { return kButtonRowHeight; }
    void onDrawItem(const DlgDrawing& row) override {
        if (row.position > 0) btnDlgDrawItem(row, {file_, uint16_t(row.data)}, label_);
    }

    void onCommand(const DlgCommand& command) override {
        if (command.doubleClicked(kListItem)) return dlgCloseModeless(dialog(), kOkItem);
        if (command.changed(kListItem)) return enableButtons();
        if (command.clicked(kAddItem)) return openEditor(std::nullopt);
        if (command.clicked(kEditItem)) return editSelection();
        if (command.clicked(kDeleteItem)) return deleteSelection();
        if (command.changed(kFaceItem) || command.changed(kSizeItem)) return changeFont(command.item);
        DlgHandler::onCommand(command);
    }

    /// The style may have been changed elsewhere.
    void onActivate(bool active) override {
        if (active) dlgInvalidateItem(dialog(), kListItem);
    }

    /// A response in a paused piece may have been drawn in the label style being tried.
    void onCancel() override {
        txtStyleCopyAttributes(styleAtOpening_, labelStyle());
        if (served_ && !servesDefault() && iconAttachKind(served_) == AttachKind::Button)
            buttonHooks().refreshResponse(served_);
    }

    void onClosing(int item) override {
        if (item == kOkItem) apply();
        dlgInvalidateItem(owner_, ownerItem_);
    }

    TextStyle& labelStyle() const { return txtStyleLock(txtStyleButtonStyle(file_)); }
    bool servesDefault() const { return served_ == topIcon(file_); }

    std::string sampleLabel() const {
        std::string label;
        if (served_)
            label = servesDefault() ? iconPropGetString(served_, PropertyTag::ButtonLabel)
                                    : iconGetTitle(served_);
        return label.empty() ? strLoadText(kSampleLabelString) : label;
    }

    std::optional<ButtonId> servedButton() const {
        if (!served_) return std::nullopt;
        return servesDefault() ? buttonFileDefault(file_) : buttonIdOfIcon(served_);
    }

    std::optional<ButtonId> selection() const {
        if (dlgListCurSel(dialog(), kListItem) == 0) return std::nullopt;
        return ButtonId(file_, uint16_t(dlgListSelectedData(dialog(), kListItem)));
    }

    void fillList(std::optional<ButtonId> selected) {
        std::vector<ButtonId> buttons = buttonsOfFile(file_);
        for (const BuiltInButton standard : standardButtons())
            buttons.push_back(builtInButtonId(standard, file_));

        dlgSetRedraw(dialog(), kListItem, false);
        dlgListReset(dialog(), kListItem);
        for (const ButtonId id : buttons) {
            const ButtonInfo info = buttonGetInfo(id);
            if (!info.hidden && !deleted_.contains(id.number()))
                dlgListAdd(dialog(), kListItem, buttonGetName(info), id.number());
        }
        if (selected) dlgListSelectData(dialog(), kListItem, selected->number());
        dlgListShowSelection(dialog(), kListItem);
        dlgSetRedraw(dialog(), kListItem, true);
        enableButtons();
    }

    void enableButtons() {
        const std::optional<ButtonId> selected = selection();
        dlgEnableItem(dialog(), kEditItem, selected.has_value());
        dlgEnableItem(dialog(), kDeleteItem, selected && !buttonIsStandard(*selected));
    }

    /// The style's own face and size are offered even when this machine would not.
    void fillFaces() {
        const std::string face = fontNameGet(labelStyle().fontNameId);
        const std::vector<std::string> installed = fontEnumAll();
        std::set<std::string> faces(installed.begin(), installed.end());
        faces.insert(face);
        for (const std::string& name : faces) {
            const int position = dlgListAdd(dialog(), kFaceItem, name);
            if (name == face) dlgListSetCurSel(dialog(), kFaceItem, position);
        }
    }

    void fillSizes() {
        const auto offered = fontSizesOf(fontNameGet(labelStyle().fontNameId));
        std::set<int> sizes(offered.begin(), offered.end());
        sizes.insert(labelStyle().pointSize);
        dlgListReset(dialog(), kSizeItem);
        for (const int size : sizes) dlgListAdd(dialog(), kSizeItem, std::to_string(size), size);
        dlgListSelectData(dialog(), kSizeItem, labelStyle().pointSize);
    }

    void changeFont(int item) {
        const int position = dlgListCurSel(dialog(), item);
        if (position == 0) return;
        if (item == kFaceItem) {
            txtStyleSetFontName(labelStyle(), dlgListText(dialog(), item, position));
            fillSizes();
        } else {
            txtStyleSetSize(labelStyle(), int(dlgListData(dialog(), item, position)));
        }
        dlgInvalidateItem(dialog(), kListItem);
    }

    void openEditor(std::optional<ButtonId> button) {
        btnEdOpen({file_, button, label_, [window = dialog()](ButtonId stored) {
                       if (const auto self = dlgHandlerAs<ButtonsDialog>(window)) self->fillList(stored);
                   }});
    }

    void editSelection() {
        const std::optional<ButtonId> selected = selection();
        if (!selected) return;
        if (!buttonIsStandard(*selected) ||
            alertShow(Alert::ButtonQuestion, ButtonQuestionMessage::CopyStandard) == AlertAnswer::First)
            openEditor(selected);
    }

    void deleteSelection() {
        const std::optional<ButtonId> selected = selection();
        if (!selected || buttonIsStandard(*selected)) return;
        deleted_.insert(selected->number());
        fillList(servedButton());
    }

    void apply() {
        const std::optional<ButtonId> selected = selection();
        if (served_ && selected && selected != servedButton()) {
            buttonAssignToIcon(served_, *selected);
            iconChanged(served_);
        }
        if (!deleted_.empty()) {
            for (const uint16_t number : deleted_) buttonDelete({file_, number});
            buttonClearDeletedRefs(file_, deleted_, true);
            fileSetModified(file_);
        }
        if (!txtStyleCompare(styleAtOpening_, labelStyle()).empty()) {
            for (const BuiltInButton standard : standardButtons())
                buttonRedrawUsers(builtInButtonId(standard));
            fileSetModified(file_);
        }
        buttonMarkLabelStyles(file_);
    }

    Window owner_;
    int ownerItem_ = 0;
    IconId served_;
    FileIndex file_ = kCourseFile;
    std::string label_;
    TextStyle styleAtOpening_;
    /// Nothing is deleted before OK.
    std::set<uint16_t> deleted_;
};

}  // namespace

void btnDlgInit() { dlgSetHandler<ButtonsDialog>(DialogId::Buttons); }

Window btnDlgOpen(Window owner, int ownerItem, IconId icon) {
    return dlgOpenModeless(DialogId::Buttons, std::make_shared<ButtonsDialog>(owner, ownerItem, icon),
                           {.userValue = raw(icon.file())});
}

}  // namespace loom
