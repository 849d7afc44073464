/*
 * Wraps a Qt list widget or combo box as a control and turns the user's input into reports.
 * makeListControl() picks the class, and start() then installs the delegate and adds the options
 * of the spec. The list finds changes by comparing its selection before and after a message, while
 * the combo box listens to Qt's signals. For owner-drawn controls, measure() asks the parent for
 * the height of the entries and paintEntry() lets it draw them into a bitmap, both in the
 * drop-down list and in the closed field.
 */
#include "platform/qt/list_control.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "platform/controls/list.h"
#include "platform/drawing/dc.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/windows/focus.h"

namespace loom {
namespace {

constexpr int kDropDownEntries = 20;
constexpr int kEntryPadding = 4;

/// Gives all entries one height, and has the parent draw those of an owner-drawn control.
class EntryDelegate : public QStyledItemDelegate {
public:
    EntryDelegate(Window window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}

    // The width stays Qt's. The height is the measured one, or without one the font's height plus
    // the padding: a font 16 high gives entries of 20.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto list = controlAs<ListControl>(window_);
        const int measured = list ? list->entryHeight() : 0;
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                measured > 0 ? measured : option.fontMetrics.height() + kEntryPadding};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Looked up at each call, so that painting falls back to Qt's own when the window no
        // longer has the control.
        const auto list = controlAs<ListControl>(window_);
        if (!list || !list->has(ControlStyle::OwnerDraw))
            return QStyledItemDelegate::paint(painter, option, index);
        list->paintEntry(*painter, option.rect,
                         {.entry = index.row(),
                          .selected = option.state.testFlag(QStyle::State_Selected),
                          .focused = option.state.testFlag(QStyle::State_HasFocus)});
    }

private:
    Window window_;
};

class ListBoxControl : public ListControl {
public:
    using ListControl::ListControl;

    QWidget* createWidget() override {
        list_ = new QListWidget;
        // Lets Qt measure one entry for the whole list, which holds because the delegate gives
        // them the same height.
        list_->setUniformItemSizes(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (has(ControlStyle::MultiSelect)) list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (has(ControlStyle::Borderless)) list_->setFrameShape(QFrame::NoFrame);
        return list_;
    }

    Answer handle(const Message& message) override {
        switch (message.id) {
        case Msg::SetFocus: report(ControlNote::GotFocus); break;
        case Msg::KillFocus: report(ControlNote::LostFocus); break;
        case Msg::Paint: list_->viewport()->update(); break;
        // Taking the focus runs message handlers that may destroy the window, so it is checked
        // before the press goes on.
        case Msg::LeftDown: setFocusWindow(window_); return isWindow(window_) ? handleInput(message) : 0;
        case Msg::MouseMove:
            // Without the capture a move is no drag and cannot change the selection, so the
            // comparison in handleInput() is skipped.
            if (captureWindow() != window_) break;
            [[fallthrough]];
        case Msg::LeftUp:
        case Msg::LeftDoubleClick:
        case Msg::KeyDown:
        case Msg::Char: return handleInput(message);
        case Msg::RightDown:
        // Answered here, so that Qt does not see these presses and the selection stays as it is.
        case Msg::MiddleDown: return 0;
        default: break;
        }
        return ListControl::handle(message);
    }

    QAbstractItemView* view() const override { return list_; }

    std::vector<int> selected() const override {
        std::vector<int> entries;
        for (const QModelIndex& index : list_->selectionModel()->selectedRows())
            entries.push_back(index.row());
        // Qt promises no order for the selected rows. handleInput() compares two of these results,
        // so the order must not vary.
        std::ranges::sort(entries);
        return entries;
    }

    void select(int entry) override {
        // Clears the current entry along with the selection, so caretListEntry() has no answer
        // afterwards either.
        if (!hasEntry(entry)) return list_->selectionModel()->clear();
        list_->setCurrentRow(entry, QItemSelectionModel::ClearAndSelect);
        list_->scrollToItem(list_->item(entry));
    }

    void insert(int entry, const QString& text) override { list_->insertItem(entry, text); }

private:
    Answer handleInput(const Message& message) {
        const std::vector<int> before = selected();
        // Found before the message is handled, since handling it may scroll or change the list
        // under the pointer.
        const bool onEntry = kMouseMessages.contains(message.id) && listEntryAt(window_, message.point);
        const Answer answer = ListControl::handle(message);
        // Handling the input may have destroyed the window, and the widget with it.
        if (!isWindow(window_)) return answer;
        // A press on an entry is reported even when that entry was already selected, while keys
        // and drags are reported only for a real change.
        if (selected() != before || (onEntry && message.id == Msg::LeftDown))
            report(ControlNote::SelectionChanged);
        if (onEntry && message.id == Msg::LeftDoubleClick) report(ControlNote::DoubleClicked);
        return answer;
    }

    QListWidget* list_ = nullptr;
};

// Draws the closed field of an owner-drawn combo box through the parent. The entries of its
// drop-down list are drawn by EntryDelegate.
class DrawnComboBox : public QComboBox {
public:
    explicit DrawnComboBox(Window window) : window_(window) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Draws the frame and the arrow but not the current text, which leaves the field to
        // paintEntry().
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const auto combo = controlAs<ListControl>(window_);
        if (!combo || currentIndex() < 0) return;
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        combo->paintEntry(painter, field, {.entry = currentIndex()});
    }

private:
    Window window_;
};

