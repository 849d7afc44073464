// Labels, pictures, separators and group frames: the controls that take no input.

#include <QGroupBox>
#include <QLabel>
#include <QPen>
#include <QStyle>

#include <utility>

#include "platform/qt/drawing_conversions.h"
#include "platform/qt/standard_control.h"
#include "platform/qt/text_wrapping.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"
#include "platform/windows/paint.h"

namespace loom {
namespace {

constexpr int kSunkenIndent = 3;

// Takes the text, frame and contents rectangle from QLabel but draws the text itself, to add the
// ellipsis, the breaking of long words, the inverted colours and the focus frame.
class MnemonicLabel : public QLabel {
public:
    explicit MnemonicLabel(Flags<ControlStyle> style) : style_(style) {
        setTextFormat(Qt::PlainText);
        if (style.has(ControlStyle::Sunken)) setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        const bool inverted = style_.has(ControlStyle::Inverted);
        if (inverted && !text().isEmpty()) painter.fillRect(contentsRect(), palette().windowText());

        // Keeps the text off a sunken edge or the end of an inverted bar: contents 100 pixels wide
        // leave 94 for it.
        const int indent = style_.has(ControlStyle::Sunken) || inverted ? kSunkenIndent : 0;
        const QRect room = contentsRect().adjusted(indent, 0, -indent, 0);
        // With Literal an '&' is drawn as it stands; otherwise "&Open" shows as "Open" with its O
        // underlined. Measuring and shortening below use the same flag, so that the widths agree
        // with what is drawn.
        const int mnemonic = style_.has(ControlStyle::Literal) ? 0 : int(Qt::TextShowMnemonic);
        int flags = mnemonic | horizontalAlignment(style_).toInt();
        QString shown = text();
        if (style_.has(ControlStyle::Wrap)) {
            flags |= Qt::TextWordWrap;
            // Word wrap breaks only between words, so a word wider than the room has to be split
            // beforehand. Wrapped text starts at the top, as no vertical alignment is set.
            shown = breakOverlongWords(fontMetrics(), shown, room.width());
        } else {
            flags |= Qt::AlignVCenter;
            // One pixel too many is tolerated: in a room of 80 a text of 81 stays whole and one of
            // 82 gets the ellipsis.
            if (fontMetrics().size(mnemonic, shown).width() > room.width() + 1) {
                shown = fontMetrics().elidedText(shown, Qt::ElideRight, room.width(), mnemonic);
            }
        }
        painter.setPen(palette().color(inverted ? QPalette::Base : QPalette::WindowText));
        painter.drawText(room, flags, shown);
        if (focusFrame_) drawFocusFrame(painter);
    }

public:
    void setFocusFrame(bool shown) {
        // Repaints at once, and only when the state changes.
        if (std::exchange(focusFrame_, shown) != shown) repaint();
    }

private:
    /// Dotted, as the focus of the program's own controls is drawn.
    void drawFocusFrame(QPainter& painter) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle's size, so
        // it is made one smaller to stay within the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    Flags<ControlStyle> style_;
    bool focusFrame_ = false;
};

// Serves several kinds of control with one class. createWidget sets at most one of label_,
// picture_ and group_, and the setters skip those that are null; a separator and an owner-drawn
// control set none.
class StaticControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget() override {
        // An owner-drawn control has no widget: its Paint message is handed to the parent in
        // handle, and a new text only invalidates the window.
        if (has(ControlStyle::OwnerDraw)) return nullptr;
        switch (spec_.kind) {
        case ControlKind::GroupBox: return group_ = new QGroupBox;
        case ControlKind::Separator: return createSeparator();
        case ControlKind::Picture:
            picture_ = new QLabel;
            picture_->setAlignment(Qt::AlignCenter);
            if (has(ControlStyle::Sunken)) picture_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            return picture_;
        default: return label_ = createLabelWidget(spec_.style);
        }
    }

    void setText(const std::string& text) override {
        StandardControl::setText(text);
        // A file name beyond the code page, held under its alias, reads as the host writes it.
        if (label_)
            label_->setText(QString::fromStdString(captionForDisplay(convertLineEnds(text, LineEnd::Lf))));
        // Qt takes a single '&' in a title as a mnemonic mark, so it is doubled: "A&B" is passed
        // as "A&&B" and reads "A&B".
        if (group_) group_->setTitle(toQString(plainCaption(text)).replace("&", "&&"));
        if (has(ControlStyle::OwnerDraw)) invalidateWindow(window_);
    }

    Answer handle(const Message& message) override {
        // Lets the mouse through to what lies behind. A control with a tool tip must be hit for
        // the tip to appear, so it takes the base's answer.
        if (message.id == Msg::NcHitTest && spec_.toolTip.empty()) return raw(HitArea::Transparent);
        if (message.id == Msg::Paint && has(ControlStyle::OwnerDraw)) {
            paintThroughParent(false);
            return 0;
        }
        return StandardControl::handle(message);
    }

    void setPicture(const Bitmap& bitmap) {
        if (picture_) picture_->setPixmap(toQPixmap(bitmap));
    }

    void setFocusFrame(bool shown) {
        // The cast gives null for a control without a label, which is then left alone.
        if (auto* label = dynamic_cast<MnemonicLabel*>(label_)) label->setFocusFrame(shown);
    }

private:
    QWidget* createSeparator() const {
        auto* line = new QFrame;
        line->setFrameShape(has(ControlStyle::Vertical) ? QFrame::VLine : QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }

    QLabel* label_ = nullptr;
    QLabel* picture_ = nullptr;
    QGroupBox* group_ = nullptr;
};

}  // namespace

StandardControlPtr makeStaticControl(Window window, const ControlSpec& spec) {
    return std::make_shared<StaticControl>(window, spec);
}

// The widget is created without a parent, so the caller has to see to its ownership.
QLabel* createLabelWidget(Flags<ControlStyle> style) { return new MnemonicLabel(style); }

Qt::Alignment horizontalAlignment(Flags<ControlStyle> style) {
    // Centring wins when both styles are set; with neither the text goes to the left.
    if (style.has(ControlStyle::AlignCenter)) return Qt::AlignHCenter;
    return style.has(ControlStyle::AlignRight) ? Qt::AlignRight : Qt::AlignLeft;
}

QPixmap toQPixmap(const Bitmap& bitmap) {
    // The deep copy keeps the pixmap from sharing memory with the bitmap. An empty bitmap gives a
    // null pixmap, which clears the picture.
    return bitmap ? QPixmap::fromImage(toQImage(bitmap).copy()) : QPixmap();
}

void setControlPicture(Window picture, const Bitmap& bitmap) {
    // Windows that are not static controls are ignored, as they are in setLabelFocusFrame.
    if (const auto control = controlAs<StaticControl>(picture)) control->setPicture(bitmap);
}

void setLabelFocusFrame(Window label, bool shown) {
    if (const auto control = controlAs<StaticControl>(label)) control->setFocusFrame(shown);
}

}  // namespace loom
