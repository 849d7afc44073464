/*
 * Binds one script function that reaches many unrelated diagnostic operations, chosen by a number
 * in its first argument. The binding checks the number's range and passes the remaining arguments
 * to backDoor, a single switch in which each case checks its own arguments and picks its own
 * answer for wrong ones. Small operations are done in the switch, larger ones in helpers above it.
 * Nothing is kept here between calls; the operations act on the state of the modules they call.
 */
#include "sysfuncs/diagnosis/diagnosis_functions.h"

#include "core/memory.h"
#include "core/time/wait_cursor.h"
#include "engine/sound/sound_playback.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/functions/binding.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_items.h"
#include "lang/variables/variable_kind.h"
#include "storage/container/record_type.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_header.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/records/record_cache.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"
#include "sysfuncs/diagnosis/event_queries.h"
#include "sysfuncs/diagnosis/sprite_cropping.h"
#include "sysfuncs/properties/sprite_functions.h"
#include "sysfuncs/tracking/tracking.h"
#include "text/fonts/font_spec_cache.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

// The values are the numbers that scripts pass, so they must not be renumbered. 9, 25 and 26 have
// no name but are within the accepted range; they reach the default case and give an empty value.
enum class BackDoorOp : int32_t {
    SetBuffering = 1,
    GetBuffering = 2,
    IconFlag = 3,
    BlinkUpdates = 4,
    RecordCacheLimit = 5,
    BitmapCache = 6,
    AddToBudget = 7,
    FontInfo = 8,
    StopSound = 10,
    NameIndex = 11,
    EventInfo = 12,
    PluginReport = 13,
    RebuildBackReferences = 14,
    RecordStatistics = 15,
    KnowledgeHelp = 16,
    CropSprites = 17,
    FilePath = 18,
    MoveReservedVariables = 19,
    TrackingTrace = 20,
    SaveCompacted = 21,
    SlotOpenCount = 22,
    TakesAnInteger = 23,
    FillFile = 24,
};
// The highest number let through to the switch. Anything above it gives 0 instead of the empty
// value of an unnamed operation.
constexpr int32_t kLastOperation = 26;

/// Bit of the third type-extension byte that operation 3 reports.
constexpr size_t kFlaggedByte = 3;
constexpr uint8_t kFlaggedBit = 0x08;
constexpr int32_t kResetStatistics = 1;
constexpr uint16_t kFirstFillRecord = 2;
constexpr RecordType kFillRecordType = RecordType(-2);
constexpr int32_t kFileEntryMask = 0xFFFF;

/// What operation 8 tells of a cached font, chosen by its third argument.
enum class FontQuery : int32_t {
    Kind = 0,
    Platform = 1,
    FirstField = 2,
    ByMetrics = 100,
    ByNameAndSize = 101
};
constexpr std::string_view kOutlineFont = "outline";
constexpr std::string_view kBitmapFont = "bitmap";
constexpr std::string_view kOtherPlatform = "mac";
constexpr std::string_view kOwnPlatform = "win";

/// The reserved icons whose own variables operation 19 moves into their file.
constexpr uint16_t kFirstReservedIcon = 1;
constexpr uint16_t kLastReservedIcon = 6;

// Tests the count first, so callers may ask about an argument that was left out.
bool isInteger(Arguments arguments, size_t index) {
    return index < arguments.size() && arguments[index].isInteger();
}

/// The open file of a slot from 1 to 25 that a script names; none for any other number.
std::optional<FileIndex> openSlot(const Value& slot) {
    const int32_t number = valueToInteger(slot);
    // The range is checked on the full 32-bit number before it is narrowed: 65539 would otherwise
    // become file 3.
    if (number < raw(kCourseFile) || number > raw(kLastFile)) return std::nullopt;
    const FileIndex file = FileIndex(uint16_t(number));
    return rmFileIsOpen(file) ? std::optional(file) : std::nullopt;
}

// Adds up to count records of size zero bytes each, and does nothing when either number is zero or
// negative. It stops at the first failure, keeping the records already put.
void fillFile(FileIndex file, int32_t count, int32_t size) {
    if (count <= 0 || size <= 0) return;
    const WaitCursor busy;
    for (int32_t i = 0; i < count; ++i) {
        waitCursorTick();
        // Each search starts from the same record number; it moves on because the put below
        // occupies the record just found.
        const Result<RecordId> free = rmFindFreeRecord(RecordId(file, kFirstFillRecord));
        if (!free) return;
        if (rmPutRecord(*free, kFillRecordType, Bytes(size_t(size), 0)) != Error::None) return;
    }
}

