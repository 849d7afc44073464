#include "dialogs/pickers/transition_dialog.h"

#include "core/text/string_table.h"
#include "dialogs/icons/erase_dialog.h"
#include "dialogs/properties/expression_fields.h"
#include "dialogs/properties/icon_dialog.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/response_areas.h"
#include "engine/transitions/transition_settings.h"
#include "platform/system/clock.h"
#include "platform/windows/keys.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item {
    kApply = 3,
    kReset = 4,
    kCategories = 7,
    kTransitions = 8,
    kWholeWindow = 9,
    kChangedArea = 10,
    kDuration = 12,
    kSmoothness = 13
};

enum Text { kTransitionText = 6729, kEraseTransitionText, kPageTransitionText, kReturnTransitionText };

constexpr ListData kInternalCategory = 2;

/// What the author has set for one transition, which stays while others are tried.
struct TransitionOptions {
    std::string duration;
    std::string smoothness;
    bool wholeWindow = true;
};

TransitionOptions defaultOptions(Transition id) {
    const TransitionDefaults defaults = transBuiltinDefaults(id);
    const auto offered = [&](TransitionCapability capability, auto text) {
        return defaults.capabilities.has(capability) ? text(defaults.params) : std::string();
    };
    return {offered(TransitionCapability::UsesDuration, transDurationText),
            offered(TransitionCapability::UsesSmoothness, transSmoothnessText), defaults.params.wholeWindow};
}

class TransitionDialog : public IconDialog {
    bool onCreate() override {
        if (const TransitionSlot* slot = callerData<TransitionSlot>()) slot_ = *slot;
        place_ = transPlaceOf(icon(), slot_);
        if (place_)
            items().put({item::expression(kDuration, place_->duration),
                         item::expression(kSmoothness, place_->smoothness)});
        return place_ && IconDialog::onCreate();
    }

    void onLoad() override {
        IconDialog::onLoad();
        setWindowText(dialog(), strLoadText(caption()));
        dlgListSelectData(dialog(), kCategories, kInternalCategory);
        for (const NamedTransition& entry : transMenuEntries(place_->menu))
            dlgListAdd(dialog(), kTransitions, entry.name, raw(entry.id));

        if (!dlgListSelectData(dialog(), kTransitions, raw(transIconTransition(icon(), slot_))))
            dlgListSetCurSel(dialog(), kTransitions, 1);
        dlgListShowSelection(dialog(), kTransitions);
        shown_ = selected();
        TransitionOptions stored = typedOptions();
        stored.wholeWindow = transIconParams(icon(), slot_).wholeWindow;
        show(stored);
        keepWithinLimits();
        dlgEnableItem(dialog(), kApply, simGetWindow() && previewedIcon());
    }

    bool wantsPresentation() override { return previewsItself() && !isKeyDown(VirtualKey::Alt); }

    bool onValidate(const DlgCommand& command) override {
        if (command.item == kReset) return true;
        if (!storeFields()) return false;
        keepWithinLimits();
        return storeFields();
    }

