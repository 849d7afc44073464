// Finding icons by their titles, and keeping titles unique (icon_titles.h).

#include "core/alerts/alerts.h"
#include "core/text/char_width.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/unique_name.h"
#include "storage/records/content_edits.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

// Multiplying by 4 pushes the top two bits out of the 16-bit hash; this shift brings them back in
// at the bottom, as a number from -2 to 1.
constexpr int kHashCarryShift = 14;
constexpr uint64_t kLowestBareTitle = 2;

// The hash and the comparisons of icon titles both work on this form, so titles that differ just
// in width, or beyond kMaxTitleLength, count as equal and share a hash.
std::string normalised(std::string_view title) {
    return strNarrow(title.substr(0, strFitBytes(title, kMaxTitleLength)),
                     kWidthLetters | kWidthDigits | kWidthSymbols);
}

std::vector<IconId> iconsOfTree(FileIndex file) {
    return iconDescendants(fileIsLibrary(file) ? libraryRoot(file) : topIcon(file));
}

struct HashedTitle {
    IconId icon;
    uint16_t hash;
};

/// A library stores no hashes of its titles, so they are worked out for the whole tree, in its order, and
/// kept until the files or the map of foreign titles change: a paste checks every icon it brings against
/// all the others.
KeptAnswer<std::pair<FileIndex, const IconCharacterMap*>, std::vector<HashedTitle>> treeTitleHashes;

/// The icons that may have the title.
std::vector<IconId> candidatesFor(FileIndex file, std::string_view title) {
    const SlotState* slot = slotState(file);
    // Without a slot there is nothing to narrow the search by. Even a shared hash does not prove a
    // shared title, so callers must still compare the text.
    if (!slot) return iconsOfTree(file);
    const uint16_t hash = iconTitleHash(title);
    std::vector<IconId> icons;
    if (!slot->titleHashes.exists()) {
        const std::vector<HashedTitle>& tree = treeTitleHashes.get({file, activeCharacterMap()}, [file] {
            std::vector<HashedTitle> hashed;
            for (IconId icon : iconsOfTree(file)) {
                const std::string stored = iconStoredTitle(icon);
                // 0 marks an empty title; iconTitleHash never returns it, so such an icon does not
                // become a candidate here.
                hashed.push_back({icon, stored.empty() ? uint16_t(0) : iconTitleHash(stored)});
            }
            return hashed;
        });
        for (const HashedTitle& each : tree) {
            if (each.hash == hash) icons.push_back(each.icon);
        }
        return icons;
    }
    for (int number = kFirstIconNumber; number < slot->capacity(); ++number) {
        if (slot->titleHashes.get(number) == hash) icons.emplace_back(file, number);
    }
    return icons;
}

/// Of several icons with the title, one that is named with '@' counts.
IconId otherHolderOf(IconId icon, std::string_view text) {
    const TitleMatch match = iconMatchTitle(icon.file(), text, icon);
    if (!match.icon || match.unique) return match.icon;
    const std::string wanted = normalised(text);
    // iconMatchTitle stops at its second hit and reports the first, which need not be the one
    // named with '@', so the candidates are gone through again.
    for (IconId other : candidatesFor(icon.file(), wanted)) {
        if (other != icon && iconGetInfo(other, sel::kNamedInExpression) &&
            strEqualNoCase(normalised(iconStoredTitle(other)), wanted))
            return other;
    }
    return match.icon;
}

// An icon named with '@' may share its title with no other; an unnamed one may share it unless a
// holder is named. Two unnamed icons can both be "Quiz", but once one is named, a third is refused
// that title.
std::optional<Alert> refusalOf(IconId icon, std::string_view text) {
    const bool named = iconGetInfo(icon, sel::kNamedInExpression);
    if (named && titleIsReserved(text)) return Alert::TitleReserved;
    const IconId holder = otherHolderOf(icon, text);
    if (holder && named) return Alert::TitleMustBeUnique;
    if (iconGetInfo(holder, sel::kNamedInExpression)) return Alert::TitleOfReferencedIcon;
    return std::nullopt;
}

}  // namespace

uint16_t iconTitleHash(std::string_view text) {
    const std::string title = textToLower(normalised(text));
    int16_t hash = 0;
    for (size_t at = 0; at < title.size(); at += strCharAt(title, at).size()) {
        // Takes the first byte of each character, signed, and keeps 16 bits. "Ab", lowered to
        // "ab", gives 97, then 98 + 4 * 97 + 0 = 486. Slots hold such hashes, so a changed formula
        // would no longer agree with them.
        hash = int16_t(int8_t(title[at]) + 4 * hash + (hash >> kHashCarryShift));
    }
    return hash == 0 ? 1 : hash;
}

TitleMatch iconMatchTitle(FileIndex file, std::string_view text, IconId except) {
    const std::string wanted = normalised(text);
    TitleMatch match;
    if (wanted.empty()) return match;
    for (IconId icon : candidatesFor(file, wanted)) {
        // Just the number of the excepted icon is compared, so it has to be an icon of the same
        // file.
        if (icon.number() == except.number() || !strEqualNoCase(normalised(iconStoredTitle(icon)), wanted))
            continue;
        if (match.icon) return {match.icon, false};
        match = {icon, true};
    }
    return match;
}

IconId iconFindByTitle(FileIndex file, std::string_view text, IconId except) {
    return iconMatchTitle(file, text, except).icon;
}

std::string reservedTitle(ReservedTitle which) { return strLoadText(raw(which)); }

bool titleIsReserved(std::string_view text) {
    // Relies on the reserved titles being consecutive strings, with both ends included.
    for (int number = raw(ReservedTitle::Untitled); number <= raw(ReservedTitle::DeletedVariable); ++number) {
        if (strEqualNoCase(text, strLoadText(number))) return true;
    }
    return false;
}

bool titleIsTaken(IconId icon, std::string_view text) { return refusalOf(icon, text).has_value(); }

// Makes the same test as titleIsTaken, but also shows the reason for a refusal.
bool titleCheckUnique(IconId icon, std::string_view text) {
    const std::optional<Alert> refusal = refusalOf(icon, text);
    if (refusal) alertShow(*refusal, text);
    return !refusal;
}

std::string titleMakeUnique(FileIndex file, std::string_view text, size_t maxLength) {
    // No icon is excepted, so the present title of an icon in the tree counts as taken for that
    // icon too.
    std::vector<std::string> titles;
    for (IconId icon : iconsOfTree(file)) titles.push_back(iconStoredTitle(icon));
    return nameMakeUnique(text, titles, maxLength, kLowestBareTitle);
}

}  // namespace loom
