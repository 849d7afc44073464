#pragma once

#include "platform/drawing/font.h"
#include "storage/records/file_indexes.h"
#include "text/display/text_objects_start.h"
#include "text/formatting/style_items.h"
#include "text/layout/text_layout.h"
#include "text/object/text_edits.h"
#include "text/object/text_runs.h"
#include "text/styles/text_styles_start.h"

namespace loom {

/// Style tables and text objects, for as long as it lives. Make it before the course.
struct TextSession {
    TextSession() {
        txtStyleTablesStartUp();
        textObjectsStartUp();
    }
    ~TextSession() {
        textObjectsShutDown();
        txtStyleTablesShutDown();
    }
};

/// In the course's default style, with the insertion point at its end.
inline OwnedText sampleText(std::string_view characters, const Rect& box = {10, 10, 310, 30}) {
    OwnedText text = textObjCreate({box.left, box.top, box.right, kEndlessFrameBottom}, box, kCourseFile);
    textObjInsert(*text, characters);
    return text;
}

inline TextStyle fontStyleOf(FontStyle which, bool on = true) {
    TextStyle style;
    txtStyleSetStyleBits(style, which, on ? which : FontStyles());
    return style;
}

/// The characters with their bold, italic and hidden runs marked: "plain <b>bold</><bi>both</>".
inline std::string markedUp(TextObject& text) {
    std::string result;
    std::string open;
    for (size_t index = 0; index < textObjRuns(text).size(); ++index) {
        const FontStyles styles = textRunStyle(text, text.runs[index]).styleBits;
        const std::string tag = std::string(styles.has(FontStyle::Bold) ? "b" : "") +
                                (styles.has(FontStyle::Italic) ? "i" : "") +
                                (text.runs[index].hidden ? "h" : "");
        if (tag != open) result += (open.empty() ? "" : "</>") + (tag.empty() ? "" : '<' + tag + '>');
        result += textObjGetText(text, textObjRunRange(text, index));
        open = tag;
    }
    return open.empty() ? result : result + "</>";
}

/// The laid-out lines, parted by '|'.
inline std::string linesOf(TextObject& text) {
    textObjLayout(text);
    std::string result;
    for (int line = 0; line < text.lineCount(); ++line) {
        result.append(line > 0 ? "|" : "");
        result.append(textObjGetText(text, {text.lines[line].start, text.lines[line + 1].start}));
    }
    return result;
}

}  // namespace loom
