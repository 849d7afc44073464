/*
 * Builds a course with today's storage calls, then replaces or leaves out whatever the claimed
 * version stored differently, judged by comparing it with the constants below. `writeOldCourse`
 * runs the steps in a fixed order: variables come before the expressions that name them, values
 * are removed after the last compilation, and the version is stamped just before saving. The
 * oldest files are then opened once more as bare records to lose their types. Steps report failure
 * through `require`, which throws, so a fixture that fails halfway stays unfinished. The remaining
 * functions alter an open course or a saved file for narrower tests.
 */
#include "support/old_course_writer.h"

#include <stdexcept>
#include <string>

#include "buttons/button_record.h"
#include "buttons/button_store.h"
#include "core/files/file_alias.h"
#include "core/files/fs_file.h"
#include "core/text/quoting.h"
#include "engine/tracking/stored_expression.h"
#include "lang/compiler/compiler.h"
#include "lang/variables/user_variables.h"
#include "media/usercode/user_functions.h"
#include "storage/container/kind_block.h"
#include "storage/groups/file_group.h"
#include "storage/icons/data_records.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_names.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "storage/references/reference_update.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "storage/slots/slot_files.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

// The versions from which each form is today's.
constexpr int kOwnLinkNames = 10;
constexpr int kRootSettingsInHeader = 11;
constexpr int kFunctionTablesChecked = 15;
constexpr int kTypedRecords = 16;
constexpr int kPathExpressions = 19;
constexpr int kOneScreenCode = 20;
constexpr int kPositioningNoChange = 22;
constexpr int kButtonsFrom100 = 23;
constexpr int kStandardButtonStyles = 24;
constexpr int kMovieRates = 26;
constexpr int kSpriteModes = 27;
constexpr int kSoundChunks = 30;
constexpr int kStoredVariableValues = 31;
constexpr int kStoredTriggers = 32;

// Subtracted from the first button number for versions below `kButtonsFrom100`.
constexpr uint16_t kOldButtonShift = 61;
constexpr uint8_t kOldArtworkFlag = 0x04;
constexpr uint16_t kOldArtwork = 226;
constexpr uint16_t kStandardStyle = 9;
constexpr size_t kMovieHeaderSize = 40;
// Two bytes at 34 end at 36, inside the header of 40.
constexpr size_t kMovieRateOffset = 34;
constexpr uint16_t kMovieRate = 15;
constexpr size_t kKindLevelOffset = 12;
constexpr size_t kOldSoundChunk = 1000;
constexpr size_t kSoundChunk = 4096;
// Longer than one chunk of either size, so the samples have to be split: 10 chunks of 1000, or two
// of 4096 and a last one of 1808.
constexpr size_t kSoundBytes = 10000;
constexpr size_t kDescriptorSize = 48;
constexpr size_t kDescriptorChunkOffset = 2;

// Two overloads: a plain condition reports just the step, while an `Error` also puts its number in
// the message. Passing `.error()` of a result picks the second.
void require(bool ok, const std::string& step) {
    if (!ok) throw std::runtime_error(step + " failed");
}
void require(Error error, const std::string& step) {
    if (failed(error)) throw std::runtime_error(step + " failed with error " + std::to_string(raw(error)));
}

// The text is compiled for this icon before anything is stored, so one that doesn't compile leaves
// the icon as it was. The property and the flag that announces it are set together.
void storeCalculation(IconId icon, std::string_view text) {
    const auto code =
        exprCompile(icon, text, {.mode = CompileMode::Statements, .separators = kPlainSeparators});
    require(bool(code), "Compiling a calculation");
    // Kept in a named variable so that it lives until the function returns, around both changes to
    // the icon.
    const ReferenceUpdate references(icon);
    require(iconPropSet(icon, PropertyTag::Calculation, code->bytes()), "Storing a calculation");
    iconSetInfo(icon, sel::kHasCalculation, true);
}

/// Older versions had no "no change" for the positioning of icons that show something: 0 meant that.
int writtenVersion = 0;

// Appends the icon after its parent's other children, so the order of the calls is the order on
// the flowline. It reads `writtenVersion`, which must be set before the first icon is added.
IconId add(IconId parent, IconType type, std::string_view title) {
    const IconId icon = iconCreate(parent.file(), type, title);
    require(bool(icon), "Creating an icon");
    iconLinkLast(icon, parent, ChildList::Main);
    if (type == IconType::Display || type == IconType::Interaction || type == IconType::Movie) {
        // Version 21 gets `OnScreen` and version 22 `NoChange`; both stand for the same behaviour
        // in their own time.
        iconSetInfo(icon, sel::kPositioning,
                    writtenVersion < kPositioningNoChange ? Positioning::OnScreen : Positioning::NoChange);
    }
    return icon;
}