class ComboControl : public ListControl {
public:
    using ListControl::ListControl;

    QWidget* createWidget() override {
        combo_ = has(ControlStyle::OwnerDraw) ? new DrawnComboBox(window_) : new QComboBox;
        combo_->setMaxVisibleItems(kDropDownEntries);
        // Qt emits this for the user's choice and not for setCurrentIndex(), so a selection made
        // by the program is not reported.
        QObject::connect(combo_, &QComboBox::activated, [this] { report(ControlNote::SelectionChanged); });
        if (has(ControlStyle::Editable)) {
            combo_->setEditable(true);
            // Without a completer and with NoInsert, typed text is neither completed nor added to
            // the entries on Enter.
            combo_->setCompleter(nullptr);
            combo_->setInsertPolicy(QComboBox::NoInsert);
            QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited,
                             [this] { report(ControlNote::TextChanged); });
        }
        return combo_;
    }

    std::string text() const override { return fromQString(combo_->currentText()); }
    // In a combo box that is not editable this selects the entry with that text, and changes
    // nothing when there is none.
    void setText(const std::string& text) override { combo_->setCurrentText(toQString(text)); }

    Answer handle(const Message& message) override {
        switch (message.id) {
        case Msg::SetFocus: report(ControlNote::GotFocus); break;
        case Msg::KillFocus: report(ControlNote::LostFocus); break;
        case Msg::MouseWheel:
            // Scrolling past a setting must not change it.
            if (focusWindow() != window_) return 0;
            break;
        case Msg::LeftDown: {
            setFocusWindow(window_);
            if (!isWindow(window_)) return 0;
            const Answer answer = ListControl::handle(message);
            // The drop-down list gets the release.
            if (isWindow(window_) && view()->isVisible()) releaseMouseCapture();
            return answer;
        }
        default: break;
        }
        return ListControl::handle(message);
    }

    QAbstractItemView* view() const override { return combo_->view(); }

    std::vector<int> selected() const override {
        return combo_->currentIndex() < 0 ? std::vector<int>() : std::vector{combo_->currentIndex()};
    }

    void select(int entry) override { combo_->setCurrentIndex(hasEntry(entry) ? entry : -1); }

    void insert(int entry, const QString& text) override {
        // Qt selects the first entry that a combo box gets.
        const bool unselected = combo_->currentIndex() < 0;
        const QString typed = combo_->currentText();
        combo_->insertItem(entry, text);
        if (!unselected) return;
        combo_->setCurrentIndex(-1);
        combo_->setEditText(typed);
    }

private:
    QComboBox* combo_ = nullptr;
};

}  // namespace

void ListControl::start() {
    // Must come before the options, so that they are laid out with its height. Qt does not take
    // ownership of a delegate, so the view is made its parent.
    view()->setItemDelegate(new EntryDelegate(window_, view()));
    // Goes through addListEntry(), so the options of a sorted control end up in order. The text
    // follows them, because a fixed combo box can only select an entry that exists.
    for (const ListOption& option : spec_.options) addListEntry(window_, option.text, option.value);
    if (!spec_.text.empty()) setText(spec_.text);
}

QAbstractItemModel* ListControl::model() const { return view()->model(); }

bool ListControl::hasEntry(int entry) const { return entry >= 0 && entry < model()->rowCount(); }

void ListControl::measure() {
    // An answer of 0 or less does not count as measured, so the parent is asked again when an
    // entry is next added to an empty list.
    if (!has(ControlStyle::OwnerDraw) || entryHeight_ > 0) return;
    entryHeight_ = int(sendMessage(Message::withWindow(parentWindow(window_), Msg::MeasureItem, window_)));
}

void ListControl::setEntryHeight(int height) {
    entryHeight_ = height;
    // The delegate's size hints have changed, and Qt would otherwise keep the old layout.
    view()->doItemsLayout();
}

void ListControl::paintEntry(QPainter& painter, const QRect& area, ItemDrawing drawing) const {
    const Bitmap image(fromQSize(area.size()));
    if (!image) return;
    // The parent need not paint the whole area; what it leaves shows the window colour.
    image.fill(systemColor(SystemColor::Window));
    const OwnedDc dc(image);
    // Lets the parent draw in the view's coordinates: for an area at (0, 40), a pixel drawn at (0,
    // 40) lands at (0, 0) of the bitmap.
    dcSetWindowOrg(dc, fromQPoint(area.topLeft()));
    drawing.dc = dc;
    drawing.rect = fromQRect(area);
    callFromQt([&] { drawThroughParent(drawing); });
    painter.drawImage(area.topLeft(), toQImage(image));
}

StandardControlPtr makeListControl(Window window, const ControlSpec& spec) {
    if (spec.kind == ControlKind::Combo) return std::make_shared<ComboControl>(window, spec);
    return std::make_shared<ListBoxControl>(window, spec);
}

}  // namespace loom
