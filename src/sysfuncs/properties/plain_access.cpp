/*
 * Supplies the general accessors that the property table is built from, along with those for
 * single properties of no particular family. The simple ones wrap one setting, flag, expression or
 * text, and others take such an accessor apart to reuse its getter or add a condition to its
 * setter. Setters return false to refuse a value, which iconPropWrite passes on, and getters
 * return nothing where the icon has no such property. The accessors keep no state beyond what they
 * capture.
 */
#include "core/text/strings.h"
#include "engine/executors/media_sync.h"
#include "lang/values/lists.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/navigate_title.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "sysfuncs/properties/property_access.h"
#include "toolkit/settings/date_text.h"

namespace loom::prop {
namespace {

using Read = std::optional<Value>;

// Measured on the joined text, so adding to a calculation that is nearly full is refused and the
// old one stays.
constexpr size_t kLongestCalculation = 32766;

}  // namespace

IconPropAccess setting(IconSelector selector) {
    return {[=](IconId icon) { return Value(int32_t(iconGetSetting(icon, selector))); },
            [=](IconId icon, const IconPropValue& given) {
                const int number = given.value.integer();
                // A bit field shares its byte with others. Reading a byte of all ones through the
                // selector gives the largest number the field can hold, and anything above that is
                // refused.
                const bool isBitField =
                    selector.kind() == SelectorKind::AttachBits || selector.kind() == SelectorKind::TypeBits;
                if (number < 0 || (isBitField && number > selector.readFrom(UINT8_MAX))) return false;
                iconSetSetting(icon, selector, uint16_t(number));
                return true;
            }};
}

IconPropAccess flag(IconSelector selector) {
    // Any stored number other than 0 reads as 1.
    return {[=](IconId icon) { return Value(int32_t(iconGetSetting(icon, selector) != 0)); },
            [=](IconId icon, const IconPropValue& given) {
                // Negative numbers clear the flag just as 0 does.
                iconSetSetting(icon, selector, given.value.integer() > 0);
                return true;
            }};
}

// For settings whose stored sense is the opposite of the property's: writing 1 stores false, which
// then reads back as 1.
IconPropAccess invertedFlag(IconSelector selector) {
    return {[=](IconId icon) { return Value(int32_t(iconGetSetting(icon, selector) == 0)); },
            [=](IconId icon, const IconPropValue& given) {
                iconSetSetting(icon, selector, given.value.integer() <= 0);
                return true;
            }};
}

IconPropAccess expression(PropertyTag tag) {
    return {[=](IconId icon) {
                // An icon without the expression reads as nothing, which differs from an
                // expression that is empty.
                return iconPropHas(icon, tag) ? Read(iconExpressionText(icon, tag)) : std::nullopt;
            },
            [=](IconId icon, const IconPropValue& given) {
                return iconExprStore(icon, tag, given.value.text());
            }};
}

IconPropAccess text(PropertyTag tag) {
    return textsOnly({[=](IconId icon) { return Value(iconPropGetString(icon, tag)); },
                      [=](IconId icon, const IconPropValue& given) {
                          return !failed(iconPropSetString(icon, tag, given.value.text()));
                      }});
}

IconPropAccess ignored() {
    // A write through this still counts as a success, so iconPropWrite marks the file modified and
    // refreshes the map.
    return {[](IconId) { return Value(0); }, [](IconId, const IconPropValue&) { return true; }};
}

// The missing half is an empty function, which iconPropRead and iconPropWrite test for before
// calling.
IconPropAccess readOnly(IconPropAccess access) { return {std::move(access.get), {}}; }
IconPropAccess writeOnly(IconPropAccess access) { return {{}, std::move(access.set)}; }

IconPropAccess textsOnly(IconPropAccess access) {
    return {access.get, [set = access.set](IconId icon, const IconPropValue& given) {
                // The kind is checked first, so the wrapped setter is not reached with a number or
                // a list.
                return given.value.isText() && set(icon, given);
            }};
}

// Joins the given text with the stored calculation before storing it. With "a := 1" stored and "b
// := 2" given, Append makes "a := 1", a return, then "b := 2"; Prepend puts them the other way
// round, and Replace drops the old text.
IconPropAccess calculation() {
    return {expression(PropertyTag::Calculation).get, [](IconId icon, const IconPropValue& given) {
                std::string first(given.value.text());
                std::string second = given.joining == CalcJoining::Replace
                                         ? ""
                                         : iconExpressionText(icon, PropertyTag::Calculation);
                // The pair starts out in the order for Prepend, so Append swaps it.
                if (given.joining == CalcJoining::Append) std::swap(first, second);
                // The return goes in between two texts, so an empty side does not leave a blank
                // line.
                const std::string joined = first + (first.empty() || second.empty() ? "" : "\r") + second;
                return joined.size() <= kLongestCalculation &&
                       iconExprStore(icon, PropertyTag::Calculation, joined);
            }};
}

IconPropAccess modificationTime() {
    return {[](IconId icon) {
                const Seconds time = iconModifiedTime(icon);
                // A time of zero reads as an empty text rather than as a date.
                return Value(time ? formatShortDate(time) + ' ' + formatTime(time, false) : "");
            },
            [](IconId icon, const IconPropValue&) {
                // The given value is ignored: any write stamps the icon anew.
                iconStampModified(icon);
                return true;
            }};
}

IconPropAccess description() {
    return {
        [](IconId icon) {
            // Line feeds are removed and the length is limited for scripts alone. The setter
            // stores the text as given, so a long description can read back shorter than it was
            // written.
            return Value(strCopyN(strRemoveChar(iconPropGetString(icon, PropertyTag::ModelDescription), '\n'),
                                  kMaxScriptText));
        },
        text(PropertyTag::ModelDescription).set};
}

IconPropAccess size() {
    return {[](IconId icon) { return Value(int32_t(iconSizeEstimate(icon))); }, {}};
}

IconPropAccess keywords() {
    return {[](IconId icon) {
                std::string lines;
                // One keyword to a line, parted by returns, which is the form the setter splits
                // again.
                for (const std::string& keyword : iconGetKeywords(icon))
                    lines += (lines.empty() ? "" : "\r") + keyword;
                return Value(lines);
            },
            [](IconId icon, const IconPropValue& given) {
                // An empty value removes the whole keyword record instead of storing a list.
                if (given.value.isEmpty()) return !failed(iconAuxDelete(icon, IconAux::Keywords));
                const std::vector<std::string_view> lines = strSplit(given.value.text(), '\r');
                return !failed(iconSetKeywords(icon, {lines.begin(), lines.end()}));
            }};
}

IconPropAccess countdown() {
    return {[](IconId icon) {
                // The countdown belongs to a time limit, so without one the property reads as
                // nothing.
                return iconPropHas(icon, PropertyTag::WaitTimeLimit) ? flag(sel::kShowCountdown).get(icon)
                                                                     : std::nullopt;
            },
            [](IconId icon, const IconPropValue& given) {
                iconSetInfo(icon, sel::kShowCountdown,
                            given.value.integer() > 0 && iconPropHas(icon, PropertyTag::WaitTimeLimit));
                return true;
            }};
}

IconPropAccess pauseButton() {
    const IconPropAccess plain = flag(sel::kPauseShowButton);
    return {plain.get, [=](IconId icon, const IconPropValue& given) {
                // Refused unless the icon pauses, since the button has no meaning otherwise.
                return iconGetInfo(icon, sel::kPause) && plain.set(icon, given);
            }};
}

IconPropAccess interactionEraseWhen() {
    const IconPropAccess plain = setting(sel::kEraseWhen);
    return {plain.get, [=](IconId icon, const IconPropValue& given) {
                // This one timing is refused for an interaction; the rest go through the range
                // check in setting.
                return EraseWhen(given.value.integer()) != EraseWhen::BeforeNextEntry &&
                       plain.set(icon, given);
            }};
}

IconPropAccess eraseList() {
    return {[](IconId icon) -> Read {
                // No erase list reads as nothing, while a list whose icons are all gone reads as
                // an empty list.
                if (!iconPropHas(icon, PropertyTag::EraseList)) return std::nullopt;
                std::vector<Value> entries;
                for (const IconObjectRef erased : iconPropGetObjects(icon, PropertyTag::EraseList)) {
                    // The list may still name icons that no longer exist, and these are left out.
                    if (!iconIsValid(erased.icon)) continue;
                    entries.push_back(valueNewPropertyList({{symIntern("IconTitle"), titleGet(erased.icon)},
                                                            {symIntern("IconID"), Value(erased.icon)}}));
                }
                return valueNewList(entries);
            },
            {}};
}

IconPropAccess syncPosition() {
    return {[](IconId icon) {
                const std::string condition = iconExpressionText(icon, PropertyTag::SyncPosition);
                // The position is stored as an expression behind a fixed prefix, which the setter
                // puts on. A condition in which no position is found reads as nothing.
                const std::string_view position = exSyncPositionOf(condition);
                return position.empty() ? std::nullopt : Read(std::string(position));
            },
            [](IconId icon, const IconPropValue& given) {
                const std::string position(given.value.text());
                return iconExprStore(icon, PropertyTag::SyncPosition,
                                     position.empty() ? "" : std::string(kSyncPositionPrefix) + position);
            }};
}

IconPropAccess navigationKind() {
    return {setting(sel::kNavKind).get, [](IconId icon, const IconPropValue& given) {
                const auto kind = NavKind(given.value.integer());
                iconSetInfo(icon, sel::kNavKind, kind);
                // The old target belonged to the former kind, so it is cleared on each write, even
                // when the kind stays the same. A script has to set the kind first and the target
                // afterwards.
                navSetTarget(icon, {});
                // Each expression survives under its own kind alone: Calculated keeps the icon
                // expression and loses the search text, Search does the reverse, and any other
                // kind loses both.
                if (kind != NavKind::Calculated) iconDeleteExpression(icon, PropertyTag::NavIconExpression);
                if (kind != NavKind::Search) iconDeleteExpression(icon, PropertyTag::NavSearchText);
                return true;
            }};
}

IconPropAccess navigationTarget() {
    // The target's number is combined with the icon's own file, which agrees with the setter's
    // rule that both lie in the same file.
    return {[](IconId icon) { return Value(int32_t(icon.withNumber(navTarget(icon).number()).bits())); },
            [](IconId icon, const IconPropValue& given) {
                const IconId target(uint32_t(given.value.integer()));
                if (!iconIsValid(target) || target.file() != icon.file()) return false;
                navSetTarget(icon, target);
                return true;
            }};
}

}  // namespace loom::prop