// Makes two map icons whose link names collide in early versions and differ in later ones.
void writeLinkNames(FileIndex slot, int version) {
    const IconId chapter = add(topIcon(slot), IconType::Map, "Chapter");
    const IconId copy = add(topIcon(slot), IconType::Map, "Chapter copy");
    require(iconSetLinkName(chapter, "Chapter"), "Naming a link");
    if (version < kOwnLinkNames) {
        // Early versions let two icons share one stored name.
        auto& words = slotState(slot)->iconWords;
        // Copies the stored word directly from one icon number to the other, as going through
        // `iconSetLinkName` would mean choosing a name for the second icon.
        words.set(copy.number(), words.get(chapter.number()));
    } else {
        require(iconSetLinkName(copy, linkNameMakeUnique(slot, IconType::Map, "Chapter")), "Naming a link");
    }
}

// The calculation comes last because it names both variables. `counter` is the one whose value is
// later taken away for older versions, while `score` keeps its 7.
void writeVariables(FileIndex slot) {
    const IconId holder = fileHolder(slot);
    require(varCreate(holder, "counter", Value(0)).error(), "Creating a variable");
    require(varCreate(holder, "score", Value(7)).error(), "Creating a variable");
    storeCalculation(add(topIcon(slot), IconType::Calc, "Setup"), "score := score + counter");
}

/// Once nothing is compiled any more that names the variable.
void writeVariableValues(FileIndex slot, int version) {
    // From version 31 on, the values that `writeVariables` left are already in the right form.
    if (version >= kStoredVariableValues) return;
    // Older versions kept no value for a variable that had never been given one, and a table of their own.
    require(fg_delete_item(fileRecordOf(slot, HeaderWord::VariableValues),
                           uint16_t(raw(varFindByName(slot, "counter")))),
            "Forgetting a value");
    require(filePutRecord(slot, HeaderWord::Record30, Bytes{1, 0, 0, 0}), "Writing the value table");
}

// Puts one button into the file and has the response use it. The same number goes into the list's
// header, both item keys, the response's setting and the course's preferred button, so a shift for
// old versions has to be made once, before them all.
void writeButton(FileIndex slot, int version, IconId response) {
    const uint16_t number = kFirstFileButton - (version < kButtonsFrom100 ? kOldButtonShift : 0);
    ButtonRecord record = buttonNewRecord();
    record.flags = ButtonFlag::Standard;
    record.picture = kStandardStyle;
    Bytes stored = buttonRecordToBytes(record);
    if (version < kStandardButtonStyles) {
        // The record is patched as bytes after it has been serialised. The standard flag is
        // cleared and the old artwork flag set in the first byte; the picture number at byte 6 is
        // then replaced, so 226 stands where the style 9 was.
        stored[0] = (stored[0] & ~uint8_t(ButtonFlag::Standard)) | kOldArtworkFlag;
        writeAt(stored, 6).u16(kOldArtwork);
    }
    ButtonInfo info;
    buttonSetName(info, "Go button");
    // One response uses the button, the one set below.
    info.useCount = 1;
    ByteWriter header;
    // The second number is the highest in the list, which for a single button is its own.
    header.u16(kButtonListVersion).u16(number);
    const Result<RecordId> list = fileEnsureRecord(slot, HeaderWord::CustomButtons);
    const Result<RecordId> infos = fileEnsureRecord(slot, HeaderWord::ButtonInfo);
    require(list && infos, "Making the button lists");
    require(fg_put_item(*list, RecordType::Buttons, kButtonListHeaderItem, header.take()), "Writing buttons");
    require(fg_put_item(*list, RecordType::Buttons, number, stored), "Writing buttons");
    require(fg_put_item(*infos, RecordType::ButtonInfo, number, buttonInfoToBytes(info)), "Writing buttons");
    iconSetSetting(response, sel::kButtonNumber, number);
    ByteWriter preferred;
    preferred.u16(number).u16(uint16_t(raw(slot)));
    require(iconPropSet(topIcon(slot), PropertyTag::ButtonInfo, preferred.take()), "Choosing a button");
}

// Needs `writeVariables` to have run, because the condition names `counter`.
void writeInteraction(FileIndex slot, int version) {
    const IconId quiz = add(topIcon(slot), IconType::Interaction, "Quiz");
    const IconId response = add(quiz, IconType::Map, "Go");
    iconSetAttachKind(response, AttachKind::Button);
    require(exStoreExpression(response, PropertyTag::ActiveIf, "counter > 1"), "Storing a condition");
    if (version < kStoredTriggers) {
        // The condition itself stays; just the property paired with it by `dependencyTagOf` is
        // removed.
        require(iconPropDelete(response, dependencyTagOf(PropertyTag::ActiveIf)), "Dropping a trigger");
    }
    writeButton(slot, version, response);
}

