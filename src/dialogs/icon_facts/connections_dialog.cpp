// Connections: the references that lead from and to an icon.

#include "dialogs/icon_facts/connections.h"
#include "dialogs/icon_facts/icon_fact_dialogs.h"
#include "dialogs/icon_row.h"
#include "mapwin/map/icon_navigation.h"
#include "platform/base/bytes.h"
#include "platform/windows/keys.h"
#include "platform/windows/window.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/frames_3d.h"

namespace loom {
namespace {

// The numbers run on from 3, so the list is 6 and the last column head 12. They have to agree with
// the items of the dialog.
enum Item { kFrom = 3, kTo, kWithin, kList, kGoToFrom, kGoToTo, kSubject, kFromHead, kToHead, kTypeHead };

constexpr IconId kCourse = topIcon(kCourseFile);
// The state of the boxes is kept in flags of the course's top icon. Filling and closing both go
// through this table, so a box added here is restored and stored alike.
constexpr std::pair<int, IconFlag> kFilterBoxes[] = {
    {kFrom, sel::kConnectionsFrom}, {kTo, sel::kConnectionsTo}, {kWithin, sel::kConnectionsWithin}};
constexpr int kTextIndent = 8;

Rect indented(Rect rect) {
    rect.left += kTextIndent;
    return rect;
}

// `lines_` and the rows of the list are filled together and must stay in step: drawing and the
// buttons find their connection by the position of the row alone.
class ConnectionsDialog : public DlgHandler {
    bool onFill() override {
        setWindowIcon(dialog(), "glyphs/link_elsewhere");
        restorePlace();
        // The boxes are set before the list is filled, because `fillList` takes its filter from
        // them.
        for (const auto& [item, flag] : kFilterBoxes)
            dlgCheckButton(dialog(), item, iconGetInfo(kCourse, flag));
        fillList();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kFrom) || command.clicked(kTo) || command.clicked(kWithin)) fillList();
        if (command.changed(kList)) enableButtons();
        if (command.clicked(kGoToFrom)) goTo(selected().from);
        if (command.clicked(kGoToTo)) goTo(selected().to);
        DlgHandler::onCommand(command);
    }

    void onClosing(int) override {
        for (const auto& [item, flag] : kFilterBoxes)
            iconSetInfo(kCourse, flag, dlgIsButtonChecked(dialog(), item));
        // Left, top, width and height are written as 16-bit numbers in the order in which
        // `restorePlace` reads them. If they cannot be stored, the dialog closes all the same.
        const Rect place = dlgMainRectOf(dialog());
        ByteWriter out;
        for (const int value : {place.left, place.top, place.width(), place.height()})
            out.i16(int16_t(value));
        static_cast<void>(iconPropSet(kCourse, PropertyTag::ConnectionsBounds, out.take()));
    }

    int onMeasureItem(int) override { return kIconRowHeight; }

    void onDrawItem(const DlgDrawing& drawing) override {
        if (drawing.item == kList) return drawLine(drawing);
        // Besides the list, the dialog draws its subject and the column heads itself: the subject
        // as an icon row, the heads as raised frames with their own text.
        clearDrawnLabel(drawing);
        if (drawing.item == kSubject) return drawIconRow(drawing.dc, drawing.rect, icon());
        draw3DFrame(drawing.dc, drawing.rect, {.raised = true});
        drawRowText(drawing.dc, indented(drawing.rect), dlgGetItemText(dialog(), drawing.item));
    }

    void drawLine(const DlgDrawing& row) {
        clearListRow(row);
        const Connection line = at(row.position);
        // The row has been cleared by now, so a line with an icon that is no longer valid stays
        // blank.
        if (!iconIsValid(line.from) || !iconIsValid(line.to)) return;
        const auto under = [&](int head) {
            // Each column takes its width from its head. Heads are measured in the dialog and rows
            // in the list, so the left edge of the list is taken off: with the list at 10, a head
            // from 110 to 210 gives a column from 100 to 200.
            const Rect column =
                dlgGetItemRect(dialog(), head).moved({-dlgGetItemRect(dialog(), kList).left, 0});
            return Rect{column.left, row.rect.top, column.right, row.rect.bottom};
        };
        drawIconRow(row.dc, under(kFromHead), line.from);
        drawIconRow(row.dc, under(kToHead), line.to);
        drawRowText(row.dc, indented(under(kTypeHead)), connectionTypeName(line));
    }

    void restorePlace() {
        ByteReader in(iconPropView(kCourse, PropertyTag::ConnectionsBounds));
        // Braces make the reads run from left to right, which parentheses would not promise.
        // Position and size depend on that order.
        const Point corner{in.i16(), in.i16()};
        const Size stored{in.i16(), in.i16()};
        // When the property is missing or too short, the reader is not ok and the dialog stays
        // where it is.
        if (in.ok()) placeAsKept(Rect::at(corner, stored), windowRect(dialog()).size());
    }

    void fillList() {
        // The boxes are passed in the order of the fields of `ConnectionFilter`: from, to, within.
        lines_ =
            connectionsOf(icon(), {dlgIsButtonChecked(dialog(), kFrom), dlgIsButtonChecked(dialog(), kTo),
                                   dlgIsButtonChecked(dialog(), kWithin)});
        dlgListReset(dialog(), kList);
        // The text is for typing ahead and for screen readers.
        for (const Connection& line : lines_)
            dlgListAdd(dialog(), kList,
                       titleGetOrDefault(line.from) + ", " + titleGetOrDefault(line.to) + ", " +
                           connectionTypeName(line));
        // Rows count from 1, so this chooses the first. With no connections there is nothing to
        // choose, and the buttons are then turned off.
        dlgListSetCurSel(dialog(), kList, 1);
        enableButtons();
    }

    void enableButtons() {
        // An empty `Connection` has a null `from`, so this one test serves both buttons.
        for (const int button : {kGoToFrom, kGoToTo}) dlgEnableItem(dialog(), button, bool(selected().from));
    }

    void goTo(IconId end) {
        // A click with a modifier key held down does not leave for the icon.
        if (iconIsValid(end) && keyModifiers() == KeyModifiers()) mapGoToIcon(end, dialog());
    }

    Connection at(int position) const {
        // Row 1 is `lines_[0]`. Zero, or a row past the end, gives an empty connection, so callers
        // need no check of their own before asking.
        return position >= 1 && position <= int(lines_.size()) ? lines_[size_t(position - 1)] : Connection();
    }
    Connection selected() const { return at(dlgListCurSel(dialog(), kList)); }

    std::vector<Connection> lines_;
};

}  // namespace

void connectionsDialogRegister() { dlgSetHandler<ConnectionsDialog>(DialogId::Connections); }

}  // namespace loom
