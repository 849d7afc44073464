/*
 * Turns the distances in a style into coordinates of the text's rectangle; a position is looked up
 * through the run at the start of its paragraph.
 */
#include "text/layout/paragraph_info.h"

#include "text/object/text_runs.h"

namespace loom {

ParaInfo textRunParagraph(const TextObject& object, const TextStyle& style) {
    const Rect& box = object.textRect;
    ParaInfo info{style.paraAlign,
                  std::max<int>(style.firstIndent, -style.leftMargin),
                  box.left + style.leftMargin,
                  box.right - style.rightMargin,
                  {}};
    // With `left` 10 and `right` 100 an indent of 80 becomes 70. The inner maximum keeps a narrow
    // box from making it negative.
    info.firstIndent = std::min(info.firstIndent, std::max(info.right - info.left - kMinLineWidth, 0));
    for (const int stop : style.tabs) info.tabs.push_back({box.left + std::abs(stop), stop < 0});
    return info;
}

ParaInfo textObjParaInfo(const TextObject& object, int position) {
    const TextRun& run = object.runs[textObjRunAt(object, textObjParaStart(object, position))];
    return textRunParagraph(object, textRunStyle(object, run));
}

}  // namespace loom
