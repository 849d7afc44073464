#pragma once

// Reads RTF or plain text into text objects, a page at a time. Nothing in the data makes it fail: what it
// does not understand it passes over.

#include "text/object/text_object.h"
#include "text/rtf/rtf_formatting.h"
#include "text/rtf/rtf_page.h"

namespace loom {

/// Leaves room for the longest piece that is inserted at once.
inline constexpr int kMaxPageLength = kMaxTextLength - int(kMaxRtfTextToken);

enum class PageEnd : uint8_t { DocumentEnd = 0, PageFull = 2, PageBreak = 3 };

struct PageOptions {
    int limit = kMaxPageLength;  ///< Reading stops once the text is longer.
    bool ignorePageBreaks = true;
    /// Told how many bytes have been read. Returning false ends the document.
    std::function<bool(size_t position)> progress;
};

bool rtfIsPlainText(std::string_view data);

/// Inserts from the front of `rest` at the insertion point, without its line feeds.
PageEnd plainReadPage(TextObject& target, std::string_view& rest, const PageOptions& options = {});

class RtfReader {
public:
    /// The data must outlive it. With a width, indents are kept within it.
    explicit RtfReader(std::string_view data, std::optional<int> availableWidth = std::nullopt);

    /// Inserts at the insertion point, from where the last page ended. The styles of the document's style
    /// sheet become named styles of the target's file.
    PageEnd rtfReadPage(TextObject& target, const PageOptions& options = {});

    const std::string& title() const { return title_; }
    /// In twips: the paper's size, a margin or the default tab, if the document has given it so far.
    std::optional<int> pageSetting(RtfWord word) const;

private:
    struct SheetEntry {
        TextStyleId style;
        std::optional<int> next;
    };

    void openGroup();
    void closeGroup();
    void readWord(const RtfToken& token);
    bool readDocumentWord(const RtfToken& token);
    void readStyleSheet();
    void readStyleDefinition();
    void readUnicode(int code);
    void readText(std::string_view text);
    void endParagraph();
    void useSheetEntry(int number);
    void formatCollected();

    RtfTokenizer tokens_;
    RtfFormatting formatting_;
    RtfPage page_;

    std::vector<TextStyle> groups_{1};  ///< The formatting of each open group.
    int untrackedGroups_ = 0;           ///< Those nested too deep to have formatting of their own.
    std::map<int, SheetEntry> sheet_;
    SheetEntry currentEntry_;

    TextPlatform charset_ = TextPlatform::Own;
    size_t fallbackSize_ = 1;  ///< How many characters repeat a Unicode one for readers without Unicode.
    size_t fallbackToSkip_ = 0;

    std::string title_;
    std::map<RtfWord, int> pageSettings_;
};

}  // namespace loom
