#include "platform/controls/layout_metrics.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "platform/qt/text_wrapping.h"
#include "platform/qt/window_hosting.h"

namespace loom {
namespace {

// Widths are in characters.
constexpr int kFieldWidth = 16;
constexpr int kBoxWidth = 28;
constexpr int kWrappedTextWidth = 52;
constexpr int kBlankLabelWidth = 8;
constexpr int kBoxLines = 6;
constexpr int kShortCaption = 3;

constexpr int kFieldPadding = 10;
constexpr int kSunkenPadding = 4;
constexpr int kComboArrowWidth = 24;
constexpr int kButtonWidth = 80;
constexpr int kButtonPadding = 10;
constexpr int kSeparatorWidth = 2;
/// A scroll bar is at least so many times as long as it is wide.
constexpr int kScrollBarLengthInWidths = 4;
constexpr int kGroupCaptionPadding = 4;
/// A tab strip is two lines of the font high, less this.
constexpr int kTabStripShortfall = 3;
constexpr Size kPictureSize{32, 32};

QFontMetrics metricsOf(Flags<ControlStyle> style) {
    QFont font = QApplication::font();
    font.setBold(style.has(ControlStyle::Bold));
    return QFontMetrics(font);
}

int characters(int count) { return count * metricsOf({}).horizontalAdvance('0'); }

int scrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

template <typename Button>
Size checkableSize(const ControlSpec& spec) {
    Button button(toQString(spec.text));
    QFont font = button.font();
    font.setBold(spec.style.has(ControlStyle::Bold));
    button.setFont(font);
    return {button.sizeHint().width(), button.sizeHint().height()};
}

ControlDemand labelDemand(const LayoutNode& node, ControlSpec spec) {
    if (spec.style.has(ControlStyle::Wrap)) {
        spec.rect.right = characters(node.number("width", kWrappedTextWidth));
    }
    ControlDemand demand{sizeForText(spec), true};
    if (spec.style.has(ControlStyle::Wrap)) demand.size.width = spec.rect.right;
    if (node.text.empty() && !node.has("width")) {
        demand.size.width = std::max(demand.size.width, characters(kBlankLabelWidth));
        demand.growsWide = true;
    }
    if (spec.style.has(ControlStyle::Sunken))
        demand.size.height = std::max(demand.size.height, fieldHeight());
    return demand;
}

ControlDemand buttonDemand(const ControlSpec& spec) {
    const int text = sizeForText(spec).width;
    const bool compact =
        !spec.text.empty() && spec.text.size() <= kShortCaption && !isalpha(uint8_t(spec.text.back()));
    const int width = compact ? text + kButtonPadding : std::max(kButtonWidth, text + 2 * kButtonPadding);
    return {{width, compact ? fieldHeight() : fieldHeight() + 2}};
}

ControlDemand comboDemand(const LayoutNode& node) {
    int widest = node.children.empty() ? characters(kFieldWidth) : 0;
    for (const LayoutNode& option : node.children) {
        widest = std::max(widest, metricsOf({}).horizontalAdvance(toQString(option.text)));
    }
    return {{widest + kFieldPadding + kComboArrowWidth, fieldHeight()}, true, true};
}

/// A bar of a fixed thickness that runs the length of its cell.
ControlDemand barDemand(bool vertical, int thickness, int length) {
    if (vertical) return {{thickness, length}, false, false, true};
    return {{length, thickness}, true, false, false};
}

int heightOfLines(const LayoutNode& node, int lines) {
    const int text = lines * metricsOf(node.style).lineSpacing();
    const bool framed = !node.is(ControlKind::Label) || node.style.has(ControlStyle::Sunken);
    return framed ? text + kFieldPadding : text;
}

ControlDemand naturalDemand(const LayoutNode& node) {
    const ControlSpec spec{.kind = node.control, .text = node.text, .style = node.style};
    const bool vertical = node.style.has(ControlStyle::Vertical);
    switch (node.control) {
    case ControlKind::Label: return labelDemand(node, spec);
    case ControlKind::PushButton: return buttonDemand(spec);
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return {sizeForText(spec), true};
    case ControlKind::Edit: return {{characters(kFieldWidth) + kFieldPadding, fieldHeight()}, true, true};
    case ControlKind::Combo: return comboDemand(node);
    case ControlKind::MultiLineEdit:
    case ControlKind::List:
        return {{characters(kBoxWidth), heightOfLines(node, kBoxLines)}, true, true, true};
    case ControlKind::Separator: return barDemand(vertical, kSeparatorWidth, kSeparatorWidth);
    case ControlKind::ScrollBar:
        return barDemand(vertical, scrollBarWidth(), kScrollBarLengthInWidths * scrollBarWidth());
    default: return {kPictureSize};
    }
}

/// A width in characters fixes a field, and is the least for everything else.
void applyWidth(const LayoutNode& node, ControlDemand& demand) {
    const int width = characters(node.number("width"));
    if (node.is(ControlKind::Edit) || node.is(ControlKind::Combo)) {
        demand = {
            {width + kFieldPadding + (node.is(ControlKind::Combo) ? kComboArrowWidth : 0), fieldHeight()}};
    } else if (node.is(ControlKind::List) || node.is(ControlKind::MultiLineEdit)) {
        demand.size.width = width + kFieldPadding;
    } else {
        demand.size.width = std::max(demand.size.width, width);
    }
}

}  // namespace

ControlDemand controlDemand(const LayoutNode& control) {
    ControlDemand demand = naturalDemand(control);
    if (control.has("width")) applyWidth(control, demand);
    if (control.has("lines")) demand.size.height = heightOfLines(control, control.number("lines"));
    if (const auto size = control.pixelSize()) demand = {*size};
    if (control.has("wide") || control.has("grow")) demand.fillsWidth = demand.growsWide = true;
    if (control.has("tall") || control.has("grow")) demand.growsTall = true;
    return demand;
}

Size sizeForText(const ControlSpec& spec) {
    if (spec.kind == ControlKind::CheckBox) return checkableSize<QCheckBox>(spec);
    if (spec.kind == ControlKind::RadioButton) return checkableSize<QRadioButton>(spec);

    const bool wraps = spec.style.has(ControlStyle::Wrap);
    const int frame =
        spec.style.hasAny(ControlStyle::Sunken | ControlStyle::Inverted) ? 2 * kSunkenPadding : 0;
    const int flags = (wraps ? Qt::TextWordWrap : 0) |
                      (spec.style.has(ControlStyle::Literal) ? 0 : int(Qt::TextShowMnemonic));
    const QFontMetrics metrics = metricsOf(spec.style);
    const QRect room(0, 0, wraps ? spec.rect.width() - frame : QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QString shown = toQString(spec.text);
    if (wraps) shown = breakOverlongWords(metrics, shown, room.width());
    const QSize text = metrics.boundingRect(room, flags, shown).size();
    const int padding = spec.kind == ControlKind::PushButton ? kButtonPadding : frame;
    return {text.width() + padding, std::max(text.height(), metrics.height()) + frame / 2};
}

int fieldHeight() {
    static const int height = QLineEdit().sizeHint().height() + 1;
    return height;
}

int groupCaptionHeight() { return metricsOf({}).height() + kGroupCaptionPadding; }

int tabStripHeight() { return 2 * metricsOf({}).height() - kTabStripShortfall; }

}  // namespace loom
