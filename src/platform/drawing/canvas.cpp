/*
 * Looks up a context's record for one drawing call, paints its runs, and reports the touched
 * bounds on destruction.
 */
#include "platform/drawing/canvas.h"

namespace loom {

Canvas::Canvas(Dc dc) : record_(findDc(dc)) {
    // Nothing drawable counts as no context, so one test covers both.
    if (record_ != nullptr && record_->drawable.empty()) record_ = nullptr;
}

Canvas::~Canvas() {
    if (!touched_.empty() && record_->target.onDrawn) record_->target.onDrawn(touched_);
}

void Canvas::fill(const Rect& area, const Paint& paint) {
    if (paint.isIdle()) return;
    forEachRun(area, [&paint](Pixel* out, Point at, int count) { paint.fill(out, at, count); });
}

void Canvas::fill(const Spans& spans, const Paint& paint) {
    for (const Span& span : spans) fill(span.rect(), paint);
}

}  // namespace loom
