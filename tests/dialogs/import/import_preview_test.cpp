#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "media/movies/movie_drivers.h"
#include "platform/controls/control_spec.h"
#include "platform/controls/file_chooser.h"
#include "platform/system/clock.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/fixture_modules.h"
#include "support/frame_writers.h"
#include "support/movie_writer.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

constexpr Size kPreviewSize{120, 90};
/// The import dialog's "Show Preview" check box, which it remembers from one import to the next.
constexpr int kShowPreviewItem = 209;

/// The import dialog as the author sees it: the file named, its extra controls, and the pictures that its
/// preview shows.
class SeenChooser : public FileChooser {
public:
    explicit SeenChooser(std::string path) : path_(std::move(path)) {}

    /// The colour in the middle of each picture shown, 0x00RRGGBB.
    std::vector<uint32_t> middles;
    /// For each picture shown, how many of its pixels are not white.
    std::vector<int> inked;
    int tickInterval = 0;

    std::string folder() const override { return path_.substr(0, path_.rfind('/')); }
    std::string selectedPath() const override { return path_; }
    void setName(std::string_view name) override { path_ = name; }
    int fileType() const override { return 0; }
    void setFileType(int) override {}
    void setMustExist(bool) override {}
    void setDefaultExtension(std::string_view) override {}
    void setTickInterval(int milliseconds) override { tickInterval = milliseconds; }
    bool accept(bool) override { return true; }
    void end(int) override {}
    void click(int) override {}
    bool isChecked(int item) const override { return checked_.contains(item); }
    void setChecked(int item, bool checked) override {
        checked ? static_cast<void>(checked_.insert(item)) : static_cast<void>(checked_.erase(item));
    }
    void setEnabled(int, bool) override {}
    void setVisible(int, bool) override {}
    std::string text(int) const override { return {}; }
    void setText(int, std::string_view) override {}
    Size itemSize(int) const override { return kPreviewSize; }
    void setPicture(int, const Bitmap& picture) override {
        middles.push_back(picture.colorAt(picture.bounds().center()).toHex());
        int count = 0;
        for (int y = 0; y < picture.size().height; ++y)
            for (int x = 0; x < picture.size().width; ++x) count += picture.colorAt({x, y}) != kWhite;
        inked.push_back(count);
    }
    void setEntries(int, const std::vector<std::string>&) override {}
    std::vector<int> selectedEntries(int) const override { return {}; }

private:
    std::string path_;
    std::set<int> checked_;
};

class ImportPreview : public ApplicationTest {
protected:
    /// The frames that the import dialog's preview shows of the file while the author looks at it, by the
    /// colour in its middle; the author then cancels.
    std::set<int32_t> framesPreviewed(const std::string& path) {
        std::set<int32_t> frames;
        const FileChooserResponder before =
            setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec& spec) {
                SeenChooser seen(path);
                spec.hook(seen, {FileChooserNote::Opened});
                if (!seen.isChecked(kShowPreviewItem)) {
                    seen.setChecked(kShowPreviewItem, true);
                    spec.hook(seen, {FileChooserNote::Command, kShowPreviewItem});
                }
                spec.hook(seen, {FileChooserNote::SelectionChanged});
                EXPECT_GT(seen.tickInterval, 0);
                for (int tick = 0; tick < kTicks; ++tick) {
                    // Frames kept in the course follow the program's clock, a driver's movie the real one.
                    clockSleep(uint32_t(seen.tickInterval));
                    std::this_thread::sleep_for(std::chrono::milliseconds(seen.tickInterval));
                    spec.hook(seen, {FileChooserNote::Tick});
                }
                spec.hook(seen, {FileChooserNote::Closing});
                for (const uint32_t middle : seen.middles) frames.insert(test::movieFrameOf(middle));
                chooser.end(kCancelItem);
            });
        play("menu File/Import...");
        setFileChooserResponder(before);
        return frames;
    }

    /// How many pixels of what the preview last shows of the file are not white, as the author turns it on.
    int inkShown(const std::string& path) {
        int ink = -1;
        const FileChooserResponder before =
            setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec& spec) {
                SeenChooser seen(path);
                spec.hook(seen, {FileChooserNote::Opened});
                seen.setChecked(kShowPreviewItem, true);
                spec.hook(seen, {FileChooserNote::Command, kShowPreviewItem});
                spec.hook(seen, {FileChooserNote::SelectionChanged});
                spec.hook(seen, {FileChooserNote::Closing});
                if (!seen.inked.empty()) ink = seen.inked.back();
                chooser.end(kCancelItem);
            });
        play("menu File/Import...");
        setFileChooserResponder(before);
        return ink;
    }

    static constexpr int kTicks = 40;
    TempFolder folder;
};

// A picture shows in the frame; a sound and a text show nothing, leaving the frame white.
TEST_F(ImportPreview, APictureShowsWhileASoundAndATextLeaveTheFrameWhite) {
    const std::string picture = valueOf("picture " + folder.hostPath("p.png") + " 300 200 0000FF");
    const std::string sound = valueOf("sound " + folder.hostPath("s.wav") + " 22050 1 2000");
    const std::string text = valueOf("longtext " + folder.hostPath("t.txt") + " 2000");
    const std::string rtf = valueOf("document " + folder.hostPath("r.rtf") + " {\\rtf1 Words and words.}");
    // The picture, 300 x 200 scaled to the frame's width, covers two thirds of it.
    EXPECT_GT(inkShown(picture), kPreviewSize.width * kPreviewSize.height / 2);
    for (const std::string& path : {sound, text, rtf}) EXPECT_EQ(inkShown(path), 0) << path;
}

TEST_F(ImportPreview, DriverAndFrameMoviesPlayInThePreviewAndCancellingSaysNothing) {
    // The drivers are looked for afresh, in the program's own module folder, whatever tests before used.
    xmoShutdown();
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 8, .withSound = false}));
    const Bytes flic = test::flicFile({.frames = 6, .paletteChangeAt = 3, .millisecondsPerFrame = 50});
    std::ofstream(folder.hostPath("f.flc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(flic.data()), std::streamsize(flic.size()));

    AlertRecorder alerts;
    for (const std::string name : {"m.webm", "f.flc"}) {
        SCOPED_TRACE(name);
        const std::set<int32_t> frames = framesPreviewed(folder.hostPath(name));
        EXPECT_TRUE(frames.contains(0));
        EXPECT_GE(frames.size(), 3u);
    }
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    play("outline\nexpect ");
    xmoShutdown();
}

// Without a movie importer the preview can play no frames, and the author hears so as the dialog opens.
TEST_F(ImportPreview, TheDialogSaysSoWhenTheMovieImportersAreMissing) {
    AlertRecorder alerts;
    {
        const FixtureModules modules{"probe.imp", "half_movie.imm"};
        play("choose\nmenu File/Import...");
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_EQ(alerts.lastText(),
                  "The movie importers are missing, or the ones found are out-of-date "
                  "versions. Try re-installing the Courseloom software.");
    }
    play("choose\nmenu File/Import...");
    EXPECT_EQ(alerts.shown().size(), 1u) << alerts.lastText();
    // One that names no types spoils the whole load, which is told as memory that ran out.
    {
        const FixtureModules modules{"no_types.imm"};
        play("choose\nmenu File/Import...");
        ASSERT_EQ(alerts.shown().size(), 2u);
        EXPECT_EQ(alerts.shown().back().text.substr(0, 41), "Unable to import \"\". Out of memory. Try s");
    }
}

}  // namespace
}  // namespace loom
