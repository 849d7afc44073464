#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// A chained hash table of values of one size, numbered from 1 in the order of adding, that can be
/// stored. It holds no names: the caller says whether a value belongs to one.
class SymTable {
public:
    enum class NameCase { Ignored, Exact };
    using Matcher = std::function<bool(ByteView value)>;

    SymTable(uint32_t valueSize, uint32_t initialCapacity);
    /// `Error::DamagedFile` unless the sizes, counts, chains and numbers all agree with the bytes.
    static Result<SymTable> fromBytes(ByteView stored);
    Bytes toBytes() const;

    uint32_t count() const { return entryOfNumber_.size(); }
    uint32_t valueSize() const { return valueSize_; }
    /// Empty for a number that was not given out.
    ByteView value(uint32_t number) const;

    /// The number of the first value under the name's hash that `matches` accepts; 0 when there is none.
    uint32_t find(std::string_view name, NameCase nameCase, const Matcher& matches) const;
    /// The number that `find` gives; when that is 0, the number under which the value has been added.
    uint32_t add(std::string_view name, ByteView value, NameCase nameCase, const Matcher& matches);

private:
    struct Entry {
        uint32_t number = 0;     ///< 0 while unused.
        uint32_t successor = 0;  ///< 0 for none, since entry 0 heads a chain.
        Bytes value;
    };

    uint32_t bucketOf(std::string_view name, NameCase nameCase) const;
    uint32_t takeOverflowEntry();
    bool isConsistent() const;

    uint32_t valueSize_;
    uint32_t bucketCount_;
    uint32_t nextOverflow_;
    std::vector<Entry> entries_;  ///< The heads of the chains, then the overflow entries.
    std::vector<uint32_t> entryOfNumber_;
};

}  // namespace loom