// Takes a font name, a size and optionally a query. A name that is not text, or a font that is not
// found, gives an empty value.
Value fontInfo(Arguments arguments) {
    if (arguments.size() < 2 || !arguments[0].isText()) return {};
    const FontNameId name = fontNameFind(arguments[0].text(), TextPlatform::Own);
    const FontSpecId id =
        name != FontNameId::None ? fontSpecFind(name, valueToInteger(arguments[1])) : FontSpecId::None;
    if (id == FontSpecId::None) return {};
    const FontSpec& spec = fontSpecLock(id);
    // Without a third argument the query is 0, which answers whether the font is outline or
    // bitmap. 0 to 2 only read, while 100 and 101 change the font's cached mode and return
    // nothing.
    switch (FontQuery(arguments.size() > 2 ? valueToInteger(arguments[2]) : 0)) {
    case FontQuery::Kind: return std::string(spec.scalable ? kOutlineFont : kBitmapFont);
    case FontQuery::Platform: return std::string(spec.measured ? kOwnPlatform : kOtherPlatform);
    case FontQuery::FirstField: return int32_t(spec.otherPart.pointSize);
    case FontQuery::ByMetrics: (void)fontSpecSetCachedMode(id, FontMode::ByMetrics); return {};
    case FontQuery::ByNameAndSize: (void)fontSpecSetCachedMode(id, FontMode::ByNameAndSize); return {};
    default: return {};
    }
}

/// Moves the variables that a reserved icon of the file holds into the file's own groups, and makes the
/// references to them name no icon.
void moveReservedVariables(FileIndex file) {
    for (uint16_t number = kFirstReservedIcon; number <= kLastReservedIcon; ++number) {
        const IconId icon(file, number);
        // An icon without stored values is skipped entirely, so its descriptions, back references
        // and variable references stay untouched.
        if (!iconIsValid(icon) || !iconPropHas(icon, PropertyTag::VariableValues)) continue;
        const VariableItems fileValues = VariableItems::values(fileHolder(file));
        const VariableItems fileDescriptions = VariableItems::descriptions(fileHolder(file));
        const VariableItems fileBackReferences = VariableItems::backReferences(fileHolder(file));
        // These three are copies of their own, because the puts and deletes below change the
        // storage that the views come from.
        const TagList values(TagListView(iconPropView(icon, PropertyTag::VariableValues)));
        const TagList descriptions(TagListView(iconPropView(icon, PropertyTag::VariableDescriptions)));
        const TagList backReferences(TagListView(iconPropView(icon, PropertyTag::VariableBackReferences)));
        for (const TagItem& item : values) {
            // A variable that already has a value in the file keeps it, and the icon's value of
            // the same tag is not carried over.
            if (!fileValues.get(item.tag).empty()) continue;
            // Returning here comes before the deletes, so the icon still has all its variables and
            // the operation can be run again. Variables moved the first time are then passed over
            // by the test above.
            if (failed(fileValues.put(item.tag, item.data))) return;
            (void)fileDescriptions.put(item.tag, descriptions.find(item.tag));
            (void)fileBackReferences.put(item.tag, backReferences.find(item.tag));
        }
        // The icon's lists go only after the loop has dealt with every value.
        for (const PropertyTag tag : {PropertyTag::VariableValues, PropertyTag::VariableDescriptions,
                                      PropertyTag::VariableBackReferences})
            (void)iconPropDelete(icon, tag);
        (void)iconForEachReference(icon, [](ReferenceEntry& entry) {
            IconReference& reference = entry.reference;
            const uint16_t qualifier = reference.id.number();
            // Only references to variables are changed, and only those qualified by a reserved
            // icon: number 4 becomes 0 within the same file, while number 9 stays as it is.
            if (reference.kind == ReferenceKind::Variable && qualifier >= kFirstReservedIcon &&
                qualifier <= kLastReservedIcon)
                reference.id = IconId(reference.id.file(), 0);
            return true;
        });
        iconChanged(icon);
    }
}

