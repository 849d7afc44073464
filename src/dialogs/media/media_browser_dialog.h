#pragma once

// Inside this folder only: the External Media Browser. Its opening, commands and size are in
// media_browser.cpp, its list and the editor of a cell in media_browser_list.cpp, its fields and how they
// apply in media_browser_fields.cpp.

#include <optional>
#include <string>
#include <vector>

#include "core/time/timer_tasks.h"
#include "dialogs/media/media_browser_rows.h"
#include "platform/system/clock.h"
#include "storage/icons/host.h"
#include "toolkit/controls/list_window.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom::media_browser {

enum Item {
    kCaptionItem = 3,
    kLiteralItem,
    kExpressionItem,
    kFileItem,
    kPathItem,
    kIconPlaceItem,
    kValueItem,
    kApplyItem,
    kBrowseItem,
    kHelpButton,
    kListItem,
    kDirectionItem = 18,
    kFileLabel = 21,
    kPathLabel = 23,  ///< Also "Value:", beside the value that stands in the folder's place.
    kSeparatorItem = 26,
};

/// The edit over a File Name cell; it is the list's child, not an item of the dialog.
constexpr int kCellEditorId = 99;
constexpr int kCellEditorLimit = 409;

constexpr int kRowHeight = 23;
constexpr int kTextInset = 3;
constexpr int kFirstPosition = 1;
constexpr uint32_t kVerifyIntervalMs = 500;
constexpr std::string_view kUrlSection = "URL";
constexpr std::string_view kTimeoutKey = "URLTimeoutSeconds";
constexpr int32_t kDefaultTimeoutSeconds = 2;
constexpr std::string_view kWildcard = "*";
constexpr std::string_view kCaptionText = "External links listed for: ";
constexpr std::string_view kFolderSeparators = "/:\\";
constexpr char kFolderSeparator = '\\';
constexpr uint64_t kProgressAfterMs = 3000;
constexpr std::string_view kSortingText = "Sorting by link";
constexpr std::string_view kVerifyingText = "Verifying links to external media files";

/// The handler of the one browser; the rows of its list are the indexes of `rows_`.
class BrowserDialog : public DlgHandler, private ListWindowOwner, private IconObserver {
public:
    ~BrowserDialog() override { removeIconObserver(*this); }

private:
    // ---- Opening, commands, closing and size

    bool onFill() override;
    void onCommand(const DlgCommand& command) override;
    bool onValidate(const DlgCommand& command) override;
    void onCancel() override;
    void onClosing(int) override;
    /// With the list focused, Select All takes every row, and the other commands serve the cell editor.
    DlgEditMenuState editMenuState() override;
    void onEditCommand(EditAction action) override;
    /// The list, or the editor of one of its cells.
    bool listFocused() const;
    /// The opening size is the least; maximised, the dialog fills the workspace below the toolbar.
    void onSizeLimits(SizeLimits& limits) override;
    void onResize(Size client, bool) override;
    /// The list's frame lies one pixel outside it, on the dialog.
    std::optional<Answer> onMessage(const Message& message) override;
    /// The rows of an icon that goes leave the list, with the editor of their cell, and what they kept for
    /// a Cancel is forgotten: the icon's number may be given to another.
    void iconDeleting(IconId icon) override;

    // ---- The list and the editor of a cell

    /// A column in the list's client coordinates, from its heading.
    Rect column(MediaColumn heading, const Rect& row) const;
    std::optional<MediaColumn> columnAt(int x) const;
    /// The band of the icon's picture in every row, centred in its column.
    Rect pictureBand() const;
    MediaRow& rowAt(int index) { return rows_[wlistGetRow(list_, index).value_or(ListWindowRow()).value]; }
    void drawRow(Dc dc, int index, const ListWindowRow& listed, const Rect& rect) override;
    bool rowPrecedes(const ListWindowRow& a, const ListWindowRow& b) override;
    /// A press on a picture selects its row, one on a File Name edits the cell; elsewhere it starts a
    /// rubber band. Shift (or Ctrl) keeps the other rows.
    bool onListPress(const ListWindowMouse& press) override;
    bool maySelectRow(const ListWindowMouse&) override { return false; }
    void onListMarquee(int first, int last, const Rect& area, const MouseEventRecord&) override;
    bool onListScroll(ScrollAction, int) override { return endCellEditor(); }
    /// The cell editor sends Tab on to the list.
    std::optional<Answer> onListMessage(const Message& message) override;
    void sortRows();
    /// Before sorting by link. After 3 seconds a progress dialog shows, whose Cancel stops the sort.
    bool verifyAll();
    /// In the order of the list.
    std::vector<size_t> selectedRows() const;
    TaskResult verifyNext();
    void restartVerification();
    void scrollIntoView(int index);
    void startCellEditor(int index);
    void placeCellEditor();
    /// Tab, Enter and Esc belong to the editor, not to the dialog; Del goes through the Clear command.
    Answer cellKey(const Message& message, const WindowProc& next);
    /// Applies a changed text to the selected row; an expression starts with "=".
    bool endCellEditor();
    void closeCellEditor();
    void refocusCellEditor();
    /// The next row's cell, or the previous one's, going round.
    void nextCell(bool backwards);

    // ---- The fields, and applying them

    /// A press checks the radio at once, so that a field that loses the focus to it applies in its mode.
    Answer radioPress(const Message& message, const WindowProc& next);
    void chooseMode(int radio);
    void setMode(bool literal);
    /// The folder of a literal and the value of an expression take turns in one place.
    void showPathOrValue(bool path);
    void setField(int item, std::string_view text);
    void fillFields();
    /// What the expression being typed gives now, as an expression of the file's top icon.
    void showTypedValue();
    void showValue(const MediaRow& row);
    /// The titles of the Map, Framework and Knowledge Object icons around it, from the outermost.
    static std::string iconPlace(IconId icon);
    /// A folder chosen with "Set Path" changes only the folders; a file chosen names the file.
    void browse();
    bool apply();
    bool applyFields();
    /// Stores the text in each row's link; an empty one takes the link away. An error is shown in `field`,
    /// which holds the text.
    bool applyText(const std::vector<size_t>& indexes, const std::string& text, bool literal, Window field,
                   bool tell = true);
    /// A picture that the rows now link to a file that is there and cannot be shown from where it lies is
    /// told, once.
    void tellUnshowablePictures(const std::vector<size_t>& indexes);
    static void save(MediaRow& row);
    static void putBack(IconId icon, PropertyTag tag, const Bytes& saved);

    struct CellEditor {
        Window edit;
        uint32_t row = 0;  ///< Of `rows_`.
    };

    Window list_;
    std::vector<MediaRow> rows_;
    CellEditor cell_;
    bool ending_ = false;
    std::optional<ButtonWatch> cancelWatch_;
    std::optional<ButtonWatch> okWatch_;
    /// The least size, and the client size that the items were last placed for.
    Size openedSize_;
    Size client_;
    uint16_t sortKey_ = uint16_t(MediaColumn::Title);
    uint32_t timeoutMs_ = 0;
    TaskId verifyTask_ = TaskId::None;
    int nextToVerify_ = 0;
    bool literal_ = true;
    bool pending_ = false;
    /// The edit that had the focus last, which gets it back after "Browse...".
    int lastField_ = kFileItem;
    bool filling_ = false;
    bool applying_ = false;
};

}  // namespace loom::media_browser
