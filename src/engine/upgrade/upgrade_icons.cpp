// The upgrade rules that visit the icons of a file.

#include <cmath>

#include "core/files/file_alias.h"
#include "core/text/quoting.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/tracking/dependencies.h"
#include "engine/tracking/stored_expression.h"
#include "engine/upgrade/upgrade_rules.h"
#include "graphics/picture/pig_reader.h"
#include "lang/functions/function_table.h"
#include "lang/values/conversion.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "text/fonts/character_map.h"
#include "text/packing/packed_record.h"
#include "text/search/word_index.h"
#include "text/styles/style_upkeep.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

constexpr size_t kMaxOldSoundPath = 256;
/// Where a movie's header keeps its rate, in frames per second.
constexpr size_t kMovieRateOffset = 34;
// The rate for a movie whose rate expression yields no value, or one whose low 16 bits are all
// zero.
constexpr int kDefaultMovieRate = 15;
constexpr uint32_t kSpriteForeground = 0;
constexpr uint32_t kSpriteBackground = 0x00FFFFFF;
constexpr uint16_t kOpaqueSpriteMode = 4;
/// Where a packed text says whether any of its characters needs a character map.
constexpr size_t kPackedFlagsOffset = 73;

// False also when no map is installed at all, so a caller that gets true may use the map's flags
// without a check of its own.
bool characterMapInUse() {
    IconCharacterMap* map = iconHosts().characterMap;
    return map && map->inUse();
}

/// The icons of a walk over both the course and the library part: the subtrees of icons 1 and 2.
std::vector<IconId> mediaWalkIcons(FileIndex file) {
    // Unlike upgradeTreeIcons, this takes both roots whatever the kind of file, the course's icons
    // first.
    std::vector<IconId> icons = iconSubtree(topIcon(file));
    for (IconId icon : iconSubtree(libraryRoot(file))) icons.push_back(icon);
    return icons;
}

void advance(bool progress) {
    if (progress) thermAdvance();
}

/// The text of a path expression for the three notations in which a movie's file was stored.
std::string pathExpressionText(std::string p, std::string q, std::string r) {
    // True once two notations that are present differ; only then is a platform test written,
    // otherwise the one path is quoted. For p "a" and q "b" with r empty, r becomes "b" and the
    // test gets "a", "b", "b". For "a", "a" and an empty r the result is just the quoted "a".
    bool several = false;
    std::string base;
    if (!p.empty()) {
        base = p;
        if (!q.empty() && q != p) {
            several = true;
            if (r.empty()) r = q;
        }
        if (!r.empty() && r != p) {
            several = true;
            // The gap is filled from the other side too: "a", empty, "c" becomes "a", "c", "c", so
            // the second platform doesn't end up with an empty path.
            if (q.empty()) q = r;
        }
    } else if (!q.empty()) {
        base = q;
        // Here p stays empty and is still passed as the first argument, since the position of an
        // argument selects its platform.
        several = !r.empty() && r != q;
    } else {
        base = r;
    }
    // With no path at all the text is empty, not a pair of quotes, which lets the callers tell a
    // missing path from a stored one.
    if (!several) return base.empty() ? std::string() : strQuote(base);
    std::string text =
        std::string(sysfnEntry(SysFn::TestPlatform).name) + "(" + strQuote(p) + ", " + strQuote(q);
    if (!r.empty()) text += ", " + strQuote(r);
    return text + ")";
}

// The link is marked by the property being there, so unlinking deletes it and doesn't store a
// zero.
void setExternalMedia(IconId icon, bool on) {
    if (on) {
        (void)iconPropSetLong(icon, PropertyTag::MediaLinked, 1);
    } else {
        (void)iconPropDelete(icon, PropertyTag::MediaLinked);
    }
}

/// Whether the path was kept as an expression. The old property stays when it could not be, so that
/// nothing of it is lost.
bool storePathExpression(IconId icon, const std::string& text) {
    // The test for empty text comes first, so that no empty expression is ever stored over the
    // property.
    return !text.empty() && !failed(exStoreExpression(icon, PropertyTag::MediaFile, text));
}

