#pragma once

// Characters and their formatting on the way into a text. They are gathered apart and inserted at once,
// because formatting a text piece by piece makes all its runs anew for every piece.

#include <map>

#include "text/object/text_object.h"

namespace loom {

class RtfPage {
public:
    explicit RtfPage(FileIndex file = FileIndex::None) : file_(file) {}

    FileIndex file() const { return file_; }
    int length() const { return int(characters_.size()); }

    void append(std::string_view characters) { characters_ += characters; }
    /// For what was appended since the last call. A paragraph is formatted as its last piece is.
    void format(const TextStyle& style, TextStyleId namedStyle);

    /// At the insertion point of a text of the same file, which must have room.
    void insertInto(TextObject& target) const;

private:
    void formatParagraphs(TextRange range, TextStyleId style);

    FileIndex file_;
    std::string characters_;
    int formattedEnd_ = 0;
    std::vector<TextItem> items_;
    std::map<int, TextStyleId> paragraphStyles_;  ///< By the start of the paragraph.
    int paragraphStart_ = 0;
};

}  // namespace loom
