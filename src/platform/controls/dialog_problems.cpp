// Finds what makes a dialog look untidy.

#include "platform/controls/dialog.h"
#include "platform/controls/layout_metrics.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

// The thickness up to which a common strip counts as a shared border line.
constexpr int kSharedEdge = 1;

std::string describe(Window control) {
    return "item " + std::to_string(windowId(control)) + " \"" + plainCaption(windowText(control)) + '"';
}

bool cutsTextOff(Window control) {
    // Works on a copy, because the rectangle is replaced by the present client area before the
    // text is measured.
    ControlSpec spec = *controlSpecOf(control);
    const bool showsText = spec.kind == ControlKind::Label ||
                           (spec.kind >= ControlKind::PushButton && spec.kind <= ControlKind::RadioButton);
    if (!showsText || spec.style.has(ControlStyle::OwnerDraw)) return false;
    spec.rect = clientRect(control);
    // The needed size is laid at the origin, so text that is too wide or too high is found by one
    // test.
    return !spec.rect.contains(Rect::at({}, sizeForText(spec)));
}

/// A frame may lie around other controls.
bool encloses(Window frame, Window other) {
    return (isControlOfKind(frame, ControlKind::GroupBox) || isControlOfKind(frame, ControlKind::TabStrip)) &&
           windowRectInParent(frame).contains(windowRectInParent(other));
}

/// Buttons set edge to edge may share their border line.
bool shareAnEdge(Window a, Window b) {
    const Rect common = windowRectInParent(a).intersected(windowRectInParent(b));
    // One thin direction is enough: a common strip 1 wide and 20 high passes, while a common area
    // of 5 by 20 is an overlap.
    return common.width() <= kSharedEdge || common.height() <= kSharedEdge;
}

bool overlap(Window a, Window b) {
    return windowRectInParent(a).intersects(windowRectInParent(b)) && !shareAnEdge(a, b) && !encloses(a, b) &&
           !encloses(b, a);
}

}  // namespace

std::vector<std::string> dialogLayoutProblems(Window dialog) {
    std::vector<Window> controls = childWindowsInTabOrder(dialog);
    // Controls without a spec have to go, since cutsTextOff dereferences it. Hidden ones go too,
    // so controls on different tab pages are not compared while only one page shows.
    std::erase_if(controls, [](Window control) {
        return !controlSpecOf(control) || !windowStyle(control).has(WindowStyle::Visible) ||
               isControlParked(control) || clientRect(control).empty();
    });
    // A field that fills its window hides its border just beyond the edges.
    const Rect room = clientRect(dialog).inflated(1);

    std::vector<std::string> problems;
    for (auto control = controls.begin(); control != controls.end(); ++control) {
        if (!room.contains(windowRectInParent(*control))) {
            problems.push_back(describe(*control) + " reaches outside the dialog");
        }
        if (cutsTextOff(*control)) problems.push_back(describe(*control) + " cuts its text off");
        // Starting behind `control` reports each pair once and never compares a control with
        // itself.
        for (auto other = control + 1; other != controls.end(); ++other) {
            if (overlap(*control, *other))
                problems.push_back(describe(*control) + " overlaps " + describe(*other));
        }
    }
    return problems;
}

}  // namespace loom
