#include "dialogs/media/media_dialogs.h"

#include "components/media/media_link.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/host.h"
#include "core/settings/settings.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "core/time/timer_tasks.h"
#include "dialogs/icon_row.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/media/media_browser_rows.h"
#include "graphics/glyphs/glyphs.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "platform/system/clock.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

enum Item {
    kCaptionItem = 3,
    kLiteralItem,
    kExpressionItem,
    kFileItem,
    kPathItem,
    kIconPlaceItem,
    kValueItem,
    kBrowseItem = 11,
    kHelpButton,
    kListItem,
    kDirectionItem = 18,
    kFileLabel = 21,
    kPathLabel = 23,
    kValueLabel = 25,
};

constexpr int kRowHeight = 23;
constexpr int kFirstPosition = 1;
constexpr uint32_t kVerifyIntervalMs = 500;
constexpr std::string_view kUrlSection = "URL";
constexpr std::string_view kTimeoutKey = "URLTimeoutSeconds";
constexpr int32_t kDefaultTimeoutSeconds = 2;
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr std::string_view kWildcard = "*";
constexpr std::string_view kCaptionText = "External links listed for: ";
constexpr std::string_view kFolderSeparators = "/:\\";
constexpr char kFolderSeparator = '\\';
constexpr uint64_t kProgressAfterMs = 3000;
constexpr std::string_view kSortingText = "Sorting by link";
constexpr std::string_view kVerifyingText = "Verifying links to external media files";

/// The picture of a row's link state; none while it is not verified.
std::optional<Glyph> stateGlyph(LinkState state) {
    switch (state) {
    case LinkState::NotFound: return Glyph::BrokenLink;
    case LinkState::Found: return Glyph::LinkedMark;
    case LinkState::FoundElsewhere: return Glyph::LinkFoundElsewhere;
    case LinkState::Silent: return Glyph::LinkSilent;
    case LinkState::Unverified: break;
    }
    return std::nullopt;
}

bool sameText(std::string_view a, std::string_view b, bool caseMatters) {
    return caseMatters ? a == b : strCompareNoCase(a, b) == 0;
}

class MediaBrowser : public DlgHandler {
private:
    bool onFill() override {
        rows_ = mediaRowsOf(icon());
        const int32_t seconds = readSettingInt(kUrlSection, kTimeoutKey, kDefaultTimeoutSeconds);
        static_cast<void>(writeSettingInt(kUrlSection, kTimeoutKey, seconds));
        timeoutMs_ = uint32_t(std::max(seconds, 0)) * kMillisecondsPerSecond;
        bmpbutSetArt(dlgItem(dialog(), kDirectionItem), "buttons/sort_ascending");
        const bool isCourse = icon() == topIcon(icon().file());
        dlgSetItemText(dialog(), kCaptionItem,
                       std::string(kCaptionText) +
                           (isCourse ? courseTitle() : fileDisplayName(fileFindIndex(icon().file()))));
        sortRows();
        verifyTask_ =
            taskAdd({.callback = [this](TimerTask&) { return verifyNext(); }, .interval = kVerifyIntervalMs});
        if (!rows_.empty()) dlgListSetSel(dialog(), kListItem, kFirstPosition, true);
        fillFields();
        dlgSetFocusItem(dialog(), kFileItem);
        return true;
    }

    int onMeasureItem(int item) override { return item == kListItem ? kRowHeight : 0; }

    void onDrawItem(const DlgDrawing& drawing) override {
        if (drawing.item != kListItem || drawing.position < 1) return;
        const MediaRow& row = rows_[size_t(drawing.data)];
        clearListRow(drawing);
        const Rect link = column(MediaColumn::Link, drawing.rect);
        if (const std::optional<Glyph> glyph = stateGlyph(row.state))
            drawGlyphCentered(drawing.dc, *glyph, link);
        const Rect icon = column(MediaColumn::Icon, drawing.rect);
        const Rect title = column(MediaColumn::Title, drawing.rect);
        drawIconRow(drawing.dc, {icon.left, icon.top, title.right, icon.bottom}, row.icon);
        drawRowText(drawing.dc, column(MediaColumn::FileName, drawing.rect), mediaRowText(row));
    }

