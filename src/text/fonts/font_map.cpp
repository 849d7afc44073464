/*
 * Looks up which face and size stand in for those of the other platform, in one live map with a
 * flag that marks it as settled. A lookup tries the substitutes of the face itself, then the
 * general ones under the empty name, then the face's first substitute even if it is not installed.
 * Lookups write to the map, since they remember what is installed and what they fell back on. An
 * edit works on the live map and keeps a snapshot for cancelling.
 */
#include "text/fonts/font_map.h"

#include "text/fonts/character_map.h"
#include "text/fonts/font_choices.h"

namespace loom {
namespace {

// The flag is copied along with the map, so cancelling an edit brings back whether it was settled
// too.
struct Mappings {
    FontMap map;
    bool settled = false;
};

struct Snapshot {
    Mappings fonts;
    PlatformCharMap characters;
};

struct FontMapState {
    Mappings live;
    std::optional<Snapshot> beforeEdit;
};

FontMapState state;

std::span<FontSubstitute> substitutesOf(TextPlatform source, std::string_view face) {
    FontMapTable& table = fontMap().from(source);
    // Uses find, since indexing would add an empty entry for each face that is merely looked up.
    const auto found = table.find(face);
    return found != table.end() ? std::span(found->second) : std::span<FontSubstitute>();
}

/// Nothing tells what is installed on the other platform.
FontSubstitute* firstUsable(TextPlatform source, std::string_view face) {
    for (FontSubstitute& substitute : substitutesOf(source, face)) {
        // The answer is kept in the substitute, so each one is checked once. For texts from our
        // own platform it is false, and only a chosen substitute is usable there.
        if (!substitute.installed)
            substitute.installed = source == TextPlatform::Other && fontIsInstalled(substitute.face);
        if (*substitute.installed || substitute.chosen) return &substitute;
    }
    return nullptr;
}

std::optional<int> mappedSize(const FontSubstitute* substitute, int size) {
    if (!substitute || !substitute->sizes.contains(size)) return std::nullopt;
    // With sizes {12: 10}, size 12 gives 10 and size 14 gives nothing, for which fontmap_apply
    // keeps 14.
    return substitute->sizes.at(size);
}

}  // namespace

FontMap& fontMap() { return state.live.map; }

MappedFont fontmap_apply(TextPlatform source, std::string_view face, int size) {
    const auto mapTo = [size](const FontSubstitute& substitute, FontMapOutcome outcome) {
        return MappedFont{substitute.face, mappedSize(&substitute, size).value_or(size), substitute.mapsSizes,
                          outcome};
    };
    // A face without a name has no substitutes of its own: those under the empty name serve any face.
    const bool isNamed = face != kAnyFace;
    if (const FontSubstitute* own = isNamed ? firstUsable(source, face) : nullptr) {
        return mapTo(*own, *own->installed ? FontMapOutcome::Installed : FontMapOutcome::Mapped);
    }
    if (const FontSubstitute* general = firstUsable(source, kAnyFace))
        return mapTo(*general, FontMapOutcome::ByDefault);

    const std::span<FontSubstitute> missing =
        isNamed ? substitutesOf(source, face) : std::span<FontSubstitute>();
    if (missing.empty()) return {std::string(face), size};
    // From now on firstUsable finds this substitute, so the face keeps it even if a general
    // substitute is added later.
    missing.front().chosen = true;
    return mapTo(missing.front(), FontMapOutcome::Mapped);
}

std::optional<int> fontmapMapSize(TextPlatform source, std::string_view face, std::string_view target,
                                  int size) {
    const FontSubstitute* pair = fontmapPair(source, face, target);
    // The general pair is asked only when the face has no pair with this target. A pair that lacks
    // the size gives nothing.
    return mappedSize(pair ? pair : fontmapPair(source, kAnyFace, target), size);
}

FontSubstitute* fontmapPair(TextPlatform source, std::string_view face, std::string_view target) {
    for (FontSubstitute& substitute : substitutesOf(source, face)) {
        if (substitute.face == target) return &substitute;
    }
    return nullptr;
}

FontSubstitute& fontmapAdd(TextPlatform source, std::string_view face, std::string_view target,
                           bool mapsSizes, bool automatic) {
    if (FontSubstitute* known = fontmapPair(source, face, target)) {
        // A known pair keeps its place, its sizes and its `automatic` mark; only `mapsSizes`
        // changes.
        known->mapsSizes = mapsSizes;
        return *known;
    }
    std::vector<FontSubstitute>& substitutes = fontMap().from(source)[std::string(face)];
    // Inserting can move the other substitutes of this face, so references to them from earlier
    // calls no longer hold.
    return *substitutes.insert(automatic ? substitutes.begin() : substitutes.end(),
                               {std::string(target), mapsSizes, automatic});
}

bool fontmapIsSettled() { return state.live.settled; }

void fontmapSettle() { state.live.settled = true; }

void fontmapReload() {
    state.live = {};
    charmapResetTables();
}

// A second begin replaces the snapshot, so cancelling goes back to the latest one.
void fontmapBeginEdit() { state.beforeEdit = {state.live, characterMap()}; }

void fontmapCancelEdit() {
    if (!state.beforeEdit) return;
    state.live = std::move(state.beforeEdit->fonts);
    characterMap() = state.beforeEdit->characters;
    fontmapEndEdit();
}

void fontmapEndEdit() { state.beforeEdit.reset(); }

}  // namespace loom
