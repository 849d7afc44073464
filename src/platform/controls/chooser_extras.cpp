#include "platform/qt/chooser_extras.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/controls/layout_engine.h"
#include "platform/qt/standard_control.h"

namespace loom {
namespace {

/// How far right a control reaches. The layout may have stretched a check box, a radio button or a plain
/// label to the width of its column; it reaches only as far as its text.
int reachOf(const QWidget& widget) {
    const QRect at = widget.geometry();
    const auto* label = qobject_cast<const QLabel*>(&widget);
    const bool textOnly = qobject_cast<const QCheckBox*>(&widget) ||
                          qobject_cast<const QRadioButton*>(&widget) ||
                          (label && label->frameShape() == QFrame::NoFrame && label->pixmap().isNull());
    return at.left() + (textOnly ? std::min(at.width(), widget.sizeHint().width()) : at.width());
}

QAbstractButton* createButton(ControlKind kind) {
    if (kind == ControlKind::CheckBox) return new QCheckBox;
    if (kind == ControlKind::RadioButton) return new QRadioButton;
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    return button;
}

}  // namespace

template <typename Widget>
Widget* ChooserWithExtras::widgetOf(int item) const {
    const auto found = widgets_.find(item);
    return found == widgets_.end() ? nullptr : dynamic_cast<Widget*>(found->second);
}

QWidget* ChooserWithExtras::createExtras(const LayoutNode& layout) {
    LayoutNode marginless = layout;
    marginless.attributes.try_emplace("margin", "0");
    panel_ = new QWidget;
    beside_ = layout.word("frame") == "side";
    int unnumbered = 0;
    for (const PlacedControl& placed : freezeLayout(marginless).controls) {
        const ControlSpec& spec = placed.spec;
        const int item = spec.id != 0 ? spec.id : --unnumbered;
        QWidget* widget = widgets_[item] = createWidget(spec);
        widget->setParent(panel_);
        widget->setGeometry(toQRect(spec.rect));
        places_[item] = widget->geometry();
        widget->setEnabled(spec.enabled);
        widget->setVisible(spec.visible);
        setText(item, spec.text);
    }
    fitPanel();
    return panel_;
}

QWidget* ChooserWithExtras::createWidget(const ControlSpec& spec) {
    const auto note = [this, item = spec.id] { noteCommand(item); };
    switch (spec.kind) {
    case ControlKind::Label: return createLabelWidget(spec.style);
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        QAbstractButton* button = createButton(spec.kind);
        QObject::connect(button, &QAbstractButton::clicked, note);
        return button;
    }
    case ControlKind::List: {
        auto* list = new QListWidget;
        if (spec.style.has(ControlStyle::MultiSelect))
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QObject::connect(list, &QListWidget::itemSelectionChanged, note);
        return list;
    }
    case ControlKind::Separator: {
        auto* line = new QFrame;
        line->setFrameStyle(int(spec.style.has(ControlStyle::Vertical) ? QFrame::VLine : QFrame::HLine) |
                            QFrame::Sunken);
        return line;
    }
    default: {
        auto* picture = new QLabel;
        picture->setAlignment(Qt::AlignCenter);
        if (spec.style.has(ControlStyle::Sunken))
            picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        return picture;
    }
    }
}

void ChooserWithExtras::fitPanel() {
    closeEmptyRows();
    QSize used(1, 1);
    for (const auto& [item, widget] : widgets_) {
        if (widget->isHidden()) continue;
        const int reach = beside_ ? reachOf(*widget) : widget->geometry().right() + 1;
        used = used.expandedTo({reach, widget->geometry().bottom() + 1});
    }
    const int widthBefore = panel_->width();
    panel_->setFixedSize(used);
    if (beside_ && panel_->width() != widthBefore) panelWidened(panel_->width() - widthBefore);
}

void ChooserWithExtras::closeEmptyRows() {
    // A row is the controls whose places overlap from top to bottom. One whose controls all hide gives up
    // its room, with the space before the next row, so that those below move up.
    std::vector<std::pair<QRect, int>> byTop;
    for (const auto& [item, place] : places_) byTop.emplace_back(place, item);
    std::ranges::sort(byTop, {}, [](const auto& entry) { return entry.first.top(); });
    int lift = 0;
    for (size_t first = 0; first < byTop.size();) {
        size_t end = first;
        int bottom = byTop[first].first.bottom();
        bool shows = false;
        for (; end < byTop.size() && byTop[end].first.top() <= bottom; ++end) {
            bottom = std::max(bottom, byTop[end].first.bottom());
            shows = shows || !widgets_.at(byTop[end].second)->isHidden();
        }
        for (size_t each = first; each < end; ++each)
            widgets_.at(byTop[each].second)->move(byTop[each].first.topLeft() - QPoint(0, lift));
        if (!shows && end < byTop.size()) lift += byTop[end].first.top() - byTop[first].first.top();
        first = end;
    }
}

void ChooserWithExtras::click(int item) {
    if (auto* button = widgetOf<QAbstractButton>(item)) button->click();
    runNoted();
}

bool ChooserWithExtras::isChecked(int item) const {
    const auto* button = widgetOf<QAbstractButton>(item);
    return button && button->isChecked();
}

void ChooserWithExtras::setChecked(int item, bool checked) {
    if (auto* button = widgetOf<QAbstractButton>(item)) button->setChecked(checked);
}

void ChooserWithExtras::setEnabled(int item, bool enabled) {
    if (auto* widget = widgetOf<QWidget>(item)) widget->setEnabled(enabled);
}

void ChooserWithExtras::setVisible(int item, bool visible) {
    if (auto* widget = widgetOf<QWidget>(item)) {
        widget->setVisible(visible);
        fitPanel();
    }
}

std::string ChooserWithExtras::text(int item) const {
    const auto* widget = widgetOf<QWidget>(item);
    return widget ? fromQString(widget->property("text").toString()) : std::string();
}

void ChooserWithExtras::setText(int item, std::string_view text) {
    if (auto* widget = widgetOf<QWidget>(item)) widget->setProperty("text", toQString(text));
}

Size ChooserWithExtras::itemSize(int item) const {
    const auto* widget = widgetOf<QWidget>(item);
    if (!widget) return {};
    // What the panel shows of it.
    const QRect panel(widget->mapFromParent(QPoint(0, 0)), panel_->size());
    return fromQSize(widget->contentsRect().intersected(panel).size());
}

void ChooserWithExtras::setPicture(int item, const Bitmap& picture) {
    if (auto* label = widgetOf<QLabel>(item)) label->setPixmap(toQPixmap(picture));
}

void ChooserWithExtras::setEntries(int item, const std::vector<std::string>& entries) {
    auto* list = widgetOf<QListWidget>(item);
    if (!list) return;
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& entry : entries) list->addItem(toQString(entry));
}

std::vector<int> ChooserWithExtras::selectedEntries(int item) const {
    std::vector<int> entries;
    const auto* list = widgetOf<QListWidget>(item);
    for (int row = 0; list && row < list->count(); ++row) {
        if (list->item(row)->isSelected()) entries.push_back(row);
    }
    return entries;
}

}  // namespace loom
