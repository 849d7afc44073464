#pragma once

// A file's pool of titles, or of link names: texts that icons name by their offsets.

#include <string>
#include <string_view>

#include "core/containers/string_pool.h"
#include "storage/slots/header_record.h"

namespace loom {

/// Where the icons keep their offsets into a pool; 0 is no text.
struct NameOffsets {
    uint32_t (*get)(IconId icon);
    void (*set)(IconId icon, uint32_t offset);
    uint32_t limit;  ///< The highest offset that they have room for.
};

class IconNamePool {
public:
    explicit IconNamePool(HeaderWord word) : word_(word) {}

    /// A pool whose record cannot be read keeps what it can of the texts, and is noted as lost. Once it
    /// changes, it is saved into a new record, so that the damaged one is never written over.
    void load(FileIndex file);
    Error flush(FileIndex file);

    /// Whether it was read whole or has been saved since.
    bool readable() const { return readable_; }

    /// At most `kMaxTitleLength` bytes; valid until the pool changes.
    std::string_view get(uint32_t offset) const;

    /// Gives the icon that text, or none when it is empty, and moves the offsets of every icon whose text
    /// lies behind it. False, with nothing changed, when the pool is full.
    bool set(IconId icon, std::string_view text, const NameOffsets& offsets);

private:
    HeaderWord word_;
    StringPool pool_;
    bool readable_ = true;
    bool changed_ = false;
};

}  // namespace loom
