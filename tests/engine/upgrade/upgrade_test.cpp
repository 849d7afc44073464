/*
 * Builds courses, models and libraries as older versions stored them, opens them and checks what
 * the conversion makes of them. A fixture is made in kWritingSlot, where a callback may alter it
 * before it is written; the program then opens it as kCourseFile, or for a library in the writing
 * slot again. Files of the previous generation take a longer road: they are converted into a new
 * file, whose name the script supplies with "choose" before the opening starts. Tests that need
 * the error code call the opening function directly instead of going through the script.
 */
#include <cstdio>
#include <filesystem>
#include <map>

#include "buttons/button_list_upgrade.h"
#include "buttons/button_record.h"
#include "buttons/button_store.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "engine/upgrade/upgrade_table.h"
#include "graphics/colors/course_colors.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/picture/pig_records.h"
#include "lang/code/compiled_code.h"
#include "lang/code/source_text.h"
#include "lang/values/conversion.h"
#include "lang/variables/reserved_names.h"
#include "lang/variables/user_variables.h"
#include "media/usercode/user_functions.h"
#include "platform/controls/control_spec.h"
#include "platform/controls/message_box.h"
#include "platform/system/clock.h"
#include "platform/windows/window.h"
#include "storage/document/course.h"
#include "storage/document/file_open.h"
#include "storage/groups/file_group.h"
#include "storage/icons/data_records.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_names.h"
#include "storage/models/model_file.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "storage/slots/host.h"
#include "storage/slots/slot_files.h"
#include "support/application_test.h"
#include "support/old_course_writer.h"
#include "support/sample_picture.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_names.h"
#include "text/fonts/font_spec_cache.h"
#include "text/styles/style_table.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

/// The slot in which fixtures are written while the program has its course open.
constexpr FileIndex kWritingSlot = kClipFile;

// Two lower-case digits for each byte, high half first: 0x2F gives kDigits[2] and kDigits[15],
// "2f".
std::string hex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

std::string number(int value) { return std::to_string(value); }

/// Also in a file whose titles are not indexed.
IconId titled(FileIndex file, std::string_view title) {
    // Walks the icons themselves instead of an index and returns the first match, so a title
    // should be unique in its fixture. Without a match the returned id is empty.
    for (IconId icon : iconsOfFile(file)) {
        if (iconGetTitle(icon) == title) return icon;
    }
    return {};
}

/// What a conversion must bring back as it is written today.
std::string describeCourse() {
    // Everything goes into one text, so two courses can be compared with a single EXPECT_EQ and a
    // difference shows in the failure output. The icons come in the order of the walk, so a change
    // of structure shows as well.
    const FileIndex file = kCourseFile;
    const IconId top = topIcon(file);
    std::string text = "size " + number(raw(iconGetInfo(top, sel::kPresentationSize))) + " unc " +
                       number(iconGetInfo(top, sel::kUncPaths)) + " button " +
                       hex(iconPropView(top, PropertyTag::ButtonInfo)) + '\n';
    for (IconId icon : iconDescendants(top)) {
        text += number(raw(iconType(icon))) + " '" + iconGetTitle(icon) + "' link '" + iconGetLinkName(icon) +
                "' pos " + number(raw(iconGetInfo(icon, sel::kPositioning))) + " button " +
                number(iconGetSetting(icon, sel::kButtonNumber)) + " mode " +
                number(iconGetSetting(icon, sel::kSpriteDrawMode));
        for (const std::string& keyword : iconGetKeywords(icon)) text += " key " + keyword;
        for (PropertyTag tag : iconPropTags(icon)) {
            // Record numbers may differ; what the records hold may not.
            if (tag != PropertyTag::DataRecords)
                text += ' ' + number(tagNumber(tag)) + '=' + hex(iconPropView(icon, tag));
        }
        if (const std::optional<ChunkList> records = iconRecordListGet(icon)) {
            text += " records";
            // Chunks are numbered from 1. A record that cannot be copied is described as empty
            // bytes, so damage appears as a difference from the reference and does not stop the
            // description.
            for (size_t chunk = 1; chunk <= chunkListCount(*records); ++chunk) {
                text += ' ' + number(raw(rmRecordType(chunkRecordId(*records, chunk)))) + ':' +
                        hex(rmCopyRecord(chunkRecordId(*records, chunk)).valueOr({}));
            }
        }
        text += '\n';
    }
    for (const NamedVariable& variable : varNames(file)) {
        // A variable without an initial value is written as -1, which cannot be told from one
        // whose value is -1.
        const std::optional<Value> value = varInitialValue(fileHolder(file), variable.id);
        text += "var " + variable.name + ' ' + number(value ? valueToInteger(*value) : -1) + '\n';
    }
    // The name is added separately because it comes from the button's information and not from its
    // record.
    for (ButtonId button : buttonsOfFile(file)) {
        text += "button " + number(button.number()) + ' ' +
                hex(buttonRecordToBytes(*buttonGetRecord(button))) + " '" + buttonGetInfo(button).name +
                "'\n";
    }
    return text;
}

class OldFiles : public ApplicationTest {
protected:
    // The commands in before run ahead of the opening, which is how answers to its dialogs are
    // prepared. The result is the output of the whole script.
    std::string open(const FileRef& file, const std::string& before = {}) {
        return play(before + "open " + fileRefGetHostPath(file));
    }

    // The fixture is made in the writing slot, so the course that is open in the program is left
    // alone while the file is written.
    FileRef write(int version, const std::string& name) {
        const FileRef file = folder.ref(name);
        writeOldCourse(kWritingSlot, file, version);
        return file;
    }

    std::string openAndDescribe(const FileRef& file) {
        open(file);
        return describeCourse();
    }
};

