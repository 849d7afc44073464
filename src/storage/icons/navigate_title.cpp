/*
 * Makes the title of a Navigate icon that has none of its own, and reads and writes its
 * destination. `navDefaultTitle` takes the kind and destination from the icon, while `navTitleFor`
 * also accepts values that are not stored in it. The kind selects a text from the string table,
 * and a jump to another icon adds that icon's title in quotes. That title may be a generated one
 * too, so the two functions can call each other along a chain of icons.
 */
#include "storage/icons/navigate_title.h"

#include "core/text/quoting.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/base/enums.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

enum class NavText {
    // Only this number is given and the rest count up from it, Next being 7133 and
    // NavigateToItself 7143, so the order must stay that of the string table.
    Unlinked = 7132,
    Next,
    Previous,
    First,
    Last,
    Exit,
    Recent,
    Backup,
    IconExpression,
    NavigateTo,
    Find,
    NavigateToItself,
};

// Kinds that only older files hold.
constexpr NavKind kOldSpecific{12};
constexpr NavKind kOldSearch{13};
constexpr NavKind kOldCalculated{14};

NavText textFor(IconId icon, NavKind kind, IconId target) {
    if (kind == NavKind::Specific || kind == kOldSpecific) {
        if (!target) return NavText::Unlinked;
        // An icon that leads to itself gets fixed words, since quoting its title would ask for
        // this same title again.
        return target == icon ? NavText::NavigateToItself : NavText::NavigateTo;
    }
    if (kind == NavKind::Search || kind == kOldSearch) return NavText::Find;
    if (kind == NavKind::Calculated || kind == kOldCalculated) return NavText::IconExpression;
    switch (kind) {
    case NavKind::Next: return NavText::Next;
    case NavKind::Previous: return NavText::Previous;
    case NavKind::First: return NavText::First;
    case NavKind::Last: return NavText::Last;
    case NavKind::Exit: return NavText::Exit;
    case NavKind::Backup: return NavText::Backup;
    case NavKind::Recent: return NavText::Recent;
    default: return NavText::Unlinked;
    }
}

IconId storedDestination(IconId icon) {
    const int16_t number = iconGetInfo(icon, sel::kNavDestination);
    // Only the number is stored, so a destination lies in the icon's own file; 0 or less means
    // there is none.
    return number > 0 ? icon.withNumber(number) : IconId();
}

}  // namespace

IconId navTarget(IconId icon) {
    const bool specific =
        iconType(icon) == IconType::Navigate && iconGetInfo(icon, sel::kNavKind) == NavKind::Specific;
    return specific ? storedDestination(icon) : IconId();
}

void navSetTarget(IconId icon, IconId target) {
    // The target's file is not kept, and the kind stays as it was.
    if (iconType(icon) == IconType::Navigate) iconSetInfo(icon, sel::kNavDestination, target.number());
}

std::string navTitleFor(IconId icon, NavKind kind, IconId target, size_t maxLength) {
    maxLength = std::min(maxLength, kMaxTitleLength);
    const NavText text = textFor(icon, kind, target);
    const std::string& words = strLoadText(raw(text));
    if (text != NavText::NavigateTo || words.size() >= maxLength) return strCopyN(words, maxLength + 1);

    // The room shrinks with every step, so Navigate icons that name each other come to an end.
    const size_t room = maxLength - words.size();
    const std::string quoted =
        strQuote(iconHasGeneratedTitle(target) ? navDefaultTitle(target, room) : iconGetTitle(target));
    // A title that does not fit is left out whole, never cut.
    return quoted.size() <= room ? words + quoted : words;
}

std::string navDefaultTitle(IconId icon, size_t maxLength) {
    // Uses `storedDestination` because `navTarget` gives null for `kOldSpecific`, and such an icon
    // would then read as unlinked.
    return navTitleFor(icon, iconGetInfo(icon, sel::kNavKind), storedDestination(icon), maxLength);
}

}  // namespace loom
