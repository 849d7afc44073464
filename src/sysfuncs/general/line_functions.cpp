// A text as lines, counted from 1, which end with a return or with a character of the script's choice.

#include "core/text/strings.h"
#include "lang/functions/binding.h"
#include "sysfuncs/general/general_functions.h"

namespace loom {
namespace {

class Lines {
public:
    Lines(std::string_view text, std::string_view delimiter)
        : text_(text), delimiter_(delimiter.empty() ? "\r" : strCharAt(delimiter)) {}

    /// Without the empty lines at the end. The first character always makes a line.
    int count() const {
        if (text_.empty()) return 0;
        int lines = int(delimiterCount()) + 1;
        std::string_view rest = text_;
        while (endsWithDelimiter(rest)) {
            --lines;
            rest.remove_suffix(delimiter_.size());
            if (rest.size() <= strCharAt(text_).size()) break;
        }
        return lines;
    }

    std::string_view get(int first, int last) const {
        std::string_view lines = text_.substr(0, start(last + 1LL)).substr(start(first));
        if (endsWithDelimiter(lines)) lines.remove_suffix(delimiter_.size());
        return lines;
    }

    std::string without(int first, int last) const {
        return std::string(text_.substr(0, start(first))).append(text_.substr(start(last + 1LL)));
    }

    /// Adds empty lines when there is no line `after` yet.
    std::string with(std::string_view line, int after) const {
        if (after > int(kMaxFunctionText)) return {};
        const size_t at = start(after + 1LL);
        std::string result(text_.substr(0, at));
        for (int64_t ended = delimiterCount(); ended < after; ++ended) result += delimiter_;
        return result.append(line).append(delimiter_).append(text_.substr(at));
    }

private:
    /// The text's end when there is no such line.
    size_t start(int64_t line) const {
        size_t offset = 0;
        for (; line > 1; --line) {
            const size_t found = strStr(text_, delimiter_, offset);
            if (found == kNotFound) return text_.size();
            offset = found + delimiter_.size();
        }
        return offset;
    }

    int64_t delimiterCount() const {
        int64_t count = 0;
        for (size_t at = 0; (at = strStr(text_, delimiter_, at)) != kNotFound; at += delimiter_.size())
            ++count;
        return count;
    }

    bool endsWithDelimiter(std::string_view text) const {
        return text.substr(strCharPrev(text, text.size())) == delimiter_;
    }

    std::string_view text_;
    std::string_view delimiter_;
};

struct LineRange {
    int first;
    int last;
};

/// The two numbers may come in either order. Nothing when both are 0.
std::optional<LineRange> lineRange(int one, std::optional<int> other) {
    const int low = std::min(one, other.value_or(one)), high = std::max(one, other.value_or(one));
    if (low == 0 && high == 0) return std::nullopt;
    return LineRange{low, high};
}

std::string_view getLine(std::string_view text, int first, std::optional<int> last,
                         std::string_view delimiter) {
    const std::optional<LineRange> range = lineRange(first, last);
    return range ? Lines(text, delimiter).get(range->first, range->last) : "";
}

std::string deleteLine(std::string_view text, int first, std::optional<int> last,
                       std::string_view delimiter) {
    const std::optional<LineRange> range = lineRange(first, last);
    return range ? Lines(text, delimiter).without(range->first, range->last) : "";
}

std::string insertLine(std::string_view text, int after, std::string_view line, std::string_view delimiter) {
    return Lines(text, delimiter).with(line, after);
}

std::string replaceLine(std::string_view text, int number, std::string_view line,
                        std::string_view delimiter) {
    number = std::max(number, 1);
    return insertLine(Lines(text, delimiter).without(number, number), number - 1, line, delimiter);
}

}  // namespace

void bindLineFunctions() {
    sysfnBind(SysFn::LineCount, [](std::string_view text, std::string_view delimiter) {
        return Lines(text, delimiter).count();
    });
    sysfnBind(SysFn::GetLine, getLine);
    sysfnBind(SysFn::DeleteLine, deleteLine);
    sysfnBind(SysFn::InsertLine, insertLine);
    sysfnBind(SysFn::ReplaceLine, replaceLine);
}

}  // namespace loom