TEST_F(OldFiles, EveryVersionRunsItsOwnStepsAndReadsAsWrittenToday) {
    const std::string today = openAndDescribe(write(kCurrentFileVersion, "today.c6p"));
    // Makes sure the reference holds a linked icon and typed records. Otherwise every version
    // could match it without those parts having been converted at all.
    ASSERT_NE(today.find("Chapter copy' link 'Chapter"), std::string::npos) << today;
    ASSERT_NE(today.find(" records 54:"), std::string::npos) << today;

    for (int version = 9; version < kCurrentFileVersion; ++version) {
        SCOPED_TRACE(version);
        std::vector<int> ran;
        // Becomes false for good once a step runs without progress being shown. It stays true when
        // no step runs, as for a file of version 32.
        bool shown = true;
        upgradeObserveSteps([&](int target, bool progress) {
            ran.push_back(target);
            shown = shown && progress;
        });
        const std::string converted = openAndDescribe(write(version, "v" + number(version) + ".c6p"));
        // The observer refers to variables of this round, so it is taken away before they go out
        // of scope.
        upgradeObserveSteps({});

        EXPECT_EQ(converted, today);
        // No step produces 33: the last one leaves its own version.
        EXPECT_EQ(fileVersion(kCourseFile), std::max(version, 32));
        // A file below 32 has been changed in memory and not yet saved; one at 32 or above opens
        // without any change.
        EXPECT_EQ(fileIsModified(kCourseFile), version < 32);
        EXPECT_TRUE(shown);
        // Only the steps that found something to do, and all those above the version, in order.
        EXPECT_TRUE(std::ranges::is_sorted(ran));
        const auto didRun = [&ran](int target) { return std::ranges::find(ran, target) != ran.end(); };
        for (int target : upgradeTargetVersions()) {
            // These steps run only when a file gives them something to do, so the loop does not
            // demand them. For 10, 11 and 15 the fixture does, and they are checked by themselves
            // below; 12 and 13 may run or not.
            const bool conditional =
                target == 10 || target == 11 || target == 12 || target == 13 || target == 15;
            if (target > version && !conditional) {
                EXPECT_TRUE(didRun(target)) << target;
            }
            // A step up to the file's own version must stay out: a file of version 20 may run 21
            // but not 20. Step 15 is left to its own check below.
            if (target <= version && target != 15) {
                EXPECT_FALSE(didRun(target)) << target;
            }
        }
        EXPECT_EQ(didRun(10), version < 10);
        EXPECT_EQ(didRun(11), version < 11);
        EXPECT_EQ(didRun(15), version < 15);
    }
}

TEST_F(OldFiles, EachStepSaysWhatItDoes) {
    const std::map<int, std::string> expected{{10, "Fixing duplicate library linknames"},
                                              {11, "Expanding root icon"},
                                              {15, "Fixing user function references"},
                                              {16, "Converting and compressing records"},
                                              {17, "Converting font mapping information"},
                                              {18, "Character mapping icon titles and expressions"},
                                              {19, "Converting movie file paths to expressions"},
                                              {20, "Converting screen size."},
                                              {21, "Rebuilding text signatures"},
                                              {22, "Fixing initial positioning of icons"},
                                              {23, "Fixing custom button IDs"},
                                              {24, "Converting any resource-based buttons"},
                                              {25, "Converting keywords"},
                                              {26, "Converting movie file paths to expressions"},
                                              {27, "Setting default mode and colors"},
                                              {28, "Converting button descriptions"},
                                              {30, "Resizing sound chunks"},
                                              {31, "Converting user variables"},
                                              {32, "Rebuilding triggers"}};
    constexpr int kStepLineItem = 102;  // The progress dialog's second line.
    // Filled while the steps run, since the text is in the dialog only during its step. If a step
    // reports more than once, its last text is kept.
    std::map<int, std::string> shown;
    upgradeObserveSteps(
        [&](int target, bool) { shown[target] = dlgGetItemText(thermWindow(), kStepLineItem); });
    open(write(9, "v9.c6p"));
    upgradeObserveSteps({});
    shown.erase(13);  // Only a file whose buttons have sounds needs it.
    // Comparing whole maps also catches a step that has a text but is not expected here, not just
    // one that is missing.
    EXPECT_EQ(shown, expected);
}

TEST_F(OldFiles, CancellingTheUpgradeSaysNothingAndOpensNothing) {
    const FileRef file = write(9, "v9.c6p");
    const Bytes original = *fsReadFile(file);
    // The command is given after closing the open course, so that it applies to the opening that
    // follows.
    play("close\ncancelopening");
    testing::internal::CaptureStdout();
    EXPECT_EQ(fileOpenCourse(file), Error::Cancelled);
    const std::string output = testing::internal::GetCapturedStdout();
    // Cancelling is the user's own choice and not a failure, so the error code is returned without
    // an alert.
    EXPECT_EQ(output.find("alert"), std::string::npos) << output;
    EXPECT_FALSE(rmFileIsOpen(kCourseFile));
    EXPECT_EQ(*fsReadFile(file), original);
}

TEST_F(OldFiles, AnUpgradeReachesTheDiskOnlyWithASave) {
    // Reads the version straight from the header, record 1, without any conversion. The word's
    // index is doubled to get its byte offset, and a header too short to hold it gives 0.
    const auto versionOnDisk = [](const FileRef& file) {
        EXPECT_EQ(rmOpenFile(file, kWritingSlot, {}, FileSignature::Course), Error::None);
        const Bytes header = rmCopyRecord(RecordId(kWritingSlot, 1)).valueOr({});
        (void)rmCloseFile(kWritingSlot);
        return header.size() > 2 * raw(HeaderWord::Version)
                   ? readAt(header, 2 * raw(HeaderWord::Version)).u16()
                   : 0;
    };
    const FileRef file = write(20, "v20.c6p");
    open(file);
    play("close");
    // Opening has converted the course in memory only, so after closing without a save the disk
    // still says 20.
    EXPECT_EQ(versionOnDisk(file), 20);
    open(file);
    play("save " + folder.hostPath("v20.c6p") + "\nclose");
    EXPECT_EQ(versionOnDisk(file), 32);
}

