// The pages of an imported document: where each lies, how it is read, and the icon that stores it.
#include "dialogs/import/text_import_pages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "core/time/wait_cursor.h"
#include "displayedit/commands/edit_commands.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/session/display_storing.h"
#include "displayedit/session/session.h"
#include "engine/presentation/presentation_window.h"
#include "graphics/display/display_list.h"
#include "graphics/display/picture_objects.h"
#include "graphics/picture/pig_format.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/place.h"
#include "media/import/text_sink.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/property_tags.h"
#include "storage/libraries/link_resolve.h"
#include "storage/references/reference_update.h"
#include "sysfuncs/target/media_import.h"
#include "text/display/text_display_object.h"
#include "text/fields/embedded_fields.h"
#include "text/fields/field_code.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"
#include "text/packing/packed_text.h"
#include "text/rtf/rtf_reader.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

/// A page ends once it is longer, at the end of the chunk being read.
constexpr int kPageLimit = 31767;
constexpr int kPresentationMargin = 40;
constexpr int kStoredBottomMargin = 20;
constexpr size_t kMaxDocumentTitle = 29;
constexpr int kProgressTitle = 7360;  // "Text Import"
constexpr std::string_view kPageSeparator = " : ";
constexpr int kFirstLaterPage = 2;

/// What storing one page gave.
enum class PageStored : uint8_t {
    Stored = 0,
    WriteFailed = 1,
    NoMemory = 2,
    Failed = 3,
    Empty = 4,
    BadExpression = 5,
    NoIcon = 6,
};

/// One import: the document read so far and where its pages went.
struct ImportRun {
    TextImportRequest request;
    TextImportOptions options;
    std::string_view rest;  ///< Of a plain text, what is still to read.
    std::optional<RtfReader> rtf;
    IconId stored;  ///< The icon that took the last page.
    int page = 0;
    bool intoIsFull = false;  ///< The text being edited has no room for any of the first page.
    std::string baseTitle;
    bool cancelled = false;
};

Rect presentationRect() { return Rect::at({}, simContentSize()); }

int pixelsOf(const RtfReader* reader, RtfWord word) {
    return reader ? rtfTwipsToPixels(reader->pageSetting(word).value_or(0)) : 0;
}

/// The paper less its margins, or the presentation less its margins. A damaged document's paper that its
/// margins leave no room on counts as none given, so that its text is not lost from sight in an empty page.
int pageExtent(const RtfReader* reader, RtfWord paper, RtfWord before, RtfWord after, int presentation) {
    const int presentationExtent = presentation - 2 * kPresentationMargin;
    if (!reader || !reader->pageSetting(paper)) return presentationExtent;
    const int extent = pixelsOf(reader, paper) - pixelsOf(reader, before) - pixelsOf(reader, after);
    return extent > 0 ? extent : presentationExtent;
}

Rect pageRect(const ImportRun& run) {
    const Rect window = presentationRect();
    if (const TextObject* into = run.request.into) {
        Rect page = into->textRect;
        page.bottom = textObjHasScrollBar(*into) ? textObjVisibleRect(*into).bottom
                                                 : window.bottom - kPresentationMargin;
        return page;
    }
    const RtfReader* reader = run.rtf ? &*run.rtf : nullptr;
    const Size size{
        pageExtent(reader, RtfWord::PaperWidth, RtfWord::MarginLeft, RtfWord::MarginRight, window.width()),
        pageExtent(reader, RtfWord::PaperHeight, RtfWord::MarginTop, RtfWord::MarginBottom, window.height())};
    const Rect page = Rect::at({}, size);
    if (!run.request.at) return page.movedTo({kPresentationMargin, kPresentationMargin});
    if (!run.request.centred) return page.movedTo(*run.request.at);
    const Rect centred =
        page.movedTo({run.request.at->x - size.width / 2, run.request.at->y - size.height / 2});
    return window.contains(centred) ? centred : page.movedTo({kPresentationMargin, kPresentationMargin});
}

