#include "core/text/quoting.h"
#include "core/text/string_table.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"

namespace loom {
namespace {

/// Lists that share their sublists can have a text form of any size at all.
constexpr size_t kMaxListText = 4 << 20;

/// The punctuation of the text forms, in the string table from this entry on, in this order.
constexpr int kPunctuationTexts = 8048;
enum class Punctuation { OpenList, CloseList, Separator, AfterName, OpenRect, CloseCoordinates, OpenPoint };

const std::string& punctuationText(Punctuation mark) { return strLoadText(kPunctuationTexts, int(mark)); }

/// Keeps its own stack, since lists can be nested deeper than the machine's stack would bear.
class ListWriter {
public:
    explicit ListWriter(const ValueFormat& style)
        : style_(style),
          separator_(style.listSeparator ? std::string{style.listSeparator, ' '}
                                         : punctuationText(Punctuation::Separator)),
          afterName_(punctuationText(Punctuation::AfterName)),
          openList_(punctuationText(Punctuation::OpenList)),
          closeList_(punctuationText(Punctuation::CloseList)),
          openRect_(punctuationText(Punctuation::OpenRect)),
          openPoint_(punctuationText(Punctuation::OpenPoint)),
          closeCoordinates_(punctuationText(Punctuation::CloseCoordinates)) {}

    std::optional<std::string> write(const ComplexObject& object) {
        open(object);
        while (!open_.empty() && text_.size() <= kMaxListText) writeNext();
        if (!open_.empty()) return std::nullopt;
        return std::move(text_);
    }

private:
    struct OpenObject {
        const ComplexObject* object;
        size_t written = 0;  ///< Names and values count alike.
    };

    void open(const ComplexObject& object) {
        text_ += object.kind() == ValueType::Rect    ? openRect_
                 : object.kind() == ValueType::Point ? openPoint_
                                                     : openList_;
        if (object.hasProperties() && object.count() == 0) text_ += afterName_;
        open_.push_back({&object});
    }

    void writeNext() {
        const ComplexObject& object = *open_.back().object;
        const size_t item = open_.back().written++;
        const size_t index = object.hasProperties() ? item / 2 : item;
        if (index == object.values().size()) {
            text_ += object.hasCoordinates() ? closeCoordinates_ : closeList_;
            open_.pop_back();
        } else if (object.hasProperties() && item % 2 == 1) {
            text_ += afterName_;
            writeElement(object.values()[index]);
        } else {
            if (index > 0) text_ += separator_;
            writeElement(object.hasProperties() ? object.names()[index] : object.values()[index]);
        }
    }

    void writeElement(const Value& element) {
        if (element.isObject()) {
            open(*element.object());
        } else if (!element.isText()) {
            text_ += valueToText(element, style_);
        } else if (style_.escapeTexts) {
            text_ += strEscapeChars(element.text(), Quotes::With);
        } else {
            text_.append(1, '"').append(element.text()).append(1, '"');
        }
    }

    const ValueFormat& style_;
    // Looked up once, since a list can have many thousands of elements.
    const std::string separator_;
    const std::string& afterName_;
    const std::string& openList_;
    const std::string& closeList_;
    const std::string& openRect_;
    const std::string& openPoint_;
    const std::string& closeCoordinates_;
    std::string text_;
    std::vector<OpenObject> open_;
};

}  // namespace

std::optional<std::string> listToText(const ComplexObject& object, const ValueFormat& style) {
    return ListWriter(style).write(object);
}

}  // namespace loom