// Records of a file from before records had types are given theirs by where they are named: so the bitmap
// of a display's picture is a bitmap, which goes with the picture when the icon is copied or deleted.
TEST_F(OldFiles, TheBitmapsOfPicturesBecomeBitmaps) {
    const FileRef file = folder.ref("v15.c6p");
    // The callback works on the course while it is in the writing slot, before it is stored as
    // version 15. titled() finds the icon there without needing an index of titles.
    writeOldCourse(kWritingSlot, file, 15, [](FileIndex slot) {
        const IconId intro = titled(slot, "Intro");
        ASSERT_EQ(rmPutRecord(iconNewContentRecord(intro), RecordType::Picture, samplePicture(slot)),
                  Error::None);
    });

    open(file);
    const RecordId picture = iconContentRecord(iconFindByTitle(kCourseFile, "Intro"));
    EXPECT_EQ(rmRecordType(picture), RecordType::Picture);
    // The picture record names the records of its bitmaps. The fixture has one, and following that
    // name is how the conversion can tell what the record is.
    const std::vector<RecordId> bitmaps = pigBitmapRecords(*rmCopyRecord(picture), kCourseFile);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(rmRecordType(bitmaps.front()), RecordType::Bitmap);
}

TEST_F(OldFiles, AMoviePathThatCannotBeAnExpressionIsKept) {
    const FileRef file = folder.ref("v18.c6p");
    Bytes stored;
    writeOldCourse(kWritingSlot, file, 18, [&stored](FileIndex slot) {
        const IconId clip = titled(slot, "Clip");
        // Too long to be kept beside the old path in the icon.
        writeOldMediaPath(clip, "C:\\" + std::string(60000, 'm') + ".mov", 18);
        // Taken after the long path has been written, so the test can ask for exactly the same
        // bytes once the step has given up on it.
        stored = iconPropGet(clip, PropertyTag::SoundInfo);
    });

    open(file);
    const IconId converted = titled(kCourseFile, "Clip");
    // The path is left in its old form rather than lost, and no half-made expression is stored
    // beside it.
    EXPECT_EQ(iconPropGet(converted, PropertyTag::SoundInfo), stored);
    EXPECT_FALSE(iconPropHas(converted, PropertyTag::MediaFile));
    // One path that cannot be converted must not keep the other icons from being converted.
    EXPECT_TRUE(iconPropHas(titled(kCourseFile, "Chime"), PropertyTag::MediaFile));
}

TEST_F(OldFiles, AMoviePathKeepsTheItemsOfItsAliasThatCouldBeRead) {
    const FileRef file = folder.ref("v18.c6p");
    writeOldCourse(kWritingSlot, file, 18, [](FileIndex slot) {
        const IconId clip = titled(slot, "Clip");
        // The plain path is whole; the file specification after it claims more than it holds.
        const Bytes path = ByteWriter().text("C:\\media\\clip.mov").take();
        // A length of 500 stands before a path of only 17 characters, so reading this item runs
        // out of data. The plain path ahead of it has a correct length and can be read on its own.
        const Bytes spec = ByteWriter().u32(500).text("C:\\MEDIA\\CLIP.MOV").take();
        const Bytes alias =
            ByteWriter().u32(1).u32(2).u32(path.size()).bytes(path).u32(spec.size()).bytes(spec).take();
        ASSERT_EQ(iconPropSet(clip, PropertyTag::SoundInfo, alias), Error::None);
    });

    open(file);
    const IconId converted = titled(kCourseFile, "Clip");
    // The property holds a compiled expression, so it is loaded and turned back into source text
    // to be compared. In the source the path is a quoted string with each backslash doubled.
    const Result<CompiledCode> path = CompiledCode::load(iconPropGet(converted, PropertyTag::MediaFile));
    ASSERT_TRUE(path) << "the path is lost";
    EXPECT_EQ(exprTokensToText(converted, *path), "\"C:\\\\media\\\\clip.mov\"");
    EXPECT_TRUE(iconPropHas(converted, PropertyTag::MediaLinked));
    // With the path converted, the old form is removed, unlike the case above where no expression
    // could be made.
    EXPECT_FALSE(iconPropHas(converted, PropertyTag::SoundInfo));
}

TEST_F(OldFiles, TitlesAndTheWaitButtonLabelOfAFileBeforeCharacterMappingLearnTheSetOfTheirCharacters) {
    // The two versions lie on either side of step 18: 17 goes through it and 18 does not, which
    // shows that the difference comes from that step.
    for (const int version : {17, 18}) {
        SCOPED_TRACE(version);
        const FileRef file = folder.ref("v" + number(version) + ".c6p");
        writeOldCourse(kWritingSlot, file, version, [](FileIndex slot) {
            EXPECT_EQ(iconPropSetString(topIcon(slot), PropertyTag::ButtonLabel, "Caf\xE9"), Error::None);
            // Older versions kept no list of the titles with such characters.
            const IconId cafe = titled(slot, "Intro");
            // 0xE9 is above 127, so what it stands for depends on the character set, and the title
            // has to be listed for mapping.
            EXPECT_TRUE(iconSetTitle(cafe, "Caf\xE9"));
            iconSetInTitleList(cafe, TitleList::HighCharacters, false);
        });
        open(file);
        EXPECT_EQ(iconInTitleList(titled(kCourseFile, "Caf\xE9"), TitleList::HighCharacters), version < 18);
        const IconId top = topIcon(kCourseFile);
        EXPECT_EQ(iconPropGetString(top, PropertyTag::ButtonLabel), "Caf\xE9");
        // The converted file says that the label's characters belong to this platform. A file of
        // version 18 is taken as it is, so the property stays absent and reads as empty.
        EXPECT_EQ(iconPropGet(top, PropertyTag::ButtonLabelPlatform),
                  version < 18 ? Bytes{raw(TextPlatform::Own)} : Bytes());
    }
}

TEST_F(OldFiles, KeywordsOfAFileBeforeTheirOwnSwitchAreTranslatedAsTheValuesOfCalculationsAre) {
    // Versions 24 and 25 lie on either side of the step that converts keywords.
    for (const int version : {24, 25}) {
        SCOPED_TRACE(version);
        const FileRef file = folder.ref("v" + number(version) + ".c6p");
        writeOldCourse(kWritingSlot, file, version, [](FileIndex slot) {
            // Only the switch for calculation values is stored, so a Keywords switch found after
            // opening can only have been derived from it.
            EXPECT_EQ(iconPropSetLong(topIcon(slot), PropertyTag::CharacterMapFlags,
                                      int32_t(raw(CharMapFlag::CalculationValues))),
                      Error::None);
        });
        open(file);
        // Version 24 had no switch of its own for keywords and gets the setting of calculation
        // values. Version 25 did, so its stored value, off, is respected.
        EXPECT_EQ(characterMap().flags.has(CharMapFlag::Keywords), version < 25);
        EXPECT_TRUE(characterMap().flags.has(CharMapFlag::CalculationValues));
    }
}

