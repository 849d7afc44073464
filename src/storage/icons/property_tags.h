// The tags of the items in an icon's property list. They are stored in files.
// Points are two i16, rectangles four i16, colours 0x00BBGGRR; texts end with a NUL.
#pragma once

#include <cstdint>

namespace loom {

enum class PropertyTag : uint16_t {
    None = 0,

    // ---- Of any icon
    BackReferences = 14,  ///< The icons that refer to this one.
    Description = 29,     ///< Text; see iconGetDescription.
    CalcWindowPlacement = 53,
    ModelDescription = 83,      ///< Text shown for knowledge objects and models (kxIconDesc).
    VariableDescriptions = 86,  ///< Of the icon's own variables.
    VariableValues = 87,
    VariableBackReferences = 88,  ///< A tag list keyed by variable number.

    // ---- Placing and moving
    DisplayPosition = 5,  ///< Point.
    MovedObject = 12,     ///< Motion: 8 bytes, the first two an IconObjectRef.
    MotionPath = 15,      ///< 32 bytes a point.
    MotionLine = 16,      ///< Base and end point of a line or an area.
    DisplaySize = 75,     ///< Width and height.
    EraseList = 11,       ///< Erase: IconObjectRefs.

    // ---- Interactions and responses
    ButtonPlace = 6,           ///< Of a Continue button: a rectangle, or only its corner.
    ClockPosition = 7,         ///< Point: the centre of a countdown clock.
    HotKey = 10,               ///< Text; of an Interaction its action keys.
    EntryFieldRect = 13,       ///< Rectangle.
    EntryFieldText = 17,       ///< A packed text.
    ButtonLabel = 22,          ///< Text; on icon 1 the label of the wait button.
    ButtonLabelPlatform = 23,  ///< One byte: the character set of the label.
    HotObjects = 30,           ///< Hot Object response: IconObjectRefs.
    TargetObjects = 39,        ///< Target Area response: IconObjectRefs.
    ButtonInfo = 59,           ///< On icon 1 the file's default button: number and file slot.
    EventNamedSenders = 77,    ///< Event response: senders by display name, a tag list.
    EventSpriteSenders = 78,   ///< Event response: senders by icon number, a tag list.

    // ---- Maps and Frameworks
    MapWindowPlacement = 9,
    FrameworkDivider = 40,  ///< Between the entry and the exit pane.

    // ---- Media
    VideoControllerPosition = 8,  ///< Point.
    OldSoundPath = 18,            ///< Only in files of older versions.
    InternalMovie = 28,           ///< The header of a movie whose frames are in the file.
    VideoDisplay = 32,            ///< 10 bytes: icon number at offset 2, object number at 6.
    ExternalMovie = 33,           ///< The header of a movie that a driver plays.
    DataRecords = 35,             ///< See data_records.h.
    SoundInfo = 54,
    MediaLinked = 73,  ///< 32-bit 1 while the media is in a file of its own.

    // ---- Sprites and Knowledge Objects
    SpriteType = 74,        ///< Text (kxZorbType).
    SpriteProperties = 76,  ///< As the plug-in streams them.
    SpriteForeground = 79,  ///< Colour.
    SpriteBackground = 80,  ///< Colour.
    WizardName = 81,        ///< Text: the path of the wizard.
    WizardId = 82,          ///< Text.

    // ---- Plug-in transitions
    TransitionName = 63,
    TransitionId = 64,
    TransitionSettings = 65,
    EraseTransitionName = 67,  ///< This and the next two: of an Interaction.
    EraseTransitionId = 68,
    EraseTransitionSettings = 69,

    // ---- Written by older versions; only carried along or converted
    Old25 = 25,
    Old34 = 34,
    Old70 = 70,
    OldUncPaths = 71,
    OldLongFileNames = 72,

    // ---- Of a whole file, on its icon 1
    CourseTitle = 20,         ///< Text, when it differs from the file name.
    PresentationBounds = 21,  ///< Four i16: left, top, width, height.
    BackgroundColor = 26,
    ChromaKeyColor = 31,
    Palette = 36,
    SearchPath = 38,         ///< Text.
    RecentWindowTitle = 42,  ///< This and the next six: texts of the navigation windows.
    FindWindowTitle = 43,
    FindWordPrompt = 44,
    FindListHeading = 45,
    FindButtonLabel = 46,
    FindGoToLabel = 47,
    FindCancelLabel = 48,
    IgnoredWordsFile = 49,  ///< Text: a full path.
    NavDialog100Rect = 50,  ///< This and the next two: where the navigation windows were.
    NavDialog101Rect = 51,
    NavDialog102Rect = 52,
    FindPauseLabel = 57,
    FindResumeLabel = 58,
    FoundWordColor = 60,
    ConnectionsBounds = 61,  ///< Four i16: left, top, width, height.
    CharacterMapFlags = 62,
    KnowledgeWindowState = 84,
    KnowledgeWindowCategory = 85,  ///< Text.
    CourseGuid = 89,               ///< Text.