/// The first page going into the text being edited is no longer than the room left in it beside what it
/// keeps, so that what does not fit goes on in the next page.
int pageLimit(const ImportRun& run) {
    const TextObject* into = run.request.into;
    if (run.page > 0 || !into) return kPageLimit;
    const int kept = into->length() - std::abs(into->selection.length());
    // A page ends up to a chunk past its limit.
    return std::min(kPageLimit, kMaxPageLength - kept - 1);
}

PageEnd readPage(ImportRun& run, TextObject& text) {
    const size_t size = run.rtf ? 0 : run.rest.size();
    const int limit = pageLimit(run);
    run.intoIsFull = run.page == 0 && run.request.into && limit < 0;
    const PageOptions options{
        .limit = limit, .ignorePageBreaks = run.options.ignorePageBreaks, .progress = [&](size_t position) {
            thermSetPos(int(run.rtf ? position : size - run.rest.size() + position));
            if (thermPump()) run.cancelled = true;
            return true;  // the page being read is still stored
        }};
    return run.rtf ? run.rtf->rtfReadPage(text, options) : plainReadPage(text, run.rest, options);
}

/// The title of a later page's icon: the base and the page number, raised while the title is taken.
std::string laterTitle(const ImportRun& run, IconId icon) {
    for (int number = run.page;; ++number) {
        std::string title = run.baseTitle + std::string(kPageSeparator) + std::to_string(number);
        if (!iconFindByTitle(icon.file(), title, icon)) return title;
    }
}

std::string withoutFinalDigits(std::string title) {
    while (!title.empty() && std::isdigit(static_cast<unsigned char>(title.back()))) title.pop_back();
    return title;
}

/// What later pages are titled after: the document's title, or else the target's without its final digits.
std::string baseTitleOf(const ImportRun& run) {
    const std::string title =
        run.rtf ? run.rtf->title().substr(0, strFitBytes(run.rtf->title(), kMaxDocumentTitle))
                : std::string();
    return title.empty() ? withoutFinalDigits(titleGet(run.request.target)) : title;
}

using ShownPage = std::shared_ptr<TextDisplayObject>;

/// The tag after the last expression that the icon's display holds already, so that a page added to it
/// leaves the code of its texts as it was.
PropertyTag firstFreeObjectTag(IconId icon) {
    PropertyTag next = PropertyTag::FirstObjectExpression;
    for (const PropertyTag tag : iconPropTags(libResolveIcon(icon))) {
        if (tagIsBetween(tag, PropertyTag::FirstObjectExpression, PropertyTag::LastObjectExpression) &&
            tag >= next)
            next = tag + 1;
    }
    return next;
}

/// The text as the single object of a picture, with its expressions compiled for the icon.
PageStored pictureOfPage(const ShownPage& page, IconId icon, bool storeCode, Bytes& picture) {
    if (failed(embedFindFields(page->text(), icon))) return PageStored::BadExpression;
    PropertyTag tag = firstFreeObjectTag(icon);
    if (storeCode && failed(embedStoreCodeWithIcon(page->text(), icon, tag))) return PageStored::WriteFailed;
    DisplayList list;
    list.append(page);
    Result<Bytes> encoded = objToPig(list, icon.file());
    if (!encoded) return encoded.error() == Error::OutOfMemory ? PageStored::NoMemory : PageStored::Failed;
    picture = std::move(*encoded);
    return PageStored::Stored;
}

PageStored storeIntoEditedDisplay(const ShownPage& page, const TextImportRequest& request) {
    Bytes picture;
    if (const PageStored result = pictureOfPage(page, request.target, false, picture);
        result != PageStored::Stored)
        return result;
    // A page laid at a point, such as where a document was dropped, stays there; another is centred.
    tbSetPastePoint(request.at ? std::optional(rectCenter(pigGetBounds(picture))) : std::nullopt);
    const PigError error = tbPastePicture(picture);
    if (error == PigError::OutOfMemory) return PageStored::NoMemory;
    if (failed(error)) return PageStored::Failed;
    tbShowChanges();
    return PageStored::Stored;
}

