/*
 * Runs the modeless dialog in which a transition is picked for one slot of an icon, adjusted,
 * tried out and stored. Picking a category refills the transition list, and picking a transition
 * goes through choose, which files the typed options of the one left and shows those of the new
 * one. shown_ names the transition whose options the controls hold and shownSettings_ holds its
 * plug-in settings, so the two have to change together. Nearly everything reads place_, which
 * onCreate fills first. OK, Apply and a double click all write the icon through transDlgStore.
 */
#include "dialogs/pickers/transition_dialog.h"
#include "dialogs/pickers/transition_list.h"

#include "components/core/kov_core.h"
#include "components/host/asset_properties.h"
#include "components/host/host_calls.h"
#include "components/registry/registrations.h"
#include "components/registry/registry.h"
#include "core/alerts/alerts.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/icons/erase_dialog.h"
#include "dialogs/properties/expression_fields.h"
#include "dialogs/properties/icon_dialog.h"
#include "engine/executors/display_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/response_areas.h"
#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_registry.h"
#include "engine/transitions/transition_settings.h"
#include "platform/system/clock.h"
#include "platform/windows/keys.h"
#include "storage/icons/icon_properties.h"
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
    kOptions = 5,
    kAbout = 6,
    kFile = 11,
    kDuration = 12,
    kSmoothness = 13
};

// The names after the first count on from 6729, so kReturnTransitionText is 6732. caption picks
// one and onLoad loads it as the window title.
enum Text { kTransitionText = 6729, kEraseTransitionText, kPageTransitionText, kReturnTransitionText };

constexpr ListData kAllCategories = 1;
constexpr ListData kInternalCategory = 2;
constexpr ListData kPluginCategory = 3;  ///< With the category's place in the high half.
constexpr int kCategoryShift = 16;
constexpr std::string_view kFileText = "Zorbs file:  %s";

// Bits of a plug-in's "assetCaps" and "transitionCaps".
constexpr int32_t kHasEditor = KOV_ASSET_CAP_HAS_EDITOR;
constexpr int32_t kEditsProperties = KOV_ASSET_CAP_EDITS_PROPERTIES;
constexpr int32_t kHasAbout = KOV_ASSET_CAP_HAS_ABOUT;

/// What the author has set for one transition, which stays while others are tried.
struct TransitionOptions {
    // Kept as text, because both fields take expressions and not only numbers.
    std::string duration;
    std::string smoothness;
    bool wholeWindow = true;
    std::optional<Bytes> settings;  ///< A plug-in's, once its Options changed them.
};

Transition plugInId(size_t index) { return transPluginId(index); }
// Empty for a built-in transition, which is how the functions below tell the two kinds apart.
std::optional<size_t> plugInIndex(Transition id) { return transPluginIdIndex(id); }

KovDictionary* registrationOf(Transition id) {
    const std::optional<size_t> index = plugInIndex(id);
    return index ? transPlugins()[*index].registration : nullptr;
}

TransitionDefaults defaultsOf(Transition id) {
    if (const std::optional<size_t> index = plugInIndex(id)) return transPluginDefaults(*index);
    return transBuiltinDefaults(id);
}

// A built-in transition, or a registration without the entry, counts as having no capabilities, so
// show turns Options and About off for it.
int32_t assetCapsOf(Transition id) {
    KovDictionary* reg = registrationOf(id);
    return reg ? kovRegInt(reg, regkey::kAssetCaps).value_or(0) : 0;
}

// Empty for a built-in transition as well. The result code is dropped because the callers look
// only at the pointer.
KovPtr<KovAsset> newInstance(Transition id) {
    KovPtr<KovAsset> asset;
    if (KovDictionary* reg = registrationOf(id)) (void)kovRegCreateInstance(reg, &IID_KovAsset, asset.out());
    return asset;
}

