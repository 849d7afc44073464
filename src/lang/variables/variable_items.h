#pragma once

// The tagged items in which variables are stored: a file keeps them in a group, an icon in a property.

#include "core/containers/tag_list.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/records.h"
#include "storage/slots/header_record.h"

namespace loom {

class VariableItems {
public:
    static VariableItems names(FileIndex file);
    static VariableItems values(IconId holder);
    static VariableItems descriptions(IconId holder);
    static VariableItems backReferences(IconId holder);

    /// Empty when the item is absent.
    Bytes get(ItemTag tag) const;
    /// No data deletes the item. A failure changes nothing.
    Error put(ItemTag tag, ByteView data) const;

    /// Calls `visit` with a view of all items, which must not change meanwhile, and answers its result.
    template <typename Visit>
    auto read(Visit visit) const {
        if (holder_) return visit(TagListView(iconPropView(holder_, property_)));
        const Result<RecordLock> group = rmGetRecord(fileRecordOf(holder_.file(), word_));
        return visit(group ? TagListView(group->bytes()) : TagListView());
    }

private:
    VariableItems(IconId holder, HeaderWord word, RecordType type, PropertyTag property)
        : holder_(holder), word_(word), type_(type), property_(property) {}

    Error putInGroup(ItemTag tag, ByteView data) const;
    Error putInProperty(ItemTag tag, ByteView data) const;

    IconId holder_;
    HeaderWord word_;
    RecordType type_;
    PropertyTag property_;
};

/// A text as items hold it: with its NUL.
Bytes terminatedText(std::string_view text);

}  // namespace loom
