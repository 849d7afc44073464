/*
 * Turns a search text into a tree of terms and tells whether that tree holds for a given word
 * test. The parser descends recursively: `expression` reads a row of joined terms, `term` a word
 * or a group in parentheses, and `word` the pattern itself, each eating from the front of `rest_`.
 * `holds` then walks the tree and serves both the quick answer and the list of words found.
 */
#include "text/search/boolean_search.h"

#include "core/search/words.h"
#include "core/text/char_width.h"
#include "core/text/strings.h"

namespace loom {
namespace {

// Bounds the recursion of the parser, and so that of `holds`. A parenthesis opened beyond it stays
// unread, which the group around it reports as a missing right parenthesis.
constexpr int kMaxGroupDepth = 200;

class SearchParser {
public:
    explicit SearchParser(std::string_view text) : rest_(text) {}

    Result<SearchTerm, SearchFailedMessage> parse() {
        SearchTerm whole{.group = expression(0)};
        if (error_) return *error_;
        // The top level must use up the whole text. In `a)` the parenthesis was never opened; `a
        // (b)` is a bad end, because no "and" is implied before a group.
        if (peek() == ')') return SearchFailedMessage::MissingLeftParenthesis;
        if (!rest_.empty()) return SearchFailedMessage::BadEnd;
        return whole;
    }

private:
    /// The next character that is not a blank, in its narrow form.
    CharCode peek() {
        while (!rest_.empty() && isWordBreakChar(rest_)) advance();
        return strNarrowChar(rest_, kWidthAll);
    }

    std::string_view advance() {
        const std::string_view character = strCharAt(rest_);
        rest_.remove_prefix(character.size());
        return character;
    }

    bool take(char symbol) { return peek() == symbol && !advance().empty(); }

    static bool endsWord(CharCode c) {
        return c == 0 || c == '&' || c == '|' || c == '!' || c == '(' || c == ')';
    }

    std::vector<SearchTerm> expression(int depth) {
        std::vector<SearchTerm> terms;
        for (bool isAlternative = false; !error_;) {
            SearchTerm next = term(depth);
            next.isAlternative = isAlternative;
            const bool isWord = next.word.has_value(), isThere = isWord || !next.group.empty();
            if (isThere) terms.push_back(std::move(next));

            // `a b`, `a !b` and `(a) !b` do without the `&`, but `(a) b` does not.
            const bool andIsImplied = (isThere && peek() == '!') || (isWord && !endsWord(peek()));
            isAlternative = take('|');
            if (!isAlternative && !take('&') && !andIsImplied) break;
        }
        return terms;
    }

    SearchTerm term(int depth) {
        SearchTerm term;
        // Each "not" turns the term round once more.
        while (take('!')) term.negated = !term.negated;
        if (depth < kMaxGroupDepth && take('(')) {
            term.group = expression(depth + 1);
            if (!error_ && !take(')')) error_ = SearchFailedMessage::MissingRightParenthesis;
        } else if (!endsWord(peek())) {
            term.word = word();
        }
        return term;
    }

    /// A backslash stays with the character that it protects, for the wildcard matcher to see.
    void takeCharacter(std::string& pattern) {
        if (rest_.starts_with('\\')) pattern += advance();
        pattern += advance();
    }

    /// A quotation that never ends is dropped.
    std::optional<SearchWord> word() {
        SearchWord word{.quoted = take('"')};
        if (word.quoted) {
            while (!rest_.empty() && !rest_.starts_with('"')) takeCharacter(word.pattern);
            if (advance().empty()) return std::nullopt;
        }
        while (!endsWord(strCharCode(rest_)) && !isWordBreakChar(rest_)) takeCharacter(word.pattern);
        return word;
    }

    std::string_view rest_;
    std::optional<SearchFailedMessage> error_;
};

/// With `found`, every term is tried, and the words of those that hold are added to it.
bool holds(const SearchTerm& term, const WordTest& occurs, std::vector<SearchWord>* found) {
    // Kept apart until the whole term is decided, since words from under a "not" must not reach
    // `found`.
    std::vector<SearchWord> own;
    bool result = term.word && occurs(*term.word);
    if (result) own.push_back(*term.word);

    for (const SearchTerm& part : term.group) {
        // The first part sets the result. After it an "and" counts only while the result is true,
        // and an "or" only while it is false: in `a & b | c` without `a`, `b` is passed over and
        // `c` decides.
        const bool decides = &part == &term.group.front() || result != part.isAlternative;
        if (!decides && !found) continue;
        const bool value = holds(part, occurs, found ? &own : nullptr);
        if (decides) result = value;
    }
    if (found && result && !term.negated) found->insert(found->end(), own.begin(), own.end());
    return result != term.negated;
}

}  // namespace

Result<SearchTerm, SearchFailedMessage> boolSearchCompile(std::string_view text) {
    return SearchParser(text).parse();
}

bool boolSearchEvalQuick(const SearchTerm& expression, const WordTest& occurs) {
    return holds(expression, occurs, nullptr);
}

// `!a` can hold with no word to show for it, which gives an empty list rather than nothing.
std::optional<std::vector<SearchWord>> boolSearchMatch(const SearchTerm& expression, const WordTest& occurs) {
    std::vector<SearchWord> found;
    return holds(expression, occurs, &found) ? std::optional(found) : std::nullopt;
}

}  // namespace loom