void convertMoviePath(IconId icon) {
    if (!iconPropHas(icon, PropertyTag::ExternalMovie)) {
        setExternalMedia(icon, false);
        (void)iconPropDelete(icon, PropertyTag::SoundInfo);
        return;
    }
    // A damaged item of the alias is left out of what was read, and the items read beside it still name
    // the movie: only an alias of which nothing could be read unlinks it.
    const AliasRead read = fsAliasRead(iconPropView(icon, PropertyTag::SoundInfo));
    // The order of the three items is the order of the arguments in the platform test, so it must
    // not change.
    const std::string text = pathExpressionText(fsAliasItemText(read.alias, AliasItem::ColonPath),
                                                fsAliasItemText(read.alias, AliasItem::FileSpec),
                                                fsAliasItemText(read.alias, AliasItem::Path));
    if (text.empty()) {
        // If the alias was read without error but names nothing, the link mark stays as it was;
        // the alias goes in either case.
        if (failed(read.error)) setExternalMedia(icon, false);
        (void)iconPropDelete(icon, PropertyTag::SoundInfo);
    } else if (storePathExpression(icon, text)) {
        // Reached only once the expression is stored. When storing fails, neither the link mark
        // nor the alias is touched.
        setExternalMedia(icon, true);
        (void)iconPropDelete(icon, PropertyTag::SoundInfo);
    }
}

void convertSoundPath(IconId icon) {
    const std::string path =
        strCopyN(iconPropGetString(icon, PropertyTag::OldSoundPath), kMaxOldSoundPath + 1);
    // An empty path has nothing to store and goes straight to the clean-up. Unlike a movie, a
    // sound ends unlinked even when its path was stored.
    if (path.empty() || storePathExpression(icon, strQuote(path))) {
        setExternalMedia(icon, false);
        (void)iconPropDelete(icon, PropertyTag::OldSoundPath);
    }
}

// A code that is no alias comes back unchanged, by which convertScreenSize sees that nothing needs
// writing.
PresentationSize currentSizeCode(PresentationSize code) {
    switch (code) {
    case PresentationSize::Alias640x400: return PresentationSize::Fixed640x400;
    case PresentationSize::Alias640x480: return PresentationSize::Fixed640x480;
    case PresentationSize::Alias512x384: return PresentationSize::Fixed512x384;
    case PresentationSize::SecondAlias640x480: return PresentationSize::Fixed640x480;
    default: return code;
    }
}

/// Sets each packed text's mark of whether a character map concerns it; true when the picture changed.
bool refreshTextMarks(Bytes& picture) {
    bool changed = false;
    (void)pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
        // The data must reach past the flag byte, which is written below. Returning no error skips
        // just this item and lets the walk go on to the next.
        if (embedded.kind != PigOpcode::Text || embedded.data.size() <= kPackedFlagsOffset)
            return PigError::None;
        const std::optional<PackedText> text = packedTextRead(embedded.data);
        if (!text) return PigError::None;
        bool plain = true;
        // Where char is signed, a byte such as 0xE9 would be negative and pass as plain without
        // the cast. A text without characters counts as plain.
        for (char c : text->characters) plain = plain && static_cast<unsigned char>(c) < 0x80;
        // The embedded data is a view into the picture, so the distance between the pointers gives
        // its place there: data that begins at byte 200 has its flags at 273.
        const size_t at = size_t(embedded.data.data() - picture.data()) + kPackedFlagsOffset;
        const uint8_t before = picture[at];
        const uint8_t mark = uint8_t(PackedTextFlag::NeedsNoMapping);
        // Only this one bit is set or cleared; the other flags in the byte are kept.
        picture[at] = plain ? before | mark : before & ~mark;
        changed = changed || picture[at] != before;
        return PigError::None;
    });
    return changed;
}

/// A calculation has none: it runs once where it stands.
bool isExpressionWithDependencies(PropertyTag tag) {
    // Both bounds are exclusive, so the test depends on the numeric order of the tags: an
    // expression tag outside this range would get no dependency list.
    return tag > PropertyTag::Calculation && tag < PropertyTag::LastExpression;
}

}  // namespace

