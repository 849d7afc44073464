// Reads the input as each of the core's stored forms, and uses what was accepted.

#include <cstdlib>

#include "core/containers/hash_table.h"
#include "core/containers/id_set.h"
#include "core/containers/string_pool.h"
#include "core/containers/sym_table.h"
#include "core/containers/tag_list.h"
#include "core/files/file_alias.h"
#include "core/search/word_set.h"

using namespace loom;

// Gives the same block to each reader in turn and makes a change, a sort or a search in what it
// yields. The tag list and the symbol table must also read back from their own bytes after the
// change, or the run aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView block(data, size);

    TagList tags{TagListView(block)};
    tags.setString(tags.tagAt(1), "changed");
    if (!TagList::fromBytes(tags.bytes())) std::abort();

    if (auto ids = LongSet::fromBytes(block)) ids->sort();
    if (auto pool = StringPool::fromBytes(block)) pool->replace(StringPool::kFirstOffset, "changed");
    // The callback turns down whatever it is asked about, so the lookup never gets a confirmed
    // match.
    if (auto index = HashTable::fromBytes(block)) index->lookup("name", [](uint16_t) { return false; });
    if (auto table = SymTable::fromBytes(block)) {
        table->add("name", {}, SymTable::NameCase::Ignored, [](ByteView) { return false; });
        if (!SymTable::fromBytes(table->toBytes())) std::abort();
    }
    wordSetContains(block, "word");
    fileRefFromAliasBlock(block);
    return 0;
}
