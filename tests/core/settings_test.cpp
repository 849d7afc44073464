#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include "core/files/fs_paths.h"
#include "platform/base/scope.h"
#include "platform/system/paths.h"
#include "support/file_faults.h"

namespace loom {
namespace {

TEST(Settings, TheFirstWriteCreatesTheProfilesOwnFile) {
    settingsOpen(SettingsProfile::Wizard);
    const ScopeExit closer(settingsClose);
    (void)fsDelete(settingsLocate());
    EXPECT_FALSE(settingsFileRef());
    EXPECT_EQ(readSetting("Test", "Ask", "default"), "default");
    EXPECT_TRUE(settingNotNo("Test", "Ask"));

    EXPECT_TRUE(writeSetting("Test", "Ask", "NO"));
    EXPECT_TRUE(writeSettingInt("Test", "Left", -1));
    EXPECT_EQ(fileRefGetName(settingsFileRef().value()), "C65WIZARD.INI");
    EXPECT_FALSE(settingNotNo("Test", "Ask"));
    EXPECT_EQ(readSettingInt("Test", "Left", 0), 65535);

    settingsOpen(SettingsProfile::Author);
    EXPECT_EQ(readSetting("Test", "Ask"), "");
}

TEST(Settings, AFailedWriteSaysSoAndLosesNothing) {
    ASSERT_TRUE(writeSetting("Test", "Kept", "old"));
    FileFaults faults(FileChange::Write);
    faults.failAt(1);
    EXPECT_FALSE(writeSetting("Test", "Kept", "new"));
    EXPECT_EQ(readSetting("Test", "Kept"), "old");
}

TEST(Settings, APathIsWrittenAsThisMachineWritesItAndReadsBackInEitherForm) {
    ASSERT_TRUE(writePathSetting("Test", "Folder", "C:\\tmp\\lessons\\"));
    EXPECT_EQ(readSetting("Test", "Folder"), "/tmp/lessons/");
    EXPECT_EQ(readPathSetting("Test", "Folder"), "C:\\tmp\\lessons\\");

    ASSERT_TRUE(writeSetting("Test", "Older", "C:\\tmp\\old\\"));
    EXPECT_EQ(readPathSetting("Test", "Older"), "C:\\tmp\\old\\");
    EXPECT_EQ(pathFromPeople("media\\a.wav"), "media\\a.wav");
    EXPECT_EQ(pathForPeople("media\\a.wav"), "media\\a.wav");
}

}  // namespace
}  // namespace loom
