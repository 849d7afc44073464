#include <gtest/gtest.h>

#include "components/core/kov_core.h"
#include "components/hosting.h"
#include "components/plugin_folder.h"
#include "core/files/file_ref.h"
#include "platform/system/browser.h"
#include "platform/system/paths.h"
#include "support/stand_in_browser.h"

namespace loom {
namespace {

struct Browser : testing::Test {
    PluginFolder plugins;

    void SetUp() override { ASSERT_TRUE(kovHostStartup()); }

    static KovResult open(const char* url) {
        KovPtr<KovBrowser> browser = kovMake<KovBrowser>(CLSID_KovHostServices, IID_KovBrowser);
        return browser ? browser->Open(browser.get(), url) : KOV_E_NO_INTERFACE;
    }
};

// The desktop's program for web pages gets each URL as its one argument, whatever the URL names: nothing of
// it reaches a shell, and a file's URL does not start the file's own program.
TEST_F(Browser, AUrlIsOneArgumentOfTheDesktopsProgramForWebPages) {
    StandInBrowser browser;
    for (const std::string url : {"https://example.org/a b\"c;d'e$(touch f)`g`&h|i*<j>k\\l%20m",
                                  "file:///usr/bin/env", "FILE:///tmp/setup.sh"}) {
        EXPECT_EQ(open(url.c_str()), KOV_OK);
        EXPECT_EQ(browser.arguments(), std::vector<std::string>{url});
    }
}

// A desktop's command may start the browser through another program and give it words of its own: the URL
// goes where its code stands, or after them.
TEST_F(Browser, TheUrlTakesItsPlaceAmongTheWordsOfTheDesktopsCommand) {
    const std::string url = "https://example.org/a%20b";
    const std::string name = StandInBrowser::kName;
    const struct {
        std::string command;
        std::vector<std::string> arguments;
    } cases[] = {
        {name + " run --branch=stable org.example.Browser @@u %u @@",
         {"run", "--branch=stable", "org.example.Browser", "@@u", url, "@@"}},
        {name + " \"a quoted  word\" %U %i --flag", {"a quoted  word", url, "--flag"}},
        {name + " --url=%u 100%% %c", {"--url=" + url, "100%"}},
        {name + " --new-window", {"--new-window", url}},
        {name + " %f %u", {url}},
    };
    for (const auto& entry : cases) {
        StandInBrowser browser(0, true, entry.command);
        EXPECT_EQ(open(url.c_str()), KOV_OK) << entry.command;
        EXPECT_EQ(browser.arguments(), entry.arguments) << entry.command;
    }
}

// With a browser or without one.
TEST_F(Browser, OnlyWebAndFileUrlsAreOpened) {
    for (const bool registered : {true, false}) {
        StandInBrowser browser(0, registered);
        for (const char* url : {"-new-window", "javascript:alert(1)", "mailto:a@b", "", "ftp://x"})
            EXPECT_EQ(open(url), KOV_E_BAD_ARGUMENT) << url;
        EXPECT_EQ(open(nullptr), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(open(reinterpret_cast<const char*>(16)), KOV_E_BAD_ARGUMENT) << "a URL that leads nowhere";
        // Longer than the program's URLs: refused, never cut into another address.
        const std::string tooLong = "https://example.org/" + std::string(kMaxUrlLength, 'a');
        EXPECT_EQ(open(tooLong.c_str()), KOV_E_BAD_ARGUMENT);
        EXPECT_FALSE(browser.started());
    }
}

// The program is what the entry's command starts: a path in double quotes, or the first word.
TEST_F(Browser, TheBrowserIsTheProgramOfTheDesktopsCommandForWebPages) {
    const struct {
        std::string command;
        std::string program;
        std::string service;
    } cases[] = {
        {"\"/opt/Program Files/Browser/browse.exe\" -nohome",
         pathFromHost("/opt/Program Files/Browser/browse.exe"), "browse"},
        {" \t/B/view.exe %u", pathFromHost("/B/view.exe"), "view"},
        {"\"/opt/open ended", pathFromHost("/opt/open ended"), "open ended"},
        {"web-pages.bin --new-tab %U", "web-pages.bin", "web-pages"},
    };
    for (const auto& entry : cases) {
        StandInBrowser browser(0, true, entry.command);
        BrowserInfo found;
        ASSERT_TRUE(kovBrowserFind(found)) << entry.command;
        EXPECT_EQ(found.program, entry.program);
        EXPECT_EQ(found.service, entry.service);
        EXPECT_EQ(kovBrowserCommand(), entry.program);
    }
}

// Without a program for web pages there is no browser; one that cannot be started is told as well.
TEST_F(Browser, WithoutTheDesktopsProgramThereIsNoBrowser) {
    for (const bool registered : {false, true}) {
        StandInBrowser browser(0, registered, "/no/such/browser %u");
        BrowserInfo found;
        EXPECT_EQ(kovBrowserFind(found), registered);
        EXPECT_EQ(found.service, registered ? "browser" : "");
        EXPECT_EQ(open("http://example.org"), KOV_E_WRONG_STATE);
        EXPECT_FALSE(browser.started());
    }
}

}  // namespace
}  // namespace loom