    void onCommand(const DlgCommand& command) override {
        const int item = command.item;
        if (command.clicked(kHelpButton)) return helpForWindow(dialog());
        if (command.clicked(kBrowseItem)) return browse();
        if (item >= int(MediaColumn::Link) && item <= int(MediaColumn::FileName) &&
            command.kind == DlgCommandKind::Clicked) {
            sortKey_ = uint16_t(item) | (sortKey_ & kDescending);
            return sortRows();
        }
        if (item == kDirectionItem && command.kind == DlgCommandKind::Clicked) {
            sortKey_ ^= kDescending;
            bmpbutSetArt(dlgItem(dialog(), kDirectionItem),
                         sortKey_ & kDescending ? "buttons/sort_descending" : "buttons/sort_ascending");
            return sortRows();
        }
        if (command.changed(kListItem)) return fillFields();
        if (command.clicked(kLiteralItem) || command.clicked(kExpressionItem)) {
            setMode(command.item == kLiteralItem);
            pending_ = true;
            return;
        }
        if ((item == kFileItem || item == kPathItem) && !filling_) {
            if (command.kind == DlgCommandKind::Changed) pending_ = true;
            if (command.kind == DlgCommandKind::Changed && item == kFileItem && !literal_) showTypedValue();
            if (command.kind == DlgCommandKind::LostFocus) lastField_ = item;
            if (command.kind == DlgCommandKind::LostFocus && pending_) static_cast<void>(apply());
            return;
        }
        DlgHandler::onCommand(command);
    }

    bool onValidate(const DlgCommand& command) override {
        return command.item != kOkItem || !pending_ || apply();
    }

    void onCancel() override {
        pending_ = false;
        for (MediaRow& row : rows_) {
            if (!row.saved) continue;
            putBack(row.icon, row.tag, row.savedCode);
            putBack(row.icon, dependencyTagOf(row.tag), row.savedDependencies);
            row.saved = false;
        }
    }

    void onClosing(int) override {
        taskRemove(std::exchange(verifyTask_, TaskId::None));
        for (const MediaRow& row : rows_) {
            if (!row.saved) continue;
            iconChanged(row.icon);
            bkrefUpdate(row.icon, row.references);
        }
    }

    /// With the list focused, Select All takes every row; the edits serve themselves.
    DlgEditMenuState editMenuState() override {
        if (dlgFocusItemId(dialog()) != kListItem) return DlgHandler::editMenuState();
        DlgEditMenuState state;
        state.allow(EditAction::SelectAll, !rows_.empty());
        return state;
    }

    void onEditCommand(EditAction action) override {
        if (dlgFocusItemId(dialog()) != kListItem) return DlgHandler::onEditCommand(action);
        if (action != EditAction::SelectAll) return;
        dlgListSelectAll(dialog(), kListItem);
        fillFields();
    }

    // ---- The list

    Rect column(MediaColumn heading, const Rect& row) const {
        const Rect head = dlgGetItemRect(dialog(), int(heading));
        const Rect list = dlgGetItemRect(dialog(), kListItem);
        return {head.left - list.left, row.top, head.right - list.left, row.bottom};
    }

    void sortRows() {
        const std::vector<size_t> selected = selectedRows();
        std::vector<size_t> order(rows_.size());
        for (size_t n = 0; n < order.size(); ++n) order[n] = n;
        if (MediaColumn(sortKey_ & ~kDescending) == MediaColumn::Link && !verifyAll()) return;
        std::ranges::sort(
            order, [this](size_t a, size_t b) { return mediaRowCompare(rows_[a], rows_[b], sortKey_) < 0; });
        dlgListReset(dialog(), kListItem);
        for (const size_t index : order) {
            const int position =
                dlgListAdd(dialog(), kListItem, titleGet(rows_[index].icon), ListData(index));
            if (std::ranges::find(selected, index) != selected.end())
                dlgListSetSel(dialog(), kListItem, position, true);
        }
        nextToVerify_ = 0;
    }

    /// Before sorting by link. After 3 seconds a progress dialog shows, whose Cancel stops the sort.
    bool verifyAll() {
        const uint64_t start = tickCount64();
        bool showing = false;
        for (size_t index = 0; index < rows_.size(); ++index) {
            MediaRow& row = rows_[index];
            if (row.state != LinkState::Unverified) continue;
            if (!showing && tickCount64() - start > kProgressAfterMs) {
                showing = thermOpen(kSortingText, 0, int(rows_.size()));
                thermSetText(kVerifyingText);
                thermSetPos(int(index));
            }
            row.state = mediaRowVerify(row, timeoutMs_);
            if (!showing) continue;
            thermAdvance();
            if (thermPump()) {
                thermClose();
                return false;
            }
        }
        if (showing) thermClose();
        return true;
    }

