#pragma once

// Names interned as numbers, without regard to case. A name keeps the spelling it was first given.

#include <string>
#include <string_view>

#include "core/containers/string_pool.h"
#include "core/containers/sym_table.h"

namespace loom {

/// Numbered from 1 in the order of adding, so an id means something only within its dictionary.
enum class SymbolId : uint32_t { None = 0 };

class SymbolDictionary {
public:
    SymbolDictionary();
    /// `Error::DamagedFile` when either block is bad or the two do not belong together.
    static Result<SymbolDictionary> fromBytes(ByteView table, ByteView pool);
    Bytes tableBytes() const { return table_.toBytes(); }
    ByteView poolBytes() const { return names_.bytes(); }

    /// `SymbolId::None` when absent.
    SymbolId find(std::string_view name) const;
    SymbolId add(std::string_view name);
    /// Empty for an unknown id.
    std::string nameOf(SymbolId id) const;

private:
    SymTable::Matcher matcherFor(std::string_view name) const;

    SymTable table_;
    StringPool names_;
};

// The program's own dictionary. Before its start and after its end it knows and takes no names.

/// Does nothing when the dictionary is there already.
void symdictStartup();
void symdictShutdown();

/// The id of the text, which is added when it is new; `SymbolId::None` for an empty one.
SymbolId symIntern(std::string_view text);
/// The same for the identifier that the text starts with.
SymbolId symInternIdentifier(std::string_view text);
SymbolId symLookup(std::string_view text);
std::string symName(SymbolId id);

}  // namespace loom
