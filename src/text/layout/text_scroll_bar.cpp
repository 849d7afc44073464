#include "platform/base/not_built.h"
#include "text/layout/text_scrolling.h"

namespace loom {

void textObjDrawScrollBar(TextObject& object, Dc) {
    if (object.scrollBar) notBuilt("drawing a text's scroll bar");
}

bool textObjScrollClick(TextObject& object, Point) {
    if (object.scrollBar) notBuilt("tracking a text's scroll bar");
    return false;
}

}  // namespace loom