TEST_F(OldFiles, ARecordThatCannotBeReadStopsTheConversionAtItsIcon) {
    const FileRef file = folder.ref("v15.c6p");
    uint32_t number = 0, size = 0;
    writeOldCourse(kWritingSlot, file, 15, [&](FileIndex slot) {
        // The number and the unpacked size are noted while the file is in the slot; together they
        // identify the record's directory entry in the raw bytes below.
        const RecordId descriptor = chunkRecordId(*iconRecordListGet(titled(slot, "Chime")), 1);
        number = descriptor.number();
        size = uint32_t(rmCopyRecord(descriptor).valueOr({}).size());
    });
    // The packed bytes of the sound's first record are spoilt; its directory entry tells where they lie.
    Bytes bytes = *fsReadFile(file);
    int damaged = 0;
    // The directory's place is not looked up; each offset is tried as the start of an entry. The
    // number is at 0, the stored size at 8, the unpacked size at 12, a word that must be 2 at 16
    // and the data's offset at 24, which ends at 28.
    for (size_t at = 0; at + 28 <= bytes.size(); ++at) {
        ByteReader entry(ByteView(bytes).subspan(at, 28));
        if (entry.u32() != number) continue;
        const uint32_t stored = entry.skip(4).u32();
        if (entry.u32() != size || entry.u16() != 2) continue;
        const uint32_t offset = entry.skip(6).u32();
        std::fill_n(bytes.begin() + offset, std::min<size_t>(stored, bytes.size() - offset), 0xFF);
        ++damaged;
    }
    // Exactly one match shows that the scan found the entry and did not spoil other bytes that
    // happened to look like one.
    ASSERT_EQ(damaged, 1);
    ASSERT_EQ(fsWriteFile(file, bytes), Error::None);

    play("close");
    testing::internal::CaptureStdout();
    EXPECT_EQ(fileOpenCourse(file), Error::DamagedFile);
    const std::string output = testing::internal::GetCapturedStdout();
    // Two alerts are expected: this one names the icon where the conversion stopped, the next says
    // that the file cannot be opened.
    EXPECT_NE(output.find("alert Conversion was aborted at icon \"Chime\" (IconID="), std::string::npos)
        << output;
    EXPECT_NE(output.find("cannot be opened"), std::string::npos) << output;
    EXPECT_FALSE(rmFileIsOpen(kCourseFile));
}

constexpr uint16_t kUpData = 1;

/// Makes the chunks the sound of the Up state of the file's button of that number.
void giveUpStateSound(FileIndex slot, uint16_t number, const ChunkList& chunks) {
    // The sound is reached in three steps: the button's record names a group of sounds, the
    // group's item kUpData holds the chunk list, and the chunk list names the records of data. The
    // Up state also has to be marked as owning its sound. A failing ASSERT leaves only this
    // helper, not the test that called it.
    const Result<RecordId> sounds = rmNewRecord(slot, RecordType::ButtonSounds);
    ASSERT_TRUE(sounds);
    ASSERT_EQ(fg_put_item(*sounds, RecordType::ButtonSounds, kUpData, chunkListToBytes(chunks)), Error::None);
    const RecordId list = fileRecordOf(slot, HeaderWord::CustomButtons);
    std::optional<ButtonRecord> button = buttonRecordFromBytes(fg_get_item(list, number));
    ASSERT_TRUE(button);
    button->soundRecord = sounds->number();
    (*button)[ButtonState::Up].setOwns(ButtonPart::Sound, true);
    ASSERT_EQ(fg_put_item(list, RecordType::Buttons, number, buttonRecordToBytes(*button)), Error::None);
}

/// The chunks of the Up state's sound of the open course's first button.
Result<ChunkList> upStateSound() {
    // Expects an open course that has this button; the record is used without a check for its
    // absence.
    const ButtonRecord button = *buttonGetRecord(ButtonId(kCourseFile, kFirstFileButton));
    return chunkListFromBytes(kCourseFile, fg_get_item(RecordId(kCourseFile, button.soundRecord), kUpData));
}

TEST_F(OldFiles, TheSoundsOfButtonsAreCutAnew) {
    const FileRef file = folder.ref("v29.c6p");
    Bytes samples(3000);
    // The bytes repeat only after 256, and 1000 is no multiple of that, so chunks joined in the
    // wrong order would not give the same data.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 13);
    writeOldCourse(kWritingSlot, file, 29, [&samples](FileIndex slot) {
        // 3000 bytes in pieces of 1000 make three chunks, which the conversion has to join into
        // the single one expected below.
        const Result<ChunkList> chunks = chunkListFromData(slot, RecordType::SoundData, samples, 1000);
        ASSERT_TRUE(chunks);
        giveUpStateSound(slot, kFirstFileButton, *chunks);
    });

    open(file);
    const Result<ChunkList> chunks = upStateSound();
    ASSERT_TRUE(chunks);
    EXPECT_EQ(chunkListCount(*chunks), 1);
    EXPECT_EQ(*chunkListJoin(*chunks), samples);
}

