/*
 * Chooses the Glyph for an icon, an icon type, a branch or a model. Most choices are table lookups
 * by an enum's number, through glyphFrom, which answers out-of-range numbers with the table's
 * first entry. Decision, Calculation and Navigate icons also read the icon's stored settings. The
 * tables and the Navigate arithmetic depend on the numeric order of the enums, so reordering an
 * enum changes pictures without an error.
 */
#include "graphics/glyphs/icon_glyphs.h"

#include <algorithm>
#include <span>

#include "platform/base/enums.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/navigate_title.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

/// By `IconType`.
constexpr Glyph kTypePictures[] = {
    Glyph::FlowStart,   Glyph::Display,
    Glyph::Motion,      Glyph::Erase,
    Glyph::Interaction, Glyph::DecisionSequential,
    Glyph::Map,         Glyph::Wait,
    Glyph::Calc,        Glyph::Movie,
    Glyph::Sound,       Glyph::Video,
    Glyph::Framework,   Glyph::NavigatePage,
    Glyph::Sprite,      Glyph::KnowledgeObject,
};

/// By `DecisionBranching`.
constexpr Glyph kDecisionPictures[] = {Glyph::DecisionSequential, Glyph::DecisionUnused,
                                       Glyph::DecisionRandom, Glyph::DecisionCalculated};

/// By `AttachKind`.
constexpr Glyph kResponseSymbols[] = {
    Glyph::FlowStart,           Glyph::FlowStart,    Glyph::ResponseText,  Glyph::ResponseHotSpot,
    Glyph::ResponseTarget,      Glyph::ResponseMenu, Glyph::ResponseKey,   Glyph::ResponseButton,
    Glyph::ResponseConditional, Glyph::ResponseTime, Glyph::ResponseTries, Glyph::ResponseHotObject,
    Glyph::ResponseEvent,
};

/// A damaged file may hold any number.
template <typename Index>
Glyph glyphFrom(std::span<const Glyph> table, Index index) {
    // The fallback is FlowStart for types and responses, but DecisionSequential for branchings.
    return raw(index) < table.size() ? table[raw(index)] : table.front();
}

Glyph navigatePicture(IconId icon) {
    // Larger numbers count as Calculated, which keeps the sum at the end of this function within
    // the Navigate pictures.
    const NavKind kind = std::min(iconGetInfo(icon, sel::kNavKind), NavKind::Calculated);
    // Tested before the call setting, so a calling icon without a target shows as unlinked too.
    if (kind == NavKind::Specific && !navTarget(icon)) return Glyph::NavigateUnlinked;
    if (iconGetInfo(icon, sel::kNavCall)) {
        if (kind == NavKind::Specific) return Glyph::NavigateCallPage;
        if (kind == NavKind::Search) return Glyph::NavigateCallSearch;
        if (kind == NavKind::Calculated) return Glyph::NavigateCallCalculated;
    }
    // Counts on from NavigatePage (59): kind 3 gives 62, NavigateFirst. Calling icons of kinds
    // without a call picture of their own also end here.
    return Glyph(raw(Glyph::NavigatePage) + raw(kind));
}

/// Whether icons of the type may show the picture: Decision, Calculation and Navigate icons show a picture
/// for each of their kinds.
bool showsPicture(IconType type, Glyph picture) {
    const auto oneOf = [&](std::initializer_list<Glyph> pictures) {
        return std::ranges::find(pictures, picture) != pictures.end();
    };
    switch (type) {
    case IconType::Decision:
        return std::ranges::find(kDecisionPictures, picture) != std::end(kDecisionPictures);
    case IconType::Calc: return oneOf({Glyph::Calc, Glyph::Script});
    case IconType::Navigate:
        // The range covers 59 to 68. The pictures from 70 on are named singly, as 69 is no glyph.
        return (raw(picture) >= raw(Glyph::NavigatePage) && raw(picture) <= raw(Glyph::NavigateCalculated)) ||
               oneOf({Glyph::NavigateUnlinked, Glyph::NavigateCallPage, Glyph::NavigateCallSearch,
                      Glyph::NavigateCallCalculated});
    default: return picture == mapIconTypePicture(type);
    }
}

}  // namespace

Glyph mapIconTypePicture(IconType type) { return glyphFrom(kTypePictures, type); }

Glyph mapIconPicture(IconId icon) {
    switch (const IconType type = iconType(icon)) {
    case IconType::Decision: return glyphFrom(kDecisionPictures, iconGetInfo(icon, sel::kDecisionBranching));
    case IconType::Calc: return iconGetInfo(icon, sel::kCalcIsFunction) ? Glyph::Script : Glyph::Calc;
    case IconType::Navigate: return navigatePicture(icon);
    default: return mapIconTypePicture(type);
    }
}

Glyph mapResponseSymbol(AttachKind type) { return glyphFrom(kResponseSymbols, type); }

Glyph mapModelPicture(IconType type, int32_t picture) {
    // The range is checked before the cast because Glyph holds 8 bits: 258 would otherwise wrap to
    // 2 and pass for Display.
    const bool fits = picture >= 0 && picture <= UINT8_MAX && showsPicture(type, Glyph(picture));
    return fits ? Glyph(picture) : mapIconTypePicture(type);
}

}  // namespace loom
