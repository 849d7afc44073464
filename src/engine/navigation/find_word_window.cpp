// The window in which the learner searches the pages.
#include "core/text/strings.h"
#include "engine/navigation/navigation_windows.h"
#include "engine/navigation/page_chooser.h"
#include "engine/navigation/page_search.h"
#include "graphics/ui_fonts.h"
#include "lang/values/conversion.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text.h"
#include "platform/text/code_page.h"
#include "storage/document/course.h"
#include "storage/icons/icon_types.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// These must agree with the item numbers in the dialog layouts, for relabel finds the controls by
// them. They count on from 1, so an item put in between shifts the ones after it.
enum Item {
    kFindItem = 1,
    kCloseItem,
    kWordItem,
    kPagesItem,
    kGoToItem,
    kPauseItem,
    kProgressItem,
    kPromptItem,
    kHeadingItem,
};

constexpr int kMaxWordLength = 127;
constexpr int kListLinesAtFirst = 7;
constexpr int kExcerptLength = 256;
// In pixels.
constexpr int kLineIndent = 4;
constexpr int kExcerptGap = 16;
constexpr int kLinePadding = 2;

std::string courseText(PropertyTag tag) { return exIconPropertyText(topIcon(kCourseFile), tag); }

void relabel(LayoutNode& node, const std::map<int, std::string>& texts) {
    // Controls that are not in the map keep the text of the layout. Other nodes are only passed
    // through to reach the controls inside them.
    if (node.kind == LayoutKind::Control && texts.contains(node.id)) node.text = texts.at(node.id);
    for (LayoutNode& child : node.children) relabel(child, texts);
}

/// Calls `use(font, text)` for what precedes the match, the match, and what follows it.
template <typename Use>
void forEachRun(const Excerpt& excerpt, Use use) {
    // Measuring and drawing both go through here, so that they agree on the fonts and on where the
    // match begins and ends. A run can be empty.
    const std::string_view text = excerpt.text;
    use(UiFont::Label, text.substr(0, excerpt.match.start));
    use(UiFont::LabelBold, text.substr(excerpt.match.start, excerpt.match.length()));
    use(UiFont::Label, text.substr(excerpt.match.end));
}

int widthOf(const Excerpt& excerpt) {
    int width = 0;
    forEachRun(excerpt, [&](UiFont font, std::string_view run) { width += uiFontTextWidth(font, run); });
    return width;
}

/// Draws one run of a list line from `x` on, and answers its width.
int navListDrawText(const DlgDrawing& line, UiFont font, std::string_view text, int x) {
    setFont(line.dc, uiFontHandle(font));
    drawText(line.dc, {x, line.rect.top, line.rect.right, line.rect.bottom}, text,
             {.alignY = AlignY::Center});
    return uiFontTextWidth(font, text);
}

// search() empties the list and starts a search in the background. Its progress calls take over
// new entries from the shared list of found pages, and addResult sorts them by title into both
// results_ and the list on the screen. The two must keep the same order, because a list position
// is turned into a page through results_.
class FindWordWindow : public PageChooser {
public:
    FindWordWindow() : PageChooser(kPagesItem, PageVisit::New) {}

private:
    struct Result {
        // Kept with the page, so that sorting need not ask for titles again.
        std::string title;
        FoundPage found;
    };

    /// The course's texts go in before the layout is worked out, so that there is room for them.
    std::optional<LayoutNode> ownLayout() override {
        ParsedLayout layout = loadDialogLayout(raw(dialogId()));
        if (!layout) return std::nullopt;
        // The pause button changes between two labels, so it is laid out for the wider one.
        const std::string widerLabel = std::ranges::max(
            courseText(PropertyTag::FindPauseLabel), courseText(PropertyTag::FindResumeLabel), {},
            [](const std::string& text) { return uiFontTextWidth(UiFont::System, text); });
        layout->text = courseText(PropertyTag::FindWindowTitle);
        relabel(*layout, {{kPromptItem, courseText(PropertyTag::FindWordPrompt)},
                          {kHeadingItem, courseText(PropertyTag::FindListHeading)},
                          {kFindItem, courseText(PropertyTag::FindButtonLabel)},
                          {kGoToItem, courseText(PropertyTag::FindGoToLabel)},
                          {kPauseItem, widerLabel},
                          {kCloseItem, courseText(PropertyTag::FindCancelLabel)}});
        return std::move(*layout);
    }

    bool onFill() override {
        takePlace(kListLinesAtFirst);
        dlgLimitText(dialog(), kWordItem, kMaxWordLength);
        dlgSetItemFont(dialog(), kProgressItem, uiFontHandle(UiFont::Label));
        // No search runs yet, so this gives the button its pause label and disables it.
        showActivity();
        if (const std::optional<Value> preset = navEvaluate(record()))
            dlgSetItemText(dialog(), kWordItem, valueToText(*preset));
        // The preset word is selected, so that typing replaces it.
        dlgSelectText(dialog(), kWordItem);
        return true;
    }

    void onShown() override {
        // The word box was filled in onFill. If it is still empty, search() does nothing.
        if (record().autoSearch) search();
    }

    void onCommand(const DlgCommand& command) override {
        switch (command.item) {
        case kFindItem: return search();
        case kGoToItem: return goToSelectedPage();
        case kPauseItem: exSearchPauseToggle(); return showActivity();
        default: PageChooser::onCommand(command);
        }
    }

