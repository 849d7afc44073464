/*
 * Checks how a scripting plug-in's methods appear in the Functions window: the template shown for
 * each, the text that Paste puts into a calculation, and the separator between arguments. The last
 * test turns to the event page of a response, which lists the plug-in's events. The fixture loads
 * one plug-in, and the tests find its methods under the category "Zorb Counter".
 */
#include "core/containers/tag_list.h"
#include "core/settings/intl.h"
#include "dialogs/calculation/calc_window.h"
#include "dialogs/reference/functions_window.h"
#include "drive/flowline_builder.h"
#include "platform/system/regional.h"
#include "storage/icons/icon_properties.h"
#include "support/fixture_plugins.h"

namespace loom {
namespace {

class ZorbFunctions : public FixturePluginTest {
protected:
    ZorbFunctions() { usePlugins({"counter.z32"}); }
};

TEST_F(ZorbFunctions, TheMethodsOfScriptingZorbsShowTheirTemplates) {
    const std::string open = "menu Window/Functions\nset Category = Zorb Counter\n";
    // Three forms of call are covered: a method goes through CallObject with its name in quotes, a
    // new instance through NewObject with the class in quotes, and Hello is called by its own
    // name. The window stays open in between, so the later scripts only change the selection.
    EXPECT_EQ(valueOf(open + "set #4 = bump\ntext #13"),
              "CallObject(object, \"bump\", by) -- adds to the count");
    EXPECT_EQ(valueOf("set #4 = NewObject\ntext #13"),
              "NewObject(\"Counter\", start)  -- create a new instance of Zorb Counter");
    EXPECT_EQ(valueOf("set Category = Zorbs (All)\nset #4 = Hello\ntext #13"), "Hello(\"who\") -- greets");
    play("press Done");
}

TEST_F(ZorbFunctions, AMethodPastesItsTemplateWithoutTheBracketsOfItsOptionalArguments) {
    // The insert command answers with the new icon's id, which is needed later to read the text of
    // its calculation window.
    const IconId script(uint32_t(std::stoul(valueOf("insert calc Script"))));
    play("openicon Script\nmenu Window/Functions\nset Category = Zorb Counter");
    EXPECT_EQ(valueOf("set #4 = Total\ntext #13"), "Total(first[, *]) -- adds them all");
    play("press Paste\npress Done");
    // The description after the dashes is left out too: "Total(first[, *]) -- adds them all" is
    // pasted as "Total(first, *)".
    EXPECT_EQ(calcWindowGetText(script), "Total(first, *)");
}

TEST_F(ZorbFunctions, TheArgumentsOfAMethodAreSeparatedByTheRegionalListSeparator) {
    // intlInit has to follow each change of the formats for it to take effect. Both calls are
    // repeated at the end, or the semicolon would remain for later tests.
    setRegionalFormats({.list = ";"});
    intlInit();
    EXPECT_EQ(valueOf("menu Window/Functions\nset Category = Zorb Counter\nset #4 = bump\ntext #13"),
              "CallObject(object; \"bump\"; by) -- adds to the count");
    play("press Done");
    setRegionalFormats({});
    intlInit();
}

TEST_F(ZorbFunctions, TheEventPageListsSendersAndTheirEventsAndKeepsWhatIsAwaited) {
    play("build\n  interaction Ask\n    mark Done on=event\n.");
    // One inner list holds a sender as item 1 and its event as item 2; the outer list holds such
    // pairs, here a single one.
    TagList awaited;
    awaited.setString(1, "Zorb Counter");
    awaited.setString(2, "done");
    TagList senders;
    senders.setItem(1, awaited.bytes());
    ASSERT_EQ(iconPropSet(iconTitled("Done"), PropertyTag::EventNamedSenders, senders.bytes()), Error::None);
    const std::string open = "selecticon Done\nmenu Modify/Icon/Response\n";
    EXPECT_EQ(valueOf(open + "choices #16"), "Zorb Counter");
    EXPECT_EQ(valueOf("choices #18"), "done");
    // The "x" before each row's name, in the colour of selected text.
    EXPECT_EQ(valueOf("pixel 256 121"), "EAF3F9");
    EXPECT_EQ(valueOf("pixel 256 181"), "EAF3F9");
    EXPECT_EQ(valueOf("text #20"), "done(code) -- finished");
    play("press OK");
    // OK without any change must write back the same bytes that were set before the dialog opened.
    EXPECT_EQ(asText(iconPropGet(iconTitled("Done"), PropertyTag::EventNamedSenders)),
              asText(senders.bytes()));
}

}  // namespace
}  // namespace loom