// The oldest header of a button state's sound kept its rate as a ten-byte extended real: the upgrade
// gives it the eight-byte one, and the fields behind it, its block size first, their places of today.
TEST_F(OldFiles, TheOldestSoundHeaderOfAButtonGetsTheRateOfToday) {
    constexpr double kRate = 22050;
    const FileRef file = folder.ref("v12.c6p");
    // In the old header 28 bytes come before the rate, the rate takes 10 and the rest 12, 50 in
    // all. For the significand, the highest set bit of 22050 is bit 14, and shifting by 49 moves
    // it to bit 63, where the extended format keeps its integer bit.
    ByteWriter old;
    old.zeros(6).u32(3000).zeros(10).u8(0).u8(0).zeros(2).u8(1).u8(0).u8(8).u8(0);
    // 22050 is 1.3458... times 2^14: the significand with its integer bit, then the biased exponent.
    old.u64(uint64_t(22050) << 49).u16(16383 + 14);
    old.u16(1).u32(22050).zeros(4).u16(0);
    ASSERT_EQ(old.size(), 50u);
    writeOldCourse(kWritingSlot, file, 12, [&old](FileIndex slot) {
        // The data begin at chunk 2, which leaves chunk 1 for the descriptor that is put in next.
        Result<ChunkList> chunks = chunkListFromData(slot, RecordType::SoundData, Bytes(3000, 9), 1000, 2);
        ASSERT_TRUE(chunks);
        ASSERT_EQ(chunkPut(*chunks, 1, RecordType::SoundDescriptor, old.take()), Error::None);
        // The sound is given under the old number of the first button. upStateSound() looks under
        // the current number, so it also depends on the step that renumbers buttons.
        giveUpStateSound(slot, kOldFirstFileButton, *chunks);
    });

    open(file);
    const Result<ChunkList> chunks = upStateSound();
    ASSERT_TRUE(chunks);
    const Result<Bytes> header = rmCopyRecord(chunkRecordId(*chunks, 1));
    ASSERT_TRUE(header);
    // The rate shrinks from ten bytes to eight, so 50 becomes 48. It still starts at 28, and the
    // fields behind it move from 38 and 40 to 36 and 38.
    EXPECT_EQ(header->size(), 48u);
    EXPECT_EQ(readAt(*header, 28).f64(), kRate);
    EXPECT_EQ(readAt(*header, 36).u16(), 1);
    EXPECT_EQ(readAt(*header, 38).u32(), 22050u);
}

/// A style that knows its face and size on both platforms: Verdana 12 here, Geneva 14 on the other.
void writeStyleOfBothPlatforms(FileIndex slot) {
    const FontNameId face = fontNameFindOrAdd("Verdana");
    fontNameSetName(face, TextPlatform::Other, "Geneva");
    FontSpec spec;
    fontSpecSet(spec, "Verdana", 12);
    // fontSpecSet() is given the size for this platform; the size for the other one is set by
    // itself, and differs so that a mapping of sizes can be seen.
    spec.otherPart.pointSize = 14;
    TextStyle& style = txtStyleLock(txtStyleNew(TextStyleKind::Named, slot));
    txtStyleSetName(style, "Heading");
    txtStyleSetFontSpec(style, fontSpecAdd(face, spec));
    // Characters are not to be mapped in titles, nor anywhere else.
    ASSERT_EQ(iconPropSetLong(topIcon(slot), PropertyTag::CharacterMapFlags, 0), Error::None);
}

TEST_F(OldFiles, TheStylesOfAFileBeforeFontMappingTeachTheFontMap) {
    // Version 16 goes through the step for font mapping and 17 does not. For 17 the same style is
    // in the file, but the map must stay as the defaults have it.
    for (const int version : {16, 17}) {
        SCOPED_TRACE(version);
        const FileRef file = folder.ref("v" + number(version) + ".c6p");
        writeOldCourse(kWritingSlot, file, version, writeStyleOfBothPlatforms);
        open(file);

        const bool converted = version < 17;
        // The default font map gives Geneva another face; what the file's styles knew comes first now.
        const std::vector<FontSubstitute>& geneva = fontMap().from(TextPlatform::Other).at("Geneva");
        EXPECT_EQ(geneva.front().face, converted ? "Verdana" : "MS Sans Serif");
        EXPECT_EQ(geneva.front().automatic, converted);
        EXPECT_NE(fontmapPair(TextPlatform::Other, "Geneva", "MS Sans Serif"), nullptr);
        // The style pairs 14 in Geneva with 12 in Verdana, so 14 maps to 12 and, on the way back
        // below, 12 to 14. Without the conversion no size is known for the pair.
        EXPECT_EQ(fontmapMapSize(TextPlatform::Other, "Geneva", "Verdana", 14),
                  converted ? std::optional(12) : std::nullopt);
        EXPECT_EQ(fontmapMapSize(TextPlatform::Own, "Verdana", "Geneva", 12),
                  converted ? std::optional(14) : std::nullopt);
        const FontSubstitute* back = fontmapPair(TextPlatform::Own, "Verdana", "Geneva");
        // A pair that does not exist counts as false, which is what the file of version 17 is
        // expected to give.
        EXPECT_EQ(back && back->automatic && !back->mapsSizes, converted);
        // The switches stored in the file are the defaults again once it is converted.
        const Flags<CharMapFlag> defaults = CharMapFlag::Titles | CharMapFlag::Calculations |
                                            CharMapFlag::CalculationValues | CharMapFlag::Keywords;
        EXPECT_EQ(characterMap().flags.bits(), converted ? defaults.bits() : 0);

        // What was learnt is the course's font map, and is saved with it.
        play("save " + fileRefGetHostPath(file) + "\nclose");
        open(file);
        // The file is converted by now, so the pair can only come from the font map saved with the
        // course and not from another run of the step.
        EXPECT_EQ(fontmapPair(TextPlatform::Other, "Geneva", "Verdana") != nullptr, converted);
    }
}

class PreviousGeneration : public OldFiles {
protected:
    // Writes a current course, opens it again in the writing slot to add the reserved names, and
    // closes it. The slot has to be released first because makePreviousGeneration() then works on
    // the finished file. The caller gets the file in its old form.
    FileRef writeOld(std::string_view name) {
        const FileRef file = folder.ref(name);
        writeOldCourse(kWritingSlot, file, kCurrentFileVersion);
        EXPECT_EQ(fileOpenWithSignature(kWritingSlot, file, true, FileSignature::Course), Error::None);
        writeReservedNames(kWritingSlot);
        EXPECT_EQ(fileSlotSave(kWritingSlot), Error::None);
        EXPECT_EQ(fileSlotClose(kWritingSlot), Error::None);
        makePreviousGeneration(file);
        return file;
    }
};