// A value that the transition does not use becomes empty text. The settings are left out of the
// list, so they start with nothing and the plug-in is not given any from here.
TransitionOptions defaultOptions(Transition id) {
    const TransitionDefaults defaults = defaultsOf(id);
    const auto offered = [&](TransitionCapability capability, auto text) {
        return defaults.capabilities.has(capability) ? text(defaults.params) : std::string();
    };
    return {offered(TransitionCapability::UsesDuration, transDurationText),
            offered(TransitionCapability::UsesSmoothness, transSmoothnessText), defaults.params.wholeWindow};
}

// Serves one icon and one of its slots. The icon comes as the dialog's user value and the slot as
// its caller data, both set in transitionDialogOpen.
class TransitionDialog : public IconDialog {
    bool onCreate() override {
        if (const TransitionSlot* slot = callerData<TransitionSlot>()) slot_ = *slot;
        // The tags of the two expression fields depend on the icon and the slot, so the place is
        // looked up before the items are entered and before the base class runs. Without a place
        // the creation is refused, which lets all later code read place_ without a test.
        place_ = transPlaceOf(icon(), slot_);
        if (place_)
            items().put({item::expression(kDuration, place_->duration),
                         item::expression(kSmoothness, place_->smoothness)});
        return place_ && IconDialog::onCreate();
    }

    void onLoad() override {
        IconDialog::onLoad();
        setWindowText(dialog(), strLoadText(caption()));
        addPluginCategories();
        // The steps from here build on each other: the categories must be in their list before one
        // is selected, and the transitions are listed for the selected category.
        Transition current = transIconTransition(icon(), slot_);
        ListData category = kInternalCategory;
        if (transIsPlugIn(current)) {
            const std::optional<size_t> plugin = transPluginOf(icon(), slot_);
            if (plugin) {
                // The list holds a plug-in under the id made from its index, so that id replaces
                // the one read from the icon. When no plug-in matches, the internal category stays
                // chosen.
                current = plugInId(*plugin);
                category = categoryOf(transPlugins()[*plugin].category);
            } else {
                transReportMissing(icon(), slot_);
            }
        }
        dlgListSelectData(dialog(), kCategories, category);
        // Loading keeps listCategory from calling choose, which would file the fields under shown_
        // while that is still None.
        listCategory(current, Listing::Loading);
        dlgListShowSelection(dialog(), kTransitions);
        // Taken from the list and not from current, since the list may have fallen back to another
        // entry.
        shown_ = selected();
        TransitionOptions stored = typedOptions();
        // The radio buttons are first set by show below, so this choice has to come from the icon.
        stored.wholeWindow = transIconParams(icon(), slot_).wholeWindow;
        show(stored);
        keepWithinLimits();
        // Apply needs a window to show in and an icon to show. For a page transition previewedIcon
        // is empty, so Apply stays off.
        dlgEnableItem(dialog(), kApply, simGetWindow() && previewedIcon());
    }

    bool wantsPresentation() override { return previewsItself() && !isKeyDown(VirtualKey::Alt); }

    bool onValidate(const DlgCommand& command) override {
        if (iconGone()) return false;
        // Reset passes unchecked because onChanged then overwrites the fields, whatever they hold.
        if (command.item == kReset) return true;
        // The fields are stored twice on purpose. keepWithinLimits evaluates the stored
        // expressions, so the typed ones must be stored first, and it corrects only the shown
        // text, so that must be stored after it. A duration of -2 is stored, found to be below 0,
        // shown as 0 and stored again as 0.
        if (!storeFields()) return false;
        keepWithinLimits();
        if (!storeFields()) return false;
        // What cannot be stored keeps the dialog open with the author's choice.
        return command.item != kOkItem || storeTransition();
    }

