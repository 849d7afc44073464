#include "text/styles/style_upkeep.h"

#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/references/back_references.h"
#include "text/fonts/font_map.h"
#include "text/styles/host.h"

namespace loom {
namespace {

std::vector<IconId> referrersOf(TextStyleId id) {
    return bkrefReferrers(IconReference::toTextStyle(id.file(), id.number()));
}

void dropUnusedStyles(FileIndex file) {
    for (const TextStyleId id : txtStylesOf(file)) {
        TextStyle& style = txtStyleLock(id);
        if (id == defaultTextStyle(file) || id == txtStyleButtonStyle(file) || style.isNamed()) continue;
        style.slotFlags.set(TextStyleFlag::Referenced, !referrersOf(id).empty());
        const bool stays = id == defaultTextStyleCopy(file) ||
                           style.slotFlags.hasAny(TextStyleFlag::Referenced | TextStyleFlag::ButtonLabel);
        if (!stays) txtStyleFree(id);
    }
}

void dropUnusedLinks(FileIndex file) {
    std::set<IconId> unused;
    for (const IconId navigate : iconChildren(hyperlinkRoot(file))) unused.insert(navigate);
    for (const TextStyleId id : txtStylesOf(file)) unused.erase(txtStyleLink(id));
    for (const IconId navigate : unused) {
        bkrefRemoveIcon(navigate);
        iconUnlink(navigate);
        iconDelete(navigate);
    }
}

/// Every text starts from the default style, so a change of that concerns them all.
void collectUsers(TextStyleId id, std::set<IconId>& icons) {
    const bool isDefault = id.number() == kDefaultStyleNumber;
    for (const TextStyleId used : isDefault ? txtStylesOf(id.file()) : std::vector{id}) {
        for (const IconId icon : referrersOf(used)) icons.insert(icon);
    }
}

void teachFontMap(const TextStyle& style) {
    const auto nameOn = [&](TextPlatform platform) { return fontNameGetStored(style.fontNameId, platform); };
    if (!style.sets(TextAttribute::Face) || nameOn(TextPlatform::Own).empty() ||
        nameOn(TextPlatform::Other).empty())
        return;

    const FontSpecId spec = txtStyleFontSpecId(style);
    const bool knowsSizes = style.sets(TextAttribute::Size) && fontSpecSize(spec, TextPlatform::Other) > 0;
    for (const TextPlatform source : kSourcePlatforms) {
        FontSubstitute& pair = fontmapAdd(source, nameOn(source), nameOn(opposite(source)), false, true);
        if (knowsSizes) pair.sizes[fontSpecSize(spec, source)] = fontSpecSize(spec, opposite(source));
    }
}

bool anyStyle(const std::function<bool(const TextStyle&)>& holds) {
    return std::ranges::any_of(txtStylesOfAllFiles(),
                               [&](TextStyleId id) { return holds(txtStyleLock(id)); });
}

}  // namespace

TextStyleHosts& textStyleHosts() {
    static TextStyleHosts hosts;
    return hosts;
}

void txtStyleTableCompact(FileIndex file) {
    const auto& hasHotText = textStyleHosts().presentationHasHotText;
    if (!txtStyleExists(defaultTextStyle(file)) || (hasHotText && hasHotText())) return;
    dropUnusedStyles(file);
    dropUnusedLinks(file);
}

void txtStyleCompactAll() {
    for (const FileIndex file : txtStyleFiles()) txtStyleTableCompact(file);
}

void txtStyleMarkUsedBy(TextStyleId id, Flags<TextStyleFlag> marks) {
    txtStyleLock(id).slotFlags.set(marks & kRedefinitionMarks);
}

void txtStyleRedefineAll(bool force) {
    std::set<IconId> icons;
    Flags<TextStyleFlag> marks;
    for (const TextStyleId id : txtStylesOfAllFiles()) {
        if (id.number() == kDefaultStyleNumber && !referrersOf(id).empty())
            txtStyleMarkUsedBy(id, kRedefinitionMarks);
        const Flags<TextStyleFlag> own = txtStyleLock(id).slotFlags & kRedefinitionMarks;
        if (!own.empty()) collectUsers(id, icons);
        marks |= own;
    }

    const auto& reformat = textStyleHosts().reformatIcons;
    if ((icons.empty() && !force) || !reformat || !reformat(std::vector(icons.begin(), icons.end()), marks))
        return;
    for (const TextStyleId id : txtStylesOfAllFiles()) txtStyleLock(id).slotFlags.clear(kRedefinitionMarks);
}

void txtStyleRemapFonts(FileIndex file, const std::function<void()>& step) {
    for (const TextStyleId id : txtStylesOf(file)) {
        txtStyleLock(id).slotFlags.set(TextStyleFlag::FontsMapped);
        teachFontMap(txtStyleLock(id));
        if (step) step();
    }
}

std::vector<FaceUse> txtStyleFacesInUse() {
    std::map<FontNameId, FaceUse> byName;
    for (const TextStyleId id : txtStylesOfAllFiles()) {
        const TextStyle& style = txtStyleLock(id);
        if (!style.sets(TextAttribute::Face)) continue;
        FaceUse& use = byName[style.fontNameId];
        use.name = style.fontNameId;
        ++use.useCount;
        use.usedByLocal |= !style.isNamed() && style.slotFlags.has(TextStyleFlag::Referenced);
        if (!style.sets(TextAttribute::Size) || style.pointSize <= 0) continue;
        use.sizes.insert(style.pointSize);
        if (fontSpecSize(txtStyleFontSpecId(style), TextPlatform::Other) == 0)
            use.sizesOnlyHere.insert(style.pointSize);
    }
    std::vector<FaceUse> uses;
    for (auto& [name, use] : byName) uses.push_back(std::move(use));
    return uses;
}

bool txtStyleFontNameUsed(FontNameId name) {
    return anyStyle(
        [&](const TextStyle& style) { return style.sets(TextAttribute::Face) && style.fontNameId == name; });
}

bool txtStyleFontSpecUsed(FontSpecId spec, bool mustSetSize) {
    return anyStyle([&](const TextStyle& style) {
        return txtStyleFontSpecId(style) == spec && (!mustSetSize || style.sets(TextAttribute::Size));
    });
}

}  // namespace loom
