/*
 * Keeps compiled code in a program-wide map under negative slots, and copies it between that map
 * and the properties of an icon. embedTakeCode goes from the icon to the table and
 * embedStoreCodeWithIcon the other way; both rewrite the `data` of an item once its code has been
 * copied. Storing leaves the slot filled, so it lasts until embedFreeSlot or embedFreeCodeTable.
 */
#include "text/fields/field_code.h"

#include <map>

#include "lang/interpreter/icon_expressions.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/link_resolve.h"
#include "text/fields/embedded_fields.h"
#include "text/object/text_runs.h"

namespace loom {
namespace {

struct CodeTable {
    std::map<int32_t, CompiledCode> codes;
    int32_t lastSlot = 0;
} table;

bool hasCode(const TextItem& item) {
    return (item.kind == TextItemKind::Field || item.kind == TextItemKind::Link) &&
           item.data != kLiteralBrace;
}

// The code goes in first and its dependencies second. If either write fails the code is deleted
// again, so that it does not stay behind without its dependencies.
Error storeCode(IconId icon, PropertyTag tag, const std::optional<CompiledCode>& code) {
    if (!icon) return Error::LibraryNotLinked;
    if (!code) return Error::MissingRecord;
    if (tag > PropertyTag::LastObjectExpression) return Error::OutOfMemory;

    Bytes dependencies;
    if (IconDependencyHost* host = iconHosts().dependencies) {
        auto listed = host->dependenciesOf(icon, code->bytes());
        if (!listed) return Error::OutOfMemory;
        dependencies = std::move(*listed);
    }
    Error error = iconPropSet(icon, tag, code->bytes());
    if (!failed(error)) error = iconPropSet(icon, dependencyTagOf(tag), dependencies);
    if (failed(error)) static_cast<void>(iconPropDelete(icon, tag));
    return error;
}

}  // namespace

int32_t embedStoreCode(CompiledCode code) {
    table.codes.emplace(--table.lastSlot, std::move(code));
    return table.lastSlot;
}

std::optional<CompiledCode> embedCodeOfSlot(int32_t slot) {
    const auto found = table.codes.find(slot);
    return found != table.codes.end() ? std::optional(found->second) : std::nullopt;
}

void embedFreeSlot(int32_t slot) { table.codes.erase(slot); }

// `lastSlot` is left alone: if -3 was the last slot before the clearing, the next one is -4.
void embedFreeCodeTable() { table.codes.clear(); }

std::optional<CompiledCode> embedLockCode(IconId icon, int32_t where) {
    // Slots start at -1, so `kLiteralBrace`, which is 0, finds nothing here.
    if (where <= 0) return embedCodeOfSlot(where);
    Result<CompiledCode> code = iconPropCode(libResolveIcon(icon), PropertyTag(where));
    return code ? std::optional(std::move(*code)) : std::nullopt;
}

void embedTakeCode(TextObject& object, IconId icon) {
    for (TextItem& item : object.items) {
        if (!hasCode(item) || item.data < 0) continue;
        // An item whose code cannot be read keeps its positive tag.
        if (std::optional<CompiledCode> code = embedLockCode(icon, item.data))
            item.data = embedStoreCode(std::move(*code));
    }
}

Error embedStoreCodeWithIcon(TextObject& object, IconId icon, PropertyTag& nextTag) {
    Error result = Error::None;
    for (size_t index = 0; index < object.items.size();) {
        TextItem& item = object.items[index++];
        if (!hasCode(item) || item.data > 0) continue;
        const Error error = storeCode(libResolveIcon(icon), nextTag, embedCodeOfSlot(item.data));
        if (!failed(error)) {
            // The tag advances only on success, so a failed item leaves no gap and the next one
            // tries the same tag.
            item.data = raw(std::exchange(nextTag, nextTag + 1));
            continue;
        }
        result = error;
        if (item.kind == TextItemKind::Field) embedShowSource(object, icon, item);
        // The source has to be shown while the item still exists. `index` already points past the
        // item, so stepping back first erases the right one and then visits the item that moves
        // into its place.
        object.items.erase(object.items.begin() + --index);
        textObjMarkRunsStale(object);
    }
    return result;
}

std::vector<PropertyTag> embedFieldTags(const TextObject& object) {
    std::vector<PropertyTag> tags;
    for (const TextItem& item : object.items) {
        if (hasCode(item) && item.data > 0) tags.push_back(PropertyTag(item.data));
    }
    std::ranges::sort(tags);
    return tags;
}

void embedClearLinkIds(TextObject& object) {
    for (TextItem& item : object.items) {
        if (item.kind == TextItemKind::Link) item.data = 0;
    }
}

}  // namespace loom