Value backDoor(BackDoorOp op, Arguments arguments) {
    using enum BackDoorOp;
    // Gives the cases a valid reference even when no argument came. Those for which a missing
    // argument matters test the count or the type themselves.
    const Value& a1 = arguments.empty() ? binding::kLeftOut : arguments[0];
    switch (op) {
    case SetBuffering: {
        if (!isInteger(arguments, 0)) return 0;
        const int32_t wanted = a1.integer();
        // Any integer other than the values of None and OneBuffer selects two buffers, so no
        // number is refused.
        const ScreenBuffering choice =
            wanted == raw(ScreenBuffering::None) || wanted == raw(ScreenBuffering::OneBuffer)
                ? ScreenBuffering(wanted)
                : ScreenBuffering::TwoBuffers;
        return raw(screenSetBuffering(choice));
    }
    case GetBuffering: return raw(screenGetBuffering());
    case IconFlag: {
        if (!isInteger(arguments, 0)) return {};
        const IconId icon = valueToIcon(a1);
        if (!iconIsValid(icon)) return {};
        return (iconHeader(icon).typeExtension[kFlaggedByte] & kFlaggedBit) != 0 ? 1 : 0;
    }
    case BlinkUpdates:
        if (isInteger(arguments, 0)) screenSetBlinkUpdates(a1.integer() != 0);
        return {};
    case RecordCacheLimit:
        if (isInteger(arguments, 0)) rmSetCacheLimit(a1.integer());
        return {};
    case BitmapCache:
        // -1 tells a wrong argument apart from 0, which means that the cache could not be set up.
        if (!isInteger(arguments, 0)) return -1;
        return cacheInit(a1.integer()) ? 1 : 0;
    case AddToBudget:
        if (arguments.empty()) return 0;
        memAdjustBudget(valueToInteger(a1));
        // The answer is the budget after the change, cut to the 32 bits of a script integer.
        return int32_t(memBudget());
    case RebuildBackReferences: {
        if (!isInteger(arguments, 0)) return 0;
        const std::optional<FileIndex> file = openSlot(a1);
        // 0 also stands for a slot that is not open.
        return file ? int32_t(bkrefRebuildFile(*file)) : 0;
    }
    case RecordStatistics: {
        // The report is made before the reset, so a call that resets still returns the figures
        // gathered until then.
        std::string report = rmStatsReport();
        if (!arguments.empty() && valueToInteger(a1) == kResetStatistics) rmStatsReset();
        return report;
    }
    case KnowledgeHelp:
        if (!isInteger(arguments, 0) || !isInteger(arguments, 1)) return {};
        helpSetKnowledgeContext(a1.integer() != 0, arguments[1].integer() != 0);
        return 1;
    case FilePath: {
        if (arguments.empty()) return {};
        // Only the low 16 bits name the file, so 0x20003 asks for file 3. A number outside the
        // range, or a file without a reference, gives an empty text, whereas a missing argument
        // gives an empty value.
        const int32_t entry = valueToInteger(a1) & kFileEntryMask;
        if (entry < raw(kCourseFile) || entry > raw(kLastFile)) return std::string();
        const std::optional<FileRef> ref = rmFileRef(FileIndex(uint16_t(entry)));
        return ref ? ref->path : std::string();
    }
    case TrackingTrace:
        if (!isInteger(arguments, 0)) return {};
        cmiSetTrace(a1.integer() != 0);
        return 1;
    // Works on the course file alone and takes no argument; the error itself is reduced to 0.
    case SaveCompacted: return fileSaveCompactedInPlace(kCourseFile) == Error::None ? 1 : 0;
    case SlotOpenCount: {
        if (!isInteger(arguments, 0)) return 0;
        return openSlot(a1) ? 1 : 0;
    }
    case TakesAnInteger: return 0;
    case FillFile: {
        // All three arguments must be integers: slot, count and size. The result is 0 in every
        // case, so a script cannot learn from it how many records were written.
        if (arguments.size() < 3 || !isInteger(arguments, 0) || !isInteger(arguments, 1) ||
            !isInteger(arguments, 2))
            return 0;
        if (const std::optional<FileIndex> file = openSlot(a1))
            fillFile(*file, arguments[1].integer(), arguments[2].integer());
        return 0;
    }
    case FontInfo: return fontInfo(arguments);
    case NameIndex:
        if (!isInteger(arguments, 0)) return {};
        // Nonzero loads the index of the course file and reports success as 1 or 0; zero drops the
        // index and returns an empty value.
        if (a1.integer() != 0) return varLoadNameIndex(kCourseFile) ? 1 : 0;
        varDropNameIndex();
        return {};
    case StopSound: exSoundStop(true); return {};
    case EventInfo: return backDoorEventQuery(arguments);
    case PluginReport: return sfZorbClassList();
    case CropSprites: cropBitmapSprites(); return {};
    case MoveReservedVariables: {
        // Without an argument the course file is meant. An argument that names no open slot does
        // not fall back to it, and nothing is moved.
        const std::optional<FileIndex> file = arguments.empty() ? std::optional(kCourseFile) : openSlot(a1);
        if (file) moveReservedVariables(*file);
        return {};
    }
    default: return {};
    }
}

}  // namespace

void bindDiagnosticFunctions() {
    sysfnBind(SysFn::BackDoor, [](int op, Arguments rest) -> Value {
        // Numbers outside 1 to 26 end here with 0, before the cast to the enumeration.
        if (op < 1 || op > kLastOperation) return 0;
        return backDoor(BackDoorOp(op), rest);
    });
}

}  // namespace loom
