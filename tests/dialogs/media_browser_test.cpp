#include "components/media/media_link.h"
#include "core/containers/tag_list.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "dialogs/media/media_browser_rows.h"
#include "drive/flowline_builder.h"
#include "engine/executors/content_object.h"
#include "engine/presentation/presentation_window.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/controls/file_chooser.h"
#include "platform/system/paths.h"
#include "platform/windows/placement.h"
#include "storage/document/course.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/references/back_references.h"
#include "support/application_test.h"
#include "toolkit/controls/list_window.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr int kList = 13;
constexpr int kRowHeight = 23;

// The setting's seconds never wrap into a shorter time, nor into 0, which would wait without end.
TEST(MediaBrowserTimeout, ASettingOfMoreSecondsThanATimeHoldsIsTheLongestTime) {
    constexpr uint32_t kLongest = std::numeric_limits<uint32_t>::max();
    const struct {
        int32_t seconds;
        uint32_t ms;
    } cases[] = {{2, 2000},
                 {0, 0},
                 {-5, 0},
                 {4294967, 4294967000u},
                 {4294968, kLongest},
                 {2147483647, kLongest},
                 {-2147483647 - 1, 0}};
    for (const auto& each : cases) EXPECT_EQ(mediaProbeTimeoutMs(each.seconds), each.ms) << each.seconds;
}

