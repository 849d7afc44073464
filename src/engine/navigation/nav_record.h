// Where a Navigate icon or a hyperlink leads, and finding the way in frameworks. For the destination alone
// and the title that is made from it, see storage/icons/navigate_title.h.
#pragma once

#include <optional>

#include "core/ids.h"
#include "lang/code/compiled_code.h"
#include "storage/icons/icon_options.h"
#include "storage/icons/property_tags.h"

namespace loom {

struct NavRecord {
    IconId icon{};    ///< The Navigate icon, or the icon whose text has the hyperlink.
    IconId target{};  ///< Only of `NavKind::Specific`; none while it is unlinked.
    NavKind kind = NavKind::Specific;
    bool callAndReturn = false;
    NavFindWhere findWhere = NavFindWhere::EntireFile;
    NavFindIn findIn = NavFindIn::Both;
    bool autoSearch = false;
    bool showInContext = false;

    /// The search text or the icon expression: a property tag of its owner, a negative slot of
    /// text/fields/field_code.h, or 0.
    int32_t expressionTag = 0;
    IconId expressionOwner{};

    bool leadsSomewhere() const { return kind != NavKind::Specific || target; }
};

/// Under which a Navigate icon of that kind keeps its expression; `None` for a kind without one.
PropertyTag navExpressionTag(NavKind kind);
std::optional<CompiledCode> navExpression(const NavRecord& record);

NavRecord navGetSettings(IconId icon);
/// Also stores the expression, with its dependencies. Does not announce the change.
Error navSetSettings(IconId icon, const NavRecord& record);
inline bool navHasNoTarget(IconId icon) { return !navGetSettings(icon).leadsSomewhere(); }

/// The settings as a hyperlink keeps them: the two bytes of a Navigate icon, without target and expression.
uint32_t navPackSettings(const NavRecord& record);
void navUnpackSettings(uint32_t packed, NavRecord& record);

/// The nearest Framework above the icon.
IconId navEnclosingFramework(IconId icon);
/// The innermost page that is, or holds, the icon.
IconId navFrameworkPage(IconId icon);

}  // namespace loom
