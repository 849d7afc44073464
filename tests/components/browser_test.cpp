#include <gtest/gtest.h>

#include <filesystem>

#include "components/core/kov_core.h"
#include "components/hosting.h"
#include "components/plugin_folder.h"
#include "platform/system/browser.h"
#include "support/patience.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// A browser that writes how many arguments it got, and each on a line of its own.
struct FakeBrowser : testing::Test {
    PluginFolder plugins;
    TempFolder folder;

    void SetUp() override {
        // Written aside and moved into place, so that the test never reads a half-written answer.
        folder.write("browser",
                     "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
        std::filesystem::permissions(folder.hostPath("browser"), std::filesystem::perms::owner_all);
        setBrowserForTesting(folder.path("browser"));
        ASSERT_TRUE(kovHostStartup());
    }
    void TearDown() override { setBrowserForTesting({}); }

    std::string received() {
        (void)test::waitUntil([&] { return folder.has("browser.out"); });
        return folder.has("browser.out") ? folder.read("browser.out") : "";
    }
};

TEST_F(FakeBrowser, AUrlIsOneArgumentOfTheBrowser) {
    KovPtr<KovBrowser> browser = kovMake<KovBrowser>(CLSID_KovHostServices, IID_KovBrowser);
    ASSERT_TRUE(browser);
    // Nothing of it reaches a shell: blanks, quotes and the characters a shell acts on arrive as they are.
    const std::string url = "https://example.org/a b\"c;d'e$(touch f)`g`&h|i*<j>k\\l%20m";
    EXPECT_EQ(browser->Open(browser.get(), url.c_str()), KOV_OK);
    EXPECT_EQ(received(), "1\n" + url + "\n");
}

TEST_F(FakeBrowser, OnlyWebAndFileUrlsAreOpened) {
    KovPtr<KovBrowser> browser = kovMake<KovBrowser>(CLSID_KovHostServices, IID_KovBrowser);
    ASSERT_TRUE(browser);
    for (const char* url : {"-new-window", "javascript:alert(1)", "mailto:a@b", "", "ftp://x"})
        EXPECT_EQ(browser->Open(browser.get(), url), KOV_E_BAD_ARGUMENT) << url;
    EXPECT_EQ(browser->Open(browser.get(), nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_FALSE(folder.has("browser.out"));
}

TEST_F(FakeBrowser, WithoutTheProgramThereIsNoBrowser) {
    BrowserInfo found;
    ASSERT_TRUE(kovBrowserFind(found));
    EXPECT_EQ(found.program, folder.path("browser"));
    EXPECT_EQ(found.service, "browser");
    for (const std::string& missing : {folder.path("missing"), std::string("no-such-opener-here")}) {
        setBrowserForTesting(missing);
        EXPECT_FALSE(kovBrowserFind(found)) << missing;
        EXPECT_EQ(found.program + found.service, "");
        KovPtr<KovBrowser> browser = kovMake<KovBrowser>(CLSID_KovHostServices, IID_KovBrowser);
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->Open(browser.get(), "http://example.org"), KOV_E_WRONG_STATE);
    }
}

}  // namespace
}  // namespace loom
