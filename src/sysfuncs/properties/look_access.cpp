/*
 * Gives the property table its access to transitions, drawing modes and text smoothing. Transition
 * options depend on what the icon's current transition offers, so the transition has to be stored
 * before its duration or smoothness can be set to a default. A display has its mode and smoothing
 * inside its picture record, so changing them means copying the picture, editing the copy and
 * putting it in place of the old record. Movie and Sprite icons keep the mode as a plain setting
 * instead, and a linked Movie icon passes the change on to the icon it shows.
 */
#include "engine/controls/entry_fields.h"
#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_registry.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_copy.h"
#include "graphics/picture/pig_hit_test.h"
#include "graphics/picture/pig_records.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "sysfuncs/properties/property_access.h"
#include "text/display/text_display_object.h"
#include "text/packing/packed_text.h"

namespace loom::prop {
namespace {

// ---- Transitions

TransitionDefaults defaultsOf(IconId icon, TransitionSlot slot) {
    const Transition id = transIconTransition(icon, slot);
    if (transIsPlugIn(id)) {
        const std::optional<size_t> index = transPluginOf(icon, slot);
        // A plug-in that cannot be found gets empty defaults, because there is no index to look it
        // up with.
        return index ? transPluginDefaults(*index) : TransitionDefaults{};
    }
    return transBuiltinDefaults(id);
}

/// An expression that only some transitions use.
IconPropAccess transitionOption(TransitionSlot slot, TransitionCapability needed,
                                PropertyTag TransitionPlace::*tag,
                                std::string (*defaultText)(const TransitionParams&)) {
    // The lambdas capture by copy because the returned access outlives this call. What is offered
    // is worked out anew at each read or write, since the icon's transition may have changed in
    // between.
    const auto offered = [=](IconId icon) { return defaultsOf(icon, slot).capabilities.has(needed); };
    // Needs the icon to have a place for this slot; both accessors ask offered first.
    const auto tagOf = [=](IconId icon) { return transPlaceOf(icon, slot).value().*tag; };
    return {[=](IconId icon) { return offered(icon) ? expression(tagOf(icon)).get(icon) : std::nullopt; },
            [=](IconId icon, const IconPropValue& given) {
                if (!offered(icon)) return false;
                // The default is stored as ordinary expression text, taken from the transition the
                // icon has at this moment. It does not follow a later change of transition by
                // itself.
                return iconExprStore(icon, tagOf(icon),
                                     given.useDefault ? defaultText(defaultsOf(icon, slot).params)
                                                      : std::string(given.value.text()));
            }};
}

bool setAffectedArea(IconId icon, TransitionSlot slot, const IconPropValue& given) {
    const TransitionDefaults defaults = defaultsOf(icon, slot);
    const std::optional<TransitionPlace> place = transPlaceOf(icon, slot);
    // The setting is a choice between two areas, so it is refused unless the transition offers
    // both of them.
    if (!place || !place->wholeWindow ||
        !defaults.capabilities.has(TransitionCapability::OffersWholeWindow) ||
        !defaults.capabilities.has(TransitionCapability::OffersChangedArea))
        return false;
    // The property counts the other way round from the stored flag: 0 stores true for the whole
    // window, 1 stores false for the changed area. The default comes straight from the
    // transition's parameters and is not inverted.
    iconSetSetting(icon, *place->wholeWindow,
                   given.useDefault ? defaults.params.wholeWindow : given.value.integer() == 0);
    return true;
}

// ---- Displays

/// These two are in the order of the codes of the Mode property.
constexpr std::array kDrawModes = {DrawMode::Opaque,  DrawMode::Matted, DrawMode::Transparent,
                                   DrawMode::Inverse, DrawMode::Erase,  DrawMode::Alpha};
// Shorter than the list above, so codes 4 and 5 suit a display or a Sprite icon but are refused
// for a Movie icon.
constexpr std::array kMovieModes = {MovieMode::Opaque, MovieMode::Matted, MovieMode::Transparent,
                                    MovieMode::Inverse};

// A member without a value leaves that aspect of the picture as it is.
struct Restyling {
    std::optional<DrawMode> mode;
    std::optional<bool> smooth;
};

// Copies a picture within one file and puts the new mode into each style it is asked for.
// Smoothing is not handled here but in restyleTexts, since it belongs to the texts.
class RestylingCopier : public PigCopier {
public:
    RestylingCopier(FileIndex file, std::optional<DrawMode> mode) : PigCopier(file, file), mode_(mode) {}

private:
    GraphicStyle copiedStyle() const override {
        GraphicStyle copied = style();
        copied.mode = mode_.value_or(copied.mode);
        return copied;
    }

