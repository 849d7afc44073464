/*
 * Gives each name a number that stays the same however the name is capitalized. The table maps a
 * name to an offset and the pool holds its spelling, so every comparison goes from the table
 * through `offsetIn` to the pool. The `sym` functions share one dictionary that exists between
 * `symdictStartup` and `symdictShutdown`; outside that time they yield `None` or an empty string.
 */
#include "core/symbols.h"

#include <optional>

#include "core/text/strings.h"
#include "platform/base/enums.h"

namespace loom {
namespace {

constexpr uint32_t kInitialCapacity = 512;
/// An entry's value is the offset of its name in the pool.
constexpr uint32_t kValueSize = sizeof(StringPool::Offset);

std::optional<SymbolDictionary> programDictionary;

StringPool::Offset offsetIn(ByteView value) { return ByteReader(value).u32(); }

}  // namespace

SymbolDictionary::SymbolDictionary() : table_(kValueSize, kInitialCapacity) {}

Result<SymbolDictionary> SymbolDictionary::fromBytes(ByteView table, ByteView pool) {
    Result<SymTable> entries = SymTable::fromBytes(table);
    Result<StringPool> names = StringPool::fromBytes(pool);
    // The size of the values is checked before the loop, which reads four bytes from each.
    if (!entries || !names || entries->valueSize() != kValueSize) return Error::DamagedFile;
    // Entries are numbered from 1. Checking every offset now lets `nameOf` and the matchers use
    // them later without a test.
    for (uint32_t number = 1; number <= entries->count(); ++number) {
        if (!names->isValidOffset(offsetIn(entries->value(number)))) return Error::DamagedFile;
    }
    SymbolDictionary dictionary;
    dictionary.table_ = std::move(*entries);
    dictionary.names_ = std::move(*names);
    return dictionary;
}

// The matcher holds this dictionary and a view of the name, so it must not outlive either.
SymTable::Matcher SymbolDictionary::matcherFor(std::string_view name) const {
    return [this, name](ByteView value) { return strEqualNoCase(names_.get(offsetIn(value)), name); };
}

SymbolId SymbolDictionary::find(std::string_view name) const {
    return SymbolId(table_.find(name, SymTable::NameCase::Ignored, matcherFor(name)));
}

SymbolId SymbolDictionary::add(std::string_view name) {
    // The first spelling wins: after "Title", adding "TITLE" returns the same id, and `nameOf`
    // still gives "Title".
    if (const SymbolId known = find(name); known != SymbolId::None) return known;
    ByteWriter value;
    // The name goes into the pool first, because the table entry stores its offset.
    value.u32(names_.add(name));
    return SymbolId(table_.add(name, value.view(), SymTable::NameCase::Ignored, matcherFor(name)));
}

std::string SymbolDictionary::nameOf(SymbolId id) const {
    return std::string(names_.get(offsetIn(table_.value(raw(id)))));
}

void symdictStartup() {
    // A second call keeps the existing dictionary and so the ids already given out.
    if (!programDictionary) programDictionary.emplace();
}

void symdictShutdown() { programDictionary.reset(); }

SymbolId symIntern(std::string_view text) {
    return programDictionary && !text.empty() ? programDictionary->add(text) : SymbolId::None;
}

SymbolId symInternIdentifier(std::string_view text) {
    // If the identifier at the front has length 0, the empty text makes `symIntern` return `None`.
    return symIntern(text.substr(0, strIdentifierLength(text)));
}

SymbolId symLookup(std::string_view text) {
    return programDictionary ? programDictionary->find(text) : SymbolId::None;
}

std::string symName(SymbolId id) { return programDictionary ? programDictionary->nameOf(id) : std::string(); }

}  // namespace loom
