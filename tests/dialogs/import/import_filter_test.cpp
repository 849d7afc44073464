#include <gtest/gtest.h>

#include "components/hosting.h"
#include "dialogs/import/import_dialog.h"
#include "media/import/import_kinds.h"
#include "support/fixture_modules.h"
#include "support/fixture_plugins.h"

namespace loom {
namespace {

constexpr std::string_view kTextEntries = "Text files|*.txt|RTF files|*.rtf|";

bool lists(const std::string& filter, std::string_view pattern) {
    return filter.find(pattern) != std::string::npos;
}

// The file types follow what the caller takes: Insert > Image lists no documents, and a text being edited
// takes documents only. The modules' pictures and metafiles come under their own descriptions.
TEST(ImportFilter, TheDialogListsOnlyTheKindsThatItsCallerTakes) {
    const FixtureModules modules{"pictures.imp"};
    ASSERT_TRUE(kovHostStartup());
    struct Case {
        ImportKinds accepted;
        std::vector<std::string_view> listed;
        std::vector<std::string_view> unlisted;
    };
    const Case cases[] = {
        {ImportKind::Image,
         {"*.png", "*.jpg", "*.gif", "*.bmp", "Probe pictures|*.pcx|"},
         {"*.rtf", "*.txt", "*.wmf", "*.wav"}},
        {ImportKind::Text, {"All available|*.txt;*.rtf|", kTextEntries}, {"*.png", "*.pcx", "*.wmf"}},
        {kImportStillKinds, {"*.png", "*.pcx", "Probe metafiles|*.wmf|", kTextEntries}, {"*.wav"}},
        {kImportAllKinds, {"*.png", "*.wav", kTextEntries}, {}},
    };
    for (const Case& test : cases) {
        const std::string filter = impDialogFilter(test.accepted);
        for (const std::string_view pattern : test.listed) EXPECT_TRUE(lists(filter, pattern)) << filter;
        for (const std::string_view pattern : test.unlisted) EXPECT_FALSE(lists(filter, pattern)) << filter;
        // The types that it reads, and no other.
        EXPECT_FALSE(lists(filter, "*.*")) << filter;
    }
}

// A plug-in reader whose name or pattern holds a bar would shift every field after it, so that the chooser
// took names for patterns; such a reader is left out, and the others keep their entries.
TEST_F(FixturePluginTest, AViewerReaderWhoseNameOrPatternHoldsABarIsLeftOut) {
    usePlugins({"hostile_viewer.z32"});
    const std::string filter = impDialogFilter(ImportKind::Image);
    EXPECT_TRUE(lists(filter, "|Fixture Picture|*.fxp|")) << filter;
    for (const std::string_view barred : {"Barred", "*.brn", "*.brp", "*.brq"})
        EXPECT_FALSE(lists(filter, barred)) << filter;
}

}  // namespace
}  // namespace loom