/// The page is added to what the display holds already, and what its expressions name knows the icon.
PageStored storeAsContent(const ShownPage& page, IconId icon) {
    const ReferenceUpdate references(icon);
    Bytes picture;
    if (const PageStored result = pictureOfPage(page, icon, true, picture); result != PageStored::Stored)
        return result;
    const Error error = sfAddPictureToDisplay(icon, picture);
    if (error == Error::OutOfMemory) return PageStored::NoMemory;
    return failed(error) ? PageStored::WriteFailed : PageStored::Stored;
}

/// A new display icon after the one that took the page before; in a library, at its top. On a flowline the
/// marks follow it, so that a paste hand after the page before stands after the new one.
IconId newPageIcon(const ImportRun& run) {
    const bool inLibrary = iconIsInLibrary(run.stored);
    const MapPlace place =
        inLibrary ? MapPlace{iconParent(run.stored), ChildList::Main, 1} : mapPlaceOf(run.stored).shifted(1);
    const IconId icon = mapCreateIconInList(place, IconType::Display);
    if (!icon) return {};
    static_cast<void>(titleSet(icon, laterTitle(run, icon)));
    if (inLibrary) {
        libWindowSyncRows(icon.file());
    } else {
        // After a response, a path or a branch it is one, set as the page before it.
        static_cast<void>(mapFitToParent(icon));
        mapMarksAfterInsert(icon);
    }
    titleRefreshWindows(icon);
    if (!inLibrary) mapAfterLink(icon);
    return icon;
}

/// Makes the text scroll, showing as much of its laid-out text as the page holds. A text that cannot be
/// laid out keeps its shape.
void shapeScrollingText(TextObject& text, int pageHeight) {
    const bool wasScrolling = std::exchange(text.scrolling, true);
    textObjInvalidateLayout(text);
    if (failed(textObjUpdateLines(text))) return textObjSetScrollingFlag(text, wasScrolling);
    if (!text.scrollBar) text.border = kThinTextBorder;
    textObjAddScrollBar(text, std::min(text.textRect.height(), pageHeight));
    textObjMarkCaretScroll(text);
}

/// The first page goes where the text being edited has its insertion point. With the scrolling option that
/// text then scrolls, as high as its text up to the page's bottom.
PageStored storeIntoText(ImportRun& run, TextObject& page) {
    TextObject& into = *run.request.into;
    const int pageHeight = pageRect(run).height();
    if (!textObjInsertPacked(textObjPack(page), into)) return PageStored::NoMemory;
    if (run.options.scrolling) shapeScrollingText(into, pageHeight);
    run.stored = run.request.target;
    return PageStored::Stored;
}

/// The first page goes to the target: into the display being edited, or else as its content.
PageStored storeFirstPage(ImportRun& run, const ShownPage& page) {
    const IconId target = run.request.target;
    const PageStored result = dispEditCurrentIcon() == target ? storeIntoEditedDisplay(page, run.request)
                                                              : storeAsContent(page, target);
    if (result == PageStored::Stored) run.stored = target;
    return result;
}

void removePageIcon(IconId icon) {
    const bool inLibrary = iconIsInLibrary(icon);
    mapDeleteIcon(icon);
    if (inLibrary) libWindowSyncRows(icon.file());
}

/// A later page goes to a new icon, which goes again when the page cannot be stored in it.
PageStored storeLaterPage(ImportRun& run, const ShownPage& page) {
    const IconId icon = newPageIcon(run);
    if (!icon) return PageStored::NoIcon;
    const PageStored result = storeAsContent(page, icon);
    if (result != PageStored::Stored) {
        removePageIcon(icon);
        return result;
    }
    run.stored = icon;
    if (run.request.pageAdded) run.request.pageAdded(icon);
    return result;
}

/// A scrolling page shows as much as the page is high, or else what the presentation has room for below its
/// top.
int scrollingHeight(const ImportRun& run) {
    const Rect page = pageRect(run);
    if (!page.empty()) return page.height();
    return presentationRect().height() - page.top - kPresentationMargin;
}

