#include "components/media/media_link.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "dialogs/media/media_browser_rows.h"
#include "drive/flowline_builder.h"
#include "platform/controls/file_chooser.h"
#include "storage/icons/icon_properties.h"
#include "support/application_test.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kList = 13;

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

    static void select(std::initializer_list<int> positions) {
        for (int position = 1; position <= dlgListCount(browser(), kList); ++position)
            dlgListSetSel(browser(), kList, position, false);
        for (const int position : positions) dlgListSetSel(browser(), kList, position, true);
        dlgSendCommand(browser(), {kList, DlgCommandKind::Changed});
    }

    static std::string pathOf(const std::string& title) {
        const IconId icon = iconTitled(title);
        return MediaLink(icon, PropertyTag::MediaFile).pathText().value_or("");
    }

    std::string build() {
        const std::string here = fileRefGetPath(fileRefFromHost(folder.hostPath("a.wav")));
        std::string quoted;
        for (const char c : here) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
        play("sound " + folder.hostPath("a.wav") +
             " 8000 1 10\nbuild\n"
             "  sound Alpha file=\"" +
             quoted +
             "\"\n"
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

TEST_F(MediaBrowser, ListsVerifiesAndSortsTheLinks) {
    build();
    play("menu Window/External Media Browser...\nwait 600\nwait 600\nwait 600\nidle 10\npress Link");
    ASSERT_TRUE(browser());
    std::vector<std::string> order;
    for (int position = 1; position <= dlgListCount(browser(), kList); ++position)
        order.push_back(dlgListText(browser(), kList, position));
    EXPECT_EQ(order, (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));  // not found, then found

    // Select All with the list focused takes every row; their folders and names differ.
    play("press #13\nmenu Edit/Select All");
    EXPECT_EQ(dlgListSelCount(browser(), kList), 3);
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

TEST_F(MediaBrowser, ChangesPathsOfManyRowsAtOnceAndCancelPutsThemBack) {
    const std::string here = build();
    play("menu Window/External Media Browser...");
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

    play("press Cancel");
    EXPECT_FALSE(browser());
    EXPECT_EQ(pathOf("Alpha"), here);
    EXPECT_EQ(pathOf("Beta"), "C:\\other\\a.wav");
    EXPECT_EQ(pathOf("Gamma"), "C:\\other\\clip");
    EXPECT_TRUE(MediaLink(iconTitled("Gamma"), PropertyTag::MediaFile).isFixedName());
}

TEST_F(MediaBrowser, BrowseSetsTheFoldersOfTheRowsOrNamesOneFile) {
    build();
    const std::string moved = folder.hostPath("moved");
    ASSERT_EQ(fsMakeFolders(fileRefFromFolder(fileRefGetPath(fileRefFromHost(moved)))), Error::None);
    play("menu Window/External Media Browser...");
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
    EXPECT_EQ(valueOf("text #7"), movedFolder);
    EXPECT_EQ(valueOf("text #6"), "*");
    play("press #7");  // the focus came back to the file field, so leaving it applies the change
    EXPECT_EQ(pathOf("Alpha"), movedFolder + "a.wav");
    EXPECT_EQ(pathOf("Beta"), movedFolder + "a.wav");

    // A file chosen names the file, its folder and name apart, from the course's folder.
    select({3});
    play("choose " + folder.hostPath("a.wav") + "\npress Browse...");
    FileRef relative = fileRefFromHost(folder.hostPath("a.wav"));
    fileRefMakeRelative(relative, *currentCourseFileRef());
    EXPECT_EQ(valueOf("text #6"), "a.wav");
    EXPECT_EQ(valueOf("text #7"), fileRefGetFolder(relative));
    play("press #6");
    EXPECT_EQ(pathOf("Gamma"), fileRefGetPath(relative));
}

}  // namespace
}  // namespace loom
