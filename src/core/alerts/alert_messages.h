/*
 * Gives names to the numbers under which an alert's definition stores its alternative messages.
 * When an alert is expanded, each "%m" takes one number off the front of the arguments and looks
 * it up in `AlertDefinition::messages`; a number that is not there leaves that place empty. The
 * enumerators therefore have to agree with the "message" lines of the alert resources. Each
 * enumeration starts at 1 and mostly counts on by itself, so a new name belongs at the end: one
 * put in the middle renumbers those after it.
 */
#pragma once

// The messages that the "%m" of an alert can select: those of `Alert::Name` are `NameMessage`.

namespace loom {

enum class SomeAttachedIconsSelectedMessage {
    Nothing = 1,
    Interaction,
    Decision,
    Framework,
    Cut,
    Copy,
    Delete,
    ChangeProperties,
};

// A number has a meaning only together with its alert: `ReservedWord` is 3 here and 4 in
// `UserFunctionErrorMessage`, so a value of one must not be used with the other's alert.
enum class BadVariableNameMessage {
    TooLong = 1,
    BadCharacters,
    ReservedWord,
    ExistingVariable,
    NoRoom,
    ExistingIcon,
    BadIconReference,
    CannotMove,
};

enum class SaveCalculationMessage { Plain = 1, WithKeyHint };

enum class DialogFailedMessage { CannotDisplay = 1, NoMemoryOrZorb, CancelFailed, NoMemoryToSave };

enum class ImportFailedMessage {
    ReadError = 1,
    WrongContents,
    OutOfMemory,
    NoDialog,
    NoImporter,
    NoMemoryToViewImage,
    NoTimer,
    TooManyObjectsPasteAsBitmap,
    NoMovieImporters,
    NoMemoryForMovie,
    NoMemoryToPaste,
    DiskFull,
    NoMemoryToViewFile,
    OpenError,
    BadArgument,
    NoPicture,
    UnreadableTryBitmap,
    Unreadable,
    TooManyObjectsToPaste,
    TooManyObjectsToImport,
    // This is 21 and `Empty` 22, by counting on from `ReadError`. Removing an unused name above
    // would shift both away from their messages.
    Damaged,  ///< Starts as its kind does, but cannot be read.
    Empty,
};

// What was lost (1 to 8) and what is left (9 and 10) share one numbering, because a definition has
// a single map of messages, whichever selector picks from it.
enum class PartLostMessage {
    Titles = 1,
    LinkNames,
    FontMap,
    Icons,
    Properties,
    TextStyles,
    Variables,
    Links,
    // What is left, after what was lost: in a file that can be written, or in one that cannot.
    RestCanBeSaved,
    RestOpened,
};

enum class ReadOnlyWarningMessage { FileLocked = 1, DiskLocked, OpenElsewhere };

enum class FileErrorMessage {
    CannotOpen = 1,
    CannotCreate,
    // The explicit 4 leaves 3 without a name and sets the numbers that follow, up to `PathMissing`
    // at 9. Without it, this name and all those after it would select the message one number
    // lower.
    NoMemory = 4,
    CannotReplaceOriginal,
    CannotCreateRecords,
    LongName,
    FileMissing,
    PathMissing,
};

// The same four names carry the same numbers, 1 to 4, in `BadIconDataMessage`, which goes on with
// two more. The types stay distinct, as each belongs to its own alert.
enum class IconsOfOtherVersionMessage { Clipboard = 1, Model, Load, Paste };

enum class NoVideoMessage { NoPorts = 1, NoMemory, NoDrivers };

enum class VideoDeviceSilentMessage { Player = 1, Overlay };

enum class VideoSetupFailedMessage { NothingSelected = 1, NoAnswer, DriverNotLoaded, NoMemory, ChromaKey };

enum class ModelNoticeMessage {
    NotAModel = 1,
    Description,
    TooOld,
    Missing,
    TooNew,
    Damaged,
    CannotOpen,
    TooManyLoaded,
};

enum class NoRoomMessage { Disk = 1, Memory };

enum class ZorbLoadProblemMessage { Duplicate = 1, Failed };

enum class JumpFileCancelledMessage {
    NoFileName = 1,
    RecordsFolderOffline,
    CannotCreateFolders,
    NoMemoryForVariables,
    StackFull,
    NoMemory,
};

// The numbers run to 18 without a gap, so the position in this list is the message number:
// `NoSuchFunction`, ninth in the list, is 9.
enum class UserFunctionErrorMessage {
    SystemFunctionName = 1,
    UserFunctionName,
    NameTooLong,
    ReservedWord,
    NoRoom,
    BadCharacters,
    LibraryNotFound,
    LibraryNotLoaded,
    NoSuchFunction,
    NoSuchOrdinal,
    BadReturnType,
    BadArgumentType,
    NoName,
    NoHeader,
    HeaderNotLoaded,
    BadHeaderReturnType,
    BadHeaderArguments,
    SameModuleLoaded,
};

enum class SoundImporterErrorMessage {
    Reported = 1,
    NoMemory,
    WriteFailed,
    NoImporter,
    NoRecordingFile,
    RecordingFailed,
    FaultyImporter,
    BadCompression,
    TooManyChannels,
    NoMemoryToCompress,
    UnknownFormat,
};

enum class NotEnoughDiskSpaceMessage { BytesNeeded = 1, Save, Package };

// An alert with a single message still needs its number when its text has a "%m": the selector
// takes the front argument in any case, and would otherwise use up one meant for the rest of the
// text.
enum class SaveFailedMessage { Reason = 1 };

enum class PrintFailedMessage {
    NoDefaultPrinter = 1,
    NoAnswer,
    NoSpoolSpace,
    NoSpoolMemory,
    NoMemory,
    NoBitmaps,
};

enum class PackageFailedMessage {
    IntoItself = 1,
    Reason,
    FileMissing,
    LibraryMissing,
    ReasonAtIcon,
    BadRuntime,
    NoMemory,
};

/// Also those of `Alert::SaveChangesNoCancel`.
enum class SaveChangesMessage { Plain = 1, BeforeApplication, BeforeFile, BeforeReadOnly, PlainAlternate };

enum class ClipboardErrorMessage {
    Busy = 1,
    NoMemoryForFormats,
    NoImporter,
    TooManyObjects,
    NavigationExpression,
};

enum class CannotEditDisplayMessage { Reason = 1, TooManyObjects, BadData };

enum class DisplayFailedMessage { NoMemory = 1, BadData, Unknown };

enum class SoundCompressionUnsupportedMessage { TwoToOne = 1, EightToThree, Other };

enum class NotPastedIntoLibraryMessage { LinkedIcons = 1, WrongTypes, IconReferences };

// This and the next two enumerations number one icon as 1 and several as 2. The number of icons
// itself is not a message number: a count of 3 would find no name here.
enum class UpdateFromLibraryIconMessage { OneIcon = 1, SeveralIcons };

enum class UpdateLinkedIconsMessage { OneIcon = 1, SeveralIcons };

enum class RelinkAllMessage { OneIcon = 1, SeveralIcons };

// `OpenNamed` and `Open` are 1 and 2, `LinkNamed` and `Link` 3 and 4, and the two limits follow as
// 5 and 6.
enum class TooManyLibrariesMessage { OpenNamed = 1, Open, LinkNamed, Link, OpenLimit, LinkedLimit };

enum class PasteExceedsLibrariesMessage { Clipboard = 1, Model };

enum class OperationCancelledMessage {
    CopyingExpression = 1,
    CopyingIcon,
    LinkingIcons,
    AddingLibrary,
    SortingLibrary,
    ConflictingFunction,
    AddingIcon,
};

enum class SoundPlayFailedMessage { Report = 1, InternalDriver, NamedDriver };

enum class CursorErrorMessage {
    NoneInFile = 1,
    NoMemoryToAdd,
    NoMemoryToCopy,
    NoMemoryToCreate,
    CrossPlatformData,
    Internal,
};

enum class OptimizeBitmapsFailedMessage { Reason = 1, BadGraphic };

enum class TestLongTextMessage { Pangram = 1, StayTuned };

enum class TestOneButtonMessage { Test = 1, StayTuned };

enum class TestNoFirstButtonMessage { Test = 1, StayTuned };

enum class FindCompleteMessage { NoMoreMatches = 1, NothingFound, Aborted, Plain };

enum class PaletteNoticeMessage { TooManyColors = 1, NotAPalette };

enum class MovieMattesFailedMessage { NoMemory = 1, DiskFull };

// `WrongArgumentCount` is 6 here but 4 in `ScriptingZorbErrorMessage`, so equal names do not make
// the two lists interchangeable.
enum class UserCodeErrorMessage {
    NoMemory = 1,
    NotFound,
    NotLoaded,
    FunctionDeleted,
    Code,
    WrongArgumentCount,
    NoEntryPoint,
    BadHandle,
    StringTooLong,
    StringUnterminated,
    NotNative,
};

// The three `NoMemoryTo...` names at the head are 1 to 3, while in `CursorErrorMessage` they are 2
// to 4, after `NoneInFile`.
enum class ButtonErrorMessage {
    NoMemoryToAdd = 1,
    NoMemoryToCopy,
    NoMemoryToCreate,
    Internal,
    TooMany,
    ImageNotAdded,
    NoMemoryToEdit,
    ImageMissing,
    SoundMissing,
    ConversionFailed,
    BadForeignData,
    ForeignVersion,
};

enum class ButtonQuestionMessage { CopyStandard = 1, DeleteImage, DeleteSound };

enum class OldButtonDataMessage { Converting = 1, Optimizing, TooOld };

enum class NoSoundsInFileMessage { Text = 1 };

enum class OldPackagedButtonsMessage { Text = 1 };

enum class IconSizeReportMessage { Complete = 1, Cancelled, Failed };

// `BadCompression` is 3 here and 8 in `SoundImporterErrorMessage`; the enumeration has to be
// chosen by the alert that is shown, not by the name of the failure.
enum class SoundImportFailedMessage {
    Reason = 1,
    NoData,
    BadCompression,
    BadSampleSize,
    Corrupted,
    BadType,
    NoFormat,
    TooManyTracks,
    NoMemory,
    SixteenBit,
    Huffman,
};

enum class OleErrorMessage { FailedOutside = 1, CannotDeactivate };

enum class ValueTruncatedMessage { Initial = 1, Current };

enum class StoreTruncatedValueMessage { Initial = 1, Current };

enum class UngroupFailedMessage { Text = 1 };

enum class BadIconDataMessage { Clipboard = 1, Model, Load, Paste, BadData, InternalError };

enum class SoundIconErrorMessage { Reason = 1, NoFormat };

enum class ButtonWarningMessage { NoNormalState = 1, NoMouseOverImage, ScreenDepth, AuthoringDataLost };

enum class ButtonCopyFailedMessage { Reason = 1 };

enum class TextOperationFailedMessage { TooManyLines = 1 };

enum class SearchFailedMessage {
    MissingRightParenthesis = 1,
    PossibleError,
    SyntaxError,
    BadEnd,
    NoCriteria,
    MissingLeftParenthesis,
};

enum class SaveBeforeMailingMessage { Course = 1, Library };

enum class MailNotSentMessage {
    NotSetUp = 1,
    LibraryNotLoaded,
    NoEntryPoint,
    General,
    LoginFailed,
    DiskFull,
    NoMemory,
    Code,
};

enum class WrongLibraryWidthMessage { Text = 1 };

enum class PathErrorMessage { TooLong = 1, Reason };

enum class MapFileSyntaxMessage {
    UnexpectedString = 1,
    UnexpectedCharacters,
    UnexpectedEndOfFile,
    UnexpectedEndOfLine,
};

enum class BatchSettingsRefusedMessage {
    ExpressionFileName = 1,
    ExpressionPath,
    BothWildcards,
    WildcardNameBlankPath,
    WildcardPathBlankName,
};

// These are plain numbers, not flags, although 1 and 2 combine to the 3 of `PathAndFile`:
// `Expression` is 4, and 4 combined with 1 gives 5, which has no name.
enum class BatchClearsMessage { FileName = 1, Path, PathAndFile, Expression };

enum class ScriptingZorbErrorMessage {
    NoMemory = 1,
    NotFound,
    CannotStoreCall,
    WrongArgumentCount,
    NoSuchFunction,
    BadObject,
    NoObject,
    BadParameterType,
    BadMessageEntry,
    DuplicateZorb,
    DuplicateMethod,
    CannotRestore,
    Unnamed,
};

enum class WizardQuitsMessage { TargetMissing = 1, ModalDialog, TargetRunning, ToolboxInUse };

enum class KnowledgeObjectLockedMessage { CannotOpen = 1, CannotDelete, PasteOnlyIntoLocked };

enum class CmiErrorMessage { ZorbMissing = 1 };

}  // namespace loom