    void onClosing(int item) override {
        // A search that this window did not start, or that is already over, is left alone.
        if (searching_) exSearchEnd();
        // A window that closes at the choice of a page leaves the highlighting as it is, so that
        // the page can show the found words.
        if (!closesWhenChosen()) exHighlightOff();
        PageChooser::onClosing(item);
    }

    void search() {
        // An empty box leaves the earlier results and a running search as they are.
        if (!dlgItemHasText(dialog(), kWordItem)) return;
        exSearchEnd();
        results_.clear();
        dlgListReset(dialog(), kPagesItem);
        dlgSetItemText(dialog(), kProgressItem, "");
        // Set before the start, so that a search that reports its end at once can still clear it
        // through showProgress.
        searching_ = true;
        const bool ownFramework = record().findWhere == NavFindWhere::ThisFramework;
        navSearch({.text = dlgGetItemText(dialog(), kWordItem),
                   .scope = ownFramework ? navEnclosingFramework(record().icon) : IconId(),
                   .findIn = record().findIn,
                   .matchPattern = isDoubleByteMode(),
                   .inContext = dialogId() == DialogId::FindWordWithContext,
                   .pagesOnly = true,
                   .inBackground = true,
                   .reportErrors = true,
                   .progressed = [window = dialog()](bool over) {
                       // The search holds the window and not this object. The handler is looked up
                       // at each call, and nothing happens when the window no longer has one.
                       if (const auto self = dlgHandlerAs<FindWordWindow>(window)) self->showProgress(over);
                   }});
        dlgSelectText(dialog(), kWordItem);
    }

    void showProgress(bool over) {
        // Found pages are added at the end of the shared list, so the number of results taken so
        // far is the index of the next one. With 3 rows and 5 matches, entries 3 and 4 are added.
        searching_ = !over;
        while (std::ssize(results_) < exSearchMatchCount()) addResult(exFoundPages()[results_.size()]);
        // List positions count from 1, and 0 means that no line is selected.
        if (dlgListCurSel(dialog(), kPagesItem) == 0) dlgListSetCurSel(dialog(), kPagesItem, 1);
        dlgSetItemText(dialog(), kProgressItem, std::to_string(exSearchPercent()) + '%');
        showActivity();
    }

    void addResult(const FoundPage& found) {
        Result result{navPageTitle(found.page), found};
        const auto byTitle = [](const Result& a, const Result& b) {
            return strCompareNoCase(a.title, b.title) < 0;
        };
        // The place after equal titles, so that these stay in the order in which they were found.
        // With "Apple" and "Pear" in the list, another "Pear" gets index 2, which is list position
        // 3.
        const auto place = std::ranges::upper_bound(results_, result, byTitle);
        // The list comes first, because the insertion below moves the title away and makes `place`
        // invalid.
        dlgListInsert(dialog(), kPagesItem, int(place - results_.begin()) + 1, result.title,
                      found.page.bits());
        results_.insert(place, std::move(result));
    }

    void showActivity() {
        // The activity counts only while the search is this window's; otherwise the button goes
        // back to its pause label.
        const bool paused = searching_ && exSearchActivity() == SearchActivity::Paused;
        dlgSetItemText(dialog(), kPauseItem,
                       courseText(paused ? PropertyTag::FindResumeLabel : PropertyTag::FindPauseLabel));
        dlgEnableItem(dialog(), kPauseItem, searching_);
    }

    FoundPage foundAt(int position) const {
        // A position outside the list, such as 0 for no selection, gives an entry whose page is
        // null.
        return position >= 1 && position <= std::ssize(results_) ? results_[position - 1].found : FoundPage();
    }

    IconId pageAt(int position) const override { return foundAt(position).page; }

    // The match is drawn in bold, so the bold font decides the height, with the padding above and
    // below.
    int onMeasureItem(int) override { return uiFontGet(UiFont::LabelBold).height + 2 * kLinePadding; }

    void onDrawItem(const DlgDrawing& line) override {
        fillRect(line.dc, line.rect,
                 systemColor(line.selected ? SystemColor::Highlight : SystemColor::Window));
        setTextColor(line.dc,
                     systemColor(line.selected ? SystemColor::HighlightText : SystemColor::WindowText));
        setBackgroundMode(line.dc, BackgroundMode::Transparent);
        const FoundPage found = foundAt(line.position);
        // From here on `x` is where the next run begins, and each run moves it on by its own
        // width.
        int x = line.rect.left + kLineIndent;
        x += navListDrawText(line, UiFont::Label, navPageTitle(found.page), x) + kExcerptGap;

        // An entry without a place in a text has an empty excerpt, and then only the title is
        // seen. Otherwise the excerpt is shortened until it fits beside the title or cannot get
        // shorter.
        Excerpt excerpt = exFoundPageExcerpt(found, kExcerptLength);
        while (widthOf(excerpt) > line.rect.right - x && navShortenExcerpt(excerpt)) {
        }
        forEachRun(excerpt,
                   [&](UiFont font, std::string_view run) { x += navListDrawText(line, font, run, x); });
    }

    std::vector<Result> results_;  ///< As the list shows them.
    bool searching_ = false;       ///< The search that goes on is this window's.
};

}  // namespace

void exSearchDialogOpen(const NavRecord& record) {
    const bool inContext = record.showInContext;
    // The windows with and without context are two dialogs. The other kind is closed first, so
    // that the two do not stand side by side.
    dlgCloseByType(inContext ? DialogId::FindWord : DialogId::FindWordWithContext);
    PageChooser::open<FindWordWindow>(inContext ? DialogId::FindWordWithContext : DialogId::FindWord, record);
}

}  // namespace loom