    std::vector<size_t> selectedRows() const {
        std::vector<size_t> indexes;
        for (const int position : dlgListSelection(dialog(), kListItem))
            indexes.push_back(size_t(dlgListData(dialog(), kListItem, position)));
        return indexes;
    }

    TaskResult verifyNext() {
        const int count = dlgListCount(dialog(), kListItem);
        if (nextToVerify_ < count) {
            MediaRow& row = rows_[size_t(dlgListData(dialog(), kListItem, kFirstPosition + nextToVerify_))];
            if (row.state == LinkState::Unverified) {
                row.state = mediaRowVerify(row, timeoutMs_);
                dlgInvalidateItem(dialog(), kListItem, false);
            }
            ++nextToVerify_;
        }
        return TaskResult::Keep;
    }

    void restartVerification() {
        for (const size_t index : selectedRows()) rows_[index].state = LinkState::Unverified;
        nextToVerify_ = 0;
        dlgInvalidateItem(dialog(), kListItem, false);
    }

    // ---- The fields

    void setMode(bool literal) {
        dlgCheckRadio(dialog(), kLiteralItem, kExpressionItem, literal ? kLiteralItem : kExpressionItem);
        dlgSetItemText(dialog(), kFileLabel, literal ? "&File:" : "&Expression:");
        dlgEnableItem(dialog(), kPathItem, literal);
        dlgEnableItem(dialog(), kBrowseItem, literal);
        literal_ = literal;
    }

    void setField(int item, std::string_view text) {
        filling_ = true;
        dlgSetItemText(dialog(), item, text);
        filling_ = false;
    }

    void fillFields() {
        const std::vector<size_t> selected = selectedRows();
        if (selected.empty()) return;
        bool allLiteral = true, allExpression = true;
        for (const size_t index : selected) {
            const bool literal = mediaRowIsLiteral(rows_[index]);
            allLiteral = allLiteral && literal;
            allExpression = allExpression && !literal;
        }
        const MediaRow& first = rows_[selected.front()];
        bool differs = false;
        for (const int item : {kFileItem, kPathItem})
            dlgEnableItem(dialog(), item, allLiteral || allExpression);
        if (allLiteral) {
            auto [folder, name] = mediaSplitPath(mediaRowText(first));
            for (const size_t index : selected) {
                const auto [otherFolder, otherName] = mediaSplitPath(mediaRowText(rows_[index]));
                const bool exact = MediaLink(rows_[index].icon, rows_[index].tag).isUrl();
                if (!sameText(folder, otherFolder, exact)) folder = kWildcard, differs = true;
                if (!sameText(name, otherName, exact)) name = kWildcard, differs = true;
            }
            setMode(true);
            setField(kFileItem, name);
            setField(kPathItem, folder);
        } else if (allExpression) {
            std::string source = mediaRowText(first).substr(1);
            for (const size_t index : selected) {
                if (mediaRowText(rows_[index]).substr(1) != source) source = kWildcard, differs = true;
            }
            setMode(false);
            setField(kFileItem, source);
            setField(kPathItem, "");
        } else {
            dlgCheckRadio(dialog(), kLiteralItem, kExpressionItem, 0);
            setField(kFileItem, kWildcard);
            setField(kPathItem, kWildcard);
            dlgEnableItem(dialog(), kBrowseItem, false);
            differs = true;
        }
        dlgSetItemText(dialog(), kIconPlaceItem, differs ? std::string() : iconPlace(first.icon));
        showValue(first);
        pending_ = false;
    }

    /// What the expression being typed gives now, as an expression of the file's top icon.
    void showTypedValue() {
        const IconId context = topIcon(icon().file());
        const std::string source = dlgGetItemText(dialog(), kFileItem);
        const Result<CompiledCode, CompileError> code =
            source.empty() ? Result<CompiledCode, CompileError>(CompileError{})
                           : exprCompile(context, source, {CompileMode::Expression, {}});
        std::string shown;
        if (code) {
            const Evaluation result = exprEvaluate(context, *code, Assignments::Refused);
            if (!failed(result.error)) shown = strEscapeChars(valueToText(result.value), Quotes::Without);
        }
        dlgSetItemText(dialog(), kValueItem, shown);
    }

    void showValue(const MediaRow& row) {
        const std::optional<std::string> value = MediaLink(row.icon, row.tag).pathText();
        dlgSetItemText(dialog(), kValueItem, value ? strEscapeChars(*value, Quotes::Without) : std::string());
    }

