/*
 * Reads and changes lists and combo boxes by finding the control behind a window and working on
 * its Qt model and view. Nothing is kept between calls: the control is looked up anew, and a
 * window that is no list gives an empty answer or is left alone. Inserting and selecting go
 * through the control, since the two kinds do that differently; texts, data and removal go
 * straight to the model.
 */
#include "platform/controls/list.h"

#include <QAbstractItemView>

#include "platform/qt/list_control.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

/// Invalid when the window is no list or has no such entry.
QModelIndex indexOf(Window list, int entry) {
    const auto control = controlAs<ListControl>(list);
    return control ? control->model()->index(entry, 0) : QModelIndex();
}

QAbstractItemView* viewOf(Window list) {
    const auto control = controlAs<ListControl>(list);
    return control ? control->view() : nullptr;
}

// Binary search for the place after the last entry that is not greater, so equal texts keep the
// order in which they were added. The entries must already be in collation order. Adding "b" to a,
// B, c looks at B (low becomes 2), then at c (high becomes 2), and returns 2.
int sortedPlace(Window list, std::string_view text) {
    int low = 0;
    int high = listEntryCount(list);
    while (low < high) {
        const int middle = (low + high) / 2;
        if (collateNoCase(listEntryText(list, middle), text) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace

int listEntryCount(Window list) {
    const auto control = controlAs<ListControl>(list);
    return control ? control->model()->rowCount() : 0;
}

std::optional<int> addListEntry(Window list, std::string_view text, ListData data) {
    const ControlSpec* spec = controlSpecOf(list);
    const bool sorted = spec && spec->style.has(ControlStyle::Sorted);
    return insertListEntry(list, sorted ? sortedPlace(list, text) : listEntryCount(list), text, data);
}

std::optional<int> insertListEntry(Window list, int entry, std::string_view text, ListData data) {
    const auto control = controlAs<ListControl>(list);
    if (!control) return std::nullopt;
    // Asks for an owner-drawn height before the first entry is laid out.
    if (listEntryCount(list) == 0) control->measure();
    // A negative or too large entry becomes the count, so -1 in a list of 3 appends at 3 and
    // returns 3.
    if (!control->hasEntry(entry)) entry = listEntryCount(list);
    control->insert(entry, toQString(text));
    setListEntryData(list, entry, data);
    return entry;
}

void removeListEntry(Window list, int entry) {
    const auto control = controlAs<ListControl>(list);
    if (!control || !control->hasEntry(entry)) return;
    // Qt would select a neighbour.
    if (selectedListEntry(list) == entry) selectListEntry(list, std::nullopt);
    control->model()->removeRow(entry);
}

void clearListEntries(Window list) {
    // Done first, so that Qt has no current entry to move to a neighbour while the rows go.
    selectListEntry(list, std::nullopt);
    if (QAbstractItemView* view = viewOf(list)) view->model()->removeRows(0, listEntryCount(list));
}

std::string listEntryText(Window list, int entry) {
    // A missing entry gives an invalid index, whose data is empty, so the answer is an empty text.
    return fromQString(indexOf(list, entry).data().toString());
}

ListData listEntryData(Window list, int entry) {
    return indexOf(list, entry).data(Qt::UserRole).toLongLong();
}

void setListEntryData(Window list, int entry, ListData data) {
    const QModelIndex index = indexOf(list, entry);
    if (index.isValid()) viewOf(list)->model()->setData(index, qlonglong(data), Qt::UserRole);
}

std::optional<int> findListEntry(Window list, std::string_view text) {
    for (int entry = 0, count = listEntryCount(list); entry < count; ++entry) {
        if (collateNoCase(listEntryText(list, entry), text) == 0) return entry;
    }
    return std::nullopt;
}

std::vector<int> selectedListEntries(Window list) {
    const auto control = controlAs<ListControl>(list);
    return control ? control->selected() : std::vector<int>();
}

std::optional<int> selectedListEntry(Window list) {
    const std::vector<int> entries = selectedListEntries(list);
    return entries.size() == 1 ? std::optional(entries.front()) : std::nullopt;
}

std::optional<int> caretListEntry(Window list) {
    const QAbstractItemView* view = viewOf(list);
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    return current.isValid() ? std::optional(current.row()) : std::nullopt;
}

void selectListEntry(Window list, std::optional<int> entry) {
    if (const auto control = controlAs<ListControl>(list)) control->select(entry.value_or(-1));
}

void setListEntrySelected(Window list, int entry, bool selected) {
    const QModelIndex index = indexOf(list, entry);
    if (!index.isValid()) return;
    // A single-selection list must drop its old entry, which select() does and the plain Select
    // flag below does not.
    if (selected && !controlSpecOf(list)->style.has(ControlStyle::MultiSelect))
        return selectListEntry(list, entry);
    viewOf(list)->selectionModel()->select(
        index, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void chooseListEntry(Window list, int entry) {
    const auto control = controlAs<ListControl>(list);
    if (!control || !control->hasEntry(entry) || !isWindowEnabled(list)) return;
    control->select(entry);
    // select() itself reports nothing, so the choice is reported here.
    control->report(ControlNote::SelectionChanged);
    control->sendReports();
}

int topListEntry(Window list) {
    const QAbstractItemView* view = viewOf(list);
    // An empty list has row -1 here, which becomes 0.
    return view ? std::max(0, view->indexAt({0, 0}).row()) : 0;
}

void setTopListEntry(Window list, int entry) {
    const QModelIndex index = indexOf(list, entry);
    if (index.isValid()) viewOf(list)->scrollTo(index, QAbstractItemView::PositionAtTop);
}

std::optional<int> listEntryAt(Window list, Point point) {
    const QAbstractItemView* view = viewOf(list);
    // The viewport lies inside the frame, so a point on the frame or a scroll bar is on no entry.
    // With the viewport at (1, 1), the point (5, 5) is looked up at (4, 4).
    if (!view || !view->viewport()->geometry().contains(toQPoint(point))) return std::nullopt;
    const QModelIndex index = view->indexAt(toQPoint(point) - view->viewport()->pos());
    return index.isValid() ? std::optional(index.row()) : std::nullopt;
}

Rect listEntryRect(Window list, int entry) {
    const QModelIndex index = indexOf(list, entry);
    if (!index.isValid()) return {};
    const QAbstractItemView* view = viewOf(list);
    // The reverse shift of listEntryAt(), from the viewport to the whole control.
    return fromQRect(view->visualRect(index).translated(view->viewport()->pos()));
}

void setListEntryHeight(Window list, int height) {
    if (const auto control = controlAs<ListControl>(list)) control->setEntryHeight(height);
}

}  // namespace loom