TEST_F(PreviousGeneration, IsCopiedToTheChosenFileConvertedAndOpened) {
    const FileRef old = writeOld("old.c6p");
    const Bytes original = *fsReadFile(old);
    const uint64_t before = tickCount64();
    // The name has to be supplied before the opening, since the conversion asks for it while the
    // open command is running.
    const std::string output = open(old, "choose " + folder.hostPath("new.c6p") + "\n");
    // The new file is made half a second after its name was chosen.
    EXPECT_GE(tickCount64() - before, 500u);

    // The conversion reads the old file and writes another, so the old one must be the same byte
    // for byte.
    EXPECT_EQ(*fsReadFile(old), original);
    EXPECT_EQ(rmFileRef(kCourseFile)->path, folder.ref("new.c6p").path);
    EXPECT_FALSE(fileIsTemporary(kCourseFile));
    // It went to its new file as it opened, and closing it without a save keeps it.
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_EQ(valueOf("title"), "Courseloom: new.c6p");
    play("close\nopen " + folder.hostPath("new.c6p"));
    ASSERT_EQ(rmFileRef(kCourseFile)->path, folder.ref("new.c6p").path);
    // Renamed, and told once.
    EXPECT_EQ(output.find("alert Some user function"), output.rfind("alert Some user function")) << output;
    // The comparison before this also holds when the alert is missing, since both searches then
    // give npos; this check rules that out.
    EXPECT_NE(output.find("alert Some user function"), std::string::npos) << output;
    std::vector<std::string> names;
    for (const NamedVariable& variable : varNames(kCourseFile)) names.push_back(variable.name);
    EXPECT_EQ(names, (std::vector<std::string>{"counter", "score", "_xv_1ObjectOver", "_xv_ObjectOver"}));
    // Calculations call them by their new names, and their libraries still find them by their entries.
    EXPECT_EQ(ucdFindFunction(kCourseFile, "URLEncode"), FunctionId::None);
    // The first of each pair is the name in the course, the second the entry in the library.
    // "_xv_URLDecode" with the entry "Decode" shows that the entry is kept as it was and not
    // derived from the name.
    for (const auto& [name, entry] : {std::pair{"_xv_URLEncode", "URLEncode"}, {"_xv_URLDecode", "Decode"}}) {
        const std::optional<UserFunction> function =
            ucdGetFunction(kCourseFile, ucdFindFunction(kCourseFile, name));
        ASSERT_TRUE(function) << name;
        EXPECT_EQ(function->entry, entry);
    }

    const IconId calc = iconFindByTitle(kCourseFile, "Reserved");
    const Result<CompiledCode> code = CompiledCode::load(iconPropGet(calc, PropertyTag::Calculation));
    ASSERT_TRUE(code);
    EXPECT_EQ(exprTokensToText(calc, *code), "_xv_1ObjectOver := _xv_1ObjectOver + 10");
    // The calculation adds 10 once, so 11 means that the variable kept its initial value of 1
    // under the new name.
    EXPECT_EQ(valueOf("restart\nwait 500\neval _xv_1ObjectOver"), "11");

    // The converted file opens again as a file of today.
    play("save " + folder.hostPath("new.c6p") + "\nclose\nopen " + folder.hostPath("new.c6p"));
    // Looked up after a save and another opening, so the new name is in the file and not just in
    // memory.
    EXPECT_NE(varLookupInFile(kCourseFile, "_xv_1ObjectOver"), VariableId::None);
}

TEST_F(PreviousGeneration, AJumpToOneWhoseConversionIsCancelledGoesOnBehindTheJump) {
    writeOld("old.c6p");
    play(
        "new\nvar n\nbuild\n calc Go: n := n + 1\\r JumpFile(\"old\")\n mark Behind\n wait Here "
        "click\n.\nsave " +
        folder.hostPath("Main.c6p"));
    // "choose" without a name cancels the choice. The course then continues after the jump: n is 1
    // because the calculation ran once, and the trace shows that the icon behind it was reached.
    play("choose\nrestart\nwait 200\nposition\nexpect Here\ntrace\nexpect Behind\neval n\nexpect 1");
    EXPECT_EQ(fileRefGetName(currentCourse().ref), "Main.c6p");
    EXPECT_FALSE(folder.has("new.c6p"));
}

TEST_F(PreviousGeneration, CancelAndTakenNamesLeaveEverythingAsItWas) {
    const FileRef old = writeOld("old.c6p");
    const Bytes original = *fsReadFile(old);
    const Bytes kept{'k', 'e', 'e', 'p'};
    const FileRef taken = folder.ref("taken.c6p");
    ASSERT_EQ(fsWriteFile(taken, kept), Error::None);
    // Message boxes would wait for an answer, so each is answered with OK. The previous responder
    // comes back through ScopeExit, even when an ASSERT ends the test early.
    const MessageBoxResponder previous =
        setMessageBoxResponder([](const MessageBoxSpec&) { return std::optional<int>(kOkItem); });
    const ScopeExit restore([&previous] { setMessageBoxResponder(previous); });

    play("close\nchoose");
    EXPECT_EQ(fileOpenCourse(old), kNameNotChosen);

    // Its own name is refused, and the name asked again.
    play("choose " + folder.hostPath("old.c6p") + "\nchoose");
    testing::internal::CaptureStdout();
    EXPECT_EQ(fileOpenCourse(old), kNameNotChosen);
    // The refused name uses up the first "choose"; the second, without a name, ends the questions,
    // so the result is again that no name was chosen.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Cannot replace the original file"),
              std::string::npos);
    EXPECT_EQ(*fsReadFile(old), original);

    // A disk without room for the copy: Cancel at the warning goes back to the name, and the file of
    // the name that was chosen is still there.
    std::filesystem::resize_file(folder.hostPath("old.c6p"), std::uintmax_t(1) << 40);
    // The old file has just been stretched to 2^40 bytes, more than the disk is expected to have
    // free. The answers are used in turn: the taken name, Cancel at the warning, then no name at
    // all.
    play("answer Cancel\nchoose " + folder.hostPath("taken.c6p") + "\nchoose");
    testing::internal::CaptureStdout();
    EXPECT_EQ(fileOpenCourse(old), kNameNotChosen);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("not enough space to save \"taken.c6p\""),
              std::string::npos);
    // The warning has to come before the chosen file is opened for writing, or its content would
    // already be gone when the user cancels.
    EXPECT_EQ(*fsReadFile(taken), kept);
    EXPECT_FALSE(rmFileIsOpen(kCourseFile));
}