    /// Apply has the number that is Help's elsewhere.
    void onCommand(const DlgCommand& command) override {
        command.clicked(kApply) ? apply() : IconDialog::onCommand(command);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTransitions)) choose(selected());
        if (command.clicked(kReset)) show(defaultOptions(shown_));
        if (command.doubleClicked(kTransitions)) closeWithDefaults();
    }

    void onClosing(int item) override {
        if (item == kOkItem) transDlgStore();
        IconDialog::onClosing(item);
    }

    bool isOfFile() const { return icon() == topIcon(icon().file()); }
    Transition selected() const { return Transition(dlgListSelectedData(dialog(), kTransitions)); }

    Text caption() const {
        if (place_->menu == TransitionMenu::Erase) return kEraseTransitionText;
        if (place_->menu == TransitionMenu::Page) return kPageTransitionText;
        return isOfFile() ? kReturnTransitionText : kTransitionText;
    }

    bool previewsItself() const {
        return slot_ == TransitionSlot::Main && place_->menu != TransitionMenu::Page && !isOfFile();
    }

    /// A transition that has no display of its own is tried on the interaction that is being edited.
    IconId previewedIcon() const {
        if (place_->menu == TransitionMenu::Page) return {};
        return previewsItself() ? icon() : exShownAreas().interaction;
    }

    TransitionOptions typedOptions() const {
        return {dlgGetItemText(dialog(), kDuration), dlgGetItemText(dialog(), kSmoothness),
                dlgIsButtonChecked(dialog(), kWholeWindow)};
    }

    void choose(Transition id) {
        tried_[std::exchange(shown_, id)] = typedOptions();
        show(tried_.contains(id) ? tried_[id] : defaultOptions(id));
    }

    void show(const TransitionOptions& options) {
        const Flags<TransitionCapability> offers = transBuiltinDefaults(shown_).capabilities;
        dlgSetItemText(dialog(), kDuration, options.duration);
        dlgSetItemText(dialog(), kSmoothness, options.smoothness);
        dlgCheckRadio(dialog(), kWholeWindow, kChangedArea,
                      options.wholeWindow || !place_->wholeWindow ? kWholeWindow : kChangedArea);
        dlgEnableItem(dialog(), kDuration, offers.has(TransitionCapability::UsesDuration));
        dlgEnableItem(dialog(), kSmoothness, offers.has(TransitionCapability::UsesSmoothness));
        dlgEnableItem(dialog(), kWholeWindow,
                      place_->wholeWindow && offers.has(TransitionCapability::OffersWholeWindow));
        dlgEnableItem(dialog(), kChangedArea,
                      place_->wholeWindow && offers.has(TransitionCapability::OffersChangedArea));
    }

    bool storeFields() { return items().store(kDuration) && items().store(kSmoothness); }

    /// A field whose stored expression gives too little or too much shows the limit in its place.
    void keepWithinLimits() {
        const auto keepWithin = [this](int item, int limit) {
            const double value = exEvalIconReal(icon(), items().find(item)->tag, 0);
            if (value < 0 || value > limit) dlgSetItemInt(dialog(), item, value < 0 ? 0 : limit);
        };
        keepWithin(kDuration, int(kMaxTransitionDurationMs / kMillisecondsPerSecond));
        keepWithin(kSmoothness, kMaxTransitionChunk);
    }

    void closeWithDefaults() {
        for (const int item : {kDuration, kSmoothness}) dlgSetItemText(dialog(), item, "");
        if (storeFields()) dlgCloseModeless(dialog(), kOkItem);
    }

    void transDlgStore() {
        const TransitionTags tags = transSlotTags(slot_);
        for (const PropertyTag tag : {tags.displayName, tags.registryName, tags.settings})
            static_cast<void>(iconPropDelete(icon(), tag));
        iconSetSetting(icon(), place_->id, uint16_t(shown_));
        if (place_->wholeWindow)
            iconSetSetting(icon(), *place_->wholeWindow, dlgIsButtonChecked(dialog(), kWholeWindow));
    }

    void apply() {
        transDlgStore();
        if (iconType(icon()) == IconType::Erase) return dlgErasePreview(icon());
        const IconId display = previewedIcon();
        exClearTransition();
        if (!previewsItself()) {
            exDisplayObjectShow(display);
            exSetTransition(shown_, icon(), slot_);
        }
        exObjectErase(display);
        exUpdateScreen();
        exDisplayIcon(display, DisplayOption::KeepSequence);
        exUpdateScreen();
    }

    TransitionSlot slot_ = TransitionSlot::Main;
    std::optional<TransitionPlace> place_;
    Transition shown_ = Transition::None;
    std::map<Transition, TransitionOptions> tried_;
};

}  // namespace

void transitionDialogRegister() { dlgSetHandler<TransitionDialog>(DialogId::Transition); }

void transitionDialogOpen(IconId icon, TransitionSlot slot) {
    dlgOpenModeless(DialogId::Transition, {.userValue = icon.bits(), .callerData = slot});
}

}  // namespace loom
