/*
 * Keeps the tagged items of variables in one of two places: a property when the holder is an icon,
 * a group record when it is the file as a whole. The factories pair the header word, record type
 * and property that belong together, and the holder alone then decides which of them are used.
 */
#include "lang/variables/variable_items.h"

#include "lang/variables/variable_kind.h"
#include "storage/groups/file_group.h"

namespace loom {

// The holder is a file here, so the empty property tag is never used.
VariableItems VariableItems::names(FileIndex file) {
    return {fileHolder(file), HeaderWord::VariableNames, RecordType::VariableNames, {}};
}

VariableItems VariableItems::values(IconId holder) {
    return {holder, HeaderWord::VariableValues, RecordType::VariableValues, PropertyTag::VariableValues};
}

VariableItems VariableItems::descriptions(IconId holder) {
    return {holder, HeaderWord::VariableDescriptions, RecordType::VariableDescriptions,
            PropertyTag::VariableDescriptions};
}

VariableItems VariableItems::backReferences(IconId holder) {
    return {holder, HeaderWord::VariableBackReferences, RecordType::VariableBackRefs,
            PropertyTag::VariableBackReferences};
}

Bytes VariableItems::get(ItemTag tag) const {
    return read([tag](TagListView items) { return copyOf(items.find(tag)); });
}

Error VariableItems::put(ItemTag tag, ByteView data) const {
    // Deleting an absent item ends here; otherwise `putInGroup` would create a record just to
    // remove nothing from it.
    if (data.empty() && get(tag).empty()) return Error::None;
    return holder_ ? putInProperty(tag, data) : putInGroup(tag, data);
}

Error VariableItems::putInGroup(ItemTag tag, ByteView data) const {
    const Result<RecordId> group = fileEnsureRecord(holder_.file(), word_);
    if (!group) return group.error();
    const Error error = fg_put_item(*group, type_, tag.value, data);
    fileForgetMissingRecord(holder_.file(), word_);
    return error;
}

Error VariableItems::putInProperty(ItemTag tag, ByteView data) const {
    // The whole list is edited in memory and stored in one step. When its last item goes, the
    // property is set to no bytes at all.
    TagList items(TagListView(iconPropView(holder_, property_)));
    if (!items.setItem(tag, data)) return Error::OutOfMemory;
    return iconPropSet(holder_, property_, items.isEmpty() ? ByteView() : items.bytes());
}

// Even an empty text gives one byte, which `put` stores. To delete an item, pass empty `Bytes`
// instead.
Bytes terminatedText(std::string_view text) { return ByteWriter().text(text).take(); }

}  // namespace loom