/// Overwrites the stored bytes of the file's record of that number, as a damaged disk would.
void spoilStoredRecord(const FileRef& file, uint16_t number) {
    // The count of entries is read at 48 and the start of the directory at 52. An entry takes 30
    // bytes, with the record's number at 0, its stored size at 8 and the offset of its data at 24.
    constexpr size_t kCountAt = 32 + 16, kDirectoryAt = 32 + 20, kEntrySize = 30;
    Bytes bytes = *fsReadFile(file);
    const int32_t count = readAt(bytes, kCountAt).i32(), directory = readAt(bytes, kDirectoryAt).i32();
    for (int32_t i = 0; i < count; ++i) {
        ByteReader entry = readAt(bytes, directory + kEntrySize * i);
        if (entry.i32() != number) continue;
        // The size has to be read before moving on to the offset, because both come from the same
        // reader, which only goes forward.
        const int32_t stored = entry.skip(4).i32();
        std::fill_n(bytes.begin() + entry.skip(12).i32(), stored, 0xFF);
    }
    ASSERT_EQ(fsWriteFile(file, bytes), Error::None);
}

TEST_F(PreviousGeneration, AFileOlderThanTheConverterReadsIsToldAsTooOldAndNothingIsMade) {
    // Each round writes the old file anew and changes only the number at offset 12, so the refusal
    // can have no other cause.
    for (const int32_t level : {-8, 0, 0x40}) {
        SCOPED_TRACE(level);
        const FileRef old = writeOld("old.c6p");
        Bytes bytes = *fsReadFile(old);
        writeAt(bytes, 12).i32(level);
        ASSERT_EQ(fsWriteFile(old, bytes), Error::None);

        play("close");
        testing::internal::CaptureStdout();
        EXPECT_EQ(fileOpenCourse(old), Error::FileTooOld);
        EXPECT_NE(testing::internal::GetCapturedStdout().find(
                      "alert The file \"old.c6p\" cannot be opened because the following error has "
                      "occurred: file format is too old."),
                  std::string::npos);
        EXPECT_FALSE(rmFileIsOpen(kCourseFile));
        // Compared with the altered bytes and not with those of writeOld(), since the level was
        // changed on purpose.
        EXPECT_EQ(*fsReadFile(old), bytes);
    }
}

TEST_F(PreviousGeneration, AConversionThatFailsLeavesNoCopyBehind) {
    const FileRef old = writeOld("old.c6p");
    spoilStoredRecord(old, 1);
    // Read after the record was spoilt, because the damaged file is what must be left as it was.
    const Bytes original = *fsReadFile(old);

    // A name is supplied so that the conversion really begins and fails in the middle. A cancelled
    // choice would end before there was a copy to remove.
    play("close\nchoose " + folder.hostPath("new.c6p"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(fileOpenCourse(old), Error::DamagedFile);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("file is damaged"), std::string::npos);
    EXPECT_FALSE(rmFileIsOpen(kCourseFile));
    // The progress window has to be closed on the way out of a failure too.
    EXPECT_FALSE(thermWindow());
    EXPECT_FALSE(folder.has("new.c6p"));
    EXPECT_EQ(*fsReadFile(old), original);
}

TEST_F(PreviousGeneration, AModelTakesTheSameRoad) {
    const FileRef model = folder.ref("old.c6d");
    ASSERT_EQ(fileCreateWithSignature(kWritingSlot, model, FileSignature::Model), Error::None);
    // The description a model keeps of itself: the name takes 32 bytes from offset 26 and so ends
    // at 58, where the next byte is set.
    Bytes head(96, 0);
    std::copy_n("ECLP", 4, head.begin());
    writeAt(head, 26).fixedText("Old model", 32);
    writeAt(head, 58).u8(1);
    const IconId first = iconCreate(kWritingSlot, IconType::Decision, "Pick");
    iconLinkLast(first, topIcon(kWritingSlot));
    // The branching decides which glyph the summary must show: DecisionRandom, expected below.
    iconSetInfo(first, sel::kDecisionBranching, DecisionBranching::RandomToAnyPath);
    iconSetInfo(first, sel::kIconColor, IconColor::Blue);
    const Result<RecordId> tables = fileEnsureRecord(kWritingSlot, HeaderWord::ClipboardTables);
    ASSERT_TRUE(tables);
    ASSERT_EQ(fg_put_item(*tables, RecordType::ClipTables, 2, head), Error::None);
    ASSERT_EQ(fileSlotSave(kWritingSlot), Error::None);
    ASSERT_EQ(fileSlotClose(kWritingSlot), Error::None);
    makePreviousGeneration(model);
    const Bytes original = *fsReadFile(model);

    // Only the name is prepared by the script. The model is opened with a direct call, since the
    // description it returns is what the test looks at.
    play("choose " + folder.hostPath("new.c6d"));
    const std::optional<ModelDescription> description = modelsOpenFile(model);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->name, "Old model");
    EXPECT_EQ(description->summary.firstType, IconType::Decision);
    EXPECT_EQ(description->summary.picture, raw(Glyph::DecisionRandom));
    // In the colour that palettes draw it with, as a model saved today holds it.
    EXPECT_EQ(description->summary.color, colorTableEntry(IconColor::Blue).value);
    // Set when the model was converted on opening, so the caller learns which file to use from
    // then on.
    ASSERT_TRUE(description->convertedTo);
    EXPECT_EQ(description->convertedTo->path, folder.ref("new.c6d").path);
    EXPECT_TRUE(modelsReadDescription(folder.ref("new.c6d")));
    EXPECT_EQ(*fsReadFile(model), original);
}

