/*
 * Writes the selected part of a text object as an RTF document. A first pass lists the faces and
 * colours, because the tables stand at the head and the words after them refer to entries by
 * position. Then come the tables, the style sheet and the page size, and after them each selected
 * stretch of a run: first the words for what changed in its style, then its characters. Output
 * goes mostly through piece, which breaks long lines at places where a reader ignores the break.
 */
#include "text/rtf/rtf_writer.h"

#include "core/text/format.h"
#include "core/text/strings.h"
#include "text/object/text_runs.h"
#include "text/rtf/rtf_tokens.h"

namespace loom {
namespace {

constexpr size_t kMaxColumn = 80;
// In pixels, on all four sides: 600 twips.
constexpr int kPageMargin = 40;

struct FontStyleWords {
    FontStyle style;
    std::string_view on;
    std::string_view off;
};

// The off words turn a style off by itself, without a reset of all the others.
constexpr FontStyleWords kFontStyleWords[] = {
    {FontStyle::Bold, "b", "b0"},           {FontStyle::Italic, "i", "i0"},
    {FontStyle::Underline, "ul", "ulnone"}, {FontStyle::Outline, "outl", "outl0"},
    {FontStyle::Shadow, "shad", "shad0"},   {FontStyle::Superscript, "up", "up0"},
    {FontStyle::Subscript, "dn", "dn0"},
};

std::string_view alignmentWord(ParaAlign alignment) {
    switch (alignment) {
    case ParaAlign::Center: return "qc";
    case ParaAlign::Right: return "qr";
    case ParaAlign::Justify: return "qj";
    default: return "ql";
    }
}

std::string escaped(std::string_view text) {
    std::string result;
    for (; !text.empty(); text.remove_prefix(strCharAt(text).size())) {
        for (const char c : strCharAt(text)) {
            // Tested on the first byte of the character, so that both bytes of a double-byte one
            // are written in hex. The second may look like a backslash or a brace: 0x83 0x5C
            // becomes "\'83\'5C".
            if (!isAscii(text.front()) || c < ' ') {
                result += fmtPrintf("\\'%02X", uint8_t(c));
            } else {
                result.append(c == '{' || c == '}' || c == '\\' ? "\\" : "").push_back(c);
            }
        }
    }
    return result;
}

/// The entry's place in the list, which gets it when it is new.
template <typename T>
int indexIn(std::vector<T>& list, const T& entry) {
    // A missing entry is found at the end of the list, which is the very place that push_back then
    // gives it.
    const int index = int(std::ranges::find(list, entry) - list.begin());
    if (index == int(list.size())) list.push_back(entry);
    return index;
}

class RtfWriter {
public:
    explicit RtfWriter(TextObject& object) : object_(object) {}

    std::string document() {
        // Has to run before the tables are written, as an entry added later would be missing from
        // them.
        listFontsAndColours();
        piece("{\\rtf1\\ansi ");
        writeTables();
        writeStyleSheet();
        writePage();
        for (size_t run = 0; run < object_.runs.size(); ++run) {
            // Runs can reach beyond the selection. What lies outside is cut off, and a run wholly
            // outside writes nothing, not even its style.
            const TextRange range = textObjRunRange(object_, run).clampedTo(object_.selection);
            if (range.empty()) continue;
            writeRunState(textRunStyle(object_, object_.runs[run]));
            writeCharacters(textObjGetText(object_, range));
        }
        return out_ + '}';
    }

private:
    /// A line may be broken before it.
    void piece(std::string_view text) {
        // The length is tested before the piece is added, so a line can exceed 80 bytes by its
        // last piece, but no piece is torn apart.
        if (out_.size() - lineStart_ > kMaxColumn) newLine();
        out_ += text;
    }

    void newLine() {
        out_ += "\r\n";
        lineStart_ = out_.size();
    }

    void word(std::string_view name) { piece(fmtPrintf("\\%s", name)); }
    void word(std::string_view name, int parameter) { piece(fmtPrintf("\\%s%d", name, parameter)); }
    void distance(std::string_view name, int pixels) { word(name, pixels * kTwipsPerPixel); }

    /// The named styles in use, each with the position of its first item.
    std::map<TextStyleId, int> namedStyles() const {
        // emplace keeps the first position of a style that occurs again. Positions count from 1,
        // which leaves 0 free, the number that RtfReader gives an entry without one.
        std::map<TextStyleId, int> styles;
        for (size_t index = 0; index < object_.items.size(); ++index) {
            const TextItem& item = object_.items[index];
            if (item.isStyle() && txtStyleLock(object_.styleId(item.data)).isNamed())
                styles.emplace(object_.styleId(item.data), index + 1);
        }
        return styles;
    }

    void listFontsAndColours() {
        const auto list = [&](const TextStyle& style) {
            if (style.sets(TextAttribute::Face)) indexIn(faces_, style.fontNameId);
            if (style.sets(TextAttribute::Color)) indexIn(colours_, style.colour.plain());
        };
        // All runs are listed, not just the selected ones, so the tables may hold entries that the
        // text does not use.
        for (const TextRun& run : textObjRuns(object_)) list(textRunStyle(object_, run));
        for (const auto& [id, number] : namedStyles()) list(txtStyleLock(id));
    }