PageStored storePage(ImportRun& run, OwnedText text) {
    if (text->text.empty() && run.page == 1 && run.intoIsFull) {
        run.stored = run.request.target;  // the whole document goes on after it
        return PageStored::Stored;
    }
    if (text->text.empty()) return PageStored::Empty;
    // A page whose lines cannot be laid out, of which the user has been told, is packed no more than a page
    // that cannot be stored: it ends the import.
    if (const Error laidOut = textObjUpdateLines(*text); failed(laidOut))
        return laidOut == Error::OutOfMemory ? PageStored::NoMemory : PageStored::Failed;
    if (run.page == 1 && run.request.into) return storeIntoText(run, *text);
    const ShownPage page = std::make_shared<TextDisplayObject>(std::move(text), run.request.target);
    if (run.options.scrolling) page->addScrollBar(scrollingHeight(run));
    return run.page == 1 ? storeFirstPage(run, page) : storeLaterPage(run, page);
}

/// The page's text, laid into its rectangle, with the stored bottom that the presentation allows.
OwnedText pageText(const ImportRun& run, OwnedText text) {
    Rect page = pageRect(run);
    page.bottom = presentationRect().bottom - kStoredBottomMargin;
    textImportSetRect(*text, page);
    return text;
}

enum class RunEnd : uint8_t { Done, NoMemory, StoreFailed };

struct RunOutcome {
    RunEnd end = RunEnd::Done;
    PageStored stored = PageStored::Stored;
};

/// The page loop. It stops at the first page that could not be stored.
RunOutcome runPages(ImportRun& run, std::string_view data) {
    const FileIndex file = run.request.target.file();
    const TextObject* into = run.request.into;
    if (!rtfIsPlainText(data))
        run.rtf.emplace(data, into ? std::optional(into->textRect.width()) : std::nullopt);
    run.rest = data;
    const ProgressScope progress(strLoadText(kProgressTitle), 0, int(data.size()));
    const WaitCursor waiting;
    for (PageEnd end = PageEnd::PageBreak; end != PageEnd::DocumentEnd && !run.cancelled;) {
        const Rect page = pageRect(run);
        OwnedText text = textObjCreate(page.inflated(-kImportedFrameInset, 0), page, file);
        if (!text) return {.end = RunEnd::NoMemory};
        if (into) text->mode = into->mode;
        end = readPage(run, *text);
        ++run.page;
        if (run.page == kFirstLaterPage) run.baseTitle = baseTitleOf(run);
        const PageStored stored = storePage(run, pageText(run, std::move(text)));
        if (stored == PageStored::Empty && run.page > 1) break;
        if (stored != PageStored::Stored) return {.end = RunEnd::StoreFailed, .stored = stored};
    }
    // A cancel of the progress ends the import after the page it came in, which is stored all the same.
    return {};
}

TextImportResult resultOf(const RunOutcome& outcome) {
    switch (outcome.end) {
    case RunEnd::Done: return TextImportResult::Done;
    case RunEnd::NoMemory: return TextImportResult::NoMemory;
    case RunEnd::StoreFailed: break;
    }
    switch (outcome.stored) {
    case PageStored::Empty: return TextImportResult::Empty;
    case PageStored::NoMemory: return TextImportResult::NoMemory;
    case PageStored::BadExpression: return TextImportResult::BadExpression;
    default: return TextImportResult::Failed;
    }
}

}  // namespace

TextPagesImported textImportPages(std::string_view data, const TextImportRequest& request,
                                  const TextImportOptions& options) {
    ImportRun run{.request = request, .options = options};
    const RunOutcome outcome = runPages(run, data);
    // The pages' code now lies with their icons; while a display is being edited, its texts use the table.
    if (!dispEditCurrentIcon()) embedFreeCodeTable();
    // A page icon that could not be made has had the alert of the icon's creation.
    return {resultOf(outcome), outcome.end == RunEnd::StoreFailed && outcome.stored == PageStored::NoIcon};
}

}  // namespace loom
