/*
 * Turns RTF tokens into styled text, and also takes in plain text piece by piece. The RTF loop
 * keeps a stack of styles, one for each group it tracks, and changes the top one as formatting
 * words arrive. Characters pile up in page_ until the style, the group or the style sheet entry is
 * about to change; formatCollected then gives them the state that is still current. That state
 * outlasts a page, so the next call goes on where the last one stopped.
 */
#include "text/rtf/rtf_reader.h"

#include "core/text/strings.h"
#include "platform/text/code_page.h"
#include "text/fonts/character_map.h"
#include "text/object/text_edits.h"

namespace loom {
namespace {

constexpr size_t kMaxTrackedGroups = 30;
constexpr size_t kMaxSheetEntries = 50;
constexpr size_t kTitleSize = 50;
constexpr size_t kPlainChunkSize = 1000;

bool isFull(int length, const PageOptions& options) {
    return length > std::min(options.limit, kMaxPageLength);
}

bool isCancelled(size_t position, const PageOptions& options) {
    return options.progress && !options.progress(position);
}

/// The file's style of that name, or else a new one of what the definition changes in the default style.
TextStyleId namedStyleFor(TextStyle definition, std::string_view name, FileIndex file) {
    // The name is set first because the search goes by the name as the definition holds it. A
    // style already in the file wins, and the definition is dropped.
    txtStyleSetName(definition, name);
    if (const TextStyleId known = txtStyleFindByName(file, definition.name)) return known;
    txtStyleClearAttributes(definition, definition.mask.without(txtStyleCompare(
                                            definition, txtStyleLock(defaultTextStyle(file)))));
    definition.kind = TextStyleKind::Named;
    return txtStyleAdd(std::move(definition), file);
}

}  // namespace

bool rtfIsPlainText(std::string_view data) {
    RtfTokenizer tokens(data);
    // The second token is read only if the first was an opening brace, so "{\rtf1" counts as RTF
    // and empty data as plain text.
    return tokens.next().kind != RtfTokenKind::GroupOpen || tokens.next().word != RtfWord::Rtf;
}

PageEnd plainReadPage(TextObject& target, std::string_view& rest, const PageOptions& options) {
    rest = rest.substr(0, rest.find('\0'));
    const size_t size = rest.size();
    // Progress counts the bytes taken in this call. On cancelling, the unread bytes stay in `rest`
    // although the result is DocumentEnd.
    while (!rest.empty() && !isCancelled(size - rest.size(), options)) {
        size_t length =
            strFitBytes(rest, std::min<size_t>(kPlainChunkSize, kMaxTextLength - target.length()));
        // The limit is tested between pieces, so a page can run past it by part of a piece. A
        // length of zero means no room is left, and stopping here keeps the loop from going round
        // without progress.
        if (isFull(target.length(), options) || length == 0) return PageEnd::PageFull;
        // The line feed of a split line end goes with its carriage return, adding no character.
        if (rest.substr(length - 1, 2) == "\r\n") ++length;
        textObjInsert(target, strCollapseCrLf(rest.substr(0, length), LoneLf::ToCr));
        rest.remove_prefix(length);
    }
    return PageEnd::DocumentEnd;
}

RtfReader::RtfReader(std::string_view data, std::optional<int> availableWidth) : tokens_(data) {
    formatting_.availableWidth = availableWidth;
    formatting_.resetCharacters(groups_.back());
    formatting_.resetParagraph(groups_.back());
}

PageEnd RtfReader::rtfReadPage(TextObject& target, const PageOptions& options) {
    // Drops the characters of the last page, which are already in their text, and fixes the file
    // in which styles are looked up and shared.
    page_ = RtfPage(target.fileIndex);
    std::optional<PageEnd> end;
    while (!end && !isFull(target.length() + page_.length(), options)) {
        // A cancelled read makes a default token, whose kind is End, so cancelling takes the same
        // way out as the end of the data.
        const RtfToken token = isCancelled(tokens_.position(), options) ? RtfToken() : tokens_.next();
        switch (token.kind) {
        case RtfTokenKind::GroupOpen: openGroup(); break;
        case RtfTokenKind::GroupClose: closeGroup(); break;
        case RtfTokenKind::Word: readWord(token); break;
        case RtfTokenKind::Text: readText(token.text); break;
        case RtfTokenKind::End: end = PageEnd::DocumentEnd; break;
        }
        if (token.word == RtfWord::PageBreak && !options.ignorePageBreaks) end = PageEnd::PageBreak;
    }
    // The last characters have had no later word to format them, so it must happen before they are
    // inserted.
    formatCollected();
    page_.insertInto(target);
    return end.value_or(PageEnd::PageFull);
}

std::optional<int> RtfReader::pageSetting(RtfWord word) const {
    return pageSettings_.contains(word) ? std::optional(pageSettings_.at(word)) : std::nullopt;
}

void RtfReader::openGroup() {
    // The stack starts with one entry, so 29 nested groups get a style of their own. The 30th is
    // merely counted, and words inside it change the style of the 29th.
    if (groups_.size() == kMaxTrackedGroups) {
        ++untrackedGroups_;
    } else {
        groups_.push_back(groups_.back());
    }
}

void RtfReader::closeGroup() {
    // A fallback does not reach beyond the group of its Unicode character.
    fallbackToSkip_ = 0;
    if (untrackedGroups_ > 0) {
        --untrackedGroups_;
    } else if (groups_.size() > 1) {
        // Must come before the pop, since formatCollected takes the style from the top of the
        // stack.
        formatCollected();
        groups_.pop_back();
    }
}

void RtfReader::readWord(const RtfToken& token) {
    switch (token.word) {
    case RtfWord::Unknown: return;
    case RtfWord::Character: return page_.append(token.text);
    case RtfWord::Unicode: return readUnicode(token.number());
    case RtfWord::Paragraph:
    case RtfWord::PageBreak: return endParagraph();
    default: break;
    }
    // The words handled above leave the formatting alone and so do not cut the text into pieces.
    // Any other word may change it, so the characters before it are formatted first.
    formatCollected();
    if (!readDocumentWord(token) && !formatting_.applyCharacterWord(token, groups_.back())) {
        formatting_.applyParagraphWord(token, groups_.back());
    }
}

bool RtfReader::readDocumentWord(const RtfToken& token) {
    const int depth = tokens_.depth();
    switch (token.word) {
    case RtfWord::Ansi:
    case RtfWord::Pc:
    case RtfWord::Mac:
        charset_ = token.word == RtfWord::Mac ? TextPlatform::Other : TextPlatform::Own;
        formatting_.fontPlatform = token.word == RtfWord::Ansi ? std::nullopt : std::optional(charset_);
        break;
    case RtfWord::DefaultFont: formatting_.defaultFont = token.number(); break;
    case RtfWord::FontTable:
        formatting_.readFontTable(tokens_);
        // The groups around the table hold their own copies of the style. Setting the top one
        // alone would be lost when the table's group closes.
        for (TextStyle& style : groups_) formatting_.applyDefaultFont(style);
        break;
    case RtfWord::ColourTable: formatting_.readColourTable(tokens_); break;
    case RtfWord::StyleSheet: readStyleSheet(); break;
    case RtfWord::Style: useSheetEntry(token.number()); break;
    // A negative count would turn into a huge size_t and swallow the text that follows.
    case RtfWord::UnicodeFallbackSize: fallbackSize_ = size_t(std::max(token.number(), 0)); break;
    case RtfWord::Title:
        title_ = strCopyN(tokens_.next().text, kTitleSize);
        // The token taken as the title may have been a brace. An opening one needs its entry on
        // the stack here, and a closing one is dealt with below.
        if (tokens_.depth() > depth) openGroup();
        break;
    case RtfWord::Destination: tokens_.skipGroup(); break;
    case RtfWord::PaperWidth:
    case RtfWord::PaperHeight:
    case RtfWord::MarginLeft:
    case RtfWord::MarginRight:
    case RtfWord::MarginTop:
    case RtfWord::MarginBottom:
    case RtfWord::DefaultTab: pageSettings_[token.word] = token.number(); break;
    default: return false;
    }
    // Tables and skipped groups take their closing brace from the tokenizer themselves, so
    // rtfReadPage never sees it. The stack is brought back in step here.
    if (tokens_.depth() < depth) closeGroup();
    return true;
}

void RtfReader::readStyleSheet() {
    const int sheetDepth = tokens_.depth();
    while (const std::optional<RtfToken> token = tokens_.nextWithin(sheetDepth)) {
        if (token->kind == RtfTokenKind::GroupOpen) readStyleDefinition();
    }
}

// Reads one entry up to its closing brace. "{\s1\b\snext0 Heading;}" gives number 1, next style 0,
// bold type and the name "Heading". An entry without a name is ignored, as are those that come
// after the sheet is full.
void RtfReader::readStyleDefinition() {
    TextStyle definition;
    formatting_.resetCharacters(definition);
    int number = 0;
    std::optional<int> next;
    std::string name;

    const int entryDepth = tokens_.depth();
    while (const std::optional<RtfToken> token = tokens_.nextWithin(entryDepth)) {
        // For a nested group this passes over that group. For a destination word it passes over
        // the rest of the entry, whose closing brace ends the loop.
        if (token->kind == RtfTokenKind::GroupOpen || token->word == RtfWord::Destination)
            tokens_.skipGroup();
        if (token->kind == RtfTokenKind::Text) name += token->text;
        if (token->word == RtfWord::Style) number = token->number();
        if (token->word == RtfWord::NextStyle) next = token->number();
        formatting_.applyCharacterWord(*token, definition);
    }
    if (name.ends_with(';')) name.pop_back();
    if (strTrim(name).empty() || sheet_.size() == kMaxSheetEntries) return;
    sheet_[number] = {namedStyleFor(std::move(definition), strTrim(name), page_.file()), next};
}

/// A character that the code page lacks is left to its fallback.
void RtfReader::readUnicode(int code) {
    // RTF writes codes above 32767 as negative numbers, and the cast brings them back: -3913
    // becomes 61623.
    const std::string character = fromUtf16(std::u16string(1, char16_t(code)));
    if (char16_t(code) == 0 || (character == "?" && fallbackSize_ > 0)) return;
    page_.append(character);
    fallbackToSkip_ = fallbackSize_;
}

void RtfReader::readText(std::string_view text) {
    const size_t skipped = std::min(fallbackToSkip_, text.size());
    fallbackToSkip_ -= skipped;
    text.remove_prefix(skipped);
    page_.append(charset_ == TextPlatform::Other ? charmapTranslate(text, charset_) : std::string(text));
}

void RtfReader::endParagraph() {
    // The paragraph end is added before the switch, so it still belongs to the paragraph that it
    // closes.
    page_.append({&kParagraphEnd, 1});
    // A next style that the sheet does not define leaves the paragraphs in the current one.
    if (currentEntry_.next && sheet_.contains(*currentEntry_.next)) useSheetEntry(*currentEntry_.next);
}

void RtfReader::useSheetEntry(int number) {
    // Comes before the change of entry, because formatCollected uses the current one. A number
    // that the sheet lacks leaves no named style and no next one.
    formatCollected();
    const auto found = sheet_.find(number);
    currentEntry_ = found != sheet_.end() ? found->second : SheetEntry();
}

void RtfReader::formatCollected() { page_.format(groups_.back(), currentEntry_.style); }

}  // namespace loom