    /// The titles of the Map, Framework and Knowledge Object icons around it, from the outermost.
    static std::string iconPlace(IconId icon) {
        std::string place;
        for (IconId parent = iconParent(icon); parent && parent != topIcon(icon.file());
             parent = iconParent(parent)) {
            const IconType type = iconType(parent);
            if (type == IconType::Map || type == IconType::Framework || type == IconType::KnowledgeObject)
                place = titleGet(parent) + ":" + place;
        }
        return place + titleGet(icon);
    }

    /// A folder chosen with "Set Path" changes only the folders; a file chosen names the file.
    void browse() {
        const std::optional<ImportChoice> chosen = impRunDialog(kImportAllKinds, false, false, true);
        if (!chosen) return;
        setMode(true);
        if (chosen->folder) {
            setField(kPathItem, fileRefGetFolder(*chosen->folder));
            if (selectedRows().size() > 1) setField(kFileItem, std::string(kWildcard));
        } else if (!chosen->files.empty()) {
            FileRef relative = chosen->files.front();
            if (const std::optional<FileRef> course = currentCourseFileRef())
                fileRefMakeRelative(relative, *course);
            const auto [folder, name] = mediaSplitPath(fileRefGetPath(relative));
            setField(kPathItem, folder);
            setField(kFileItem, name);
        } else {
            return;
        }
        pending_ = true;
        dlgSetFocusItem(dialog(), lastField_);
    }

    // ---- Applying

    bool apply() {
        if (applying_) return true;
        applying_ = true;
        const bool done = applyFields();
        applying_ = false;
        return done;
    }

    bool applyFields() {
        std::string folder = dlgGetItemText(dialog(), kPathItem);
        const std::string file = dlgGetItemText(dialog(), kFileItem);
        const bool folderEnds = !folder.empty() && kFolderSeparators.find(folder.back()) != std::string::npos;
        if (!folder.empty() && folder != kWildcard && !folderEnds) folder += kFolderSeparator;
        const std::vector<size_t> selected = selectedRows();
        if (selected.empty()) {
            pending_ = false;
            return true;
        }
        if (!literal_) return applyText(selected, file, false);
        if (folder != kWildcard && file != kWildcard && !isExtensionPattern(file))
            return applyText(selected, folder + file, true);
        if (folder == kWildcard && file == kWildcard) {
            alertShow(Alert::BatchSettingsRefused, BatchSettingsRefusedMessage::BothWildcards);
            return false;
        }
        for (const size_t index : selected) {
            if (!mediaRowIsLiteral(rows_[index])) continue;
            const std::optional<std::string> path = mediaBatchPath(mediaRowText(rows_[index]), folder, file);
            if (path && !applyText({index}, *path, true)) return false;
        }
        pending_ = false;
        return true;
    }

    /// Stores the text in each row's link; an empty one takes the link away.
    bool applyText(const std::vector<size_t>& indexes, const std::string& text, bool literal) {
        const std::string source = literal ? strQuote(text) : text;
        for (const size_t index : indexes) {
            MediaRow& row = rows_[index];
            save(row);
            MediaLink link(row.icon, row.tag);
            const Error error = text.empty() ? link.deleteStored() : link.storeText(source);
            if (error == Error::InvalidArgument) {
                alertShow(Alert::ImportError, fileErrorText(error));
                dlgSetFocusItem(dialog(), kFileItem);
                dlgSelectText(dialog(), kFileItem);
                return false;
            }
            if (failed(error)) {
                alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
                return false;
            }
        }
        pending_ = false;
        restartVerification();
        if (!indexes.empty()) showValue(rows_[indexes.front()]);
        return true;
    }

    static void save(MediaRow& row) {
        if (row.saved) return;
        row.savedCode = iconPropGet(row.icon, row.tag);
        row.savedDependencies = iconPropGet(row.icon, dependencyTagOf(row.tag));
        row.references = iconCollectReferences(row.icon).value_or(ReferenceList());
        row.saved = true;
    }

    static void putBack(IconId icon, PropertyTag tag, const Bytes& saved) {
        static_cast<void>(saved.empty() ? iconPropDelete(icon, tag) : iconPropSet(icon, tag, saved));
    }

    std::vector<MediaRow> rows_;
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

}  // namespace

void mediaBrowserRegister() { dlgSetHandler<MediaBrowser>(DialogId::MediaBrowser); }

void mediaBrowserOpen(IconId root) {
    if (mediaRowsOf(root).empty()) {
        alertShow(Alert::NoExternalMedia);
        return;
    }
    dlgOpenModeless(DialogId::MediaBrowser, {.userValue = root.bits()});
}

}  // namespace loom
