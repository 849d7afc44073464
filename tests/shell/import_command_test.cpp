#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "drive/flowline_builder.h"
#include "media/sound/stored_sound.h"
#include "platform/controls/file_chooser.h"
#include "storage/icons/icon_tree.h"
#include "support/application_test.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

constexpr int kAddButton = 213;
constexpr int kAddAllButton = 214;

/// The author lists files in the import dialog with Add, then confirms.
class ImportCommand : public ApplicationTest {
protected:
    ImportCommand() {
        for (const char* name : {"a.png", "b.bmp", "c.jpg"})
            play(std::string("picture ") + folder.hostPath(name) + " 20 10 00FF00");
        folder.write("broken.gif", "no picture");
        folder.write("notes.xyz", "nothing we read");
        setFileChooserResponder([this](FileChooser& chooser, const FileChooserSpec&) { steps(chooser); });
    }
    ~ImportCommand() override { setFileChooserResponder({}); }

    void listing(std::vector<std::string> names) {
        steps = [this, names](FileChooser& chooser) {
            for (const std::string& name : names) {
                chooser.setName(folder.hostPath(name));
                chooser.click(kAddButton);
            }
            chooser.accept();
        };
    }

    TempFolder folder;
    std::function<void(FileChooser&)> steps;
};

TEST_F(ImportCommand, SeveralPicturesBecomeIconsInTheirOrder) {
    listing({"b.bmp", "a.png"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "b.bmp, a.png");
}

TEST_F(ImportCommand, AfterAFailureContinueImportsTheRestAndQuitStops) {
    listing({"a.png", "broken.gif", "c.jpg"});
    EXPECT_EQ(valueOf("answer Continue\nmenu File/Import...\noutline"), "a.png, c.jpg");
    play("new");
    EXPECT_EQ(valueOf("answer Quit\nmenu File/Import...\noutline"), "a.png");
}

TEST_F(ImportCommand, AddAllTakesTheFilesOfTheChosenType) {
    steps = [this](FileChooser& chooser) {
        chooser.setName(folder.hostPath("a.png"));
        chooser.click(kAddAllButton);
        chooser.accept();
    };
    // "broken.gif" is listed by its name and refused for its contents; "notes.xyz" is never listed.
    EXPECT_EQ(valueOf("answer Continue\nmenu File/Import...\noutline"), "a.png, b.bmp, c.jpg");
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

class SoundImport : public ImportCommand {};

TEST_F(SoundImport, ASoundFileBecomesASoundIconThatKeepsItsSamples) {
    const std::vector<int16_t> samples = {5, -5, 1000, -1000};
    const Bytes wave = test::wavFile(11025, 1, samples);
    folder.write("beep.wav", asText(wave));
    listing({"beep.wav"});
    EXPECT_EQ(valueOf("menu File/Import...\noutline"), "beep.wav");
    const IconId icon = iconTitled("beep.wav");
    EXPECT_EQ(iconType(icon), IconType::Sound);
    const Result<StoredSound> stored = iconStoredSound(icon);
    ASSERT_TRUE(stored);
    EXPECT_EQ(soundWaveFile(stored->header, stored->data), wave);
}

}  // namespace
}  // namespace loom