    std::optional<DrawMode> mode_;
};

/// A linked icon shows its library icon's frames in that icon's mode, so a link changes both.
void setMovieMode(IconId icon, MovieMode mode) {
    // The icon's own mode is written first, so it is kept even when the link leads nowhere.
    iconSetInfo(icon, sel::kMovieMode, mode);
    const IconId shown = libResolveIcon(icon);
    if (!shown || shown == icon) return;
    iconSetInfo(shown, sel::kMovieMode, mode);
    // iconPropWrite follows up on the icon it was given, so the other icon changed here has to be
    // announced separately.
    iconChanged(shown);
}

// Unpacks, changes and repacks each text that pigChangeTexts hands over, editing the picture in
// place. The caller must pass a copy it can throw away, because a failure may leave some texts
// already changed.
bool restyleTexts(Bytes& picture, FileIndex file, Restyling change) {
    bool allRead = true;
    const PigError error = pigChangeTexts(picture, [&](Bytes& packed) {
        const OwnedText text = textObjUnpack(packed, file);
        // Records the failure and returns false in one step, so an unreadable text fails the whole
        // restyling whatever error pigChangeTexts reports.
        if (!text) return allRead = false;
        text->mode = change.mode.value_or(text->mode);
        text->smooth = change.smooth.value_or(text->smooth);
        packed = textObjPack(*text);
        return true;
    });
    return allRead && error == PigError::None;
}

// Replaces the icon's picture with a restyled copy. An icon without content, or with an empty
// record, counts as success because there is nothing to restyle.
bool displayRestyle(IconId icon, Restyling change) {
    const RecordId record = iconContentRecord(icon);
    if (!record) return true;
    const Result<Bytes> former = rmCopyRecord(record);
    if (!former) return false;
    if (former->empty()) return true;

    PigResult<Bytes> picture = RestylingCopier(record.file(), change.mode).copy(*former);
    if (!picture) return false;
    // The texts are changed before the record is written, so a text that cannot be read leaves the
    // stored picture untouched.
    const bool stored = restyleTexts(*picture, record.file(), change) &&
                        !failed(rmPutRecord(record, RecordType::Picture, *picture));
    // The copy has bitmap records of its own, and the same sprites; the bitmaps of the one given up go.
    static_cast<void>(pigFreeReferences(stored ? *former : *picture, record.file()));
    if (!stored) return false;
    // The record keeps its id while its content changes, so an image cached under that id would
    // still show the old look.
    cacheRemoveKey(record);
    // A new mode can make an opaque picture see-through or the reverse, so this is worked out
    // again from the stored copy.
    iconSetInfo(icon, sel::kContentFillsBounds, pigIsOpaque(*picture));
    return true;
}

}  // namespace

IconPropAccess transition(TransitionSlot slot) {
    // A plug-in's passes as its code, or as 255 when it is not installed.
    return {[=](IconId icon) {
                const Transition id = transIconTransition(icon, slot);
                if (!transIsPlugIn(id)) return Value(raw(id));
                const std::optional<size_t> index = transPluginOf(icon, slot);
                return Value(raw(index ? transPluginId(*index) : Transition::PlugIn));
            },
            [=](IconId icon, const IconPropValue& given) {
                // Has to be read before the new transition is stored, which would overwrite the
                // answer.
                const bool hadNone = transIconTransition(icon, slot) == Transition::None;
                const Transition id = Transition(given.value.integer());
                // An id that belongs to an installed plug-in is stored through the plug-in's own
                // records; any other id is written as a plain number.
                if (const std::optional<size_t> index = transPluginIdIndex(id)) {
                    if (failed(transStorePlugin(icon, slot, *index))) return false;
                } else {
                    const TransitionTags plugIn = transSlotTags(slot);
                    // These describe the plug-in that a built-in transition now replaces. The
                    // results are dropped, so a deletion that fails does not stop the change.
                    for (const PropertyTag tag : {plugIn.displayName, plugIn.registryName, plugIn.settings})
                        static_cast<void>(iconPropDelete(icon, tag));
                    iconSetSetting(icon, transPlaceOf(icon, slot).value().id, uint16_t(raw(id)));
                }
                // Going from no transition to one fills in duration and smoothness; going from one
                // transition to another keeps the expressions already there. This must follow the
                // storing above, as the defaults are those of the new transition. A transition
                // that lacks either option refuses it, which is ignored here.
                if (hadNone && iconType(icon) != IconType::Erase) {
                    transitionDuration(slot).set(icon, {.useDefault = true});
                    transitionSmoothness(slot).set(icon, {.useDefault = true});
                }
                return true;
            }};
}

IconPropAccess transitionDuration(TransitionSlot slot) {
    return transitionOption(slot, TransitionCapability::UsesDuration, &TransitionPlace::duration,
                            transDurationText);
}

IconPropAccess transitionSmoothness(TransitionSlot slot) {
    return transitionOption(slot, TransitionCapability::UsesSmoothness, &TransitionPlace::smoothness,
                            transSmoothnessText);
}

IconPropAccess affectedArea() {
    using enum TransitionSlot;
    // An Interaction icon has two slots with this setting. Reading reports the erasing one, while
    // writing tries both and succeeds if either accepts.
    return {[](IconId icon) -> std::optional<Value> {
                const std::optional<TransitionPlace> place =
                    transPlaceOf(icon, iconType(icon) == IconType::Interaction ? InteractionErase : Main);
                return place && place->wholeWindow ? invertedFlag(*place->wholeWindow).get(icon)
                                                   : std::nullopt;
            },
            [](IconId icon, const IconPropValue& given) {
                const bool ofErasing =
                    iconType(icon) == IconType::Interaction && setAffectedArea(icon, InteractionErase, given);
                // The main slot stands on the left of the "or" so that it is set even when the
                // erasing one has already succeeded.
                return setAffectedArea(icon, Main, given) || ofErasing;
            }};
}

IconPropAccess drawMode() {
    return {{}, [](IconId icon, const IconPropValue& given) {
                // The cast turns a negative code into a huge one, so a single comparison refuses
                // both ends: -1 fails just as 6 does.
                const auto code = size_t(given.value.integer());
                if (code >= (iconType(icon) == IconType::Movie ? kMovieModes.size() : kDrawModes.size()))
                    return false;
                switch (iconType(icon)) {
                case IconType::Movie: setMovieMode(icon, kMovieModes[code]); return true;
                case IconType::Sprite:
                    iconSetSetting(icon, sel::kSpriteDrawMode, raw(kDrawModes[code]));
                    return true;
                // The remaining types have the mode in their picture, which has to be rewritten.
                default: return displayRestyle(icon, {.mode = kDrawModes[code]});
                }
            }};
}

IconPropAccess movieMode() {
    return {[](IconId icon) {
                // An icon that resolves to nothing falls back to its own setting.
                const IconId shown = libResolveIcon(icon);
                return Value(int32_t(raw(iconGetInfo(shown ? shown : icon, sel::kMovieMode))));
            },
            [](IconId icon, const IconPropValue& given) {
                const int code = given.value.integer();
                // The codes here are the raw numbers of MovieMode, unlike those of drawMode, which
                // are positions in kMovieModes.
                if (code < 0 || code > raw(MovieMode::Opaque)) return false;
                setMovieMode(icon, MovieMode(code));
                return true;
            }};
}

IconPropAccess entryTextMode() {
    return {
        {}, [](IconId icon, const IconPropValue& given) {
            const FileIndex file = textFileOfIcon(icon);
            OwnedText text = textObjUnpack(iconPropView(icon, PropertyTag::EntryFieldText), file);
            if (!text)
                text = textObjCreate({0, 0, exEntryFieldRect(icon).width(), kEndlessFrameBottom}, {}, file);
            text->mode = DrawMode(given.value.integer());
            return !failed(iconPropSet(icon, PropertyTag::EntryFieldText, textObjPack(*text)));
        }};
}

IconPropAccess antiAlias() {
    return {{}, [](IconId icon, const IconPropValue& given) {
                // Exactly 1 turns smoothing on and any other number turns it off. The mode is left
                // out and so stays as it is.
                return displayRestyle(icon, {.smooth = given.value.integer() == 1});
            }};
}

}  // namespace loom::prop