/// A descriptor, then the samples in chunks of the size of the version.
void writeSoundData(IconId sound, int version) {
    const size_t piece = version < kSoundChunks ? kOldSoundChunk : kSoundChunk;
    Bytes samples(kSoundBytes);
    // A pattern that shows misplaced chunks: as 7 is odd, 256 successive samples take 256
    // different values before it repeats. Sample 37 is 259, cut to 3.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
    require(iconRecordListCreate(sound, RecordType::SoundData, samples, piece, 2), "Storing a sound");
    // The list made for the samples is read back to take the descriptor at 1, then stored again,
    // since the change is made in this local copy.
    ChunkList list = *iconRecordListGet(sound);
    Bytes descriptor(kDescriptorSize, 0);
    // Must agree with the size used to split the samples above, so both come from `piece`.
    writeAt(descriptor, kDescriptorChunkOffset).u32(uint32_t(piece));
    require(chunkPut(list, 1, RecordType::SoundDescriptor, descriptor), "Storing a sound");
    require(iconRecordListStore(sound, list), "Storing a sound");
}

// Covers a movie in an external file, a movie with an internal header and no path, a sound with
// both path and data, and a sprite.
void writeMedia(FileIndex slot, int version) {
    const IconId clip = add(topIcon(slot), IconType::Movie, "Clip");
    require(iconPropSet(clip, PropertyTag::ExternalMovie, Bytes(8, 1)), "Describing a movie");
    writeOldMediaPath(clip, "C:\\media\\clip.mov", version);
    // Goes with the path expression, so versions below 19 do without it.
    if (version >= kPathExpressions) require(iconPropSetLong(clip, PropertyTag::MediaLinked, 1), "Linking");

    const IconId frames = add(topIcon(slot), IconType::Movie, "Frames");
    Bytes header(kMovieHeaderSize, 0);
    // Before version 26 these two bytes stay zero, like the rest of the header.
    if (version >= kMovieRates) writeAt(header, kMovieRateOffset).u16(kMovieRate);
    require(iconPropSet(frames, PropertyTag::InternalMovie, header), "Describing a movie");

    const IconId chime = add(topIcon(slot), IconType::Sound, "Chime");
    writeOldMediaPath(chime, "C:\\media\\chime.wav", version);
    writeSoundData(chime, version);

    const IconId sprite = add(topIcon(slot), IconType::Sprite, "Sparkle");
    // A sprite of an earlier version is left without mode and colours, so a conversion has to
    // supply them.
    if (version >= kSpriteModes) {
        iconSetSetting(sprite, sel::kSpriteDrawMode, 4);
        require(iconPropSetLong(sprite, PropertyTag::SpriteForeground, 0), "Colouring a sprite");
        require(iconPropSetLong(sprite, PropertyTag::SpriteBackground, 0x00FFFFFF), "Colouring a sprite");
    }
}

/// Directories of versions before records had types tell none.
void forgetRecordTypes(FileIndex slot, const FileRef& file) {
    // Opens the file in the slot that `writeOldCourse` has just closed, at the level of records,
    // so that no course is loaded and the other contents stay as saved.
    require(rmOpenFile(file, slot, RmOpen::Writable, FileSignature::Course), "Opening the course");
    for (RecordId id : rmRecordIds(slot))
        require(rmSetRecordType(id, RecordType::Unknown), "Typing a record");
    require(rmCommitFile(slot, Compaction::WholeFile), "Saving the course");
    require(rmCloseFile(slot), "Closing the course");
}

}  // namespace

void writeOldCourse(FileIndex slot, const FileRef& file, int version,
                    const std::function<void(FileIndex)>& more) {
    require(fileCreateWithSignature(slot, file, FileSignature::Course), "Creating the course");
    fileSetTemporary(slot, false);
    writtenVersion = version;
    const IconId top = topIcon(slot);
    // Versions below 20 get a different code for the same size of 640 by 480.
    iconSetInfo(top, sel::kPresentationSize,
                version < kOneScreenCode ? PresentationSize::Alias640x480 : PresentationSize::Fixed640x480);
    // The same setting is a property of the top icon up to version 10, and a flag in its
    // information from 11 on.
    if (version < kRootSettingsInHeader) {
        require(iconPropSetLong(top, PropertyTag::OldUncPaths, 1), "Storing a setting");
    } else {
        iconSetInfo(top, sel::kUncPaths, true);
    }

    const IconId intro = add(top, IconType::Display, "Intro");
    require(iconSetKeywords(intro, {"alpha", "beta"}), "Storing keywords");

    writeLinkNames(slot, version);
    writeVariables(slot);
    writeInteraction(slot, version);
    writeMedia(slot, version);
    // Must follow the steps that compile `score := score + counter` and `counter > 1`, since it
    // takes the value of `counter` away.
    writeVariableValues(slot, version);
    if (version < kFunctionTablesChecked) {
        // A table of loaded functions that early versions could leave empty and still name.
        require(filePutRecord(slot, HeaderWord::UserCode13, Bytes{0, 0, 0, 0}), "Writing a function table");
    }

    // Runs on the finished content, before the version is stamped, so what it adds is saved with
    // the fixture and loses its record types too when the version is below 16.
    if (more) more(slot);

    // Left until now so that the steps above work on a course that doesn't yet claim an old
    // version.
    fileSetVersion(slot, version);
    require(fileSlotSave(slot), "Saving the course");
    require(fileSlotClose(slot), "Closing the course");
    // Has to wait until the slot is closed, because it opens the same file there again.
    if (version < kTypedRecords) forgetRecordTypes(slot, file);
}