// Follows one root only: the library root for a library, the course root for anything else.
std::vector<IconId> upgradeTreeIcons(FileIndex file) {
    if (fileIsLibrary(file)) return iconDescendants(libraryRoot(file));
    return iconDescendants(topIcon(file));
}

Error upgradeRemapFonts(FileIndex file) {
    if (characterMapInUse()) charmapResetFlags();
    txtStyleRemapFonts(file, [] { thermAdvance(); });
    return Error::None;
}

Error upgradeMapTitles(FileIndex file) {
    if (!characterMapInUse() || !fileSlotIsOpen(file)) return Error::None;
    // An error from the label is held until the end, so that the title lists are still rebuilt; it
    // then takes precedence over a failed rebuild.
    Error result = Error::None;
    // Stored again, the label of a course's wait button learns the platform of its characters.
    if (const IconId top = topIcon(file);
        !fileIsLibrary(file) && iconPropHas(top, PropertyTag::ButtonLabel)) {
        // A stored platform of zero means that none is known, and the label is then set without
        // one.
        const uint8_t stored = ByteReader(iconPropView(top, PropertyTag::ButtonLabelPlatform)).u8();
        result = exButtonSetLabel(top, iconPropGetString(top, PropertyTag::ButtonLabel),
                                  stored ? std::optional(TextPlatform(stored)) : std::nullopt);
    }
    const bool rebuilt = fileRebuildTitleLists(file);
    for (IconId icon : upgradeTreeIcons(file)) {
        iconUpdateTitleList(icon);
        thermAdvance();
    }
    if (failed(result)) return result;
    return rebuilt ? Error::None : Error::OutOfMemory;
}

// A path that could not be stored is not reported as an error: its old property stays on the icon
// and the walk goes on.
Error convertMediaPaths(FileIndex file, bool progress) {
    for (IconId icon : mediaWalkIcons(file)) {
        if (iconType(icon) == IconType::Movie) convertMoviePath(icon);
        if (iconType(icon) == IconType::Sound) convertSoundPath(icon);
        advance(progress);
    }
    return Error::None;
}

Error convertScreenSize(FileIndex file, bool progress) {
    const IconId top = topIcon(file);
    const PresentationSize code = iconGetInfo(top, sel::kPresentationSize);
    if (const PresentationSize now = currentSizeCode(code); now != code) {
        iconSetInfo(top, sel::kPresentationSize, now);
    }
    // Only one icon is looked at, so the progress for all the file's records is made in a single
    // step.
    if (progress) thermAdvance(int(rmRecordCount(file)));
    return Error::None;
}

Error upgradeTextSignatures(FileIndex file) {
    if (!fileSlotIsOpen(file)) return Error::None;
    for (IconId icon : upgradeTreeIcons(file)) {
        const RecordId content = iconContentRecord(icon);
        // The record is written back only if a mark really changed. Content that can't be copied
        // is passed over without an error.
        if (Result<Bytes> picture = rmCopyRecord(content); picture && refreshTextMarks(*picture)) {
            if (const Error error = rmPutRecord(content, RecordType::Unknown, *std::move(picture));
                failed(error))
                return error;
        }
        thermAdvance();
    }
    fileBuildTitleHashes(file);
    // This second walk doesn't advance the progress, which counts each icon once, in the first.
    for (IconId icon : upgradeTreeIcons(file)) {
        if (iconType(icon) == IconType::Display || iconType(icon) == IconType::Interaction) {
            wordIndexRebuildIcon(icon);
        }
    }
    return Error::None;
}

Error upgradeInitialPositioning(FileIndex file) {
    if (!fileSlotIsOpen(file)) return Error::None;
    for (IconId icon : upgradeTreeIcons(file)) {
        const IconType type = iconType(icon);
        const bool placed =
            type == IconType::Display || type == IconType::Interaction || type == IconType::Movie;
        // Any other positioning is left as it is.
        if (placed && iconGetInfo(icon, sel::kPositioning) == Positioning::OnScreen) {
            iconSetInfo(icon, sel::kPositioning, Positioning::NoChange);
        }
        thermAdvance();
    }
    return Error::None;
}

