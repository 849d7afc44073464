// The values of the icon settings that are more than a flag or a number. They are stored in files.
#pragma once

#include <cstdint>

namespace loom {

/// Where a displayed object is placed.
enum class Positioning : uint8_t { OnScreen = 0, OnPath = 2, InArea = 4, NoChange = 5 };

/// Where the learner may drag a displayed object.
enum class Movable : uint8_t {
    Never = 0,
    Anywhere = 1,
    WithinPositioning = 2,  ///< "On Path" or "In Area", whichever the positioning is.
    OnScreen = 3,
};

enum class Concurrency : uint8_t { WaitUntilDone = 0, Concurrent = 1, Perpetual = 2 };

/// When the content of an attached icon, or of the Interaction itself, is erased.
enum class EraseWhen : uint8_t {
    BeforeNextEntry = 0,  ///< Of a Decision path: before the next selection.
    AfterNextEntry = 1,
    UponExit = 2,
    DontErase = 3,
};

enum class ResponseBranching : uint8_t {
    TryAgain = 0,
    ExitInteraction = 1,
    Continue = 2,
    Return = 3,
};

enum class JudgeStatus : uint8_t { NotJudged = 0, Correct = 1, Wrong = 2 };

enum class SyncType : uint8_t { Position = 0, Seconds = 1 };

enum class AutoMatch : uint8_t { Off = 0, WhenTrue = 1, OnFalseToTrue = 2 };

/// What a perpetual response does to the clock of a Time Limit response.
enum class Interruption : uint8_t {
    ContinueTiming = 0,
    PauseResumeOnReturn = 1,
    PauseRestartOnReturn = 2,
    PauseRestartIfRunning = 3,
};

enum class TargetDrop : uint8_t { LeaveAtDestination = 0, PutBack = 1, SnapToCenter = 2 };

enum class QuestionType : uint8_t { MultipleChoice = 0, FillIn = 1, FromSlot = 2 };

enum class DecisionBranching : uint8_t {
    Sequentially = 0,
    RandomToUnusedPath = 1,
    RandomToAnyPath = 2,
    ToCalculatedPath = 3,
};

enum class DecisionRepeat : uint8_t {
    DontRepeat = 0,
    UntilAllPathsUsed = 2,
    FixedNumberOfTimes = 3,
    UntilClickKeypress = 4,
    UntilTrue = 5,
};

enum class MotionType : uint8_t {
    DirectToPoint = 0,
    PathToEnd = 1,
    PathToPoint = 2,
    DirectToLine = 3,
    DirectToGrid = 4,
};

enum class BeyondRange : uint8_t { StopAtEnds = 0, Loop = 1, GoPastEnds = 2 };

enum class MotionTiming : uint8_t { Seconds = 0, Rate = 1 };

/// What an Erase icon does with its list of objects.
enum class EraseScope : uint8_t { Listed = 0, AllButListed = 1, All = 2 };

enum class MoviePlay : uint8_t {
    Repeatedly = 0,
    FixedNumberOfTimes = 1,
    UntilTrue = 2,
    OnlyWhileInMotion = 3,
    TimesPerCycle = 4,
    ControllerPause = 5,
    ControllerPlay = 6,
};

enum class MovieMode : uint8_t { Transparent = 0, Matted = 1, Inverse = 2, Opaque = 3 };

enum class SoundPlay : uint8_t { Once = 0, FixedNumberOfTimes = 1, UntilTrue = 2 };

enum class VideoRate : uint8_t {
    Pause = 0,
    Slowest = 1,
    Slow = 2,
    Normal = 3,
    Fast = 4,
    Fastest = 5,
};

enum class VideoFreeze : uint8_t { Never = 0, LastFrameShown = 1, EndFrame = 2 };

/// The kind of destination of a Navigate icon or a hyperlink.
enum class NavKind : uint8_t {
    Specific = 0,
    Next = 1,
    Previous = 2,
    First = 3,
    Last = 4,
    Exit = 5,
    Backup = 6,
    Recent = 7,
    Search = 8,
    Calculated = 9,
};

enum class NavFindWhere : uint8_t { EntireFile = 0, ThisFramework = 1 };

enum class NavFindIn : uint8_t { Both = 0, Keywords = 1, Words = 2 };

/// The colour of an icon on the flowline.
enum class IconColor : uint8_t {
    White = 0,
    Yellow = 1,
    Pink = 2,
    Green = 3,
    Red = 4,
    Blue = 5,
    BrightRed = 6,
    BrightBlue = 7,
    Fuchsia = 8,
    BrightGreen = 9,
    Purple = 10,
    Orange = 11,
    Gray = 12,
    Brown = 13,
    Cyan = 14,
    Teal = 15,
};

/// The size of the presentation window.
enum class PresentationSize : uint8_t {
    Fixed512x342 = 0,
    FullScreen = 1,
    Variable = 2,
    Fixed640x480 = 3,
    Fixed640x350 = 4,
    Fixed800x600 = 5,
    Fixed1024x768 = 6,
    Fixed512x384 = 7,
    Fixed640x400 = 8,
    // Codes that older courses hold for sizes which have another code as well.
    Alias640x400 = 9,
    Alias640x480 = 10,
    Alias512x384 = 11,
    SecondAlias640x480 = 12,
    Fixed640x870 = 13,
    Fixed832x624 = 14,
    Fixed1152x870 = 15,
};

/// The runtime program that packaging puts in front of a piece.
enum class PackRuntime : uint8_t { None = 0, Run16 = 1, Run32 = 2 };

}  // namespace loom
