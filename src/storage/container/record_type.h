#pragma once

#include <cstdint>

#include "platform/base/enums.h"
#include "platform/base/error.h"

namespace loom {

/// What a record of a container file holds. Those marked "group" are tag lists (see `file_group.h`).
enum class RecordType : int16_t {
    Special = -3,      ///< Never converted between byte orders.
    EngineState = -2,  ///< A record of the state file; never converted either.
    Unknown = -1,      ///< From a directory too old to hold types. In a put: keep the record's type.

    // One of each in a file, named by the header record.
    Header = 1,
    Titles = 2,
    IconStates = 3,
    IconWords = 4,
    LinkTable = 5,
    LinkTableNames = 6,
    LibraryTable = 7,
    LibrarySettings = 8,
    IconLinkNames = 9,
    VariableNames = 10,              ///< Group.
    VariableDescriptions = 11,       ///< Group.
    VariableValues = 12,             ///< Group.
    UserFunctionInternalNames = 13,  ///< Group: the entry in the library, where it is not the name.
    UserFunctionDescriptions = 14,   ///< Group.
    UserFunctionSignatures = 15,     ///< Group.
    UserFunctionFiles = 16,          ///< Group.
    UserFunctionNames = 17,          ///< Group: the names that calculations call.
    ClipTables = 18,                 ///< Group; in a model file, the model's description.
    VariableBackRefs = 19,           ///< Group.
    FunctionBackRefs = 20,           ///< Group.
    FlowlineMarks = 21,              ///< Group.
    OpenWindows = 22,                ///< Group.
    GraphicsSettings = 23,           ///< Group.
    Cursors = 24,                    ///< Group.
    TextStyles = 25,
    SmallCursors = 26,   ///< Group.
    StyleBackRefs = 27,  ///< Group.
    TitleHashes = 28,
    FlagPairs = 29,
    ValueTable = 30,
    Buttons = 31,  ///< Group.
    NumberPairs = 32,
    ButtonInfo = 33,  ///< Group.
    VariableIndex = 34,
    LibrarySearchLists = 35,  ///< Group.
    FontMap = 40,             ///< Group.
    HighCharTitles = 41,
    UntranslatedTitles = 42,

    // One of each for every 256 icons (see `offset_table.h`).
    IconHeaders = 36,
    IconProperties = 37,
    IconWordLists = 38,
    IconKeywords = 39,

    // The content of icons and buttons.
    PlatformData = 50,  ///< Has a meaning only in the byte order in which it was written.
    MovieHeader = 51,
    Picture = 52,
    Bitmap = 53,
    SoundDescriptor = 54,
    SoundData = 55,
    MovieData = 56,
    ButtonSounds = 57,  ///< Group.
    LongText = 58,
    SpriteMedia = 59,  ///< Also the imported media of pictures, in files of earlier versions.
    MediaPiece = 60,   ///< A piece of a sound or of other media cut into records.
    RawData = 61,
    ImportedMedia = 62,  ///< The bytes of a file imported into a picture.
};

/// This code shares its number with another.
inline constexpr Error kBadRecordType = Error::LibraryNotFound;

/// Whether it is one of the types that a course is made of.
constexpr bool isCourseRecordType(RecordType type) {
    return (type >= RecordType::Header && type <= RecordType::UntranslatedTitles) ||
           (type >= RecordType::PlatformData && type <= RecordType::ImportedMedia);
}

/// Whether it keeps the imported media that a picture's media element names; earlier versions used the
/// sprites' type.
constexpr bool isImportedMediaType(RecordType type) {
    return type == RecordType::ImportedMedia || type == RecordType::SpriteMedia;
}

}  // namespace loom