    /// Apply has the number that is Help's elsewhere.
    void onCommand(const DlgCommand& command) override {
        command.clicked(kApply) ? apply() : IconDialog::onCommand(command);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kCategories)) listCategory(shown_);
        if (command.changed(kTransitions)) choose(selected());
        if (command.clicked(kOptions)) runOptions();
        if (command.clicked(kAbout)) showAbout();
        // Reset shows the defaults for the same transition and leaves tried_ alone; the next
        // choose writes over that entry.
        if (command.clicked(kReset)) show(defaultOptions(shown_));
        if (command.doubleClicked(kTransitions)) closeWithDefaults();
    }

    void onClosing(int item) override {
        // The result is dropped because onValidate or closeWithDefaults has already stored the
        // choice and reported a failure.
        if (item == kOkItem) static_cast<void>(transDlgStore());
        IconDialog::onClosing(item);
    }

    bool isOfFile() const { return icon() == topIcon(icon().file()); }
    Transition selected() const { return Transition(dlgListSelectedData(dialog(), kTransitions)); }

    Text caption() const {
        if (place_->menu == TransitionMenu::Erase) return kEraseTransitionText;
        if (place_->menu == TransitionMenu::Page) return kPageTransitionText;
        return isOfFile() ? kReturnTransitionText : kTransitionText;
    }

    // True only for the main slot of an icon that is neither the top icon of its file nor on the
    // page menu. It decides both whether the icon is presented and how apply shows the result.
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
                dlgIsButtonChecked(dialog(), kWholeWindow), shownSettings_};
    }

    // Files what is typed under the transition being left, then shows what was filed for the new
    // one, or its defaults on a first visit. Type 2 as the duration of one transition, look at
    // another and come back, and the 2 is there again. Choosing the shown one again just files and
    // shows the same options.
    void choose(Transition id) {
        tried_[std::exchange(shown_, id)] = typedOptions();
        show(tried_.contains(id) ? tried_[id] : defaultOptions(id));
    }

    /// Each category once, whatever case its plug-ins write it in, in the order of their words.
    void addPluginCategories() {
        for (const PluginTransition& plugin : transPlugins()) {
            std::string shown = transCategoryShown(plugin.category);
            if (std::ranges::none_of(categories_,
                                     [&](const std::string& known) { return strEqualNoCase(known, shown); }))
                categories_.push_back(std::move(shown));
        }
        // The place after sorting becomes part of the list data, so the order must be final before
        // the loop below and must not change afterwards.
        std::ranges::stable_sort(categories_, [](const std::string& a, const std::string& b) {
            return strCompareNoCase(a, b) < 0;
        });
        // The shift binds before the bitwise or: the category at index 2 gets 2 * 65536 + 3 =
        // 131075, and the one at index 0 gets 3.
        for (size_t index = 0; index < categories_.size(); ++index)
            dlgListAdd(dialog(), kCategories, categories_[index],
                       kPluginCategory | ListData(index) << kCategoryShift);
    }

    // Compares in the same way as addPluginCategories, so plug-ins that differ only in the case of
    // their category get the same data. It relies on that method having run over the same
    // plug-ins, which is why a match is there to be found.
    ListData categoryOf(const std::string& category) const {
        const std::string shown = transCategoryShown(category);
        const auto at = std::ranges::find_if(
            categories_, [&](const std::string& known) { return strEqualNoCase(known, shown); });
        return kPluginCategory | ListData(at - categories_.begin()) << kCategoryShift;
    }

    enum class Listing : uint8_t { Loading, Changing };

    /// Lists the transitions of the chosen category, and selects `keep` when it is among them.
    void listCategory(Transition keep, Listing listing = Listing::Changing) {
        const ListData category = dlgListSelectedData(dialog(), kCategories);
        transitionListFill(
            dialog(), kTransitions, place_->menu, category == kAllCategories || category == kInternalCategory,
            [this, category](const PluginTransition& plugin) {
                return category == kAllCategories ||
                       (category != kInternalCategory && categoryOf(plugin.category) == category);
            });
        // When keep is not in this category, a fixed entry is selected instead. With Changing,
        // choose then moves the dialog on to it, so that shown_ again agrees with the list.
        if (!dlgListSelectData(dialog(), kTransitions, raw(keep)))
            dlgListSetCurSel(dialog(), kTransitions, 1);
        dlgListShowSelection(dialog(), kTransitions);
        if (listing == Listing::Changing && selected() != shown_) choose(selected());
    }

    /// The settings that a plug-in's instance starts with: those of its Options, else the icon's own.
    Bytes settingsOf(Transition id) {
        const auto tried = tried_.find(id);
        // The shown settings come before those in tried_, whose entry for this transition may date
        // from an earlier visit.
        if (id == shown_ && shownSettings_) return *shownSettings_;
        if (tried != tried_.end() && tried->second.settings) return *tried->second.settings;
        // The icon's own settings belong to the plug-in it holds now. Any other plug-in starts
        // with empty settings.
        if (transIsPlugIn(transIconTransition(icon(), slot_)) &&
            transPluginOf(icon(), slot_) == plugInIndex(id))
            return iconPropGet(icon(), transSlotTags(slot_).settings);
        return {};
    }

    // shownSettings_ changes only when the editor succeeds, reports a change and its settings can
    // be saved. On every other path the previous settings stay. The icon itself is not written
    // here; transDlgStore does that.
    void runOptions() {
        KovPtr<KovAsset> asset = newInstance(shown_);
        if (!asset) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryOrZorb);
            return;
        }
        // Settings that the plug-in refuses (a damaged file, or another version of it) open no options.
        if (kovLoadAssetProperties(asset.get(), settingsOf(shown_)) != KOV_OK) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::CannotDisplay);
            return;
        }
        // Starts at 0, so an editor that does not set it counts as having changed nothing.
        int32_t changed = 0;
        if (kovCallPlugin([&] { return asset->RunEditor(asset.get(), &changed); }) != KOV_OK || !changed)
            return;
        // Options that the plug-in cannot hand back are not taken as kept.
        Result<Bytes, KovResult> settings = kovSaveAssetProperties(asset.get());
        if (!settings) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
            return;
        }
        shownSettings_ = std::move(*settings);
    }

    void showAbout() {
        KovPtr<KovAsset> asset = newInstance(shown_);
        if (!asset) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryOrZorb);
            return;
        }
        kovCallPlugin([&] { return asset->ShowAbout(asset.get()); });
    }

    // Looks up the file, capabilities and defaults by shown_, so shown_ must be set before the
    // call.
    void show(const TransitionOptions& options) {
        shownSettings_ = options.settings;
        const std::optional<size_t> plugin = plugInIndex(shown_);
        dlgSetItemText(dialog(), kFile,
                       fmtPrintf(kFileText, plugin ? transPlugins()[*plugin].file : transBuiltInCategory()));
        const int32_t caps = assetCapsOf(shown_);
        dlgEnableItem(dialog(), kOptions, (caps & kHasEditor) && !(caps & kEditsProperties));
        dlgEnableItem(dialog(), kAbout, caps & kHasAbout);
        const Flags<TransitionCapability> offers = defaultsOf(shown_).capabilities;
        dlgSetItemText(dialog(), kDuration, options.duration);
        dlgSetItemText(dialog(), kSmoothness, options.smoothness);
        // Where the place has no whole-window setting, Whole Window is checked and both buttons
        // are disabled, whatever the options say.
        dlgCheckRadio(dialog(), kWholeWindow, kChangedArea,
                      options.wholeWindow || !place_->wholeWindow ? kWholeWindow : kChangedArea);
        dlgEnableItem(dialog(), kDuration, offers.has(TransitionCapability::UsesDuration));
        dlgEnableItem(dialog(), kSmoothness, offers.has(TransitionCapability::UsesSmoothness));
        dlgEnableItem(dialog(), kWholeWindow,
                      place_->wholeWindow && offers.has(TransitionCapability::OffersWholeWindow));
        dlgEnableItem(dialog(), kChangedArea,
                      place_->wholeWindow && offers.has(TransitionCapability::OffersChangedArea));
    }

    // Stops at the first refusal: when the duration is refused, the smoothness is not tried.
    bool storeFields() { return items().store(kDuration) && items().store(kSmoothness); }

    /// A field whose stored expression gives too little or too much shows the limit in its place.
    void keepWithinLimits() {
        // Judges the stored value and not the typed text, so it is right only after storeFields or
        // a fresh load. Both 0 and the limit are allowed, and a field within them keeps its
        // expression.
        const auto keepWithin = [this](int item, int limit) {
            const double value = exEvalIconReal(icon(), items().find(item)->tag, 0);
            if (value < 0 || value > limit) dlgSetItemInt(dialog(), item, value < 0 ? 0 : limit);
        };
        keepWithin(kDuration, int(kMaxTransitionDurationMs / kMillisecondsPerSecond));
        keepWithin(kSmoothness, kMaxTransitionChunk);
    }

    /// What the transition does not use stays as it was.
    void closeWithDefaults() {
        // show enables a field only if the transition uses it, so the enabled state serves as the
        // test here.
        for (const int item : {kDuration, kSmoothness})
            if (dlgIsItemEnabled(dialog(), item)) dlgSetItemText(dialog(), item, "");
        // If either step fails, the dialog stays open.
        if (storeFields() && storeTransition()) dlgCloseModeless(dialog(), kOkItem);
    }

    /// Tells the author when the transition does not fit beside what the icon holds already.
    bool storeTransition() {
        if (transDlgStore()) return true;
        alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
        return false;
    }

    bool transDlgStore() {
        const TransitionTags tags = transSlotTags(slot_);
        if (const std::optional<size_t> plugin = plugInIndex(shown_)) {
            // A plug-in that cannot be stored ends the method before the whole-window setting is
            // written.
            if (failed(transStorePlugin(icon(), slot_, *plugin, shownSettings_))) return false;
        } else {
            // A built-in transition is stored as a number alone, so what a plug-in left in the
            // icon is deleted first. An absent property is no failure here, so the results are
            // dropped.
            for (const PropertyTag tag : {tags.displayName, tags.registryName, tags.settings})
                static_cast<void>(iconPropDelete(icon(), tag));
            iconSetSetting(icon(), place_->id, uint16_t(shown_));
        }
        if (place_->wholeWindow)
            iconSetSetting(icon(), *place_->wholeWindow, dlgIsButtonChecked(dialog(), kWholeWindow));
        return true;
    }

    // Stores the choice before showing it, so Apply changes the icon and not just the screen. An
    // Erase icon has a preview of its own and takes no part in the steps below.
    void apply() {
        if (!storeTransition()) return;
        if (iconType(icon()) == IconType::Erase) return dlgErasePreview(icon());
        const IconId display = previewedIcon();
        exClearTransition();
        // When another icon stands in for this one, it is put on display first and the transition
        // is set by hand, since it belongs to a different icon from the one displayed.
        if (!previewsItself()) {
            exDisplayObjectShow(display);
            exSetTransition(shown_, icon(), slot_);
        }
        // The erased state is brought to the screen before the icon is displayed again; otherwise
        // there would be no change for the transition to show.
        exObjectErase(display);
        exUpdateScreen();
        exDisplayIcon(display, DisplayOption::KeepSequence);
        exUpdateScreen();
    }

    TransitionSlot slot_ = TransitionSlot::Main;
    // Empty only until onCreate, which refuses the dialog if it stays so.
    std::optional<TransitionPlace> place_;
    // Lags behind the list's selection until choose has filed the old options.
    Transition shown_ = Transition::None;
    std::map<Transition, TransitionOptions> tried_;
    // Indexed by the high half of the category list's data.
    std::vector<std::string> categories_;
    // Empty when Options has changed nothing for the shown transition.
    std::optional<Bytes> shownSettings_;
};

}  // namespace

void transitionDialogRegister() { dlgSetHandler<TransitionDialog>(DialogId::Transition); }

// The slot travels as caller data, which onCreate reads back under the same type.
void transitionDialogOpen(IconId icon, TransitionSlot slot) {
    dlgOpenModeless(DialogId::Transition, {.userValue = icon.bits(), .callerData = slot});
}

}  // namespace loom
