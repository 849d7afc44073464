/*
 * Checks the page history, the word search and the links in text against a small piece that the
 * fixture builds and runs before each test. Pages enter the history by being visited and the found
 * pages by a search, and the tests read both back by number, counted from 1. The slow searches get
 * their length from the Beep function, bound here to a sleep of the clock: as it sits in the text
 * of a page, it runs when the search reads that page.
 */
#include "drive/flowline_builder.h"
#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "engine/navigation/text_links.h"
#include "engine/run/runtime_module.h"
#include "graphics/ui_fonts.h"
#include "lang/functions/binding.h"
#include "platform/controls/control.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "support/application_test.h"
#include "support/test_text.h"
#include "text/formatting/style_items.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class Navigation : public ApplicationTest {
protected:
    // The run starts on One and then goes to Two, so a test begins with both pages in the history,
    // Two being the newest. Search looks for a word that both pages contain; Blank has no target.
    Navigation() {
        play(R"(build
  framework Book
    display One box=0,0,300,40 text=red_apple
    display Two box=0,0,300,40 text=green_apple
  navigate Search go=search context call find="apple"
  navigate Blank
.
restart
goto Two)");
    }

    static void saveAndRestore(RuntimeModule& module) {
        ByteWriter descriptor;
        ASSERT_EQ(module.save(descriptor), Error::None);
        ASSERT_EQ(descriptor.size(), module.descriptorSize());
        // Released before the restore, so that what a test reads afterwards comes from the saved
        // bytes and not from state left in the module.
        module.release();
        ByteReader in(descriptor.view());
        ASSERT_EQ(module.restore(in), Error::None);
    }
};

TEST_F(Navigation, TheHistoryAndTheFoundPagesOutlastASave) {
    navSearch({.text = "apple", .inContext = true});
    saveAndRestore(historyModule());
    saveAndRestore(hyperlinksModule());
    // Back from Two leads to One. Nothing lies before One, so the next step yields an empty
    // IconId.
    EXPECT_EQ(exHistoryBack(), iconTitled("One"));
    EXPECT_EQ(exHistoryBack(), IconId());
    EXPECT_EQ(exFoundPagesText(1, 2, 50), "red apple\rgreen apple");
    // "green " fills places 0 to 5, so "apple" runs from 6 up to, but not including, 11.
    EXPECT_EQ(exFoundPageGet(2).range, (TextRange{6, 11}));
}

TEST_F(Navigation, AFoundPageReadsAsTheLearnerSeesIt) {
    // The brace after the backslash stays as written, while the second {pear} gives way to the
    // value of the variable, 0 because nothing was assigned to it.
    play(
        "new\nvar pear\nbuild\nframework Shelf\n  display Fruit box=0,0,300,40 "
        "text=\\{pear}_{pear}_apple\n.\nrestart");
    navSearch({.text = "apple", .inContext = true});
    EXPECT_EQ(exFoundPagesText(1, 1, 50), "{pear} 0 apple");
}

TEST_F(Navigation, TheHistoryKeepsTheNewestHundred) {
    const auto page = [](int n) { return IconId(kCourseFile, 1000 + n); };
    // This adds one page more than fits, so page(0) drops out. Place 1 is the newest, which leaves
    // page(1) in the last place, kHistoryCapacity.
    for (int n = 0; n <= kHistoryCapacity; ++n) EXPECT_TRUE(exHistoryAdd(page(n)));
    // A page that is already the newest is not added again.
    EXPECT_FALSE(exHistoryAdd(page(kHistoryCapacity)));
    EXPECT_EQ(exHistoryGet(kHistoryCapacity), page(1));
    EXPECT_EQ(exHistoryGet(kHistoryCapacity + 1), IconId());
}

TEST_F(Navigation, ALinkCarriesAllSettingsFromIconToIconAndGoesWithItsHotText) {
    const IconId search = iconTitled("Search"), blank = iconTitled("Blank");
    const OwnedText text = sampleText("see here");
    TextStyle hot;
    txtStyleSetInteractivity(hot, HotTextTrigger::Click);
    // Only "here" becomes hot text, and the settings of Search are then applied to this selection.
    text->selection = {4, 8};
    textObjApplyStyleRange(*text, text->selection, hot);
    navApplyToText(*text, navGetSettings(search));
    navRefreshTextLinks(*text);
    EXPECT_FALSE(navFromTextLink(blank, *text, {0, 4}));

    EXPECT_TRUE(navHasNoTarget(blank));
    // Part of the hot text is enough to find its link: 5 to 6 lies inside 4 to 8.
    ASSERT_EQ(navSetSettings(blank, navFromTextLink(blank, *text, {5, 6}).value()), Error::None);
    EXPECT_EQ(navPackSettings(navGetSettings(blank)), 0x4088u);
    EXPECT_EQ(iconPropGet(blank, PropertyTag::NavSearchText),
              iconPropGet(search, PropertyTag::NavSearchText));

    textObjStripStyles(*text, text->all(), kHotTextAttributes);
    navRefreshTextLinks(*text);
    EXPECT_TRUE(std::ranges::all_of(text->items, &TextItem::isStyle));
}

