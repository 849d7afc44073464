/*
 * Checks that a model description written to a file is read back, and that a folder of such files
 * becomes a sorted list that can be rebuilt from the settings. The fixture's write() builds a
 * record file through kClipFile, closes it, and then stores the description. The list and its
 * settings outlast a single test, which is why the fixture's destructor clears both.
 */
#include <gtest/gtest.h>

#include "core/settings/settings.h"
#include "storage/groups/file_group.h"
#include "storage/models/model_file.h"
#include "storage/models/model_list.h"
#include "storage/slots/header_record.h"
#include "support/alert_recorder.h"
#include "support/test_course.h"

namespace loom {
namespace {

class Models : public testing::Test, protected TestCourse {
protected:
    ~Models() override {
        modelsFree();
        removeSettingSection("Models");
    }

    FileRef write(std::string_view fileName, const ModelDescription& description) {
        const FileRef file = folder().ref(fileName);
        EXPECT_EQ(fileCreateWithSignature(kClipFile, file, FileSignature::Model), Error::None);
        const RecordId tables = fileEnsureRecord(kClipFile, HeaderWord::ClipboardTables).valueOr({});
        EXPECT_EQ(fg_put_item(tables, RecordType::ClipTables, 2, Bytes(96)), Error::None);
        EXPECT_EQ(fileSlotSave(kClipFile), Error::None);
        EXPECT_EQ(fileSlotClose(kClipFile), Error::None);
        EXPECT_EQ(modelsWriteDescription(file, description), Error::None);
        return file;
    }

    static std::string names() {
        std::string text;
        for (const LoadedModel& model : modelsLoaded()) text += model.name + ' ';
        return text;
    }

    AlertRecorder alerts_;
};

TEST_F(Models, ADescriptionIsReadBackAndOtherFilesAreExplained) {
    const ModelSummary summary{true, IconType::Framework, 12, 0x00FF8040};
    const ModelDescription read =
        modelsOpenFile(write("a.c6d", {std::string(40, 'n'), summary, "Text"})).value();
    // Of the 40 characters given, the first 31 come back.
    EXPECT_EQ(read.name, std::string(31, 'n'));
    EXPECT_EQ(read.summary, summary);
    EXPECT_EQ(read.text, "Text");

    EXPECT_FALSE(modelsOpenFile(folder().write("junk.c6d", std::string(200, 'x'))));
    EXPECT_TRUE(alerts_.lastText().ends_with("is damaged or is not a model file."));
    EXPECT_FALSE(rmFileIsOpen(kClipFile));
}

TEST_F(Models, TheListIsScannedSortedAndRemembered) {
    write("a.c6d", {"Zebra"});
    write("sub/b.c6d", {"apple"});
    write(".hidden/c.c6d", {"Hidden"});
    folder().write("notes.txt", "not a model");
    ASSERT_TRUE(modelsScanFolder(folder().ref()));
    // The order ignores case: by bytes, 'Z' (0x5A) would come before 'a' (0x61). The folder "sub"
    // is entered and ".hidden" is not.
    EXPECT_EQ(names(), "apple Zebra ");
    EXPECT_TRUE(alerts_.take().empty());

    ASSERT_TRUE(modelsAddFile(write("a.c6d", {"Ant; renamed"})));
    modelsInit();
    // The rewritten a.c6d takes the place of its "Zebra" entry instead of adding a third.
    EXPECT_EQ(names(), "Ant; renamed apple ");
    writeSetting("Models", "model1", std::nullopt);
    // With model1 gone the whole list comes back empty, though it held two models.
    modelsInit();
    EXPECT_EQ(names(), "");
}

}  // namespace
}  // namespace loom
