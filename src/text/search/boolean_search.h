#pragma once

// A search text of words and "quoted phrases" joined by & (or nothing), | and !, with groups in parentheses.
// There is no precedence: terms are combined from left to right.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/alerts/alert_messages.h"
#include "platform/base/error.h"

namespace loom {

struct SearchWord {
    std::string pattern;
    bool quoted = false;
};

/// A word, or else a group of terms.
struct SearchTerm {
    bool isAlternative = false;  ///< It is joined to the terms before it by "or".
    bool negated = false;
    std::optional<SearchWord> word;
    std::vector<SearchTerm> group;
};

Result<SearchTerm, SearchFailedMessage> boolSearchCompile(std::string_view text);

using WordTest = std::function<bool(const SearchWord&)>;

/// Asks only about the words that decide. An expression without words is false.
bool boolSearchEvalQuick(const SearchTerm& expression, const WordTest& occurs);

/// The words that make the expression true, none of them from under a "not"; nothing when it is false.
std::optional<std::vector<SearchWord>> boolSearchMatch(const SearchTerm& expression, const WordTest& occurs);

}  // namespace loom
