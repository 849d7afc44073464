#pragma once

// The headers and property lists of 256 consecutive icon numbers, and their two records.

#include <array>
#include <concepts>
#include <memory>

#include "core/containers/tag_list.h"
#include "storage/icons/icon_header.h"
#include "storage/slots/header_record.h"

namespace loom {

class IconBlock {
public:
    /// A block of free numbers, with new records.
    static Result<std::unique_ptr<IconBlock>> create(FileIndex file, int firstNumber);
    /// A block of the file. When its headers cannot be read they are all free, and stay unwritten.
    static std::unique_ptr<IconBlock> load(FileIndex file, int firstNumber);

    bool readable() const { return readable_; }
    const IconHeader& header(int number) const { return headers_[number % kIconsPerBlock]; }
    const IconTreeFields& treeFields(int number) const { return treeFields_[number % kIconsPerBlock]; }
    /// Changes the header through `edit`. False, and nothing changes, in a block that is not readable.
    template <std::invocable<IconHeader&> Edit>
    bool editHeader(int number, Edit&& edit) {
        IconHeader* header = startEdit(number);
        if (!header) return false;
        edit(*header);
        treeFields_[number % kIconsPerBlock] = IconTreeFields::of(*header, uint16_t(number));
        return true;
    }

    /// The property record is read on first use (a file reads them all as it opens). While that fails every
    /// list is empty and none can be set.
    const TagList& properties(int number);
    Error loadProperties();
    /// The list, to be changed; it is then written with the next flush.
    Result<TagList*> editProperties(int number);

    /// Puts the records that changed.
    Error flush();

private:
    IconBlock(FileIndex file, int firstNumber) : file_(file), firstNumber_(firstNumber) {}

    /// Null in a block that is not readable.
    IconHeader* startEdit(int number);
    RecordId record(IconBlockPart part) const;
    bool readHeaders();
    Bytes storedHeaders() const;
    Bytes storedProperties() const;

    FileIndex file_;
    int firstNumber_;
    std::array<IconHeader, kIconsPerBlock> headers_;
    /// Of each header, and changed only with it.
    std::array<IconTreeFields, kIconsPerBlock> treeFields_;
    std::array<TagList, kIconsPerBlock> properties_;
    bool readable_ = false;
    std::optional<Error> propertiesLoad_;  ///< How reading them went; nothing before the first use.
    bool headersChanged_ = false;
    bool propertiesChanged_ = false;
};

}  // namespace loom
