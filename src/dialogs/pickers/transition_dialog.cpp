#include "dialogs/pickers/transition_dialog.h"

#include "core/number_text.h"
#include "dialogs/icons/erase_dialog.h"
#include "dialogs/properties/expression_fields.h"
#include "dialogs/properties/icon_dialog.h"
#include "engine/executors/display_icon.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/transitions/transition_settings.h"
#include "lang/values/conversion.h"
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

constexpr double kMillisecondsPerSecond = 1000;

/// What the author has set for one transition, which stays while others are tried.
struct TransitionOptions {
    std::string duration;
    std::string smoothness;
    bool wholeWindow = true;
};

TransitionOptions defaultOptions(Transition id) {
    const TransitionDefaults defaults = transBuiltinDefaults(id);
    const uint32_t twoDecimals = NumberStyle::decimals(2) | NumberStyle::kKeepTrailingZeros;
    return {defaults.capabilities.has(TransitionCapability::UsesDuration)
                ? fmtNumber(defaults.params.durationMs / kMillisecondsPerSecond, twoDecimals)
                : "",
            defaults.capabilities.has(TransitionCapability::UsesSmoothness)
                ? std::to_string(defaults.params.chunk)
                : "",
            defaults.params.wholeWindow};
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
        setWindowText(dialog(), caption());
        for (const std::string_view category : {"All", "[internal]"})
            dlgListAdd(dialog(), kCategories, category);
        dlgListSetCurSel(dialog(), kCategories, dlgListCount(dialog(), kCategories));
        for (const NamedTransition& entry : transMenuEntries(place_->menu))
            dlgListAdd(dialog(), kTransitions, entry.name, raw(entry.id));

        // A plug-in's transition stays in the icon until another is chosen.
        shown_ = transIconTransition(icon(), slot_);
        dlgListSelectData(dialog(), kTransitions, raw(shown_));
        dlgListShowSelection(dialog(), kTransitions);
        TransitionOptions stored = typedOptions();
        stored.wholeWindow = transIconParams(icon(), slot_).wholeWindow;
        show(stored);
        dlgEnableItem(dialog(), kApply, wantsPresentation());
    }

    bool wantsPresentation() override {
        return iconType(icon()) == IconType::Erase ||
               (iconHasContentRecord(icon()) && slot_ == TransitionSlot::Main);
    }

    bool onValidate(const DlgCommand& command) override {
        if (command.item == kReset) return true;
        keepWithin(kDuration, kMaxTransitionDurationMs / kMillisecondsPerSecond);
        keepWithin(kSmoothness, kMaxTransitionChunk);
        return items().store(kDuration) && items().store(kSmoothness);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTransitions)) choose(Transition(dlgListSelectedData(dialog(), kTransitions)));
        if (command.clicked(kReset)) show(defaultOptions(shown_));
        if (command.clicked(kApply)) apply();
        if (command.doubleClicked(kTransitions) && onValidate(command)) dlgCloseModeless(dialog(), kOkItem);
    }

    void onClosing(int item) override {
        if (item == kOkItem) transDlgStore();
        IconDialog::onClosing(item);
    }

    std::string_view caption() const {
        if (place_->menu == TransitionMenu::Erase) return "Erase Transition";
        if (iconType(icon()) == IconType::Framework) return "Page Transition";
        return icon() == topIcon(icon().file()) ? "Return Transition" : "Transition";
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

    void keepWithin(int item, double limit) {
        const double typed = valueToReal(dlgGetItemText(dialog(), item));
        if (typed < 0 || typed > limit) dlgSetItemInt(dialog(), item, typed < 0 ? 0 : int(limit));
    }

    void transDlgStore() {
        if (transIsPlugIn(shown_)) return;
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
        exClearTransition();
        exObjectErase(icon());
        exUpdateScreen();
        exDisplayIcon(icon());
        exSetTransition(shown_, icon());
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
