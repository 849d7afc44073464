/*
 * Wraps a QScrollBar as a control whose position belongs to the parent window. A user's action is
 * translated and sent to the parent as a scroll message; the parent answers by calling
 * setScrollBarPosition, which updates position_. Outside a drag the bar then goes back to
 * position_, so an action the parent ignores moves nothing.
 */
#include "platform/controls/scroll_bar.h"

#include <QScrollBar>

#include "platform/qt/standard_control.h"

namespace loom {
namespace {

std::optional<ScrollAction> scrollActionOf(int sliderAction, bool dragging) {
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollAction::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollAction::LineDown;
    case QAbstractSlider::SliderPageStepSub: return ScrollAction::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return ScrollAction::PageDown;
    case QAbstractSlider::SliderToMinimum: return ScrollAction::Top;
    case QAbstractSlider::SliderToMaximum: return ScrollAction::Bottom;
    case QAbstractSlider::SliderMove:
        // A move with the thumb held is tracking; one without a drag counts as a final position.
        return dragging ? ScrollAction::ThumbTrack : ScrollAction::ThumbPosition;
    default: return std::nullopt;
    }
}

class ScrollBarControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget() override {
        bar_ = new QScrollBar(has(ControlStyle::Vertical) ? Qt::Vertical : Qt::Horizontal);
        setRange({});
        QObject::connect(bar_, &QScrollBar::actionTriggered, [this](int sliderAction) {
            if (const auto action = scrollActionOf(sliderAction, bar_->isSliderDown())) reportScroll(*action);
            // The parent decides where the bar goes.
            if (!bar_->isSliderDown()) bar_->setSliderPosition(position_);
        });
        QObject::connect(bar_, &QScrollBar::sliderReleased,
                         [this] { reportScroll(ScrollAction::ThumbPosition); });
        return bar_;
    }

    DialogCodes dialogCodes(VirtualKey) const override { return DialogCode::WantArrows; }

    Answer handle(const Message& message) override {
        const Answer answer = StandardControl::handle(message);
        // Sent after the base has handled the release. The parent may have destroyed the bar by
        // then, hence the check.
        if (message.id == Msg::LeftUp && isWindow(window_)) reportScroll(ScrollAction::End);
        return answer;
    }

    const ScrollRange& range() const { return range_; }
    int position() const { return position_; }

    void setRange(const ScrollRange& range) {
        constexpr int kPagesByDefault = 10;
        range_ = range;
        // A page larger than the whole range could put the last position below the minimum; the
        // range then shrinks to the minimum alone.
        bar_->setRange(range.minimum, std::max(range.minimum, range.lastPosition()));
        // Without a page size a tenth of the range is used, and at least 1: 0 to 200 gives 20, 0
        // to 5 gives 1.
        bar_->setPageStep(range.page > 0 ? range.page
                                         : std::max(1, (range.maximum - range.minimum) / kPagesByDefault));
        // Brings the stored position into the new range: 80 becomes 50 when the last position is
        // now 50.
        setPosition(position_);
    }

    int setPosition(int position) {
        bar_->setValue(position);
        // Qt clamps the value, so it is read back rather than taken from the argument.
        return position_ = bar_->value();
    }

private:
    void reportScroll(ScrollAction action) {
        const Msg id = has(ControlStyle::Vertical) ? Msg::VerticalScroll : Msg::HorizontalScroll;
        report(Message::scroll(parentWindow(window_), id, action, bar_->sliderPosition(), window_));
    }

    QScrollBar* bar_ = nullptr;
    ScrollRange range_;
    int position_ = 0;
};

}  // namespace

StandardControlPtr makeScrollBarControl(Window window, const ControlSpec& spec) {
    return std::make_shared<ScrollBarControl>(window, spec);
}

void setScrollBarRange(Window bar, const ScrollRange& range) {
    if (const auto control = controlAs<ScrollBarControl>(bar)) control->setRange(range);
}

ScrollRange scrollBarRange(Window bar) {
    const auto control = controlAs<ScrollBarControl>(bar);
    // A window that is not a scroll bar reads as an empty range, and as position 0 below.
    return control ? control->range() : ScrollRange{0, 0, 0};
}

int setScrollBarPosition(Window bar, int position) {
    const auto control = controlAs<ScrollBarControl>(bar);
    return control ? control->setPosition(position) : 0;
}

int scrollBarPosition(Window bar) {
    const auto control = controlAs<ScrollBarControl>(bar);
    return control ? control->position() : 0;
}

}  // namespace loom