// Chooses among three forms. From version 19 the path is a quoted string stored as an expression;
// before that a sound keeps it as plain text, and other icons as a file alias. For version 18,
// Chime thus takes the second form and Clip the third.
void writeOldMediaPath(IconId icon, std::string_view path, int version) {
    if (version >= kPathExpressions) {
        require(exStoreExpression(icon, PropertyTag::MediaFile, strQuote(path)), "Storing a path");
    } else if (iconType(icon) == IconType::Sound) {
        require(iconPropSetString(icon, PropertyTag::OldSoundPath, path), "Storing a path");
    } else {
        FileAlias alias;
        Bytes item(path.begin(), path.end());
        // The alias item carries its own terminating zero, unlike the plain text of a sound.
        item.push_back(0);
        alias.items.push_back(item);
        require(iconPropSet(icon, PropertyTag::SoundInfo, fsAliasWrite(alias)), "Storing a path");
    }
}

void writeReservedNames(FileIndex slot) {
    writtenVersion = kCurrentFileVersion;
    const IconId holder = fileHolder(slot);
    require(varCreate(holder, "ObjectOver", Value(1)).error(), "Creating a variable");
    require(varCreate(holder, "_xv_ObjectOver", Value(2)).error(), "Creating a variable");
    // First on the flowline, so that it runs before the piece waits.
    const IconId calc = add(topIcon(slot), IconType::Calc, "Reserved");
    // `add` has linked the icon last, so it must be unlinked before it can go to the front.
    iconUnlink(calc);
    iconLinkFirst(calc, topIcon(slot));
    // Compiled once the variable exists; run once, it takes `ObjectOver` from 1 to 11.
    storeCalculation(calc, "ObjectOver := ObjectOver + 10");
    // One that its library defines under the same name, one under another.
    require(ucdAddFunction(slot, {.name = "URLEncode", .result = "S", .arguments = "S"}).error(),
            "Loading a function");
    require(ucdAddFunction(slot, {.name = "URLDecode", .entry = "Decode", .result = "S", .arguments = "S"})
                .error(),
            "Loading a function");
}

// Rewrites one 32-bit field of the kind block in place and leaves the other bytes alone. The
// signature is read from the file itself, so the level fits whichever kind of container it is.
void makePreviousGeneration(const FileRef& file) {
    Result<Bytes> bytes = fsReadFile(file);
    require(bytes.error(), "Reading the file");
    require(bytes->size() > kKindBlockSize, "A container");
    const FileSignature signature = FileSignature(readAt(*bytes, 0).u32());
    writeAt(*bytes, kKindLevelOffset).i32(formatLevel(signature, FormatGeneration::Previous));
    require(fsWriteFile(file, *bytes), "Writing the file");
}

void writeOldButtonList(FileIndex slot, int listVersion, std::span<const uint16_t> numbers) {
    // Both records go, but just the list is made again below, which leaves the buttons without
    // information records.
    fileDeleteRecordOf(slot, HeaderWord::CustomButtons);
    fileDeleteRecordOf(slot, HeaderWord::ButtonInfo);
    const Result<RecordId> list = fileEnsureRecord(slot, HeaderWord::CustomButtons);
    require(list.error(), "Making the button list");
    ByteWriter header;
    header.u16(uint16_t(listVersion));
    uint16_t last = 0;
    // The highest number, whatever the order: 3, 7, 5 gives 7, and an empty list gives 0.
    for (uint16_t number : numbers) last = std::max(last, number);
    // The header of list version 1 is the version alone, 2 bytes; later ones add the highest
    // number and take 4.
    if (listVersion > 1) header.u16(last);
    require(fg_put_item(*list, RecordType::Buttons, kButtonListHeaderItem, header.take()), "Writing buttons");
    ButtonRecord record = buttonNewRecord();
    record.flags = ButtonFlag::Standard;
    record.picture = kStandardStyle;
    for (uint16_t number : numbers) {
        require(fg_put_item(*list, RecordType::Buttons, number, buttonRecordToBytes(record)),
                "Writing buttons");
    }
}

}  // namespace loom