TEST_F(PreviousGeneration, ALibraryIsSavedAtOnceAsTheNewFile) {
    const FileRef library = folder.ref("old.c6l");
    ASSERT_EQ(fileCreateWithSignature(kWritingSlot, library, FileSignature::Library), Error::None);
    const IconId icon = iconCreate(kWritingSlot, IconType::Display, "Shared");
    iconLinkLast(icon, libraryRoot(kWritingSlot));
    ASSERT_EQ(fileSlotSave(kWritingSlot), Error::None);
    ASSERT_EQ(fileSlotClose(kWritingSlot), Error::None);
    makePreviousGeneration(library);
    const Bytes original = *fsReadFile(library);

    play("choose " + folder.hostPath("new.c6l"));
    // The request is changed by the opening: its ref names the old library before and the new file
    // after.
    OpenRequest request{.ref = library, .slot = kWritingSlot};
    ASSERT_EQ(fileSlotOpenChecked(request, {.library = true}), Error::None);
    EXPECT_EQ(request.ref.path, folder.ref("new.c6l").path);
    EXPECT_FALSE(fileIsModified(kWritingSlot)) << "saved as it was converted";
    // The slot is freed before the new file is opened in it again, so what is read next comes from
    // the disk.
    fileSlotRelease(request);

    EXPECT_EQ(*fsReadFile(library), original);
    ASSERT_EQ(fileOpenWithSignature(kWritingSlot, folder.ref("new.c6l"), false, FileSignature::Library),
              Error::None);
    // The icon must keep its number as well as its title. The id made earlier is still usable for
    // this, as only its number is compared.
    EXPECT_EQ(titled(kWritingSlot, "Shared").number(), icon.number());
    EXPECT_EQ(fileSlotClose(kWritingSlot), Error::None);
}

// One list of buttons as an older version stored it: the version of the list, the numbers in it,
// the numbers expected after the conversion in ascending order, and the value the list's header
// must then hold at offset 2.
struct ButtonListCase {
    int listVersion;
    std::vector<uint16_t> numbers;
    std::vector<uint16_t> expected;
    uint16_t last;
};

class OldButtonLists : public OldFiles, public testing::WithParamInterface<ButtonListCase> {};

TEST_P(OldButtonLists, ComeUpToTheCurrentVersionWithTheirInformation) {
    const ButtonListCase& given = GetParam();
    const FileRef file = write(kCurrentFileVersion, "buttons.c6p");
    ASSERT_EQ(fileOpenWithSignature(kWritingSlot, file, true, FileSignature::Course), Error::None);
    // The file itself is of the current version and only its button list is replaced by an old
    // one, so the steps of the file's own upgrade play no part.
    writeOldButtonList(kWritingSlot, given.listVersion, given.numbers);
    ASSERT_EQ(fileSlotSave(kWritingSlot), Error::None);
    ASSERT_EQ(fileSlotClose(kWritingSlot), Error::None);

    open(file);
    std::vector<uint16_t> numbers;
    // Returning true goes on to the next item. The header is stored among the buttons under a tag
    // of its own and is left out of the numbers.
    fg_for_each(fileRecordOf(kCourseFile, HeaderWord::CustomButtons), [&](uint16_t tag, ByteView) {
        if (tag != kButtonListHeaderItem) numbers.push_back(tag);
        return true;
    });
    // The items come in the order they are stored, so they are sorted before being compared.
    std::ranges::sort(numbers);
    EXPECT_EQ(numbers, given.expected);
    const Bytes header =
        fg_get_item(fileRecordOf(kCourseFile, HeaderWord::CustomButtons), kButtonListHeaderItem);
    // A list of version 1 keeps its numbers, and nothing is asked of its header; the last value of
    // that case is therefore unused.
    if (given.listVersion > 1) {
        EXPECT_EQ(buttonListVersion(kCourseFile), kButtonListVersion);
        EXPECT_EQ(readAt(header, 2).u16(), given.last);
    }
    for (uint16_t number : numbers) {
        // Each button must have an information item of the full current size, including those in a
        // list of version 1.
        EXPECT_EQ(fgItemLength(fileRecordOf(kCourseFile, HeaderWord::ButtonInfo), number), kButtonInfoSize);
    }
}

TEST_F(OldFiles, EachStepOfTheButtonConversionTellsWhatItDoesWhenItHasMoreThanThreeThingsToDo) {
    const std::vector<std::string> steps{"Removing references to deleted buttons.",
                                         "Fixing button sound data.", "Fixing button base block."};
    // Four buttons are more than three, so all the steps show their progress. With three, just the
    // last one does.
    for (const auto& [numbers, expected] : {std::pair{std::vector<uint16_t>{40, 41, 42, 43}, steps},
                                            {std::vector<uint16_t>{40, 41, 42}, {steps.back()}}}) {
        const FileRef file = write(kCurrentFileVersion, "buttons.c6p");
        ASSERT_EQ(fileOpenWithSignature(kWritingSlot, file, true, FileSignature::Course), Error::None);
        writeOldButtonList(kWritingSlot, 3, numbers);
        ASSERT_EQ(fileSlotSave(kWritingSlot), Error::None);
        ASSERT_EQ(fileSlotClose(kWritingSlot), Error::None);

        std::vector<std::string> shown;
        // The request holds for one opening of the progress window, so the function asks again
        // each time it is called in order to see the next window too.
        std::function<void(Window)> tell = [&](Window dialog) {
            shown.push_back(dlgGetItemText(dialog, 101));
            thermWhenNextOpened(tell);
        };
        thermWhenNextOpened(tell);
        open(file);
        // The function refers to variables of this round, so it is withdrawn before they are gone.
        thermWhenNextOpened({});
        EXPECT_EQ(shown, expected) << numbers.size();
        // The next round writes a file of the same name, so this one must not stay open.
        play("close");
    }
}

// In the first case 2 and 3 are no longer among the numbers; the four buttons end up as 40 to 43,
// and the header holds the next number, 43 + 1 = 44. In the third, 120 stays and 121 follows. The
// list of version 1 keeps even its 2.
INSTANTIATE_TEST_SUITE_P(ListVersions, OldButtonLists,
                         testing::Values(ButtonListCase{5, {2, 3, 40, 41}, {40, 41, 42, 43}, 44},
                                         ButtonListCase{2, {2, 40}, {40, 41}, 42},
                                         ButtonListCase{4, {120}, {120}, 121},
                                         ButtonListCase{1, {2, 40}, {2, 40}, 0}));

}  // namespace
}  // namespace loom