Error upgradeKeywords(FileIndex file) {
    // Keywords were translated as the values of calculations were, before they had a switch of their own.
    if (!fileIsLibrary(file) && characterMapInUse()) {
        // The flag is carried over before the walk below stores any keywords.
        const bool translated = characterMap().flags.has(CharMapFlag::CalculationValues);
        if (const Error error = charmapSetFlags(CharMapFlag::Keywords, translated); failed(error))
            return error;
    }
    for (IconId icon : upgradeTreeIcons(file)) {
        const std::vector<std::string> keywords = iconGetKeywords(icon);
        if (!keywords.empty()) {
            if (const Error error = iconSetKeywords(icon, keywords); failed(error)) return error;
        }
        thermAdvance();
    }
    return Error::None;
}

Error convertMovieRates(FileIndex file, bool progress) {
    for (IconId icon : mediaWalkIcons(file)) {
        // Advanced before the type is tested, so that skipped icons count as well.
        advance(progress);
        if (iconType(icon) != IconType::Movie || !iconPropHas(icon, PropertyTag::InternalMovie)) continue;
        int rate = kDefaultMovieRate;
        if (const std::optional<Evaluation> value = exEvalIconExpr(icon, PropertyTag::MovieRate)) {
            const double real = valueToReal(value->value);
            // The value is clamped before the cast because converting a double beyond the range of
            // int is undefined. Infinity and NaN become 0 and so leave the default.
            const int whole = std::isfinite(real) ? int(std::clamp(std::trunc(real), -2e9, 2e9)) : 0;
            // The header holds 16 bits, so these decide: 24.9 gives 24, while 65536 would be
            // written as 0 and therefore leaves 15.
            if ((whole & 0xFFFF) != 0) rate = whole;
        }
        (void)iconPropEdit(icon, PropertyTag::InternalMovie, [rate](Bytes& header) {
            // A header too short to hold the whole rate, under 36 bytes, is left unchanged.
            if (header.size() >= kMovieRateOffset + sizeof(uint16_t)) {
                writeAt(header, kMovieRateOffset).u16(uint16_t(rate));
            }
        });
    }
    return Error::None;
}

Error upgradeSpriteModes(FileIndex file) {
    if (fileIsLibrary(file)) return Error::None;
    for (IconId icon : iconDescendants(topIcon(file))) {
        thermAdvance();
        if (iconType(icon) != IconType::Sprite) continue;
        // The mode and both colours are set whatever the sprite had before.
        iconSetSetting(icon, sel::kSpriteDrawMode, kOpaqueSpriteMode);
        (void)iconPropSetLong(icon, PropertyTag::SpriteForeground, kSpriteForeground);
        (void)iconPropSetLong(icon, PropertyTag::SpriteBackground, kSpriteBackground);
    }
    return Error::None;
}

Error upgradeTriggers(FileIndex file) {
    for (IconId icon : iconDescendants(topIcon(file))) {
        // All old dependency lists go first, so none is left behind for an expression that the
        // icon no longer has.
        for (PropertyTag tag : iconPropTags(icon)) {
            if (tag > PropertyTag::FirstDependencyList && tag < PropertyTag::LastDependencyList) {
                (void)iconPropDelete(icon, tag);
            }
        }
        // The tags are fetched anew, since the deletions above changed the set.
        for (PropertyTag tag : iconPropTags(icon)) {
            if (!isExpressionWithDependencies(tag)) continue;
            const Bytes dependencies = exExprDependencies(icon, iconPropGet(icon, tag));
            // A failure ends the upgrade at once; by then this icon's old lists are gone and the
            // expressions not yet reached have none.
            if (const Error error = iconPropSet(icon, dependencyTagOf(tag), dependencies); failed(error)) {
                return error;
            }
        }
        thermAdvance();
    }
    return Error::None;
}

}  // namespace loom
