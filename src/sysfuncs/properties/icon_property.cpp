/*
 * Looks up an icon property by name and reads or writes it for one icon. Both directions go
 * through accessFor, which picks the first place in the entry that applies to the icon. A write
 * marks the file modified and refreshes the map after the setter has succeeded, so a refused value
 * triggers neither.
 */
#include "sysfuncs/properties/icon_property.h"

#include "core/text/strings.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/place.h"
#include "storage/icons/icon_tree.h"
#include "storage/references/reference_update.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

const IconPropAccess* accessFor(const IconPropEntry& property, IconId icon) {
    if (!iconIsValid(icon)) return nullptr;
    for (const IconPropEntry::Place& place : property.places) {
        if (place.applies(icon)) return &place.access;
    }
    return nullptr;
}

}  // namespace

const IconPropEntry* iconPropFindByName(std::string_view name) {
    for (const IconPropEntry& property : iconPropTable()) {
        // Entries hidden from scripts have an empty name, so an empty query would otherwise match
        // one of them.
        if (!name.empty() && strEqualNoCase(property.name, name)) return &property;
    }
    return nullptr;
}

std::optional<Value> iconPropRead(const IconPropEntry& property, IconId icon) {
    const IconPropAccess* access = accessFor(property, icon);
    return access && access->get ? access->get(icon) : std::nullopt;
}

bool iconPropWrite(const IconPropEntry& property, IconId icon, const IconPropValue& value) {
    const IconPropAccess* access = accessFor(property, icon);
    if (!access || !access->set) return false;
    // Built before the setter runs and alive until return, so it spans the whole change.
    const ReferenceUpdate references(icon);
    if (!access->set(icon, value)) return false;
    fileSetModified(icon.file());
    iconIsInLibrary(icon) ? mapRedrawIcon(icon) : mapInvalidateIcon(icon);
    return true;
}

}  // namespace loom
