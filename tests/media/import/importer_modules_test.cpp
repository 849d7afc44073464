#include "media/import/importer_modules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "media/import/import_kinds.h"
#include "platform/system/machine.h"
#include "platform/system/module_blocks.h"
#include "platform/system/paths.h"
#include "support/address_space_limit.h"
#include "support/alert_recorder.h"
#include "support/fixture_modules.h"
#include "support/frame_writers.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

/// A module folder that holds copies of the chosen probes, in the order given.
class ImporterFolder {
public:
    explicit ImporterFolder(std::initializer_list<std::string_view> probes)
        : fixtures(
              fs::path(pathToHost(moduleFolder(ModuleFolder::Modules)).value()).parent_path().parent_path() /
              "fixtures") {
        for (std::string_view probe : probes)
            fs::copy_file(fixtures / (std::string(probe) + ".imp"),
                          modules.hostPath(std::string(probe) + ".imp"));
        setModuleFolderForTesting(ModuleFolder::Modules, modules.path());
    }
    ~ImporterFolder() { setModuleFolderForTesting(ModuleFolder::Modules, {}); }

    TempFolder modules;
    fs::path fixtures;
};

TEST(ImporterModules, LoadOnlyModulesOfTheirVersionAndChooseByExtension) {
    const ImporterFolder folder({"probe", "older_version"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(IMPORTER_INFO_VERSION(list[0].info), 5u);
    ASSERT_EQ(list[0].types.size(), 2u);
    EXPECT_EQ(list[0].types[1].extension, "rtf");
    EXPECT_EQ(list[0].types[1].description, "Probe texts");
    EXPECT_FALSE(list[0].importsMovies());

    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\a\\LETTER.RTF")), &list[0]);
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\a\\picture.bmp")), &list[0]);
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\a\\README")), nullptr);
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\a\\movie.flc")), nullptr);
    EXPECT_TRUE(impLoadImporters(ImporterPurpose::Movie).empty());
}

// One operation searches the folder once for each purpose however many files it asks about; a module put
// into the folder meanwhile is found by the next operation, since nothing stays loaded between two.
TEST(ImporterModules, AnOperationLoadsThemOnceAndTheNextFindsAModuleAddedMeanwhile) {
    const ImporterFolder folder({"older_version"});
    const size_t before = impFolderLoadsForTesting();
    {
        const ImporterUse use;
        EXPECT_TRUE(impLoadImporters(ImporterPurpose::Still).empty());
        fs::copy_file(folder.fixtures / "probe.imp", folder.modules.hostPath("probe.imp"));
        for (int file = 0; file < 3; ++file) {
            const ImporterUse inner;
            EXPECT_EQ(impClassifyFile(ImportKind::Text, fileRefFromPath("C:\\a\\LETTER.RTF")),
                      ImportKind::None);
        }
        EXPECT_TRUE(impLoadImporters(ImporterPurpose::Movie).empty());
    }
    EXPECT_EQ(impFolderLoadsForTesting() - before, 2u);
    EXPECT_EQ(impClassifyFile(ImportKind::Text, fileRefFromPath("C:\\a\\LETTER.RTF")), ImportKind::Text);
    EXPECT_EQ(impFolderLoadsForTesting() - before, 3u);
}

TEST(ImporterModules, AModuleWithoutTypesEmptiesTheWholeList) {
    {
        const ImporterFolder folder({"probe", "no_types"});
        EXPECT_TRUE(impLoadImporters(ImporterPurpose::Still).empty());
    }
    // So it does among movie modules, also when it lacks the movie entries by which it would be used.
    const FixtureModules movies{"failing.imm", "no_types.imp"};
    ASSERT_EQ(impLoadImporters(ImporterPurpose::Movie).size(), 1u);
    fs::rename(movies.modules.hostPath("no_types.imp"), movies.modules.hostPath("no_types.imm"));
    EXPECT_TRUE(impLoadImporters(ImporterPurpose::Movie).empty());
}

TEST(ImporterModules, AMovieModuleWithoutAllThreeMovieEntriesImportsNoMovies) {
    const FixtureModules folder{"half_movie.imm"};
    EXPECT_TRUE(impLoadImporters(ImporterPurpose::Movie).empty());
    EXPECT_EQ(impClassifyFile(ImportKind::Movie, fileRefFromPath("C:\\a\\walk.hmv")), ImportKind::None);
}

TEST(ImporterModules, TheModuleFoundLastWinsAnExtensionThatTwoTake) {
    // The folder is searched in the order of names: "second_bmp" after "probe".
    const ImporterFolder folder({"probe", "second_bmp"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\x.bmp"))->types[0].description, "Second bitmaps");
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\x.rtf"))->types[0].description, "Probe bitmaps");
}

TEST(ImporterModules, FiltersGroupTypesByDescription) {
    const ImporterFolder folder({"probe", "second_bmp"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    EXPECT_EQ(impBuildFilter(list, 400, false),
              "Probe bitmaps|*.bmp|Probe texts|*.rtf|Second bitmaps|*.bmp|");
    EXPECT_EQ(impBuildFilter(list, 400, true),
              "Probe bitmaps|*.bmp|Probe texts|*.rtf|Second bitmaps|*.bmp|All files|*.*|");

    const FilterPattern all = impFilterToPattern("Texts|*.rtf;*.txt|Pictures|*.bmp|", "Everything", 400);
    EXPECT_EQ(all.text, "Everything|*.rtf;*.txt;*.bmp|");
    EXPECT_EQ(all.count, 2);
    EXPECT_TRUE(all.complete);
    const FilterPattern cut = impFilterToPattern("Texts|*.rtf;*.txt|Pictures|*.bmp|", "Everything", 26);
    EXPECT_EQ(cut.text, "Everything|*.rtf;*.txt|");
    EXPECT_FALSE(cut.complete);

    EXPECT_TRUE(impExtensionMatches(fileRefFromPath("C:\\A.BMP"), "Pictures|*.png;*.bmp|"));
    EXPECT_TRUE(impExtensionMatches(fileRefFromPath("C:\\a.png"), "Pictures|*.png;*.bmp|"));
    EXPECT_FALSE(impExtensionMatches(fileRefFromPath("C:\\a.pn"), "Pictures|*.png;*.bmp|"));
    EXPECT_FALSE(impExtensionMatches(fileRefFromPath("C:\\a.c"), "Code|*.cpp|"));
}

/// "*.c00;*.c01;..." for the crowded probe's first types.
std::string crowdedPatterns(int count) {
    std::string patterns;
    for (int type = 0; type < count; ++type)
        patterns += (type ? ";*.c" : "*.c") + std::string(type < 10 ? "0" : "") + std::to_string(type);
    return patterns;
}

// A filter keeps 24 extensions of a description, and what it cannot hold whole: an entry is cut after its
// last pattern that fits, and is the last, so that the filters joined after it still read as entries.
TEST(ImporterModules, AFilterBoundedBySizeHoldsWholePatterns) {
    const ImporterFolder folder({"crowded"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].types.size(), 25u);
    EXPECT_EQ(impBuildFilter(list, 400, false), "Crowded|" + crowdedPatterns(24) + "|");
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\x.c24")), &list[0]);

    EXPECT_EQ(impBuildFilter(list, 100, false), "Crowded|" + crowdedPatterns(15) + "|");
    EXPECT_EQ(impBuildFilter(list, 100, true), "Crowded|" + crowdedPatterns(12) + "|All files|*.*|");
    EXPECT_EQ(impBuildFilter(list, 12, true), "");
    const FilterPattern joined =
        impFilterToPattern(impBuildFilter(list, 100, false) + "Movies|*.mov|", "All", 400);
    EXPECT_EQ(joined.text, "All|" + crowdedPatterns(15) + ";*.mov|");
    EXPECT_EQ(joined.count, 2);
}

// Types without an extension, and those whose description or extension would end a filter's field, are left
// out of the filter. An extension or a description that fills its slot without an end is read to the slot's
// end, and one written past its slot, with its end, only as far as the slot goes.
TEST(ImporterModules, AFilterLeavesOutTypesThatItCannotName) {
    const ImporterFolder folder({"damaged_types"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(impBuildFilter(list, 400, false),
              "A description that fills its s|*.end|Four letters|*.jpeg|Plain pictures|*.png|"
              "Written past both slots, as st|*.tiff|");
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\x.JPEG")), &list[0]);
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\x.jpe")), nullptr);
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\x.bar")), &list[0]);
    EXPECT_EQ(impFindImporter(list, fileRefFromPath("C:\\x")), nullptr);
}

TEST(ImporterModules, ResultsBecomeProgramErrorsAndAlertsAsAsked) {
    const ImporterFolder folder({"probe"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    const TempFolder files;
    AlertRecorder alerts;
    struct Case {
        const char* contents;
        bool report;
        int32_t result;
        Error error;
        size_t alerts;
    };
    const Case cases[] = {
        {"plain", true, IMPORTER_OK, Error::None, 0},
        {"result 1", false, IMPORTER_READ_FAILED, Error::Cancelled, 0},
        {"result 1", true, IMPORTER_READ_FAILED, Error::Cancelled, 1},
        {"result 2", false, IMPORTER_WRONG_CONTENTS, Error::BadData, 1},
        {"result 3", false, IMPORTER_OUT_OF_MEMORY, Error::OutOfMemory, 1},
        {"result 14", true, IMPORTER_OPEN_FAILED, Error::OpenFailed, 0},
        {"result -2", true, IMPORTER_CANCELLED, Error::SaveCancelled, 0},
        {"result 99", true, 99, Error::UnknownImportFormat, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        ImportOutput output = {};
        const ImportAnswer answer =
            impImportFile(list, files.write("text.rtf", c.contents), output, {.reportFailures = c.report});
        EXPECT_EQ(answer.result, c.result);
        EXPECT_EQ(impErrorToCode(answer.result), c.error);
        EXPECT_EQ(alerts.take().size(), c.alerts);
    }

    ImportOutput output = {};
    EXPECT_EQ(impImportFile(list, files.write("x.gif", "plain"), output, {}).result, IMPORTER_NO_IMPORTER);
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(impImportFile(list, files.write("x.gif", "plain"), output, {.reportFailures = true}).result,
              IMPORTER_NO_IMPORTER);
    EXPECT_NE(alerts.lastText().find("\"x.gif\". Can't find an importer"), std::string::npos)
        << alerts.lastText();
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ImportFailed});
}

TEST(ImporterModules, APictureThatAModuleHandsBackComesFromTheHostsAllocator) {
    const ImporterFolder folder({"probe"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    const TempFolder files;
    ImportOutput output = {};
    EXPECT_EQ(impImportFile(list, files.write("a.bmp", "picture"), output, {}).result, IMPORTER_OK);
    ASSERT_NE(output.picture, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(output.picture), 2), "BM");
    EXPECT_EQ(impOutputPicture(output).value_or(Bytes()).size(), 62u);
    impFreeOutput(output);
    EXPECT_EQ(output.picture, nullptr);

    // A block said to hold more than it does is no picture; one in the module's own memory is read as far as
    // it says and left to the module.
    EXPECT_EQ(impImportFile(list, files.write("a.bmp", "oversize"), output, {}).result, IMPORTER_OK);
    EXPECT_FALSE(impOutputPicture(output));
    impFreeOutput(output);
    // A picture that begins inside a block lent is read from there, and the whole block is freed with it.
    EXPECT_EQ(impImportFile(list, files.write("a.bmp", "inside"), output, {}).result, IMPORTER_OK);
    const std::optional<Bytes> inside = impOutputPicture(output);
    ASSERT_TRUE(inside);
    EXPECT_EQ(std::string(inside->begin(), inside->end()), std::string("BM inside the block", 20));
    const void* const insideAt = output.picture;
    impFreeOutput(output);
    EXPECT_FALSE(moduleBlockRoom(insideAt));
    EXPECT_EQ(impImportFile(list, files.write("a.bmp", "foreign"), output, {}).result, IMPORTER_OK);
    const std::optional<Bytes> foreign = impOutputPicture(output);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(std::string(foreign->begin(), foreign->end()),
              std::string("BM and the module's own bytes", 30));
    impFreeOutput(output);
    EXPECT_EQ(output.picture, nullptr);

    // One that its memory does not hold is none, and no room is taken for it: the program may not grow by
    // the size that the module claims.
    EXPECT_EQ(impImportFile(list, files.write("a.bmp", "vast"), output, {}).result, IMPORTER_OK);
    {
        const AddressSpaceLimit limit(size_t(256) << 20);
        EXPECT_FALSE(impOutputPicture(output));
    }
    impFreeOutput(output);
}

// A block that a module keeps and never hands back is freed once the module is unloaded, as nothing can hand
// it back then; before, it stayed lent for as long as the program ran.
TEST(ImporterModules, ABlockThatAModuleKeepsIsFreedOnceTheModuleIsUnloaded) {
    const ImporterFolder folder({"probe"});
    const TempFolder files;
    const void* kept = nullptr;
    {
        const ImporterList list = impLoadImporters(ImporterPurpose::Still);
        ASSERT_FALSE(list.empty());
        ImportOutput output = {};
        EXPECT_EQ(impImportFile(list, files.write("a.bmp", "keep"), output, {}).result,
                  IMPORTER_CANNOT_INTERPRET);
        impFreeOutput(output);
        using KeptBlock = const void* (*)();
        const auto keptBlock = reinterpret_cast<KeptBlock>(list.front().library.find("ProbeKeptBlock"));
        ASSERT_NE(keptBlock, nullptr);
        kept = keptBlock();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(moduleBlockRoom(kept), 8u) << "lent while the module is loaded";
    }
    EXPECT_FALSE(moduleBlockRoom(kept));
}

/// Places what it is handed and notes the path.
class PlacingSink : public ImportTextSink {
public:
    intptr_t operate(const TextSinkCall& call, bool& placed) override {
        if (call.operation != IMPORTER_IMPORT_FILE) return 0;
        path = reinterpret_cast<const char*>(call.a);
        placed = true;
        return IMPORTER_OK;
    }
    std::string path;
};

TEST(ImporterModules, AModuleHandsTheWholeFileToTheTextSink) {
    const ImporterFolder folder({"probe"});
    const ImporterList list = impLoadImporters(ImporterPurpose::Still);
    const TempFolder files;
    ImportOutput output = {};
    // Without a sink the host cannot place a file.
    EXPECT_EQ(impImportFile(list, files.write("a.rtf", "place"), output, {}).result, IMPORTER_READ_FAILED);

    PlacingSink sink;
    impSetTextSink(&sink);
    const ImportAnswer answer = impImportFile(list, files.write("a.rtf", "place"), output, {});
    impSetTextSink(nullptr);
    EXPECT_EQ(answer.result, IMPORTER_OK);
    EXPECT_TRUE(answer.placed);
    EXPECT_EQ(sink.path, files.hostPath("a.rtf"));
}

// A frame whose file goes on for gigabytes after its bits, as a sparse file costs nothing to make, takes no
// more memory than a frame: the movie opens and gives its frame with little more room than that.
TEST(ImporterModules, AFrameFileOfGigabytesTakesOnlyTheRoomOfAFrame) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer takes memory of its own for each block";
#endif
    const TempFolder files;
    const test::FrameMovieSpec spec{.frames = 1};
    files.write("walk1.bmp", asText(test::frameBitmapFile(spec, 0)));
    fs::resize_file(files.hostPath("walk1.bmp"), uint64_t{6} << 30);
    const ImporterList list = impLoadImporters(ImporterPurpose::Movie);
    const ImporterModule* module = impFindImporter(list, files.ref("walk1.bmp"));
    ASSERT_TRUE(module);

    const std::string path = files.hostPath("walk1.bmp");
    ImportMovieRecord movie = {.path = path.c_str(), .three = 3};
    const AddressSpaceLimit limit(size_t(1) << 30);
    EXPECT_NE(module->entries.openMovie(&movie), 0) << movie.error;
    EXPECT_EQ(movie.frameCount, 1);
    EXPECT_NE(module->entries.nextMovieFrame(&movie), 0) << movie.error;
    EXPECT_EQ(movie.info.width, spec.width);
    module->entries.closeMovie(&movie);
}

}  // namespace
}  // namespace loom