    // ---- Compiled expressions; each but Calculation has a dependency list (dependencyTagOf)
    FirstExpression = 1000,
    Calculation = 1001,
    RepeatTimes = 1002,
    RepeatCondition = 1003,
    CalculatedPath = 1004,
    DecisionTimeLimit = 1005,
    CharacterLimit = 1006,
    WaitTimeLimit = 1007,
    ActiveIf = 1008,
    ResponseTimeLimit = 1009,
    MaxTries = 1010,
    TitleExpression = 1011,  ///< A response's pattern, label, menu item, key or condition.
    MotionTime = 1012,
    MotionLayer = 1013,
    MovieStartFrame = 1014,
    MovieEndFrame = 1015,
    MovieRate = 1016,
    MovieTimes = 1017,
    MovieUntil = 1018,
    MovieTimesPerCycle = 1019,
    SoundRate = 1020,
    SoundBegin = 1021,
    SoundTimes = 1022,
    SoundUntil = 1023,
    MotionWhen = 1024,
    InitialX = 1025,  ///< This and the next: of a Motion icon the destination.
    InitialY = 1026,
    BaseX = 1027,
    BaseY = 1028,
    EndX = 1029,
    EndY = 1030,
    VideoFreezeUntil = 1031,
    VideoStopIf = 1032,
    VideoStartFrame = 1033,
    VideoEndFrame = 1034,
    MatchAtLeast = 1035,
    EntryFieldX = 1036,
    EntryFieldY = 1037,
    EntryFieldWidth = 1038,
    EntryFieldHeight = 1039,
    AreaX = 1040,
    AreaY = 1041,
    AreaWidth = 1042,
    AreaHeight = 1043,
    Layer = 1044,
    NavIconExpression = 1045,
    NavSearchText = 1046,
    TransitionDuration = 1047,
    TransitionSmoothness = 1048,
    EraseTransitionDuration = 1049,  ///< This and the next: of an Interaction.
    EraseTransitionSmoothness = 1050,
    CmiInteractionId = 1052,
    CmiObjectiveId = 1053,
    CmiWeight = 1054,
    CmiQuestionType = 1055,
    CmiScore = 1056,
    SyncTime = 1057,
    SyncPosition = 1058,
    FirstAssetExpression = 1600,  ///< Of a plug-in's asset.
    LastAssetExpression = 1699,
    MediaFile = 1700,  ///< The first of the expressions that name media files.
    LastMediaFile = 1999,
    FirstObjectExpression = 2000,  ///< Of the icon's display objects.
    LastObjectExpression = 2998,
    LastExpression = 2999,

    FirstDependencyList = 3000,
    LastDependencyList = 4999,
};

constexpr uint16_t tagNumber(PropertyTag tag) { return static_cast<uint16_t>(tag); }

/// For the numbered ranges: `PropertyTag::MediaFile + n`.
constexpr PropertyTag operator+(PropertyTag tag, int steps) {
    return static_cast<PropertyTag>(tagNumber(tag) + steps);
}

constexpr bool tagIsBetween(PropertyTag tag, PropertyTag first, PropertyTag last) {
    return tag >= first && tag <= last;
}

constexpr bool isExpressionTag(PropertyTag tag) {
    return tagIsBetween(tag, PropertyTag::FirstExpression, PropertyTag::LastExpression);
}

constexpr bool isDependencyTag(PropertyTag tag) {
    return tagIsBetween(tag, PropertyTag::FirstDependencyList, PropertyTag::LastDependencyList);
}

constexpr bool isMediaFileTag(PropertyTag tag) {
    return tagIsBetween(tag, PropertyTag::MediaFile, PropertyTag::LastMediaFile);
}

inline constexpr int kDependencyTagDistance = 2000;

/// Where the dependency list of an expression is kept, and the way back.
constexpr PropertyTag dependencyTagOf(PropertyTag expression) { return expression + kDependencyTagDistance; }
constexpr PropertyTag expressionTagOf(PropertyTag dependencies) {
    return dependencies + -kDependencyTagDistance;
}

}  // namespace loom