TEST_F(Navigation, ASlowSearchGoesOnInTheBackgroundUntilAnotherTakesItsPlace) {
    // Each look at this text takes longer than a slice.
    sysfnBind(SysFn::Beep, [] { clockSleep(3000); });
    play("build\ndisplay Slow box=0,0,99,20 text={Beep()}\ndisplay Last box=0,0,99,20 text=apple\n.");
    int ends = 0;
    const PageSearch slow{
        .text = "apple", .inContext = true, .inBackground = true, .progressed = [&](bool over) {
            ends += over;
        }};
    // One and Two are found before Slow uses up the slice, so the call returns 2 with Last still
    // unread. Starting the search again ends the first one, whose callback hears over as true;
    // that is the single end counted below.
    EXPECT_EQ(navSearch(slow), 2);
    EXPECT_EQ(navSearch(slow), 2);
    EXPECT_EQ(ends, 1);
    exSearchPauseToggle();
    play("move 5 5\nwait 100");
    EXPECT_LT(exSearchPercent(), 100);
    exSearchPauseToggle();
    play("move 6 6\nwait 100");
    // Last adds the third match, and the second search now reports its own end.
    EXPECT_EQ(exSearchMatchCount(), 3);
    EXPECT_EQ(exSearchPercent(), 100);
    EXPECT_EQ(ends, 2);
}

TEST_F(Navigation, TheFindWindowPausesAndResumesItsSearch) {
    // The learner clicks while the third of these slow pages is being searched.
    static constexpr int kPauseItem = 6;
    // Static because the bound function captures nothing; it is reset below since its value would
    // outlast a repeated test.
    static int looks;
    looks = 0;
    sysfnBind(SysFn::Beep, [] {
        clockSleep(3000);
        // Later looks must not click, or the resumed search would be paused once more.
        if (++looks != 3) return;
        const Window window = wndFindByType(windowTypeOf(DialogId::FindWordWithContext));
        injectClick(clientToScreen(window, dlgGetItemRect(window, kPauseItem).center()));
    });
    std::string flowline =
        "navigate Find go=search context autosearch find=\"apple\"\nwait Here key\nframework Book\n";
    for (int page = 0; page < 20; ++page) flowline += " display Page box=0,0,99,20 text=apple_{Beep()}\n";
    // The run stops at Here, ahead of the framework, so the looks counted are those of the search.
    play("new\nbuild\n" + flowline + ".\nrestart\nwindow Find\nwait 100");
    EXPECT_LT(exSearchMatchCount(), 20);
    play("press Resume\nwait 100\ntext #7\nexpect 100%");
    EXPECT_EQ(exSearchMatchCount(), 20);
}

TEST_F(Navigation, TheProgressOfASearchIsItsOwn) {
    static constexpr int kProgressItem = 7;
    static std::vector<std::string> shown;
    shown.clear();
    sysfnBind(SysFn::Beep, [] {
        clockSleep(3000);
        const Window window = wndFindByType(windowTypeOf(DialogId::FindWord));
        shown.push_back(dlgGetItemText(window, kProgressItem));
    });
    play(R"(new
build
  navigate Find go=search autosearch find="apple"
  wait Here key
  framework Book
    display Slow box=0,0,99,20 text=apple_{Beep()}
    display Last box=0,0,99,20 text=apple
.
restart
window Find
wait 100
text #7
expect 100%)");
    const Window window = wndFindByType(windowTypeOf(DialogId::FindWord));
    EXPECT_EQ(controlFont(dlgItem(window, kProgressItem)), uiFontHandle(UiFont::Label));
    // Drops what the first search recorded. The front entry is then the first look of the second
    // search, which must find the progress empty and not at the earlier 100%.
    shown.clear();
    play("press Find");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "");
}

}  // namespace
}  // namespace loom
