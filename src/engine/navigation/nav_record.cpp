/*
 * Reads and writes the settings of a Navigate icon, packs them into an integer for hyperlinks, and
 * climbs the icon tree to find a framework or its page. One list of settings, forEachSetting(),
 * drives loading, storing, packing and unpacking, so these four agree on the fields. The target
 * and the expression lie outside that list and are handled separately.
 */
#include "engine/navigation/nav_record.h"

#include "engine/tracking/dependencies.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/navigate_title.h"
#include "storage/icons/selectors.h"
#include "text/fields/field_code.h"

namespace loom {
namespace {

/// The settings begin at this byte of a Navigate icon's type extension.
constexpr unsigned kFirstSettingsByte = 2;

/// Calls `visit(selector, member)` for each setting of a record.
template <typename Record, typename Visit>
void forEachSetting(Record& record, Visit visit) {
    // A setting added here is also packed, so its byte must not lie before kFirstSettingsByte and
    // must fit the 32 bits of the packed form.
    visit(sel::kNavKind, record.kind);
    visit(sel::kNavCall, record.callAndReturn);
    visit(sel::kNavFindWhere, record.findWhere);
    visit(sel::kNavFindIn, record.findIn);
    visit(sel::kNavAutoSearch, record.autoSearch);
    visit(sel::kNavShowInContext, record.showInContext);
}

// A field in byte 2 gets shift 0, and one in byte 3 gets shift 8.
unsigned packedShift(IconSelector field) { return 8 * (field.offset() - kFirstSettingsByte); }

}  // namespace

PropertyTag navExpressionTag(NavKind kind) {
    if (kind == NavKind::Search) return PropertyTag::NavSearchText;
    return kind == NavKind::Calculated ? PropertyTag::NavIconExpression : PropertyTag::None;
}

std::optional<CompiledCode> navExpression(const NavRecord& record) {
    return embedLockCode(record.expressionOwner, record.expressionTag);
}

NavRecord navGetSettings(IconId icon) {
    NavRecord record{.icon = icon, .expressionOwner = icon};
    forEachSetting(record, [icon](auto field, auto& value) { value = iconGetInfo(icon, field); });
    if (record.kind == NavKind::Specific) record.target = navTarget(icon);
    record.expressionTag = raw(navExpressionTag(record.kind));
    return record;
}

Error navSetSettings(IconId icon, const NavRecord& record) {
    forEachSetting(record, [icon](auto field, auto value) { iconSetInfo(icon, field, value); });
    // For other kinds a null target is written, so that no earlier one stays behind.
    navSetTarget(icon, record.kind == NavKind::Specific ? record.target : IconId());

    const PropertyTag tag = navExpressionTag(record.kind);
    const std::optional<CompiledCode> code = navExpression(record);
    // A kind without an expression, or a record without code, counts as success and writes no
    // expression property.
    if (tag == PropertyTag::None || !code) return Error::None;
    if (const Error error = iconPropSet(icon, tag, code->bytes()); failed(error)) return error;
    return iconPropSet(icon, dependencyTagOf(tag), exExprDependencies(icon, code->bytes()));
}

uint32_t navPackSettings(const NavRecord& record) {
    uint32_t packed = 0;
    // Each value is written into an empty byte and then joined by OR, so settings that share a
    // byte do not erase each other.
    forEachSetting(
        record, [&](auto field, auto value) { packed |= field.writtenInto(0, value) << packedShift(field); });
    return packed;
}

void navUnpackSettings(uint32_t packed, NavRecord& record) {
    forEachSetting(record, [=](auto field, auto& value) {
        value = field.readFrom(uint8_t(packed >> packedShift(field)));
    });
}

IconId navEnclosingFramework(IconId icon) {
    for (const IconId above : iconAncestors(icon)) {
        if (iconType(above) == IconType::Framework) return above;
    }
    return {};
}

// The climb starts at the icon itself, and running out of parents gives the null id.
IconId navFrameworkPage(IconId icon) {
    while (icon && !iconIsFrameworkPage(icon)) icon = iconParent(icon);
    return icon;
}

}  // namespace loom
