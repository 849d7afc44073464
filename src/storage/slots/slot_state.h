#pragma once

// What a slot holds in memory. Only the icon model itself includes this.

#include <array>
#include <concepts>
#include <memory>
#include <optional>
#include <vector>

#include "core/containers/id_set.h"
#include "storage/icons/icon_titles.h"
#include "storage/libraries/library_links.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/icon_block.h"
#include "storage/slots/icon_name_pool.h"
#include "storage/slots/icon_table.h"

namespace loom {

/// One of the two `TitleList`s.
struct TitleIdList {
    HeaderWord word;
    IdSet numbers;  ///< Sorted.
    bool changed = false;
};

/// Position n is link number n + 1; nothing stands for a free number.
using LibLinkTable = std::vector<std::optional<LibLinkEntry>>;

struct SlotState {
    std::array<uint16_t, kHeaderWordCount> words{};
    /// Enough for `capacity` numbers.
    std::vector<std::unique_ptr<IconBlock>> blocks;

    IconTable<IconStateFormat> states;
    IconTable<IconWordFormat> iconWords;
    IconTable<TitleHashFormat> titleHashes;
    IconNamePool titles{HeaderWord::TitlePool};
    IconNamePool linkNames{HeaderWord::LinkNamePool};
    std::array<TitleIdList, 2> titleLists{{{HeaderWord::HighCharTitles}, {HeaderWord::ForeignTitles}}};
    std::optional<LibLinkTable> links;
    std::vector<LostPart> lost;

    /// No number from 7 up to this one is free.
    int freeNumberHint = 0;
    bool modified = false;
    bool temporary = false;
    bool untitled = false;
    bool library = false;

    int capacity() const { return words[raw(HeaderWord::IconCount)]; }
    TitleIdList& titleList(TitleList which) { return titleLists[raw(which)]; }
};

/// Null for a free slot.
SlotState* slotState(FileIndex file);
/// Makes a slot empty and open, or free.
SlotState& resetSlotState(FileIndex file);
void dropSlotState(FileIndex file);

/// Null unless the icon's file has room for its number.
IconBlock* blockOfIcon(IconId icon);
/// Changes the header of an icon in use through `edit`; false for any other.
template <std::invocable<IconHeader&> Edit>
bool editIconHeader(IconId icon, Edit&& edit) {
    IconBlock* block = blockOfIcon(icon);
    if (!block || block->header(icon.number()).type == IconType::Free) return false;
    return block->editHeader(icon.number(), edit);
}

/// The title that the pool holds for an icon, in the native character set.
std::string iconStoredTitle(IconId icon);

/// Cuts the links that would make a walk of a damaged file's icons endless.
void repairIconTree(FileIndex file);

}  // namespace loom
