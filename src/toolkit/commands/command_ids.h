// The commands of the menus, the toolbar and the shortcut keys. Scripts, settings and tools name them by
// these numbers.
#pragma once

#include <cstdint>

namespace loom {

// A name without a value takes the number before it plus 1, so a name added inside a run renumbers
// the rest of that run. The explicit values start new runs and step over the numbers that the
// ranges at the end of the file take up.
enum class Command : uint16_t {
    None = 0,

    // File
    NewWithoutPalette = 101,
    NewLibrary,
    NewProject,
    Open,
    OpenLibrary,
    Close,
    Save,
    SaveAs,
    SaveAndCompact,
    SaveAll,
    Import,
    ExportMedia,
    PublishSettings,
    Publish,
    BatchPublish,
    Package,
    WebPackager,
    SaveInModel,
    ConvertModel,
    VideoPreferences,
    CalculationPreferences,
    ResetIconPalette,
    PageSetup,
    Print,
    SendMail,
    // Counting on from 101 gives 126, and kRecentFileCommands starts at 127. One more name above
    // would make this equal to the first recent file.
    Exit,
    // The File run has no number left: 127 to 136 are recent files and 137 is Undo. This one
    // follows UnloadModel, which is 790.
    NewFile = 791,

    // Edit
    Undo = 137,
    Cut,
    Copy,
    Paste,
    PasteSpecial,
    Clear,
    SelectAll,
    ChangeProperties,
    ChangePropertiesAgain,
    Find,
    FindAgain,
    SelectIcon,
    OpenIcon,
    AddToDisplay,
    PasteHandUp,
    PasteHandDown,
    PasteHandLeft,
    PasteHandRight,
    // PasteHandRight is 154 and CurrentIcon 155, so the Edit commands go on here, right after
    // InsertOleObject at 177.
    OleLinks = 178,
    OleAttributes,
    OleConvert,
    OleMakeStatic,

    // View
    CurrentIcon = 155,
    MenuBar,
    Toolbar,
    FloatingPanels,
    Grid,
    SnapToGrid,

    // Insert
    InsertDisplay = 162,
    InsertMotion,
    InsertErase,
    InsertWait,
    InsertNavigate,
    InsertFramework,
    InsertDecision,
    InsertInteraction,
    InsertCalculation,
    InsertMap,
    InsertMovie,
    InsertSound,
    InsertVideo,
    InsertKnowledgeObject,
    InsertImage,
    InsertOleObject,

    // Modify
    ImageProperties = 264,
    IconProperties,
    IconDecisionPath,
    IconResponse,
    IconCalculation,
    IconTransition,
    IconKeywords,
    IconDescription,
    IconConnections,
    IconLibraryLinks,
    FileProperties,
    FontMapping,
    FilePalette,
    NavigationSetup,
    Align,
    Group,
    Ungroup,
    BringToFront,
    // BringToFront comes to 281. This is the last number before kFontCommands.
    SendToBack = 284,

    // Text
    OtherFont = 484,
    Plain,
    Bold,
    Italic,
    Underline,
    Superscript,
    Subscript,
    AlignLeft = 493,
    AlignCenter,
    AlignRight,
    Justify,
    Scrolling,
    AntiAliased,
    PreserveLineBreaks,
    NumberFormat,
    TextNavigation,
    ApplyStyles,
    // Comes to 503, just below the first of kSizeCommands.
    DefineStyles,
    OtherSize = 569,
    SizeUp,
    SizeDown,

    // Control
    Restart = 572,
    Stop,
    PlayPause,
    Reset,
    StepInto,
    StepOver,
    RestartFromFlag,
    ResetToFlag,

    // Zorbs and Commands
    LibraryLinks = 580,
    Spelling,
    IconSizeReport,
    CommandsPlaceholder,

    // Window
    OpenParentMaps = 584,
    CloseParentMaps,
    CascadeMap = 587,
    CascadeAllMaps,
    CloseAllMaps,
    CloseWindow,
    ControlPanel,
    ModelPalette,
    ExpressionInspector,
    LinesPalette,
    FillsPalette,
    ModesPalette,
    ColorsPalette,
    KnowledgeObjects,
    Presentation,
    Functions = 601,
    Variables,
    Buttons,
    Cursors,
    // Comes to 605. The three window ranges fill 606 to 755, and HelpPages follows at 756.
    MediaBrowser,

    // Help
    HelpPages = 756,
    HelpPointer,
    HelpWelcome = 759,
    HelpTutorial,
    HelpBasics,
    HelpShowMe,
    HelpVariables,
    HelpFunctions,
    HelpTechNotes,
    HelpDevelopers,
    About = 768,

    // Without a menu item.
    PrintScreen = 771,
    ShowLibraryLinks = 775,
    NewVariable,
    LoadFunctions,
    ShowControlPanel = 780,
    PanelPlayPause = 783,
    PanelRestart,
    SaveModel = 788,
    LoadModel,
    UnloadModel,
    // In decimal 32752, well above the ranges below, which end at 6999.
    FullScreenMenuBar = 0x7FF0,

    // Keys that the main window serves itself.
    CloseActiveWindow = 2000,
    NextDocumentWindow,
    NextCalculationWindow,
    NextMapWindow,
    NextWindow,
    ClearMapSelection,
};

/// The commands of a list that is made while the program runs.
struct CommandRange {
    // Both ends belong to the range. The constructors do not check their order; with `last` below
    // `first`, `contains` is false for every command.
    uint16_t first = 0;
    uint16_t last = 0;

    // Not explicit, so a single command can be passed where a range is expected.
    constexpr CommandRange(Command only) : first(uint16_t(only)), last(uint16_t(only)) {}
    constexpr CommandRange(Command from, Command to) : first(uint16_t(from)), last(uint16_t(to)) {}
    // For numbers that have no name above. The enum has a fixed underlying type, so any uint16_t
    // is a valid Command value.
    constexpr CommandRange(uint16_t from, uint16_t to) : first(from), last(to) {}

    constexpr int size() const { return last - first + 1; }
    constexpr bool contains(Command command) const {
        return uint16_t(command) >= first && uint16_t(command) <= last;
    }
    /// Both count from 0.
    constexpr Command at(int index) const { return Command(first + index); }
    // Negative below the range and `size()` or more above it, so ask `contains` first. In
    // kFontCommands, command 287 has index 2.
    constexpr int indexOf(Command command) const { return int(command) - first; }
};

inline constexpr CommandRange kRecentFileCommands{127, 136};
// 483 - 285 + 1 gives 199 places, between SendToBack and OtherFont.
inline constexpr CommandRange kFontCommands{285, 483};
inline constexpr CommandRange kSizeCommands{504, 568};
// This range and the next two have 50 places each and adjoin, so none can grow without moving its
// neighbour.
inline constexpr CommandRange kMapWindowCommands{606, 655};
/// `at(n - 1)` is entry n of the table of libraries.
inline constexpr CommandRange kLibraryWindowCommands{656, 705};
inline constexpr CommandRange kCalculationWindowCommands{706, 755};
inline constexpr CommandRange kPlugInAssetCommands{3000, 3999};
inline constexpr CommandRange kPlugInToolCommands{4000, 4999};
inline constexpr CommandRange kCommandsMenuCommands{6000, 6999};

}  // namespace loom