TEST(MediaBatchPaths, WildcardsKeepWhatTheyStandFor) {
    struct Case {
        std::string_view current, folder, name, result;
    };
    const Case cases[] = {
        {"C:\\a\\clip.avi", "D:\\new\\", "*", "D:\\new\\clip.avi"},
        {"C:\\a\\clip.avi", "*", "other.mov", "C:\\a\\other.mov"},
        {"C:\\a\\clip.avi", "*", "*.png", "C:\\a\\clip.png"},
        {"C:\\a\\clip", "*", "*.png", "C:\\a\\clip.png"},
        {"C:\\a\\clip.x.avi", "C:\\a\\", "*.mov", "C:\\a\\clip.x.mov"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(mediaBatchPath(test.current, test.folder, test.name), std::string(test.result))
            << test.name;
    EXPECT_FALSE(mediaBatchPath("C:\\a\\clip.avi", "*", "*"));
}

class MediaBrowser : public ApplicationTest {
protected:
    static Window browser() { return wndFindByType(windowTypeOf(DialogId::MediaBrowser)); }
    static Window list() { return dlgItem(browser(), kList); }

    static std::string open() {
        return "menu Window/External Media Browser...\nwindow External Media Browser\n";
    }

    /// The middle of a cell, in the dialog's client area, as `click` takes it.
    static std::string cell(int row, MediaColumn column) {
        const Point origin = screenToClient(browser(), clientToScreen(list(), {}));
        const int x = dlgGetItemRect(browser(), int(column)).center().x;
        return std::to_string(x) + " " + std::to_string(origin.y + (row - 1) * kRowHeight + kRowHeight / 2);
    }

    /// By clicks on the icons' pictures, the first alone and the others with Shift.
    void select(std::initializer_list<int> rows) {
        std::string script;
        for (const int row : rows) {
            if (row != *rows.begin()) script += "keydown Shift\n";
            script += "click " + cell(row, MediaColumn::Icon) + "\n";
            if (row != *rows.begin()) script += "keyup Shift\n";
        }
        play(script);
    }

    static size_t selectedCount() { return wlistSelectedValues(list()).size(); }

    static std::string pathOf(const std::string& title) {
        const IconId icon = iconTitled(title);
        return MediaLink(icon, PropertyTag::MediaFile).pathText().value_or("");
    }

    /// A path as a string of the calculation language.
    static std::string quoted(const std::string& path) {
        std::string text;
        for (const char c : path) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return '"' + text + '"';
    }

    std::string build() {
        const std::string here = fileRefGetPath(fileRefFromHost(folder.hostPath("a.wav")));
        play("sound " + folder.hostPath("a.wav") +
             " 8000 1 10\nbuild\n"
             "  sound Alpha file=" +
             quoted(here) +
             "\n"
             "  sound Beta file=\"C:\\\\other\\\\a.wav\"\n"
             "  sound Gamma file=\"C:\\\\other\\\\clip\"\n.");
        return here;
    }
};

TEST_F(MediaBrowser, AFileWithoutLinkedMediaHasNoBrowser) {
    play("insert sound Stored");
    EXPECT_NE(play("menu Window/External Media Browser...").find("alert This file has no external media"),
              std::string::npos);
    EXPECT_FALSE(browser());
}

TEST_F(MediaBrowser, ADisplayHasARowForEachLinkedPictureThatItShowsAndNoneForOneTakenAway) {
    std::string script = "insert display Scene\nedit Scene\n";
    for (const std::string name : {"one.png", "two.png", "three.png"}) {
        script += "picture " + folder.hostPath(name) +
                  " 16 16 00FF00\nmenu Insert/Image...\nchoosecheck 208\n" + "choose " +
                  folder.hostPath(name) + "\npress Import...\npress OK\n";
    }
    play(script + "menu Edit/Clear\nendedit\n" + open());
    ASSERT_TRUE(browser());
    std::vector<std::string> names;
    for (int row = 1; row <= wlistCount(list()); ++row)
        names.push_back(valueOf("click " + cell(row, MediaColumn::Icon) + "\ntext #6"));
    EXPECT_EQ(names, (std::vector<std::string>{"one.png", "two.png"}));
}

TEST_F(MediaBrowser, ListsVerifiesAndSortsTheLinks) {
    build();
    play(open() + "wait 600\nwait 600\nwait 600\nidle 10\npress Link");
    ASSERT_TRUE(browser());
    std::vector<std::string> order;
    for (int row = 1; row <= wlistCount(list()); ++row)
        order.push_back(valueOf("click " + cell(row, MediaColumn::Icon) + "\ntext #8"));
    EXPECT_EQ(order, (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));  // not found, then found

    // Select All with the list focused takes every row; their folders and names differ.
    play("menu Edit/Select All");
    EXPECT_EQ(selectedCount(), 3u);
    EXPECT_EQ(valueOf("text #6"), "*");
    EXPECT_EQ(valueOf("text #7"), "*");

    // Two links of one icon are in a strict order, whichever way they are compared.
    const MediaRow first{.icon = iconTitled("Alpha"), .tag = PropertyTag::MediaFile};
    const MediaRow second{.icon = iconTitled("Alpha"), .tag = PropertyTag::MediaFile + 1};
    for (const uint16_t key :
         {uint16_t(MediaColumn::Title), uint16_t(uint16_t(MediaColumn::Link) | kDescending)}) {
        EXPECT_NE(mediaRowCompare(first, second, key), 0);
        EXPECT_EQ(mediaRowCompare(first, second, key), -mediaRowCompare(second, first, key));
    }
}

TEST_F(MediaBrowser, AFileOnTheSearchPathIsFoundElsewhere) {
    // Beta names C:\other\a.wav, which is not there; a.wav lies in a folder of the search path.
    const std::string here = build();
    const auto stateOf = [](const std::string& title) {
        return mediaRowVerify({.icon = iconTitled(title), .tag = PropertyTag::MediaFile}, 0);
    };
    EXPECT_EQ(stateOf("Beta"), LinkState::NotFound);
    play("calc\nSearchPath := " + quoted(fileRefGetFolder(fileRefFromPath(here))) + "\n.");
    EXPECT_EQ(stateOf("Alpha"), LinkState::Found);
    EXPECT_EQ(stateOf("Beta"), LinkState::FoundElsewhere);
    EXPECT_EQ(stateOf("Gamma"), LinkState::NotFound);
}

// A picture that the run shows follows its link as the browser changes it, and as Cancel puts it back.
TEST_F(MediaBrowser, APictureThatTheRunShowsShowsTheFileItIsLinkedTo) {
    play("picture " + folder.hostPath("green.png") + " 40 40 00FF00\npicture " + folder.hostPath("red.png") +
         " 40 40 FF0000\ninsert display Scene\nedit Scene\nmenu Insert/Image...\nchoosecheck 208\nchoose " +
         folder.hostPath("green.png") + "\npress Import...\npress OK\nendedit\nrestart\nwait 100");
    const ContentObject* shown = exFindContent(iconTitled("Scene"));
    ASSERT_TRUE(shown);
    const Point centre = clientToScreen(screenWindow(), screenPointToClient(shown->pictureRect().center()));
    const std::string pixel = "screenpixel " + std::to_string(centre.x) + " " + std::to_string(centre.y);
    ASSERT_EQ(valueOf(pixel), "00FF00");
    play(open());
    select({1});
    play("set #6 = red.png\npress #7");
    EXPECT_EQ(valueOf(pixel), "FF0000");
    play("press Cancel");
    EXPECT_EQ(valueOf(pixel), "00FF00");
}

TEST_F(MediaBrowser, ChangesPathsOfManyRowsAtOnceAndCancelPutsThemBack) {
    const std::string here = build();
    play(open());
    select({1, 2});  // Alpha and Beta: one name, two folders
    EXPECT_EQ(valueOf("text #6"), "a.wav");
    EXPECT_EQ(valueOf("text #7"), "*");
    play("set #7 = C:\\moved\\\npress #6");
    EXPECT_EQ(pathOf("Alpha"), "C:\\moved\\a.wav");
    EXPECT_EQ(pathOf("Beta"), "C:\\moved\\a.wav");

    select({2, 3});  // Beta and Gamma: their folders now differ
    play("set #7 = *\nset #6 = *.mid\npress #7");
    EXPECT_EQ(pathOf("Beta"), "C:\\moved\\a.mid");
    EXPECT_EQ(pathOf("Gamma"), "C:\\other\\clip.mid");

    select({3});
    play("press Expression\nset #6 = \"C:/x\" ^ \".wav\"");
    EXPECT_EQ(valueOf("text #9"), "C:/x.wav");  // what the expression gives, before it is applied
    play("press #8");
    EXPECT_EQ(pathOf("Gamma"), "C:/x.wav");
    EXPECT_FALSE(MediaLink(iconTitled("Gamma"), PropertyTag::MediaFile).isFixedName());

    // Escape drops a faulty expression being typed without a word, as Cancel does.
    const std::string escaped = play("set #6 = (((\nkey Escape");
    EXPECT_EQ(escaped.find("alert "), std::string::npos) << escaped;
    EXPECT_FALSE(browser());
    EXPECT_EQ(pathOf("Alpha"), here);
    EXPECT_EQ(pathOf("Beta"), "C:\\other\\a.wav");
    EXPECT_EQ(pathOf("Gamma"), "C:\\other\\clip");
    EXPECT_TRUE(MediaLink(iconTitled("Gamma"), PropertyTag::MediaFile).isFixedName());
}

TEST_F(MediaBrowser, ChoosingTheKindLeavesTheShownTextToBeChangedBeforeItApplies) {
    // The browser opens with the focus in the File field, on Alpha's name "a.wav", which is no expression.
    build();
    play(open());
    const std::string chosen = play("press Expression\nwindows");
    EXPECT_EQ(chosen.find("alert"), std::string::npos) << chosen;
    EXPECT_EQ(chosen.find("New Variable"), std::string::npos) << chosen;
    EXPECT_TRUE(MediaLink(iconTitled("Alpha"), PropertyTag::MediaFile).isFixedName());
    play("set #6 = \"C:/x\" ^ \".wav\"\npress OK");
    EXPECT_EQ(pathOf("Alpha"), "C:/x.wav");
    EXPECT_FALSE(MediaLink(iconTitled("Alpha"), PropertyTag::MediaFile).isFixedName());

    // Back to a literal name: the expression's text is not taken for a file name.
    play(open() + "press Literal\nset #7 = C:\\kept\\\nset #6 = b.wav\npress OK");
    EXPECT_EQ(pathOf("Alpha"), "C:\\kept\\b.wav");
    EXPECT_TRUE(MediaLink(iconTitled("Alpha"), PropertyTag::MediaFile).isFixedName());
}

TEST_F(MediaBrowser, AKindChosenForRowsOfBothKindsIsTypedForThemAll) {
    build();
    play(open());
    select({2});
    play("press Expression\nset #6 = \"C:/x\" ^ \".wav\"\nclick " + cell(1, MediaColumn::Icon));
    ASSERT_FALSE(MediaLink(iconTitled("Beta"), PropertyTag::MediaFile).isFixedName());
    select({1, 2});
    EXPECT_EQ(play("fieldstate #6"), "ok disabled\n");
    // The expression of Alpha and Beta together is typed in the field that the choice of kind opens.
    EXPECT_EQ(play("press Expression\nfieldstate #6"), "ok\nok enabled\n");
    play("set #6 = \"C:/y\" ^ \".wav\"\npress OK");
    EXPECT_FALSE(browser());
    EXPECT_EQ(pathOf("Alpha"), "C:/y.wav");
    EXPECT_EQ(pathOf("Beta"), "C:/y.wav");
}

TEST_F(MediaBrowser, TheRowsOfAnIconDeletedWhileItIsOpenLeaveTheList) {
    build();
    play(open() + "click " + cell(2, MediaColumn::FileName) + "\ntype C:\\y.wav");
    const std::string deleted = play("window\nselecticon Beta\nkey Delete\nwindow External Media Browser");
    EXPECT_EQ(deleted.find("alert"), std::string::npos) << deleted;
    ASSERT_FALSE(iconFindByTitle(kCourseFile, "Beta"));
    EXPECT_EQ(wlistCount(list()), 2);
    // What is done next is done to the rows that are left, without a word about the one that went.
    const std::string after =
        play("click " + cell(2, MediaColumn::FileName) + "\ntype C:\\z.wav\nkey Enter\ntext #8");
    EXPECT_EQ(after.find("alert"), std::string::npos) << after;
    EXPECT_NE(after.find("ok Gamma"), std::string::npos) << after;
    EXPECT_EQ(pathOf("Gamma"), "C:\\z.wav");
    play("press Cancel");
    EXPECT_EQ(pathOf("Gamma"), "C:\\other\\clip");
}

TEST_F(MediaBrowser, WithEveryRowGoneTheListHasNothingToSelect) {
    build();
    play(open());
    play(
        "window\nselecticon Alpha\nkey Delete\nselecticon Beta\nkey Delete\nselecticon Gamma\nkey Delete\n"
        "window External Media Browser");
    ASSERT_EQ(wlistCount(list()), 0);
    const Point origin = screenToClient(browser(), clientToScreen(list(), {}));
    play("click " + std::to_string(origin.x + 4) + " " + std::to_string(origin.y + 4));
    EXPECT_EQ(valueOf("menustate Edit/Select All"), "disabled");
    play("press Cancel");
}

TEST_F(MediaBrowser, TheIconsThatALinkNamesKnowOfItAfterOkAndNotAfterCancel) {
    build();
    const IconReference alpha = IconReference::toIcon(iconTitled("Alpha"));
    const auto nameAlphaInBeta = [&] {
        play(open());
        play("click " + cell(2, MediaColumn::FileName) +
             "\ntype =IconTitle(@\"Alpha\") ^ \".wav\"\nkey Enter");
    };
    nameAlphaInBeta();
    play("press Cancel");
    EXPECT_EQ(pathOf("Beta"), "C:\\other\\a.wav");
    EXPECT_EQ(bkrefCountReferrers(alpha), 0);

    nameAlphaInBeta();
    play("press OK");
    EXPECT_EQ(pathOf("Beta"), "Alpha.wav");
    EXPECT_EQ(bkrefReferrers(alpha), std::vector<IconId>{iconTitled("Beta")});
    EXPECT_EQ(bkrefCountReferrers(alpha), 1);
}

// A link that does not fit among its icon's properties is told of; the rows changed before it keep their new
// links, which are checked again: a link that was found is not shown found at its new place.
TEST_F(MediaBrowser, RowsChangedBeforeALinkThatCannotBeStoredAreCheckedAgain) {
    const std::string here = build();
    const IconId beta = iconTitled("Beta");
    for (size_t size = TagList::kMaxItemLength; size > 0; --size)
        if (!failed(iconPropSet(beta, PropertyTag(0x7F00), Bytes(size, 'x')))) break;
    play(open() + "wait 600\nwait 600\nwait 600\nidle 10");
    select({1, 2});  // Alpha, found, and Beta
    const std::string moved = "C:\\moved\\much\\further\\away\\";
    const std::string told = play("set #7 = " + moved + "\npress #6");
    EXPECT_NE(told.find("alert There is not enough memory available to save your changes."),
              std::string::npos)
        << told;
    EXPECT_EQ(pathOf("Alpha"), moved + "a.wav");
    EXPECT_EQ(pathOf("Beta"), "C:\\other\\a.wav");
    // Sorted by link, the two rows that are not found go by their titles.
    play("wait 600\nwait 600\nwait 600\nidle 10\npress Link");
    std::vector<std::string> order;
    for (int row = 1; row <= wlistCount(list()); ++row)
        order.push_back(valueOf("click " + cell(row, MediaColumn::Icon) + "\ntext #8"));
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

TEST_F(MediaBrowser, BothWildcardsAreRefusedOnceAndTheBrowserStays) {
    build();
    play(open());
    select({1, 2});
    const std::string output = play("set #7 = *\nset #6 = *\npress OK");
    size_t alerts = 0;
    for (size_t at = output.find("alert Cannot apply"); at != std::string::npos;
         at = output.find("alert Cannot apply", at + 1))
        ++alerts;
    EXPECT_EQ(alerts, 1u) << output;
    EXPECT_TRUE(browser());
    EXPECT_EQ(pathOf("Beta"), "C:\\other\\a.wav");
}

TEST_F(MediaBrowser, BrowseSetsTheFoldersOfTheRowsOrNamesOneFile) {
    build();
    const std::string moved = folder.hostPath("moved");
    ASSERT_EQ(fsMakeFolders(fileRefFromFolder(fileRefGetPath(fileRefFromHost(moved)))), Error::None);
    play(open());
    select({1, 2});
    bool offered = false;
    setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec&) {
        offered = chooser.text(203) == "Set Path";
        chooser.setName(moved);
        chooser.click(203);
    });
    play("press Browse...");
    setFileChooserResponder({});
    EXPECT_TRUE(offered);
    const std::string movedFolder = fileRefGetPath(fileRefFromFolder(fileRefGetPath(fileRefFromHost(moved))));
    EXPECT_EQ(valueOf("text #7"), pathForPeople(movedFolder));
    EXPECT_EQ(valueOf("text #6"), "*");
    play("press #7");  // the focus came back to the file field, so leaving it applies the change
    EXPECT_EQ(pathOf("Alpha"), movedFolder + "a.wav");
    EXPECT_EQ(pathOf("Beta"), movedFolder + "a.wav");

    // A file chosen names the file, its folder and name apart: whole while the course has no folder of its
    // own, and from the course's folder once it is saved.
    const FileRef chosen = fileRefFromHost(folder.hostPath("a.wav"));
    const auto browse = [&] {
        for (int row = 1; row <= wlistCount(list()); ++row)
            if (valueOf("click " + cell(row, MediaColumn::Icon) + "\ntext #8") == "Gamma") break;
        play("choose " + folder.hostPath("a.wav") + "\npress Browse...");
        EXPECT_EQ(valueOf("text #6"), "a.wav");
        // Leaving the field that has the focus, whichever it is, applies the change.
        play("press #7\npress #6");
    };
    browse();
    EXPECT_EQ(pathOf("Gamma"), fileRefGetPath(chosen));
    play("press OK\nsave " + folder.hostPath("course.c6p") + "\n" + open());
    browse();
    FileRef relative = chosen;
    fileRefMakeRelative(relative, *currentCourseFileRef());
    ASSERT_NE(relative.path, chosen.path);
    EXPECT_EQ(pathOf("Gamma"), fileRefGetPath(relative));
}

TEST_F(MediaBrowser, ShowsARelativeLinkAsTheHostWritesItAndKeepsItsStoredForm) {
    play("build\n  sound Alpha file=\".\\\\out\\\\A.wav\"\n.\n" + open());
    EXPECT_EQ(valueOf("text #7"), "./out/");
    EXPECT_EQ(valueOf("text #6"), "A.wav");
    EXPECT_EQ(valueOf("click " + cell(1, MediaColumn::FileName) + "\nselectedtext"), "./out/A.wav");
    // A new name typed beside the folder as shown keeps the folder as it was stored.
    play("key Escape\nclick " + cell(1, MediaColumn::Icon) +
         "\npress #6\nkey End\nkey Shift+Home\ntype B.wav\npress #7");
    EXPECT_EQ(pathOf("Alpha"), ".\\out\\B.wav");
}

TEST_F(MediaBrowser, EditsAFileNameWhereItStandsAndTabsFromCellToCell) {
    const std::string here = build();  // by title: Alpha, Beta, Gamma
    play(open());
    // A press on a file name opens the editor over it, all its text selected, and selects its row alone.
    EXPECT_EQ(valueOf("click " + cell(2, MediaColumn::FileName) + "\nselectedtext"), "/other/a.wav");
    EXPECT_EQ(valueOf("text #8"), "Beta");
    EXPECT_EQ(selectedCount(), 1u);

    // "=" makes an expression of it; Tab applies it and goes on, round from the last row and back.
    EXPECT_EQ(valueOf("type =\"C:/x\" ^ \".wav\"\nkey Tab\nselectedtext"), "/other/clip");
    EXPECT_EQ(pathOf("Beta"), "C:/x.wav");
    EXPECT_FALSE(MediaLink(iconTitled("Beta"), PropertyTag::MediaFile).isFixedName());
    EXPECT_EQ(valueOf("key Tab\nselectedtext"), pathForPeople(here));
    EXPECT_EQ(valueOf("key Shift+Tab\nselectedtext"), "/other/clip");

    // Esc drops what was typed, and the dialog stays; Del takes the character after the caret.
    play("type D:\\gone.wav\nkey Escape");
    EXPECT_EQ(pathOf("Gamma"), "C:\\other\\clip");
    ASSERT_TRUE(browser());
    play("click " + cell(3, MediaColumn::FileName) + "\nkey End\n" +
         "key Left\nkey Left\nkey Left\nkey Left\n" + "key Delete\nkey Enter");
    EXPECT_EQ(pathOf("Gamma"), "C:\\other\\lip");
    EXPECT_EQ(valueOf("text #6"), "lip");

    // A text that does not compile is explained, its fault is marked and the editor stays open over it.
    const std::string played =
        play("click " + cell(1, MediaColumn::FileName) + "\ntype =3 + (4\nkey Enter\nselectedtext");
    EXPECT_NE(played.find("alert A right parenthesis ')' is missing."), std::string::npos) << played;
    EXPECT_TRUE(played.ends_with("ok 4\n")) << played;
    EXPECT_EQ(valueOf("text #99"), "=3 + (4");
    EXPECT_EQ(pathOf("Alpha"), here);

    play("press Cancel");
    EXPECT_FALSE(browser());
    EXPECT_EQ(pathOf("Beta"), "C:\\other\\a.wav");
    EXPECT_TRUE(MediaLink(iconTitled("Beta"), PropertyTag::MediaFile).isFixedName());
    EXPECT_EQ(pathOf("Gamma"), "C:\\other\\clip");
}

TEST_F(MediaBrowser, ARubberBandSelectsTheRowsWhosePicturesItTouchesAndShiftKeepsTheOthers) {
    build();
    play(open());
    play("drag " + cell(2, MediaColumn::Link) + " " + cell(3, MediaColumn::Icon));
    EXPECT_EQ(selectedCount(), 2u);  // Beta and Gamma: one folder, two names
    EXPECT_EQ(valueOf("text #6"), "*");
    EXPECT_EQ(valueOf("text #7"), "/other/");

    // A band that stays beside the pictures selects nothing, and the fields keep what they show.
    play("drag " + cell(1, MediaColumn::Title) + " " + cell(3, MediaColumn::Title));
    EXPECT_EQ(selectedCount(), 0u);
    EXPECT_EQ(valueOf("text #7"), "/other/");

    // With Shift a band adds rows, and a click on a picture takes its row out again.
    play("click " + cell(1, MediaColumn::Icon) + "\nkeydown Shift\ndrag " + cell(2, MediaColumn::Link) + " " +
         cell(3, MediaColumn::Icon) + "\nkeyup Shift");
    EXPECT_EQ(selectedCount(), 3u);
    play("keydown Shift\nclick " + cell(1, MediaColumn::Icon) + "\nkeyup Shift");
    EXPECT_EQ(selectedCount(), 2u);
    play("rightclick " + cell(1, MediaColumn::Title));
    EXPECT_EQ(selectedCount(), 0u);
}

TEST_F(MediaBrowser, ItsItemsFollowItsSizeWhichIsRememberedAndNeverLessThanAtFirst) {
    build();
    play(open());
    const Rect opened = windowRectInParent(browser());
    const auto item = [](int id) { return dlgGetItemRect(browser(), id); };
    const Rect ok = item(kOkItem), help = item(12), list = item(kList), file = item(6), heading = item(17),
               direction = item(18), separator = item(26);
    const int okGap = clientRect(browser()).right - ok.right,
              listGap = clientRect(browser()).bottom - list.bottom;
    constexpr Size kMore{100, 60};
    // By the lower left corner of its frame, as the author does it: it opens at the top right.
    const Rect frame = windowRect(browser());
    const Point corner = screenToClient(browser(), {frame.left + 1, frame.bottom - 2});
    const auto drag = [&](int wider, int taller) {
        play("drag " + std::to_string(corner.x) + " " + std::to_string(corner.y) + " " +
             std::to_string(corner.x - wider) + " " + std::to_string(corner.y + taller));
    };
    drag(-50, -40);
    EXPECT_EQ(windowRectInParent(browser()), opened);  // it opened at its least size
    drag(kMore.width, kMore.height);
    EXPECT_EQ(item(kOkItem), ok.moved({kMore.width, 0}));
    EXPECT_EQ(item(12), help.moved({kMore.width, kMore.height}));
    EXPECT_EQ(item(kList), (Rect{list.left, list.top, list.right + kMore.width, list.bottom + kMore.height}));
    EXPECT_EQ(item(6), (Rect{file.left, file.top, file.right + kMore.width, file.bottom}));
    EXPECT_EQ(item(17), (Rect{heading.left, heading.top, heading.right + kMore.width, heading.bottom}));
    EXPECT_EQ(item(18), direction.moved({kMore.width, 0}));
    EXPECT_EQ(item(26), (Rect{separator.left + kMore.width, separator.top, separator.right + kMore.width,
                              separator.bottom + kMore.height}));

    play("press OK");
    play(open());
    const auto grown = [&](Size size) { return Size{size.width + kMore.width, size.height + kMore.height}; };
    EXPECT_EQ(windowRectInParent(browser()).size(), grown(opened.size()));
    EXPECT_EQ(item(kList).size(), grown(list.size()));

    // Maximised, it fills the workspace below the toolbar; that size is not remembered.
    showWindow(browser(), ShowCommand::Maximize);
    EXPECT_EQ(windowRectInParent(browser()), wndWorkspaceRect().inflated(wndFrameInsets(browser()).left));
    EXPECT_EQ(clientRect(browser()).right - item(kOkItem).right, okGap);
    EXPECT_EQ(clientRect(browser()).bottom - item(kList).bottom, listGap);
    play("press OK");
    play(open());
    EXPECT_EQ(windowRectInParent(browser()).size(), grown(opened.size()));
}

}  // namespace
}  // namespace loom
