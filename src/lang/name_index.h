#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/text/strings.h"

namespace loom {

/// Finds the rows of a constant table by their ASCII names, in any case. Rows without a name are left out.
template <typename Row>
class NameIndex {
public:
    explicit NameIndex(std::span<const Row> table) {
        for (const Row& row : table) {
            if (!row.name.empty()) rows_.emplace(keyOf(row.name), &row);
        }
    }

    const Row* find(std::string_view name) const {
        const auto found = rows_.find(keyOf(name));
        return found == rows_.end() ? nullptr : found->second;
    }

private:
    static std::string keyOf(std::string_view name) {
        std::string key(name);
        for (char& c : key) c = asciiToLower(c);
        return key;
    }

    std::unordered_map<std::string, const Row*> rows_;
};

}  // namespace loom