    void writeTables() {
        piece("{\\fonttbl");
        for (size_t index = 0; index < faces_.size(); ++index)
            piece(fmtPrintf("{\\f%d %s;}", index, escaped(fontNameGet(faces_[index]))));
        piece("}");
        piece("{\\colortbl");
        for (const Color colour : colours_)
            piece(fmtPrintf("\\red%d\\green%d\\blue%d;", colour.red(), colour.green(), colour.blue()));
        piece("}");
    }

    void writeStyleSheet() {
        piece("{\\stylesheet");
        for (const auto& [id, number] : namedStyles()) {
            const TextStyle& style = txtStyleLock(id);
            piece("{");
            word("s", number);
            writeFontAndColour(style, style.mask);
            // Only styles that are on are written, since a definition starts from plain
            // characters.
            writeFontStyles(style, style.styleBits & fontStylesIn(style.mask));
            // Goes straight to out_, because a line break between the last word and its space
            // would turn the space into part of the name.
            out_ += fmtPrintf(" %s;}", escaped(txtStyleName(id)));
        }
        piece("}");
    }

    void writePage() {
        // The paper is the text's rectangle with a margin on either side. A width of 400 pixels
        // gives 480, or 7200 twips.
        distance("paperw", object_.textRect.width() + 2 * kPageMargin);
        distance("paperh", object_.textRect.height() + 2 * kPageMargin);
        for (const std::string_view margin : {"margl", "margr", "margt", "margb"})
            distance(margin, kPageMargin);
    }

    /// Only what differs from the run before. Tab stops can only be taken back along with everything else.
    void writeRunState(const TextStyle& style) {
        const size_t before = out_.size();
        // The first run has nothing to differ from, so it starts with a reset as well.
        const bool startsAfresh = !written_ || written_->tabs != style.tabs;
        const TextAttributes changed = startsAfresh ? style.mask : txtStyleCompare(style, *written_);
        // Must come before the other words, as it would undo them.
        if (startsAfresh) writeReset(style.tabs);
        writeFontAndColour(style, changed);
        if (changed.has(TextAttribute::ParaAlign)) word(alignmentWord(style.paraAlign));
        if (changed.has(TextAttribute::LeftMargin)) distance("li", style.leftMargin);
        if (changed.has(TextAttribute::RightMargin)) distance("ri", style.rightMargin);
        if (changed.has(TextAttribute::FirstIndent)) distance("fi", style.firstIndent);
        // After a reset everything is off, so the styles that are on suffice. Otherwise the
        // changed ones are written, including those that go off, such as "\b0".
        writeFontStyles(style, startsAfresh ? style.styleBits : fontStylesIn(changed));
        // Ends the last control word, so that a letter or digit of the text is not read as part of
        // it. It bypasses piece, since after a line break the space would count as text. If no
        // word was written, a space would be one too many.
        if (out_.size() != before) out_ += ' ';
        written_ = style;
    }

    void writeReset(const std::vector<int>& tabs) {
        word("pard");
        word("plain");
        for (const int stop : tabs) {
            // A negative stop is a decimal tab. "\tqdec" applies to the stop that follows it, so
            // -100 becomes "\tqdec\tx1500".
            if (stop < 0) word("tqdec");
            distance("tx", std::abs(stop));
        }
    }

    void writeFontAndColour(const TextStyle& style, TextAttributes which) {
        // Colours are looked up in the plain form in which they were listed, or they would not
        // match their entries.
        if (which.has(TextAttribute::Face)) word("f", indexIn(faces_, style.fontNameId));
        if (which.has(TextAttribute::Size)) word("fs", kHalfPointsPerPoint * style.pointSize);
        if (which.has(TextAttribute::Color)) word("cf", indexIn(colours_, style.colour.plain()));
    }

    void writeFontStyles(const TextStyle& style, FontStyles which) {
        for (const FontStyleWords& words : kFontStyleWords) {
            if (which.has(words.style)) word(style.styleBits.has(words.style) ? words.on : words.off);
        }
    }

    void writeCharacters(std::string_view text) {
        for (; !text.empty(); text.remove_prefix(strCharAt(text).size())) {
            if (text.front() == kParagraphEnd) {
                // Each paragraph ends its line in the output as well. The space belongs to "\par"
                // and the reader drops the line break, so neither adds to the text.
                out_ += "\\par ";
                newLine();
            } else {
                // One piece for each character, so a line may break between two characters but not
                // inside an escape or a double-byte pair.
                piece(text.front() == '\t' ? "\\tab " : escaped(strCharAt(text)));
            }
        }
    }

    TextObject& object_;
    std::string out_;
    size_t lineStart_ = 0;
    std::vector<FontNameId> faces_;
    std::vector<Color> colours_;
    std::optional<TextStyle> written_;
};

}  // namespace

std::string textObjToRtf(TextObject& object) {
    return object.selection.empty() ? "" : RtfWriter(object).document();
}

}  // namespace loom
